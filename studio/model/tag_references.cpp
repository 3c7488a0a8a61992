/*
 * Finds every slot of a project that can hold a tag id and answers from that one walk whether a
 * tag is used, may be deleted or may be changed. VisitTagReferences hands each slot to a callback
 * together with a TagUse that says where the slot lies, and the two ForEachTagReference overloads
 * give the same walk read-only. Some rules compare the id in a slot, others the register behind it
 * through IsSameTagAddress, so two tags on one register can get different answers.
 * CheckTagDeletable turns the first use it meets into a notice, which makes the order of the walk
 * visible to the user. DeleteTag runs that check before it touches anything.
 */
#include "studio/model/tag_references.h"

#include <array>
#include <string_view>

#include "platform/os/text.h"

namespace orvek::model {

namespace {

using Visit = std::function<void(TagId&, const TagUse&)>;

// `use` comes by value, so the place and phase set by the caller stay as they are and only
// `secondTag` changes here. Both slots are visited even when unset, so a callback has to test the
// id itself. The callback gets a reference to this local copy and must copy the TagUse if it wants
// to keep it.
void VisitTasks(TaskList& list, TagUse use, const Visit& visit) {
  for (Task& task : list) {
    use.secondTag = false;
    visit(task.tagA, use);
    use.secondTag = true;
    visit(task.tagB, use);
  }
}

// `use.key` points at the element inside the list, so it holds only as long as the list is neither
// resized nor destroyed.
void VisitKeys(KeyList& keys, TagUse use, const Visit& visit) {
  for (KeyTaskLists& key : keys) {
    use.key = &key;
    for (unsigned phase = 0; phase < kKeyPhases; ++phase) {
      // The loop index is both the position in `lists` and the value of the enumerator, so
      // KeyPhase has to count from 0 without gaps, in the order of the lists.
      use.keyPhase = static_cast<KeyPhase>(phase);
      VisitTasks(key.lists[phase], use, visit);
    }
  }
}

// One TagUse serves all objects of the screen and is overwritten as the walk goes on. Fields that
// do not belong to the current place can hold values from an earlier slot, so read `place` first
// and then only the fields that go with it.
void VisitScreen(Screen& screen, const Visit& visit) {
  TagUse use{.screen = &screen};
  for (const auto& object : screen.objects) {
    use.place = TagPlace::ObjectTag;
    use.object = object.get();
    object->VisitTags([&](TagId& tag, ObjectTagRole role, bool booksBlock) {
      use.role = role;
      use.booksBlock = booksBlock;
      visit(tag, use);
    });
    // `role` and `booksBlock` are not reset here: during the task lists they still have the values
    // of the last tag slot visited, and mean nothing for this place.
    use.place = TagPlace::ObjectTasks;
    object->VisitTaskLists([&](TaskList& list, KeyPhase phase, int state) {
      use.keyPhase = phase;
      use.state = state;
      VisitTasks(list, use, visit);
    });
  }
  // A fresh TagUse drops the object, role and state left by the last object, so the screen's own
  // lists do not appear to belong to it.
  use = TagUse{.place = TagPlace::ScreenTasks, .screen = &screen};
  for (unsigned phase = 0; phase < kScreenPhases; ++phase) {
    use.screenPhase = static_cast<ScreenPhase>(phase);
    VisitTasks(screen.taskLists[phase], use, visit);
  }
  VisitKeys(screen.keys, {.place = TagPlace::ScreenKeyTasks, .screen = &screen}, visit);
}

}  // namespace

// The order of these blocks is part of the behaviour: a tag used both in an alarm group and on a
// screen is reported by CheckTagDeletable as used in the alarms, because they come first.
// Callbacks may rewrite an id through the reference, but must not add or remove screens, objects
// or tasks while the loops run over them.
void VisitTagReferences(Application& app, const Visit& visit) {
  if (app.alarms) {
    for (int group = 0; group < static_cast<int>(formats::kAlarmGroups); ++group) {
      visit(app.alarms->groupTags[group], {.place = TagPlace::AlarmGroup, .index = group});
    }
  }
  LoggerConfiguration& logger = app.logger;
  // The stored counts are clamped to the array sizes, so a negative count visits nothing and one
  // that is too large stops at the last element.
  const int groups = std::clamp(logger.groupCount, 0, kLoggerGroups);
  for (int g = 0; g < groups; ++g) {
    LoggerGroup& group = logger.groups[g];
    const TagUse use{.place = TagPlace::Logger, .index = g};
    // Channels from `channelCount` on are not visited, even if they still hold an id. The interval
    // and event tags of a group in use are visited even when it has no channels.
    for (int c = 0; c < std::clamp(group.channelCount, 0, kLoggerChannels); ++c) {
      visit(group.channels[c], use);
    }
    visit(group.intervalTag, use);
    visit(group.eventTag, use);
  }
  // These do not depend on the group count and are visited even with no groups at all; the index
  // -1 tells them from the tags of group 0.
  for (TagId& tag : logger.furtherTags) visit(tag, {.place = TagPlace::Logger, .index = -1});

  for (const ApplicationList list : {ApplicationList::PowerOn, ApplicationList::Global}) {
    VisitTasks(app.List(list), {.place = TagPlace::ApplicationTasks, .applicationList = list},
               visit);
  }
  // The interrupt lists get a place of their own, so that CountsAsReference can leave them out
  // while the deletion check still sees them.
  for (const ApplicationList list : {ApplicationList::Interrupt1, ApplicationList::Interrupt2,
                                     ApplicationList::TimerInterrupt}) {
    VisitTasks(app.List(list), {.place = TagPlace::InterruptTasks, .applicationList = list}, visit);
  }
  VisitKeys(app.globalKeys, {.place = TagPlace::GlobalKeyTasks}, visit);
  for (Screen& screen : app.screens) VisitScreen(screen, visit);
}

// The cast lets the read-only walk share the code of the writable one. The lambda passes each id
// on by value, so the visitor has no way to write to a slot of the const application.
void ForEachTagReference(const Application& app,
                         const std::function<void(TagId, const TagUse&)>& visit) {
  VisitTagReferences(const_cast<Application&>(app),
                     [&](TagId& tag, const TagUse& use) { visit(tag, use); });
}

// The same cast as for the application, with the ids again passed by value. `use.screen` points at
// the screen given, which need not be one of the application's.
void ForEachTagReference(const Screen& screen,
                         const std::function<void(TagId, const TagUse&)>& visit) {
  VisitScreen(const_cast<Screen&>(screen), [&](TagId& tag, const TagUse& use) { visit(tag, use); });
}

// The ids and the node objects themselves are not compared, so two different tags can match, also
// through two node entries that share an address and a port. The address is compared as text: a
// different spelling of the same number counts as another register.
bool IsSameTagAddress(const Application& app, const Tag& tag, const Tag& other) {
  if (tag.address != other.address || tag.bitNumber != other.bitNumber) return false;
  const NetworkNode* node = app.GetTagNode(tag);
  const NetworkNode* otherNode = app.GetTagNode(other);
  // Two tags without a node match on text and bit alone; a tag with a node never matches one
  // without.
  if (node == nullptr || otherNode == nullptr) return node == otherNode;
  return node->address == otherNode->address && node->port == otherNode->port;
}

namespace {

/// What a walk of identity counts: the logger only on EV3 and later models, no interrupt lists,
/// and not the value tag of a multiple bar graph, whose bars are its tags.
bool CountsAsReference(const Application& app, const TagUse& use) {
  // This filter serves IsTagReferenced only. The deletion check has its own in KeepsFromDeletion,
  // so a tag used solely in an interrupt list counts as unreferenced here and is still refused for
  // deletion.
  switch (use.place) {
    case TagPlace::Logger:
      return app.IsEv3();
    case TagPlace::InterruptTasks:
      return false;
    case TagPlace::ObjectTag:
      return !(use.role == ObjectTagRole::Value && use.object->Kind() == ObjectTypeCode::Multibar);
    default:
      return true;
  }
}

}  // namespace

// Compares ids, not registers: a second tag on the same register does not make this one
// referenced. An unset id is turned away first, since it would otherwise be compared with slots
// that are unset too. The walk cannot be stopped early, so `found` keeps its value once it is
// true.
bool IsTagReferenced(const Application& app, TagId tag) {
  if (!tag) return false;
  bool found = false;
  ForEachTagReference(app, [&](TagId slot, const TagUse& use) {
    found = found || (slot == tag && CountsAsReference(app, use));
  });
  return found;
}

bool CheckSystemTagAddress(const Application& app, const Tag& tag) {
  const NetworkNode* node = app.GetTagNode(tag);
  // The length test comes before the first character is read and the rest is cut off for parsing,
  // so both exist from here on.
  if (node == nullptr || !node->IsOwn() || tag.address.size() < 2) return false;
  const std::optional<std::int64_t> number = os::ParseInteger(tag.address.substr(1));
  // A rest that is not a number makes it an ordinary tag, not an error.
  if (!number) return false;
  // s0033 is a system coil too: the panel starts data entries with its Enter key by it.
  if (tag.address.front() == 'S') return *number >= 0 && *number <= 127;
  // Upper and lower case are different kinds with different limits: on the panel's own node S100
  // is a system tag, as 100 is at most 127, while s100 is not, as the coils end at 33.
  if (tag.address.front() == 's') return *number >= 0 && *number <= 33;
  return false;
}

namespace {

/// The notices for the tags of an object, by kind: value tag, show/hide tag, flash tag. An empty
/// text stands for the generic notice of its role.
struct ObjectNotices {
  // The key by which NoticesOf finds the row; with two rows of one kind the first would win.
  ObjectTypeCode kind;
  // This text and the two after it are format strings that receive a single integer, the screen
  // number.
  std::string_view value;
  std::string_view showHide;
  std::string_view flash;
};

// Each text that is not empty needs exactly one %d and no other conversion, because it is passed
// to os::Format as the format. A kind without a row is allowed and gets the generic notices. The
// value text of the multiple bar graph and of both trends is empty, since the notices for their
// bars and pens come from PartNotice.
constexpr ObjectNotices kObjectNotices[] = {
    {ObjectTypeCode::Bitmap, "", "",
     "This Tag is used in Flash Animaton property of 'Bitmap' Object of Screen No :%d and hence "
     "can not be deleted."},
    {ObjectTypeCode::Text, "",
     "This Tag is used in Show/Hide Animaton property of 'Text' Object of Screen No :%d and hence "
     "can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Text' Object of Screen No :%d and hence can "
     "not be deleted."},
    {ObjectTypeCode::CoilEntry,
     "This Tag is used in 'Data Entry Coil' Object of Screen No:%d and hence can not be deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Data Entry Coil' Object of Screen No :%d "
     "and hence can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Data Entry Coil' Object of Screen No :%d and "
     "hence can not be deleted."},
    {ObjectTypeCode::RegisterEntry,
     "This Tag is used in 'Data Entry Register' Object of Screen No:%d and hence can not be "
     "deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Data Entry Register' Object of Screen No "
     ":%d and hence can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Data Entry Register' Object of Screen No :%d "
     "and hence can not be deleted."},
    {ObjectTypeCode::CoilDisplay,
     "This Tag is used in 'Display coil' Object of Screen No:%d and hence can not be deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Display Coil' Object of Screen No :%d "
     "and hence can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Display Coil' Object of Screen No :%d and "
     "hence can not be deleted."},
    {ObjectTypeCode::RegisterDisplay,
     "This Tag is used in 'Display data register' Object of Screen No:%d and hence can not be "
     "deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Display Register' Object of Screen No "
     ":%d and hence can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Display Register' Object of Screen No :%d "
     "and hence can not be deleted."},
    {ObjectTypeCode::RegisterText,
     "This Tag is used in 'Display Register Text' Object of Screen No:%d and hence can not be "
     "deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Register text' Object of Screen No :%d "
     "and hence can not be deleted.",
     "This Tag is used in Flash Animaton property  of 'Display Register Text' Object of Screen No "
     ":%d and hence can not be deleted."},
    {ObjectTypeCode::Time, "",
     "This Tag is used in Show/Hide Animaton property of 'Time' Object of Screen No :%d and hence "
     "can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Time' Object of Screen No :%d and hence can "
     "not be deleted."},
    {ObjectTypeCode::Date, "",
     "This Tag is used in Show/Hide Animaton property of 'Date' Object of Screen No :%d and hence "
     "can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Date' Object of Screen No :%d and hence can "
     "not be deleted."},
    {ObjectTypeCode::Rectangle,
     "This Tag is used in Animation properties of 'Rectangle' Object of Screen No:%d and hence can "
     "not be deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Rectangle' Object of Screen No :%d and "
     "hence can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Rectangle' Object of Screen No :%d and hence "
     "can not be deleted."},
    {ObjectTypeCode::Ellipse,
     "This Tag is used in Animation properties of 'Ellipse' Object of Screen No:%d and hence can "
     "not be deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Ellipse' Object of Screen No :%d and "
     "hence can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Ellipse' Object of Screen No :%d and hence "
     "can not be deleted."},
    {ObjectTypeCode::RoundRectangle,
     "This Tag is used in Animation properties of 'Round Rectangle' Object of Screen No:%d and "
     "hence can not be deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Round rectangle' Object of Screen No :%d "
     "and hence can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Round Rectangle' Object of Screen No :%d and "
     "hence can not be deleted."},
    {ObjectTypeCode::AlarmWindow, "",
     "This Tag is used in Show/Hide Animaton property of 'Alarm' Object of Screen No :%d and hence "
     "can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Alarm Window' Object of Screen No :%d and "
     "hence can not be deleted."},
    {ObjectTypeCode::HistoryAlarmWindow, "", "",
     "This Tag is used in Flash Animaton property of ' Historical Alarm Window' Object of Screen "
     "No :%d and hence can not be deleted."},
    {ObjectTypeCode::SingleBar,
     "This Tag is used in 'Fillgauge' Object of Screen No:%d and hence can not be deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Fillgauge' Object of Screen No :%d and "
     "hence can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Fillgauge' Object of Screen No :%d and hence "
     "can not be deleted."},
    {ObjectTypeCode::UnicodeText, "",
     "This Tag is used in Show/Hide Animaton property of 'Text Wizard' Object of Screen No :%d and "
     "hence can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Captioner' Object of Screen No :%d and hence "
     "can not be deleted."},
    {ObjectTypeCode::PopupRegisterEntry, "", "",
     "This Tag is used in Flash Animaton property of 'Data Entry Register' Object of Screen No :%d "
     "and hence can not be deleted."},
    {ObjectTypeCode::BitButton,
     "This Tag is used in 'Bit button' Object of Screen No:%d and hence can not be deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Button' Object of Screen No :%d and "
     "hence can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Button' Object of Screen No :%d and hence "
     "can not be deleted."},
    {ObjectTypeCode::BitLamp,
     "This Tag is used in ' Bit lamp' Object of Screen No:%d and hence can not be deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Lamp' Object of Screen No :%d and hence "
     "can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Lamp' Object of Screen No :%d and hence can "
     "not be deleted."},
    {ObjectTypeCode::WordButton,
     "This Tag is used in 'Word button' Object of Screen No:%d and hence can not be deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Word button' Object of Screen No :%d and "
     "hence can not be deleted.",
     ""},
    {ObjectTypeCode::WordLamp,
     "This Tag is used in 'Word lamp' Object of Screen No:%d and hence can not be deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Word lamp' Object of Screen No :%d and "
     "hence can not be deleted.",
     ""},
    {ObjectTypeCode::Meter,
     "This Tag is used in 'Analog meter' Object of Screen No:%d and hence can not be deleted.",
     "This Tag is used in Show/Hide Animaton property of 'Meter' Object of Screen No :%d and hence "
     "can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Analog Meter' Object of Screen No :%d and "
     "hence can not be deleted."},
    {ObjectTypeCode::Multibar, "",
     "This Tag is used in Show/Hide Animaton property of 'Multiple Fillgauge' Object of Screen No "
     ":%d and hence can not be deleted.",
     "This Tag is used in Flash Animaton property of 'Multiple Fillgauge' Object of Screen No :%d "
     "and hence can not be deleted."},
    {ObjectTypeCode::Trend, "", "",
     "This Tag is used in Flash Animaton property of 'Trend' Object of Screen No :%d and hence can "
     "not be deleted."},
    {ObjectTypeCode::HistoryTrend, "",
     "This Tag is used in Show/Hide Animaton property of 'Historical trend' Object of Screen No "
     ":%d and hence can not be deleted.",
     "This Tag is used in Flash Animaton property of ' Historical Trend' Object of Screen No :%d "
     "and hence can not be deleted."},
};

// The notices for the uses that have no notice of their own.
constexpr std::string_view kObjectNotice =
    "This Tag is used in an Object of Screen No:%d and hence can not be deleted.";
// Used for a kind without a row and for an empty text, as with the show/hide tag of a bitmap.
constexpr std::string_view kShowHideNotice =
    "This Tag is used in Show/Hide Animaton property of an Object of Screen No :%d and hence can "
    "not be deleted.";
// Used in the same way for flash tags, for example that of a word button or a word lamp, whose
// flash texts are empty.
constexpr std::string_view kFlashNotice =
    "This Tag is used in Flash Animaton property of an Object of Screen No :%d and hence can not "
    "be deleted.";
constexpr std::string_view kInterruptNotice =
    "This Tag is used in an Interrupt TaskList and hence can not be deleted.";

// Indexed by KeyPhase, so the order has to follow the enumerators. These texts have no placeholder
// and NoticeFor returns them unformatted; a %d added here would be shown literally.
constexpr std::array<std::string_view, kKeyPhases> kGlobalKeyNotices = {
    "This Tag is used in 'Global Key Press TaskList' and hence can not be deleted.",
    "This Tag is used in 'Global Key Pressed TaskList' and hence can not be deleted.",
    "This Tag is used in 'Global Key Release TaskList' and hence can not be deleted."};
// As they stand: a space flag, two blanks before "hence" and no full stop.
constexpr std::array<std::string_view, kScreenPhases> kScreenTaskNotices = {
    "This Tag is used in 'Before Showing' TaskList of Screen No : % d  hence can not be deleted",
    "This Tag is used in 'While Showing' TaskList of Screen No : % d  hence can not be deleted",
    "This Tag is used in 'After Hiding' TaskList of Screen No : % d  hence can not be deleted"};
// Indexed by KeyPhase like the global key notices, but these are formatted with the screen number.
constexpr std::array<std::string_view, kKeyPhases> kScreenKeyNotices = {
    "This Tag is used in 'Key Press' TaskList of Screen No : %d  hence can not be deleted",
    "This Tag is used in 'Key Pressed' TaskList of Screen No : %d  hence can not be deleted",
    "This Tag is used in 'Key Release' TaskList of Screen No : %d  hence can not be deleted"};

/// The notices for the bars and pens of the kinds that have them.
std::string_view PartNotice(ObjectTypeCode kind) {
  // Kinds without a text of their own fall back to the general object notice. The results are
  // views of string literals, so they remain valid after the return, and each contains the one %d
  // that ObjectTagNotice fills.
  switch (kind) {
    case ObjectTypeCode::Multibar:
      return "This Tag is used in 'Multiple fillgauge' Object of Screen No:%d and hence can not be "
             "deleted.";
    case ObjectTypeCode::Trend:
      return "This Tag is used in 'Trend' Object of Screen No:%d and hence can not be deleted.";
    case ObjectTypeCode::HistoryTrend:
      return "This Tag is used in 'Historical trend' Object of Screen No:%d and hence can not be "
             "deleted.";
    default:
      return kObjectNotice;
  }
}

// Returns null for a kind without a row, which callers must test before they read a text. The
// pointer leads into the constant table and does not expire.
const ObjectNotices* NoticesOf(ObjectTypeCode kind) {
  for (const ObjectNotices& notices : kObjectNotices) {
    if (notices.kind == kind) return &notices;
  }
  return nullptr;
}

// Needs `use.object` and `use.screen`, which VisitScreen sets for object slots. There are two ways
// to a generic notice: the kind has no row, or its text for the role is empty. The value tag of a
// bitmap, for example, has a row with an empty text and so ends at kObjectNotice.
std::string ObjectTagNotice(const TagUse& use) {
  const ObjectNotices* notices = NoticesOf(use.object->Kind());
  std::string_view text;
  switch (use.role) {
    case ObjectTagRole::Value:
      text = notices != nullptr ? notices->value : "";
      if (text.empty()) text = kObjectNotice;
      break;
    case ObjectTagRole::Part:
      text = PartNotice(use.object->Kind());
      break;
    case ObjectTagRole::ShowHide:
      text = notices != nullptr ? notices->showHide : "";
      if (text.empty()) text = kShowHideNotice;
      break;
    case ObjectTagRole::Flash:
      text = notices != nullptr ? notices->flash : "";
      if (text.empty()) text = kFlashNotice;
      break;
  }
  // The view is copied into a std::string because the format has to be a null-terminated C string;
  // the temporary lives until the call is finished.
  return os::Format(std::string(text).c_str(), use.screen->number);
}

// This array and the next two are indexed by KeyPhase and must keep the order press, pressed,
// release.
constexpr std::array<std::string_view, kKeyPhases> kBitButtonNotices = {
    "This Tag is used in Press TaskList of BitButton Object of Screen No :%d and hence can not be "
    "deleted.",
    "This Tag is used in Pressed TaskList of BitButton Object of Screen No :%d and hence can not "
    "be deleted.",
    "This Tag is used in Release TaskList of BitButton Object of Screen No :%d and hence can not "
    "be deleted."};
constexpr std::array<std::string_view, kKeyPhases> kWordButtonNotices = {
    "This Tag is used in Press TaskList of WordButton Object of Screen No :%d and hence can not be "
    "deleted.",
    "This Tag is used in Pressed TaskList of WordButton Object of Screen No :%d and hence can not "
    "be deleted.",
    "This Tag is used in Release TaskList of WordButton Object of Screen No :%d and hence can not "
    "be deleted."};
constexpr std::array<std::string_view, kKeyPhases> kTouchNotices = {
    "This Tag is used in Press TaskList of Touch Object of Screen No :%d and hence can not be "
    "deleted.",
    "This Tag is used in Pressed TaskList of Touch Object of Screen No :%d and hence can not be "
    "deleted.",
    "This Tag is used in Release TaskList of Touch Object of Screen No :%d and hence can not be "
    "deleted."};

// The touch texts are the default, and the two button kinds replace them. `use.state` does not
// enter the text, so all states of a multi-state button give the same notice for a phase.
std::string ObjectTasksNotice(const TagUse& use) {
  const auto phase = static_cast<std::size_t>(use.keyPhase);
  std::string_view text = kTouchNotices[phase];
  if (use.object->Kind() == ObjectTypeCode::BitButton) text = kBitButtonNotices[phase];
  if (use.object->Kind() == ObjectTypeCode::WordButton) text = kWordButtonNotices[phase];
  return os::Format(std::string(text).c_str(), use.screen->number);
}

// Each place reads only the TagUse fields that the walk fills for it. A new TagPlace needs a case
// here: without one the text is empty, and CheckTagDeletable would refuse with a blank notice.
std::string NoticeFor(const TagUse& use) {
  switch (use.place) {
    case TagPlace::AlarmGroup:
      return "This Tag is used in 'Alarms' and hence can not be deleted.";
    case TagPlace::Logger:
      return "This Tag is used in 'Data Logger' and hence can not be changed or deleted.";
    case TagPlace::ApplicationTasks:
      // The walk gives this place only to the power-on and global lists, so whatever is not
      // power-on can be reported as global.
      return use.applicationList == ApplicationList::PowerOn
                 ? "This Tag is used in power on TaskList and hence can not be deleted."
                 : "This Tag is used in Global TaskList and hence can not be deleted.";
    case TagPlace::InterruptTasks:
      return std::string(kInterruptNotice);
    case TagPlace::GlobalKeyTasks:
      return std::string(kGlobalKeyNotices[static_cast<std::size_t>(use.keyPhase)]);
    case TagPlace::ObjectTag:
      return ObjectTagNotice(use);
    case TagPlace::ObjectTasks:
      return ObjectTasksNotice(use);
    case TagPlace::ScreenTasks:
      return os::Format(
          std::string(kScreenTaskNotices[static_cast<std::size_t>(use.screenPhase)]).c_str(),
          use.screen->number);
    case TagPlace::ScreenKeyTasks:
      return os::Format(
          std::string(kScreenKeyNotices[static_cast<std::size_t>(use.keyPhase)]).c_str(),
          use.screen->number);
  }
  return {};
}

/// A multiple bar graph, a trend and a historical trend show their bars and pens, so their value
/// tag alone does not keep a tag from being deleted.
bool KeepsFromDeletion(const TagUse& use) {
  // Only the value slot is exempt. A tag that is the value tag of a trend and nothing else may be
  // deleted, but the same tag as one of its pens, or as its flash tag, is refused. This goes
  // further than CountsAsReference, which leaves out the value tag of the multiple bar graph
  // alone.
  if (use.place != TagPlace::ObjectTag || use.role != ObjectTagRole::Value) return true;
  const ObjectTypeCode kind = use.object->Kind();
  return kind != ObjectTypeCode::Multibar && kind != ObjectTypeCode::Trend &&
         kind != ObjectTypeCode::HistoryTrend;
}

}  // namespace

// Works on the register rather than the id: a tag that nothing refers to is still refused when
// another tag with the same address, bit and node is in use. An id that has no tag is accepted.
Status CheckTagDeletable(const Application& app, TagId id) {
  const Tag* tag = app.FindTag(id);
  if (tag == nullptr) return {};
  // Tested before the walk, so a system tag gets this refusal even when it is also in use
  // somewhere.
  if (CheckSystemTagAddress(app, *tag))
    return Refusal{"This tag is system tag, hence can not be deleted."};
  std::optional<std::string> notice;
  ForEachTagReference(app, [&](TagId slot, const TagUse& use) {
    // The first use found supplies the notice. Later slots are still visited, but return at once.
    if (notice || !slot || !KeepsFromDeletion(use)) return;
    // A slot can hold an id whose tag no longer exists, because DeleteTag clears no slots of the
    // application; such a slot is passed over.
    const Tag* used = app.FindTag(slot);
    if (used != nullptr && IsSameTagAddress(app, *tag, *used)) notice = NoticeFor(use);
  });
  if (notice) return Refusal{*std::move(notice)};
  return {};
}

// A refusal returns before the clipboard or the application is changed. An id without a tag counts
// as success with nothing done, so deleting twice does no harm.
Status DeleteTag(Application& app, TagId id, Screen* clipboard) {
  ORVEK_TRY(CheckTagDeletable(app, id));
  const Tag* tag = app.FindTag(id);
  if (tag == nullptr) return {};
  if (clipboard != nullptr) {
    bool used = false;
    // The clipboard is searched by id, so objects that use another tag on the same register stay.
    // One match is enough to clear all objects, not just the one that uses the tag.
    ForEachTagReference(*clipboard, [&](TagId slot, const TagUse&) { used = used || slot == id; });
    if (used) clipboard->objects.clear();
  }
  // Read before the erase, since `tag` points at the entry that is about to go.
  const BlockId block = tag->block;
  app.tags.Erase(id);
  // The tags are counted after the erase; before it the count would include this tag and never
  // reach 0. In a block of two tags the first deletion leaves a count of 1 and the block stays,
  // the second leaves 0 and the block goes from its node.
  if (NetworkNode* node = app.nodes.OwnerOf(block);
      node != nullptr && app.tags.CountIn(block) == 0) {
    node->blocks.Erase(block);
  }
  return {};
}

// Covers every logger slot that the walk visits, including the further tags with index -1, and
// does so on every model, unlike CountsAsReference. An unset id is never in use.
bool IsTagUsedByLogger(const Application& app, TagId tag) {
  if (!tag) return false;
  bool used = false;
  ForEachTagReference(app, [&](TagId slot, const TagUse& use) {
    used = used || (use.place == TagPlace::Logger && slot == tag);
  });
  return used;
}

// An id without a tag is accepted, as in CheckTagDeletable. Uses in screens, alarms and task lists
// do not stand in the way of a change.
Status CheckTagChangeable(const Application& app, TagId id) {
  const Tag* tag = app.FindTag(id);
  if (tag == nullptr) return {};
  if (CheckSystemTagAddress(app, *tag))
    return Refusal{"This tag is system tag, hence can not be changed."};
  // The match is by id here but by register in CheckTagDeletable: a second tag on a logged
  // register can be changed, yet not deleted.
  if (IsTagUsedByLogger(app, id)) {
    return Refusal{"This Tag is used in 'Data Logger' and hence can not be changed or deleted."};
  }
  return {};
}

// Looks at channels and interval tags only, so a tag that is just an event or further tag gives no
// result although IsTagUsedByLogger says yes. There is no early return for an unset id, which
// would be compared with unset slots; pass one that is set.
std::optional<LoggerChannel> FindLoggerChannelOfTag(const Application& app, TagId tag) {
  std::optional<LoggerChannel> found;
  const LoggerConfiguration& logger = app.logger;
  for (int g = 0; g < std::clamp(logger.groupCount, 0, kLoggerGroups); ++g) {
    const LoggerGroup& group = logger.groups[g];
    const int channels = std::clamp(group.channelCount, 0, kLoggerChannels);
    // Starts one past the last channel in use, the number reported for an interval tag that is not
    // itself a channel. With 4 channels in group 1, its interval tag gives {1, 4}; if the tag is
    // also channel 2, it gives {1, 2}.
    int channel = channels;
    for (int c = 0; c < channels; ++c) {
      if (group.channels[c] == tag) {
        channel = c;
        found = LoggerChannel{g, c};
        // Within a group the first matching channel wins. The outer loop goes on, which is how a
        // later group replaces the result.
        break;
      }
    }
    if (group.intervalTag == tag) found = LoggerChannel{g, channel};
  }
  return found;
}

}  // namespace orvek::model
