#include "studio/model/tag_references.h"

#include <array>
#include <string_view>

#include "platform/os/text.h"

namespace orvek::model {

namespace {

using Visit = std::function<void(TagId&, const TagUse&)>;

void VisitTasks(TaskList& list, TagUse use, const Visit& visit) {
  for (Task& task : list) {
    use.secondTag = false;
    visit(task.tagA, use);
    use.secondTag = true;
    visit(task.tagB, use);
  }
}

void VisitKeys(KeyList& keys, TagUse use, const Visit& visit) {
  for (KeyTaskLists& key : keys) {
    use.key = &key;
    for (unsigned phase = 0; phase < kKeyPhases; ++phase) {
      use.keyPhase = static_cast<KeyPhase>(phase);
      VisitTasks(key.lists[phase], use, visit);
    }
  }
}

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
    use.place = TagPlace::ObjectTasks;
    object->VisitTaskLists([&](TaskList& list, KeyPhase phase, int state) {
      use.keyPhase = phase;
      use.state = state;
      VisitTasks(list, use, visit);
    });
  }
  use = TagUse{.place = TagPlace::ScreenTasks, .screen = &screen};
  for (unsigned phase = 0; phase < kScreenPhases; ++phase) {
    use.screenPhase = static_cast<ScreenPhase>(phase);
    VisitTasks(screen.taskLists[phase], use, visit);
  }
  VisitKeys(screen.keys, {.place = TagPlace::ScreenKeyTasks, .screen = &screen}, visit);
}

}  // namespace

void VisitTagReferences(Application& app, const Visit& visit) {
  if (app.alarms) {
    for (int group = 0; group < static_cast<int>(formats::kAlarmGroups); ++group) {
      visit(app.alarms->groupTags[group], {.place = TagPlace::AlarmGroup, .index = group});
    }
  }
  LoggerConfiguration& logger = app.logger;
  const int groups = std::clamp(logger.groupCount, 0, kLoggerGroups);
  for (int g = 0; g < groups; ++g) {
    LoggerGroup& group = logger.groups[g];
    const TagUse use{.place = TagPlace::Logger, .index = g};
    for (int c = 0; c < std::clamp(group.channelCount, 0, kLoggerChannels); ++c) {
      visit(group.channels[c], use);
    }
    visit(group.intervalTag, use);
    visit(group.eventTag, use);
  }
  for (TagId& tag : logger.furtherTags) visit(tag, {.place = TagPlace::Logger, .index = -1});

  for (const ApplicationList list : {ApplicationList::PowerOn, ApplicationList::Global}) {
    VisitTasks(app.List(list), {.place = TagPlace::ApplicationTasks, .applicationList = list},
               visit);
  }
  for (const ApplicationList list : {ApplicationList::Interrupt1, ApplicationList::Interrupt2,
                                     ApplicationList::TimerInterrupt}) {
    VisitTasks(app.List(list), {.place = TagPlace::InterruptTasks, .applicationList = list}, visit);
  }
  VisitKeys(app.globalKeys, {.place = TagPlace::GlobalKeyTasks}, visit);
  for (Screen& screen : app.screens) VisitScreen(screen, visit);
}

void ForEachTagReference(const Application& app,
                         const std::function<void(TagId, const TagUse&)>& visit) {
  VisitTagReferences(const_cast<Application&>(app),
                     [&](TagId& tag, const TagUse& use) { visit(tag, use); });
}

void ForEachTagReference(const Screen& screen,
                         const std::function<void(TagId, const TagUse&)>& visit) {
  VisitScreen(const_cast<Screen&>(screen), [&](TagId& tag, const TagUse& use) { visit(tag, use); });
}

bool IsSameTagAddress(const Application& app, const Tag& tag, const Tag& other) {
  if (tag.address != other.address || tag.bitNumber != other.bitNumber) return false;
  const NetworkNode* node = app.NodeOf(tag);
  const NetworkNode* otherNode = app.NodeOf(other);
  if (node == nullptr || otherNode == nullptr) return node == otherNode;
  return node->address == otherNode->address && node->port == otherNode->port;
}

