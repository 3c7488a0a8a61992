// The data types, formats and limits that the dialogs of data entries, displays and bar graphs
// offer, and what they tell a user about the ranges. Pure rules: the dialogs show what these give.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/object_parts.h"
#include "formats/task_codes.h"
#include "platform/os/numeric_text.h"
#include "platform/os/text.h"
#include "studio/model/application.h"

namespace orvek::placement {

using formats::DataType;
using formats::FormatCode;

/// One line of the data-type list of the data entries and displays.
struct DataTypeChoice {
  std::string_view text;
  DataType letter;
};
/// The list: six types, and "ASCII" and "ASCII Numeric" on EV3 and later models.
std::vector<DataTypeChoice> DataEntryTypes(bool ev3);
/// The position of a type in that list.
int DataTypePosition(DataType type);

/// The five types of the bar graph and the tasks, by their number (0 unsigned ... 4 float).
inline constexpr std::string_view kNumberTypeNames[] = {"Unsigned integer", "Signed integer",
                                                        "Hexadecimal", "BCD", "Float"};

/// The format list of a type: its lines of '#', in index order.
std::vector<std::string> FormatLines(DataType type);
/// The index of a format code in its type's list; none where the code leaves it unchanged or
/// the list lacks it.
std::optional<int> GetFormatIndexFromCode(FormatCode code, DataType type);
/// The code of an index of the type's list; none outside the list.
std::optional<FormatCode> SetFormatCodeFromIndex(int index, DataType type);
/// The format that choosing a type selects.
int DefaultFormatIndex(DataType type);
/// The code of an index of the type's list; the default format's outside the list.
FormatCode FormatCodeOrDefault(int index, DataType type);

/// What choosing a type writes into the limit fields and their hints; none where a text stays.
struct LimitDefaults {
  std::optional<std::string> low;
  std::optional<std::string> high;
  std::string lowHint;
  std::optional<std::string> highHint;
};
LimitDefaults DefaultLimitTexts(DataType type, bool wide);

/// The limit of an existing entry as its field shows it.
std::string LimitText(DataType type, std::int32_t value);
/// A limit field's text as the entry keeps it; none for the types that keep their limits.
std::optional<std::int32_t> ReadLimit(DataType type, std::string_view text);

/// "[ 0 to 65535 ]" and its kin; empty for a signedness other than 0 and 1.
std::string OperandRangeText(int signedness, bool wide);

/// The low and high hints of a bar graph's or task's limits by type number; none for another.
std::optional<std::pair<std::string, std::string>> LimitRangeTexts(int type, bool wide, bool ev3);

/// How a limit field of the data-entry list's type is typed (binary too), and of the five-type
/// list (without binary). None without a type.
struct FieldRule {
  os::NumberKind kind = os::NumberKind::Decimal;
  os::NumericLimits limits;
};
std::optional<FieldRule> LimitFieldRule(int position, bool wide);
std::optional<FieldRule> ValueFieldRule(int type, bool wide);

using os::FormatFloatTrimZeros;

/// The popup screens that a data entry may open, as its list shows them: "%05d : %s".
struct PopupScreenLine {
  std::uint16_t number;
  std::string text;
};
std::vector<PopupScreenLine> PopupScreenLines(const model::Application& app);
/// Where a screen stands in that list; -1 when it is not a popup screen of the project.
int FindPopupScreenComboIndex(const model::Application& app, std::uint16_t screen);

/// The natural type number of a tag of the readable-register pick list, by its position: BCD
/// (3) for a node of driver 6, else unsigned (0), also where there is no tag.
std::uint8_t GetDataTypeForTag(const model::Application& app, int position);
/// The type number that choosing the tag selects; none without a tag or its node.
std::optional<formats::NumberType> DataTypeForTag(const model::Application& app, model::TagId tag);

}  // namespace orvek::placement
