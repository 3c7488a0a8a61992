/*
 * Decides whether a screen can be deleted or given another number, by searching the application
 * for places that still name it by its number. A probe task is compared with the tasks of the
 * application, key, screen and button lists, and the first match becomes a refusal whose text
 * names the place. Deleting and renumbering share one chain of checks and differ in the tail
 * string handed down it, which ends the notice and also selects a branch for data entries. The
 * screen list is changed only after the whole chain has passed.
 */
#include "studio/model/screen_references.h"

#include <algorithm>
#include <array>

#include "platform/os/text.h"

namespace orvek::model {

namespace {

// The notices name where the probe is; their tail says what it keeps from happening.
constexpr std::string_view kDeleteTail = ",\nhence this screen can not be deleted.";
constexpr std::string_view kRenumberTail = ",\nhence the number of this screen can not be changed.";

constexpr std::string_view kPowerOn = "This screen is used in 'power on' tasklist";
constexpr std::string_view kGlobal = "This screen is used in 'global' tasklist";
constexpr std::string_view kInterrupt = "This screen is used in 'interrupt' tasklist";
// The phase number is the index into this array and the ones below, so their entries must stand in
// the same order as the task lists they describe.
constexpr std::array<std::string_view, kKeyPhases> kGlobalKeys = {
    "This screen is used in 'press' tasklist of global keys",
    "This screen is used in 'pressed' tasklist of global keys",
    "This screen is used in 'Release' tasklist of global keys"};
constexpr std::array<std::string_view, kScreenPhases> kScreenLists = {
    "This screen is used in 'before showing' tasklist of screen number : %05d",
    "This screen is used in 'while showing' tasklist of screen number : %05d",
    "This screen is used in 'After hiding' tasklist of screen number : %05d"};
constexpr std::array<std::string_view, kKeyPhases> kScreenKeys = {
    "This screen is used in 'press' tasklist of screen number : %05d",
    "This screen is used in 'pressed' tasklist of screen number : %05d",
    "This screen is used in 'Release' tasklist of screen number : %05d"};
constexpr std::array<std::string_view, kKeyPhases> kPushButtons = {
    "This screen is used in 'press' tasklist of push button object of screen number : %05d",
    "This screen is used in 'pressed' tasklist of push button object of screen number : %05d",
    "This screen is used in 'Release' tasklist of push button object of screen number : %05d"};
constexpr std::array<std::string_view, kKeyPhases> kMultiStateButtons = {
    "This screen is used in 'press' tasklist of multi-state button object of screen number : %05d",
    "This screen is used in 'pressed' tasklist of multi-state button object of screen number : "
    "%05d",
    "This screen is used in 'Release' tasklist of multi-state button object of screen number : "
    "%05d"};

constexpr std::string_view kAssociated =
    "This screen is associated with screen screen number : %05d";
// A data entry's popup has a deletion notice of its own (see `CheckScreenNotUsedByDataEntry`).
constexpr std::string_view kDataEntry =
    "This screen is used in data entry object of screen number : %05d";

// The number is passed to the format even for texts without a placeholder, where the spare
// argument has no effect; with %05d, screen 12 reads 00012. The view is copied into a string
// because the format needs a terminated one, and the tail is appended after formatting, so it is
// not read as part of the format.
std::string Notice(std::string_view text, std::string_view tail, unsigned screen = 0) {
  return os::Format(std::string(text).c_str(), screen) + std::string(tail);
}

/// The notice of the first list that holds the probe, or none.
std::optional<std::string> FindProbe(const Application& app, const Task& probe,
                                     std::string_view tail = kDeleteTail) {
  // The order of the search decides which notice appears when several lists hold the probe:
  // application lists, then global keys, then screen by screen.
  if (TaskListContainsTask(app.List(ApplicationList::PowerOn), probe)) {
    return Notice(kPowerOn, tail);
  }
  if (TaskListContainsTask(app.List(ApplicationList::Global), probe)) return Notice(kGlobal, tail);
  // The three interrupt lists share one notice, so the text does not tell them apart.
  for (const ApplicationList list : {ApplicationList::Interrupt1, ApplicationList::Interrupt2,
                                     ApplicationList::TimerInterrupt}) {
    if (TaskListContainsTask(app.List(list), probe)) return Notice(kInterrupt, tail);
  }
  for (const KeyTaskLists& key : app.globalKeys) {
    for (unsigned phase = 0; phase < kKeyPhases; ++phase) {
      if (TaskListContainsTask(key.lists[phase], probe)) return Notice(kGlobalKeys[phase], tail);
    }
  }
  // The screen being checked is not left out of this walk, so a task on it that goes to itself
  // counts as a use too.
  for (const Screen& screen : app.screens) {
    for (unsigned phase = 0; phase < kScreenPhases; ++phase) {
      if (TaskListContainsTask(screen.taskLists[phase], probe)) {
        return Notice(kScreenLists[phase], tail, screen.number);
      }
    }
    for (const KeyTaskLists& key : screen.keys) {
      for (unsigned phase = 0; phase < kKeyPhases; ++phase) {
        if (TaskListContainsTask(key.lists[phase], probe)) {
          return Notice(kScreenKeys[phase], tail, screen.number);
        }
      }
    }
    for (const auto& object : screen.objects) {
      // The kind of object picks the wording; an object of a kind without wording is passed over
      // before its lists are visited.
      const std::array<std::string_view, kKeyPhases>* notices = nullptr;
      if (object->Kind() == ObjectTypeCode::BitButton) notices = &kPushButtons;
      if (object->Kind() == ObjectTypeCode::WordButton) notices = &kMultiStateButtons;
      if (notices == nullptr) continue;
      std::optional<std::string> found;
      // Returning from the callback does not leave FindProbe, so the result is kept in a local,
      // and the test of it makes the first matching list win over later ones.
      object->ForEachTaskList([&](const TaskList& list, KeyPhase phase, int) {
        if (!found && TaskListContainsTask(list, probe)) {
          found = Notice((*notices)[static_cast<std::size_t>(phase)], tail, screen.number);
        }
      });
      if (found) return found;
    }
  }
  return std::nullopt;
}

/// The checks of a screen that tasks, other screens or data entries name.
Status CheckProbe(const Application& app, const Task& probe, std::string_view tail) {
  if (std::optional<std::string> found = FindProbe(app, probe, tail)) {
    return Refusal{*std::move(found)};
  }
  return {};
}

Status CheckNotAssociated(const Application& app, std::uint16_t screen, std::string_view tail) {
  if (const Screen* other = app.screens.FindScreenAssociatedWith(screen)) {
    return Refusal{Notice(kAssociated, tail, other->number)};
  }
  return {};
}

// Runs the checks from the general to the special, and each ORVEK_TRY ends the chain at the first
// refusal. A number that no screen has passes, as there is nothing to protect.
Status CheckScreenNotNamed(const Application& app, std::uint16_t number, std::string_view tail) {
  const Screen* screen = app.screens.FindScreenByNumber(number);
  if (screen == nullptr) return {};
  ORVEK_TRY(CheckProbe(app, Task::GoToScreen(number), tail));
  ORVEK_TRY(CheckNotAssociated(app, number, tail));
  // A popup can be opened by a task of its own kind besides the plain go-to, so a second probe is
  // needed; other screens and models stop before this.
  if (screen->IsPopup() && IsTouchScreenModel(app.productId)) {
    ORVEK_TRY(CheckProbe(app, Task::GoToPopup(number), tail));
    // The tail is compared by its text to tell deletion from renumbering. Deletion hands over to
    // the check with its own notice, while renumbering builds the notice here from the screen that
    // holds the data entry.
    if (tail == kDeleteTail) return CheckScreenNotUsedByDataEntry(app, number);
    if (const Screen* entry = FindDataEntryScreenOfPopup(app, number)) {
      return Refusal{Notice(kDataEntry, tail, entry->number)};
    }
  }
  return {};
}

}  // namespace

bool TaskListContainsTask(const TaskList& list, const Task& probe) {
  return std::any_of(list.begin(), list.end(),
                     [&](const Task& task) { return task.SameStep(probe); });
}

bool IsScreenUsedInTaskLists(const Application& app, const Task& probe) {
  return FindProbe(app, probe).has_value();
}

Status CheckScreenNotAssociated(const Application& app, std::uint16_t screen) {
  return CheckNotAssociated(app, screen, kDeleteTail);
}

Status CheckScreenDeletable(const Application& app, std::uint16_t screen) {
  return CheckScreenNotNamed(app, screen, kDeleteTail);
}

Status CheckScreenRenumberable(const Application& app, std::uint16_t screen) {
  return CheckScreenNotNamed(app, screen, kRenumberTail);
}

Status DeleteScreen(Application& app, ScreenId id) {
  const Screen* screen = app.screens.Find(id);
  // An id that is no longer in the list counts as success, so deleting twice does no harm.
  if (screen == nullptr) return {};
  ORVEK_TRY(CheckScreenDeletable(app, screen->number));
  app.screens.Erase(id);
  return {};
}

Status RenumberScreen(Application& app, ScreenId id, std::uint16_t number) {
  Screen* screen = app.screens.Find(id);
  // Keeping the same number succeeds without any check, even when other places name the screen.
  if (screen == nullptr || screen->number == number) return {};
  // The check takes the old number, because that is the one existing tasks and screens refer to.
  ORVEK_TRY(CheckScreenRenumberable(app, screen->number));
  if (!app.screens.IsNumberFree(number, id)) {
    return Refusal{"Screen with this number already exists."};
  }
  // The number is written before the reordering, so that the screen is placed by its new number.
  screen->number = number;
  app.screens.Reorder(id);
  return {};
}

}  // namespace orvek::model