namespace {

/// What a walk of identity counts: the logger only on EV3 and later models, no interrupt lists,
/// and not the value tag of a multiple bar graph, whose bars are its tags.
bool CountsAsReference(const Application& app, const TagUse& use) {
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

bool IsTagReferenced(const Application& app, TagId tag) {
  if (!tag) return false;
  bool found = false;
  ForEachTagReference(app, [&](TagId slot, const TagUse& use) {
    found = found || (slot == tag && CountsAsReference(app, use));
  });
  return found;
}

bool IsSystemTag(const Application& app, const Tag& tag) {
  const NetworkNode* node = app.NodeOf(tag);
  if (node == nullptr || !node->IsOwn() || tag.address.size() < 2) return false;
  const std::optional<std::int64_t> number = os::ParseInteger(tag.address.substr(1));
  if (!number) return false;
  // s0033 is a system coil too: the panel starts data entries with its Enter key by it.
  if (tag.address.front() == 'S') return *number >= 0 && *number <= 127;
  if (tag.address.front() == 's') return *number >= 0 && *number <= 33;
  return false;
}

namespace {

/// The notices for the tags of an object, by kind: value tag, show/hide tag, flash tag. An empty
/// text stands for the generic notice of its role.
struct ObjectNotices {
  ObjectTypeCode kind;
  std::string_view value;
  std::string_view showHide;
  std::string_view flash;
};

#define ORVEK_VALUE(name) \
  "This Tag is used in '" name "' Object of Screen No:%d and hence can not be deleted."
#define ORVEK_SHOW(name)                                      \
  "This Tag is used in Show/Hide Animaton property of '" name \
  "' Object of Screen No :%d "                                \
  "and hence can not be deleted."
#define ORVEK_FLASH(name)                                 \
  "This Tag is used in Flash Animaton property of '" name \
  "' Object of Screen No :%d "                            \
  "and hence can not be deleted."
#define ORVEK_ANIMATION(name)                          \
  "This Tag is used in Animation properties of '" name \
  "' Object of Screen No:%d and "                      \
  "hence can not be deleted."

constexpr ObjectNotices kObjectNotices[] = {
    {ObjectTypeCode::Bitmap, "", "", ORVEK_FLASH("Bitmap")},
    {ObjectTypeCode::Text, "", ORVEK_SHOW("Text"), ORVEK_FLASH("Text")},
    {ObjectTypeCode::CoilEntry, ORVEK_VALUE("Data Entry Coil"), ORVEK_SHOW("Data Entry Coil"),
     ORVEK_FLASH("Data Entry Coil")},
    {ObjectTypeCode::RegisterEntry, ORVEK_VALUE("Data Entry Register"),
     ORVEK_SHOW("Data Entry Register"), ORVEK_FLASH("Data Entry Register")},
    {ObjectTypeCode::CoilDisplay, ORVEK_VALUE("Display coil"), ORVEK_SHOW("Display Coil"),
     ORVEK_FLASH("Display Coil")},
    {ObjectTypeCode::RegisterDisplay, ORVEK_VALUE("Display data register"),
     ORVEK_SHOW("Display Register"), ORVEK_FLASH("Display Register")},
    {ObjectTypeCode::RegisterText, ORVEK_VALUE("Display Register Text"),
     ORVEK_SHOW("Register text"),
     "This Tag is used in Flash Animaton property  of 'Display Register Text' Object of Screen No "
     ":%d and hence can not be deleted."},
    {ObjectTypeCode::Time, "", ORVEK_SHOW("Time"), ORVEK_FLASH("Time")},
    {ObjectTypeCode::Date, "", ORVEK_SHOW("Date"), ORVEK_FLASH("Date")},
    {ObjectTypeCode::Rectangle, ORVEK_ANIMATION("Rectangle"), ORVEK_SHOW("Rectangle"),
     ORVEK_FLASH("Rectangle")},
    {ObjectTypeCode::Ellipse, ORVEK_ANIMATION("Ellipse"), ORVEK_SHOW("Ellipse"),
     ORVEK_FLASH("Ellipse")},
    {ObjectTypeCode::RoundRectangle, ORVEK_ANIMATION("Round Rectangle"),
     ORVEK_SHOW("Round rectangle"), ORVEK_FLASH("Round Rectangle")},
    {ObjectTypeCode::AlarmWindow, "", ORVEK_SHOW("Alarm"), ORVEK_FLASH("Alarm Window")},
    {ObjectTypeCode::HistoryAlarmWindow, "", "", ORVEK_FLASH(" Historical Alarm Window")},
    {ObjectTypeCode::SingleBar, ORVEK_VALUE("Fillgauge"), ORVEK_SHOW("Fillgauge"),
     ORVEK_FLASH("Fillgauge")},
    {ObjectTypeCode::UnicodeText, "", ORVEK_SHOW("Text Wizard"), ORVEK_FLASH("Captioner")},
    {ObjectTypeCode::PopupRegisterEntry, "", "", ORVEK_FLASH("Data Entry Register")},
    {ObjectTypeCode::BitButton, ORVEK_VALUE("Bit button"), ORVEK_SHOW("Button"),
     ORVEK_FLASH("Button")},
    {ObjectTypeCode::BitLamp, ORVEK_VALUE(" Bit lamp"), ORVEK_SHOW("Lamp"), ORVEK_FLASH("Lamp")},
    {ObjectTypeCode::WordButton, ORVEK_VALUE("Word button"), ORVEK_SHOW("Word button"), ""},
    {ObjectTypeCode::WordLamp, ORVEK_VALUE("Word lamp"), ORVEK_SHOW("Word lamp"), ""},
    {ObjectTypeCode::Meter, ORVEK_VALUE("Analog meter"), ORVEK_SHOW("Meter"),
     ORVEK_FLASH("Analog Meter")},
    {ObjectTypeCode::Multibar, ORVEK_VALUE("Multiple fillgauge"), ORVEK_SHOW("Multiple Fillgauge"),
     ORVEK_FLASH("Multiple Fillgauge")},
    {ObjectTypeCode::Trend, ORVEK_VALUE("Trend"), "", ORVEK_FLASH("Trend")},
    {ObjectTypeCode::HistoryTrend, ORVEK_VALUE("Historical trend"), ORVEK_SHOW("Historical trend"),
     ORVEK_FLASH(" Historical Trend")},
};

#undef ORVEK_VALUE
#undef ORVEK_SHOW
#undef ORVEK_FLASH
#undef ORVEK_ANIMATION

// The notices for the uses that have no notice of their own.
constexpr std::string_view kObjectNotice =
    "This Tag is used in an Object of Screen No:%d and hence can not be deleted.";
constexpr std::string_view kShowHideNotice =
    "This Tag is used in Show/Hide Animaton property of an Object of Screen No :%d and hence can "
    "not be deleted.";
constexpr std::string_view kFlashNotice =
    "This Tag is used in Flash Animaton property of an Object of Screen No :%d and hence can not "
    "be deleted.";
constexpr std::string_view kInterruptNotice =
    "This Tag is used in an Interrupt TaskList and hence can not be deleted.";

constexpr std::array<std::string_view, kKeyPhases> kPhaseNames = {"Press", "Pressed", "Release"};
constexpr std::array<std::string_view, kScreenPhases> kScreenPhaseNames = {
    "Before Showing", "While Showing", "After Hiding"};
constexpr std::array<std::string_view, kKeyPhases> kKeyPhaseNames = {"Key Press", "Key Pressed",
                                                                     "Key Release"};

const ObjectNotices* NoticesOf(ObjectTypeCode kind) {
  for (const ObjectNotices& notices : kObjectNotices) {
    if (notices.kind == kind) return &notices;
  }
  return nullptr;
}

std::string ObjectTagNotice(const TagUse& use) {
  const ObjectNotices* notices = NoticesOf(use.object->Kind());
  std::string_view text;
  switch (use.role) {
    case ObjectTagRole::Value:
    case ObjectTagRole::Part:
      text = notices != nullptr ? notices->value : "";
      if (text.empty()) text = kObjectNotice;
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
  return os::Format(std::string(text).c_str(), use.screen->number);
}

std::string ObjectTasksNotice(const TagUse& use) {
  const char* phase = kPhaseNames[static_cast<std::size_t>(use.keyPhase)].data();
  const char* owner = "Touch";
  switch (use.object->Kind()) {
    case ObjectTypeCode::BitButton:
      owner = "BitButton";
      break;
    case ObjectTypeCode::WordButton:
      owner = "WordButton";
      break;
    default:
      break;
  }
  return os::Format(
      "This Tag is used in %s TaskList of %s Object of Screen No :%d and hence can not be deleted.",
      phase, owner, use.screen->number);
}

std::string NoticeFor(const TagUse& use) {
  switch (use.place) {
    case TagPlace::AlarmGroup:
      return "This Tag is used in 'Alarms' and hence can not be deleted.";
    case TagPlace::Logger:
      return "This Tag is used in 'Data Logger' and hence can not be changed or deleted.";
    case TagPlace::ApplicationTasks:
      return use.applicationList == ApplicationList::PowerOn
                 ? "This Tag is used in power on TaskList and hence can not be deleted."
                 : "This Tag is used in Global TaskList and hence can not be deleted.";
    case TagPlace::InterruptTasks:
      return std::string(kInterruptNotice);
    case TagPlace::GlobalKeyTasks:
      return os::Format(
          "This Tag is used in 'Global Key %s TaskList' and hence can not be deleted.",
          kPhaseNames[static_cast<std::size_t>(use.keyPhase)].data());
    case TagPlace::ObjectTag:
      return ObjectTagNotice(use);
    case TagPlace::ObjectTasks:
      return ObjectTasksNotice(use);
    case TagPlace::ScreenTasks:
      return os::Format(
          "This Tag is used in '%s' TaskList of Screen No : % d  hence can not be deleted",
          kScreenPhaseNames[static_cast<std::size_t>(use.screenPhase)].data(), use.screen->number);
    case TagPlace::ScreenKeyTasks:
      return os::Format(
          "This Tag is used in '%s' TaskList of Screen No : %d  hence can not be deleted",
          kKeyPhaseNames[static_cast<std::size_t>(use.keyPhase)].data(), use.screen->number);
  }
  return {};
}

/// A multiple bar graph, a trend and a historical trend show their bars and pens, so their value
/// tag alone does not keep a tag from being deleted.
bool KeepsFromDeletion(const TagUse& use) {
  if (use.place != TagPlace::ObjectTag || use.role != ObjectTagRole::Value) return true;
  const ObjectTypeCode kind = use.object->Kind();
  return kind != ObjectTypeCode::Multibar && kind != ObjectTypeCode::Trend &&
         kind != ObjectTypeCode::HistoryTrend;
}

}  // namespace

Status CheckTagDeletable(const Application& app, TagId id) {
  const Tag* tag = app.FindTag(id);
  if (tag == nullptr) return {};
  if (IsSystemTag(app, *tag)) return Refusal{"This tag is system tag, hence can not be deleted."};
  std::optional<std::string> notice;
  ForEachTagReference(app, [&](TagId slot, const TagUse& use) {
    if (notice || !slot || !KeepsFromDeletion(use)) return;
    const Tag* used = app.FindTag(slot);
    if (used != nullptr && IsSameTagAddress(app, *tag, *used)) notice = NoticeFor(use);
  });
  if (notice) return Refusal{*std::move(notice)};
  return {};
}

Status DeleteTag(Application& app, TagId id, Screen* clipboard) {
  ORVEK_TRY(CheckTagDeletable(app, id));
  const Tag* tag = app.FindTag(id);
  if (tag == nullptr) return {};
  if (clipboard != nullptr) {
    bool used = false;
    ForEachTagReference(*clipboard, [&](TagId slot, const TagUse&) { used = used || slot == id; });
    if (used) clipboard->objects.clear();
  }
  const BlockId block = tag->block;
  app.tags.Erase(id);
  if (NetworkNode* node = app.nodes.OwnerOf(block);
      node != nullptr && app.tags.CountIn(block) == 0) {
    node->blocks.Erase(block);
  }
  return {};
}

bool IsTagUsedByLogger(const Application& app, TagId tag) {
  if (!tag) return false;
  bool used = false;
  ForEachTagReference(app, [&](TagId slot, const TagUse& use) {
    used = used || (use.place == TagPlace::Logger && slot == tag);
  });
  return used;
}

Status CheckTagChangeable(const Application& app, TagId id) {
  const Tag* tag = app.FindTag(id);
  if (tag == nullptr) return {};
  if (IsSystemTag(app, *tag)) return Refusal{"This tag is system tag, hence can not be changed."};
  if (IsTagUsedByLogger(app, id)) {
    return Refusal{"This Tag is used in 'Data Logger' and hence can not be changed or deleted."};
  }
  return {};
}

std::optional<LoggerChannel> FindLoggerChannelOfTag(const Application& app, TagId tag) {
  std::optional<LoggerChannel> found;
  const LoggerConfiguration& logger = app.logger;
  for (int g = 0; g < std::clamp(logger.groupCount, 0, kLoggerGroups); ++g) {
    const LoggerGroup& group = logger.groups[g];
    const int channels = std::clamp(group.channelCount, 0, kLoggerChannels);
    int channel = channels;
    for (int c = 0; c < channels; ++c) {
      if (group.channels[c] == tag) {
        channel = c;
        found = LoggerChannel{g, c};
        break;
      }
    }
    if (group.intervalTag == tag) found = LoggerChannel{g, channel};
  }
  return found;
}

}  // namespace orvek::model
