#include "studio/model/screen_references.h"

#include <algorithm>
#include <array>

#include "platform/os/text.h"

namespace orvek::model {

namespace {

bool Holds(const TaskList& list, const Task& probe) {
  return std::any_of(list.begin(), list.end(),
                     [&](const Task& task) { return task.SameStep(probe); });
}

constexpr std::array<const char*, kKeyPhases> kPhaseNames = {"press", "pressed", "Release"};
constexpr std::array<const char*, kScreenPhases> kScreenPhaseNames = {
    "before showing", "while showing", "After hiding"};

constexpr const char* kDeleteTail = ",\nhence this screen can not be deleted.";
constexpr const char* kRenumberTail = ",\nhence the number of this screen can not be changed.";

/// The notice of the first list that holds the probe, ending in `tail`, or none.
std::optional<std::string> FindProbe(const Application& app, const Task& probe,
                                     const char* tail = kDeleteTail) {
  if (Holds(app.List(ApplicationList::PowerOn), probe)) {
    return std::string("This screen is used in 'power on' tasklist") + tail;
  }
  if (Holds(app.List(ApplicationList::Global), probe)) {
    return std::string("This screen is used in 'global' tasklist") + tail;
  }
  for (const ApplicationList list : {ApplicationList::Interrupt1, ApplicationList::Interrupt2,
                                     ApplicationList::TimerInterrupt}) {
    if (Holds(app.List(list), probe)) {
      return std::string("This screen is used in 'interrupt' tasklist") + tail;
    }
  }
  for (const KeyTaskLists& key : app.globalKeys) {
    for (unsigned phase = 0; phase < kKeyPhases; ++phase) {
      if (Holds(key.lists[phase], probe)) {
        return os::Format("This screen is used in '%s' tasklist of global keys%s",
                          kPhaseNames[phase], tail);
      }
    }
  }
  for (const Screen& screen : app.screens) {
    for (unsigned phase = 0; phase < kScreenPhases; ++phase) {
      if (Holds(screen.taskLists[phase], probe)) {
        return os::Format("This screen is used in '%s' tasklist of screen number : %05d%s",
                          kScreenPhaseNames[phase], screen.number, tail);
      }
    }
    for (const KeyTaskLists& key : screen.keys) {
      for (unsigned phase = 0; phase < kKeyPhases; ++phase) {
        if (Holds(key.lists[phase], probe)) {
          return os::Format("This screen is used in '%s' tasklist of screen number : %05d%s",
                            kPhaseNames[phase], screen.number, tail);
        }
      }
    }
    for (const auto& object : screen.objects) {
      const char* owner = nullptr;
      if (object->Kind() == ObjectTypeCode::BitButton) owner = "push button";
      if (object->Kind() == ObjectTypeCode::WordButton) owner = "multi-state button";
      if (owner == nullptr) continue;
      std::optional<std::string> found;
      object->ForEachTaskList([&](const TaskList& list, KeyPhase phase, int) {
        if (!found && Holds(list, probe)) {
          found = os::Format(
              "This screen is used in '%s' tasklist of %s object of screen number : %05d%s",
              kPhaseNames[static_cast<std::size_t>(phase)], owner, screen.number, tail);
        }
      });
      if (found) return found;
    }
  }
  return std::nullopt;
}

/// The checks of a screen that tasks, other screens or data entries name.
Status CheckProbe(const Application& app, const Task& probe, const char* tail) {
  if (std::optional<std::string> found = FindProbe(app, probe, tail)) {
    return Refusal{*std::move(found)};
  }
  return {};
}

Status CheckScreenNotNamed(const Application& app, std::uint16_t number, const char* tail) {
  const Screen* screen = app.screens.FindByNumber(number);
  if (screen == nullptr) return {};
  ORVEK_TRY(CheckProbe(app, Task::GoToScreen(number), tail));
  ORVEK_TRY(CheckScreenNotAssociated(app, number));
  if (screen->IsPopup() && IsTouchScreenModel(app.productId)) {
    ORVEK_TRY(CheckProbe(app, Task::GoToPopup(number), tail));
    ORVEK_TRY(CheckScreenNotUsedByDataEntry(app, number));
  }
  return {};
}

}  // namespace

Status CheckTaskListsDoNotHold(const Application& app, const Task& probe) {
  return CheckProbe(app, probe, kDeleteTail);
}

bool IsScreenUsedInTaskLists(const Application& app, const Task& probe) {
  return FindProbe(app, probe).has_value();
}

Status CheckScreenNotAssociated(const Application& app, std::uint16_t screen) {
  if (const Screen* other = app.screens.FindScreenAssociatedWith(screen)) {
    return Refusal{os::Format(
        "This screen is associated with screen screen number : %05d,\nhence this screen can not "
        "be deleted.",
        other->number)};
  }
  return {};
}

Status CheckScreenDeletable(const Application& app, std::uint16_t screen) {
  return CheckScreenNotNamed(app, screen, kDeleteTail);
}

Status CheckScreenRenumberable(const Application& app, std::uint16_t screen) {
  return CheckScreenNotNamed(app, screen, kRenumberTail);
}

Status DeleteScreen(Application& app, ScreenId id) {
  const Screen* screen = app.screens.Find(id);
  if (screen == nullptr) return {};
  ORVEK_TRY(CheckScreenDeletable(app, screen->number));
  app.screens.Erase(id);
  return {};
}

Status RenumberScreen(Application& app, ScreenId id, std::uint16_t number) {
  Screen* screen = app.screens.Find(id);
  if (screen == nullptr || screen->number == number) return {};
  ORVEK_TRY(CheckScreenRenumberable(app, screen->number));
  if (!app.screens.IsNumberFree(number, id)) {
    return Refusal{"Screen with this number already exists."};
  }
  screen->number = number;
  app.screens.Reorder(id);
  return {};
}

}  // namespace orvek::model
