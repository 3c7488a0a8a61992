// The parameter dialogs of the tasks that are not tag operations: the block and clock copies,
// delay, wait, the clock steps and the key functions. Each starts from the task given, so that a
// task opened again shows what was entered, and returns none on Cancel.
#pragma once

#include <optional>

#include "platform/os/prompts.h"
#include "studio/editing/task_menu.h"
#include "studio/model/application.h"

class QWidget;

namespace orvek::tags {

/// "RECP_TO_PLC" (to the PLC) or "PLC_TO_RECP" (into the panel).
std::optional<model::Task> RunBlockCopyDialog(QWidget* parent, model::Application& app,
                                              os::Prompts& prompts, bool intoPanel,
                                              editing::TaskListKind kind, const model::Task& start);
/// "RTC_PLC".
std::optional<model::Task> RunClockCopyDialog(QWidget* parent, model::Application& app,
                                              os::Prompts& prompts, const model::Task& start);
/// "delay".
std::optional<model::Task> RunDelayDialog(QWidget* parent, os::Prompts& prompts,
                                          const model::Task& start);
/// "rtc" or "rtc_Ev3".
std::optional<model::Task> RunClockStepDialog(QWidget* parent, const model::Application& app,
                                              os::Prompts& prompts, const model::Task& start);
/// "wait" or "wait_EV3".
std::optional<model::Task> RunWaitDialog(QWidget* parent, model::Application& app,
                                         os::Prompts& prompts, const model::Task& start);
/// "keys_tasks".
std::optional<model::Task> RunKeyFunctionDialog(QWidget* parent, const model::Application& app,
                                                os::Prompts& prompts, const model::Task& start);

}  // namespace orvek::tags
