// Whether a screen may go: no task may go to it, no screen be drawn over it, and no data entry
// open it as its popup.
#pragma once

#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::model {

/// Some task of the list is the probe's step: code, sub-code, option, value, format and tags.
bool TaskListContainsTask(const TaskList& list, const Task& probe);

/// Refuses with the notice of the first list that holds the probe.
Status CheckTaskListsDoNotHold(const Application& app, const Task& probe);
/// Whether any list holds the probe, as the screen information dialog asks.
bool IsScreenUsedInTaskLists(const Application& app, const Task& probe);

/// Refuses when another screen draws this one under itself.
Status CheckScreenNotAssociated(const Application& app, std::uint16_t screen);

/// Every check before a screen is deleted: go-to tasks, the associated screens, and on touch
/// models for a popup its go-to-popup tasks and the data entries that open it.
Status CheckScreenDeletable(const Application& app, std::uint16_t screen);
/// The same checks, before a screen's number changes.
Status CheckScreenRenumberable(const Application& app, std::uint16_t screen);

/// Deletes a screen that `CheckScreenDeletable` allows.
Status DeleteScreen(Application& app, ScreenId screen);
/// Gives a screen a new number that is free, after `CheckScreenRenumberable`.
Status RenumberScreen(Application& app, ScreenId screen, std::uint16_t number);

}  // namespace orvek::model
