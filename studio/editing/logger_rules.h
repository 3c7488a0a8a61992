// What the Data Logger dialog lets a user set: each group's mode, times, tags and printout, and
// the checks that keep the panel from a configuration that it cannot log.
#pragma once

#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::editing {

/// Seconds in a time of day, as the panel counts them.
int SecondsOf(const model::TimeOfDay& time);

/// Refuses a group in use that the panel cannot log: no interval where it logs by time, a window
/// whose stop is not after its start, a mode without its tag.
Status CheckLoggerConfiguration(const model::Application& app,
                                const model::LoggerConfiguration& logger);

/// Takes the checked configuration into the application. Without any channel the logger keeps
/// no tags at all, as the application file then has no configuration.
Status ApplyLoggerConfiguration(model::Application& app, model::LoggerConfiguration logger);

}  // namespace orvek::editing
