/*
 * Decides which field kinds each window offers, what a new column starts with, how wide a line is
 * and whether OK may accept it. The form picks the field table, and Find and FieldsOf draw names,
 * choices and defaults from it. The columns in use are the first columnCount slots; a slot past
 * them keeps what it last held, which a kind without a title of its own takes over. AddColumn
 * therefore writes the slot before counting it.
 */
#include "studio/placement/alarm_window_rules.h"

#include <algorithm>

namespace orvek::placement {
namespace {

using F = formats::AlarmField;

// Two of the kinds' bytes mean other columns in each window.
constexpr F kTag = F::Nothing;      ///< The alarm window's tag, which it never offers.
constexpr F kAckTime = F::Nothing;  ///< The historical window's acknowledge time.
constexpr F kPrint = F::OnDate;     ///< The historical window's print mark.

struct FieldKind {
  F kind;
  std::string_view name;
  std::string_view title;  ///< Empty: the column keeps the slot's title and format.
  std::uint8_t format;
};

constexpr FieldKind kAlarmFields[] = {
    {F::Number, "Number", "Num", 3},
    {kTag, "Tag", "", 0},
    {F::Text, "Alarm Text", "Alarm", 15},
    {F::OnTime, "OnTime", "OnTime", 0},
    {F::OffTime, "OffTime", "OffTime", 0},
    {F::Active, "Active", "Act", 1},
    {F::Acknowledged, "Acknowledged", "Ack", 1},
    {F::OnDate, "On Date", "OnTime", 0},
    {F::OffDate, "Off Date", "OffTime", 0},
};
constexpr FieldKind kHistoryFields[] = {
    {F::Number, "Number", "Num", 3},
    {kAckTime, "Ack Time", "", 0},
    {F::Text, "Alarm Text", "Alarm", 15},
    {F::OnTime, "OnTime", "OnTime", 0},
    {F::OffTime, "OffTime", "OffTime", 0},
    {F::Active, "Active", "Act", 1},
    {F::Acknowledged, "Acknowledged", "Ack", 1},
    {kPrint, "", "Prn", 1},
};

constexpr std::string_view kSlotTitles[] = {"Num",     "Tag", "Alarm", "OnTime",
                                            "OffTime", "Act", "Ack",   "Prn"};
// Indexed by slot like the titles, so both tables need an entry for each of the kSlots slots.
constexpr std::uint8_t kSlotFormats[] = {10, 0, 10, 0, 0, 1, 1, 1};
/// The oldest models show no alarm times.
constexpr model::ProductId kLastModelWithoutAlarmTimes = 41;

std::span<const FieldKind> FieldsOf(const AlarmWindowForm& form) {
  if (form.history) return kHistoryFields;
  // Without EV3 the table is cut after seven rows, so the two date kinds must stay last in it.
  return std::span<const FieldKind>(kAlarmFields).first(form.ev3 ? 9 : 7);
}

const FieldKind* Find(const AlarmWindowForm& form, F kind) {
  for (const FieldKind& field : FieldsOf(form)) {
    if (field.kind == kind) return &field;
  }
  return nullptr;
}

void SetDefaults(AlarmWindowSettings& settings, bool history) {
  settings.titles = false;
  settings.columnSpacing = 1;
  settings.columnCount = 1;
  for (std::size_t slot = 0; slot < AlarmWindowSettings::kSlots; ++slot) {
    settings.columns[slot] = {F::Nothing, kSlotFormats[slot], std::string(kSlotTitles[slot])};
  }
  settings.columns[0].field = F::Text;
  if (!history) {
    settings.extraFormat = 1;
    settings.alarmType = 0;
  }
}

bool IsYesNo(F kind) { return kind == F::Active || kind == F::Acknowledged; }

// For the six characters of "OnTime", format 0 gives 8, format 1 gives 5 whatever the title, and
// format 2 gives 6.
int TimeWidth(int format, int title) {
  return format == 1 ? 5 : std::max(title, format == 0 ? 8 : 5);
}
int YesNoWidth(int format, int title) { return format == 0 ? 1 : std::max(3, title); }

int ColumnWidth(const AlarmWindowForm& form, const objects::AlarmColumnSetting& column) {
  const int title = static_cast<int>(column.title.size());
  const int format = column.format;
  // The two historical kinds are tested before the switch, where the same values mean the alarm
  // window's tag and on date.
  if (form.history && column.field == kAckTime) return std::max(format, title);
  if (form.history && column.field == kPrint) return YesNoWidth(format, title);
  switch (column.field) {
    case F::Number:
      return std::max(3, title);
    case F::Text:
      return std::max(format, title);
    case kTag:
      return 0;
    case F::OnTime:
    case F::OffTime:
    case F::OnDate:
    case F::OffDate:
      return TimeWidth(format, title);
    case F::Active:
    case F::Acknowledged:
      return YesNoWidth(format, title);
  }
  return 0;
}

}  // namespace

void SetDefaultAlarmWindowSettings(AlarmWindowSettings& settings) { SetDefaults(settings, false); }
void SetDefaultHistAlarmWindowSettings(AlarmWindowSettings& settings) {
  SetDefaults(settings, true);
}

std::string_view AlarmFieldName(const AlarmWindowForm& form, F kind) {
  const FieldKind* field = Find(form, kind);
  return field != nullptr ? field->name : std::string_view();
}

std::vector<F> AlarmFieldChoices(const AlarmWindowForm& form, const AlarmWindowSettings& settings) {
  std::vector<F> choices;
  for (const FieldKind& field : FieldsOf(form)) {
    if (!form.history && field.kind == kTag) continue;
    // Only counted columns are searched. Fresh slots hold Nothing, which is also the historical
    // acknowledge time, so searching them would drop that choice from a new window.
    const auto used = settings.columns.begin() + std::min<int>(settings.columnCount, 8);
    if (std::none_of(settings.columns.begin(), used,
                     [&](const auto& column) { return column.field == field.kind; })) {
      choices.push_back(field.kind);
    }
  }
  return choices;
}

void AddAlarmWindowField(const AlarmWindowForm& form, F kind, AlarmWindowSettings& settings) {
  if (settings.columnCount >= AlarmWindowSettings::kSlots) return;
  objects::AlarmColumnSetting& column = settings.columns[settings.columnCount];
  column.field = kind;
  const FieldKind* field = Find(form, kind);
  // A kind without a title keeps what the slot holds: its default, or the title and format of a
  // column that DeleteColumn left there.
  if (field == nullptr || field->title.empty()) return;
  column.title = std::string(field->title);
  column.format = field->format;
  if (kind == F::Number && !form.history) column.format = form.ev3 ? 3 : 2;
}

// Every check comes before the first change, so a refusal leaves the settings as they were.
Status AddColumn(const AlarmWindowForm& form, F kind, bool historicalChosen,
                 AlarmWindowSettings& settings) {
  if (settings.columnCount >= AlarmWindowSettings::kSlots) return Cancelled();
  if (!form.history && historicalChosen && IsYesNo(kind)) {
    return Refusal{"This field is not supported for historical alarms."};
  }
  if (form.history && form.productId <= kLastModelWithoutAlarmTimes) {
    if (kind == F::OnTime) return Refusal{"No support for on-time in alarm object."};
    if (kind == F::OffTime) return Refusal{"No support for off-time in alarm object."};
  }
  AddAlarmWindowField(form, kind, settings);
  ++settings.columnCount;
  return {};
}

void DeleteColumn(AlarmWindowSettings& settings, std::size_t column) {
  if (column >= settings.columnCount) return;
  // Moves the column behind the others in use before it stops being counted: deleting the first of
  // A, B, C leaves B, C in use and A in the third slot.
  std::rotate(settings.columns.begin() + column, settings.columns.begin() + column + 1,
              settings.columns.begin() + settings.columnCount);
  --settings.columnCount;
}

bool MoveColumn(AlarmWindowSettings& settings, std::size_t column, int by) {
  // Signed, so that moving column 0 up gives -1 and is turned down instead of wrapping to a huge
  // index.
  const auto other = static_cast<std::ptrdiff_t>(column) + by;
  if (column >= settings.columnCount || other < 0 || other >= settings.columnCount) return false;
  std::swap(settings.columns[column], settings.columns[other]);
  return true;
}

AlarmOption OptionOf(const AlarmWindowForm& form, F kind) {
  if (form.history && kind == kAckTime) return AlarmOption::TimeFormat;
  if (form.history && kind == kPrint) return AlarmOption::YesNo;
  switch (kind) {
    case F::Number:
    case F::Text:
    case kTag:
      return AlarmOption::Length;
    case F::OnTime:
    case F::OffTime:
      return AlarmOption::TimeFormat;
    case F::Active:
    case F::Acknowledged:
      return AlarmOption::YesNo;
    case F::OnDate:
    case F::OffDate:
      return AlarmOption::None;
  }
  return AlarmOption::None;
}

// A typed 2 is stored as 3 in the alarm window and as 2 in the historical one; a typed 60 becomes
// 40 or 55.
std::uint8_t StoredTextLength(const AlarmWindowForm& form, int typed) {
  return static_cast<std::uint8_t>(form.history ? std::clamp(typed, 0, 55)
                                                : std::clamp(typed, 3, 40));
}

// Each column after the first adds one separating character, so a Text column of 10 and a Number
// column of 3 make 10 + 1 + 3 = 14.
int MeasureAlarmSettingsLine(const AlarmWindowForm& form, const AlarmWindowSettings& settings) {
  int width = 0;
  const int count = std::min<int>(settings.columnCount, AlarmWindowSettings::kSlots);
  for (int column = 0; column < count; ++column) {
    width += ColumnWidth(form, settings.columns[column]) + (column > 0 ? 1 : 0);
  }
  return width;
}

// Changes the titles flag and the alarm type even when it then refuses, so it belongs on a working
// copy. An empty historical window is accepted.
Checked AcceptAlarmWindow(const AlarmWindowForm& form, AlarmWindowSettings& settings,
                          std::optional<bool> historicalChosen, int cellWidth, int panelWidth,
                          bool bordered) {
  if (!form.history) {
    if (settings.columnCount == 0) return Refuse("No field defined in alarm object.");
    settings.titles = false;
    if (historicalChosen) settings.alarmType = *historicalChosen ? 1 : 0;
    const auto used = settings.columns.begin() + settings.columnCount;
    // AddColumn refuses these fields too, but the user can switch the type to historical after
    // adding them.
    if (settings.alarmType == 1 && std::any_of(settings.columns.begin(), used,
                                               [](const auto& c) { return IsYesNo(c.field); })) {
      return Refuse("Active/Acknowledge fields are not supported for historical alarms.");
    }
  } else {
    settings.titles = false;
  }
  // With 8 pixel characters on a 320 pixel panel, 40 characters just fit; a bordered alarm window
  // has 314 pixels and takes 39. The border does not count for the historical window.
  const int limit = panelWidth - (bordered && !form.history ? 6 : 0);
  if (settings.columnCount > 0 && MeasureAlarmSettingsLine(form, settings) * cellWidth > limit) {
    return Refuse(
        "Can not fit this object within Screen limits, Adjust format length for selected "
        "fields.");
  }
  return std::nullopt;
}

}  // namespace orvek::placement
