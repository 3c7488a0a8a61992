// Every place of a project that refers to a tag, reached by one walk, and the rules built on it:
// whether a tag is used, whether it may be deleted, and what the logger makes of it.
#pragma once

#include <functional>
#include <optional>

#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::model {

/// The places that refer to tags, in the order in which every walk visits them.
enum class TagPlace : std::uint8_t {
  AlarmGroup = 1,        ///< `index` is the group.
  Logger = 2,            ///< `index` is the group, or -1 for the further tags.
  ApplicationTasks = 3,  ///< Power-on, then global.
  InterruptTasks = 4,
  GlobalKeyTasks = 5,
  ObjectTag = 6,    ///< A tag slot of an object; `role` says which.
  ObjectTasks = 8,  ///< A touch object's lists; `state` for a multi-state button.
  ScreenTasks = 14,
  ScreenKeyTasks = 15,
};

/// What refers to a tag, and from where.
struct TagUse {
  TagPlace place = TagPlace::AlarmGroup;
  int index = 0;
  /// The lists.
  ApplicationList applicationList = ApplicationList::PowerOn;
  ScreenPhase screenPhase = ScreenPhase::BeforeShowing;
  KeyPhase keyPhase = KeyPhase::Press;
  int state = -1;
  const KeyTaskLists* key = nullptr;
  /// A task's tag B rather than its tag A.
  bool secondTag = false;
  /// The screen, for the places on screens.
  const Screen* screen = nullptr;
  const ScreenObject* object = nullptr;
  ObjectTagRole role = ObjectTagRole::Value;
  /// The object's own say whether the slot makes the panel read the tag's block.
  bool booksBlock = false;
};

/// Every tag slot of the project that is set or not, in the order above: the alarm groups, the
/// logger, the application's lists, the global keys, then each screen with its objects (their
/// tags, then their task lists), its own lists and its keys.
void VisitTagReferences(Application& app, const std::function<void(TagId&, const TagUse&)>& visit);
void ForEachTagReference(const Application& app,
                         const std::function<void(TagId, const TagUse&)>& visit);
/// The tag slots of one screen's objects and lists, for the screens outside the application: the
/// editor's clipboard.
void ForEachTagReference(const Screen& screen,
                         const std::function<void(TagId, const TagUse&)>& visit);

/// Same text, same bit, and a node of the same address and port: the same register.
bool IsSameTagAddress(const Application& app, const Tag& tag, const Tag& other);

/// Whether anything refers to the tag itself.
bool IsTagReferenced(const Application& app, TagId tag);

/// Refuses with the notice that names the first use of the tag's register, or because it is a
/// system tag.
Status CheckTagDeletable(const Application& app, TagId tag);

/// What the tag dialog asks before it deletes a tag that may go.
inline constexpr std::string_view kDeleteTagQuestion = "Are you sure you want to delete this tag?";

/// Deletes a tag that `CheckTagDeletable` allows, and its block when no other tag is left in it.
/// Objects of the clipboard that use the tag are dropped, the clipboard emptied.
Status DeleteTag(Application& app, TagId tag, Screen* clipboard = nullptr);

/// The tag is a channel, interval, event or further tag of the logger.
bool IsTagUsedByLogger(const Application& app, TagId tag);
/// Refuses a change of a tag that the logger uses.
Status CheckTagChangeable(const Application& app, TagId tag);

/// Where the logger logs a tag: its group and channel. A later group overrides an earlier one.
struct LoggerChannel {
  int group = 0;
  int channel = 0;
};
std::optional<LoggerChannel> FindLoggerChannelOfTag(const Application& app, TagId tag);

/// A tag is a system tag: the panel's own "S" registers from 0 to 127 and "s" coils from 0 to 33.
bool CheckSystemTagAddress(const Application& app, const Tag& tag);

}  // namespace orvek::model
