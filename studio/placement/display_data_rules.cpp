/*
 * Decides whether the dialog's input may enter the edit buffer, and puts it there. Each check
 * returns a refusal, with the name of its field where there is one, or nothing when the input is
 * accepted. AcceptDisplayData works on a copy of the buffer, so a refused input leaves no trace.
 * AcceptRange changes the caller's list directly, but only after its last check, and keeps it
 * sorted by low limit.
 */
#include "studio/placement/display_data_rules.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>

#include "platform/os/text.h"
#include "studio/editing/in_place_text.h"
#include "studio/placement/data_entry_rules.h"

namespace orvek::placement {
namespace {

using T = DataType;

// Reads base 10, so 010 is ten and not an octal eight; text without digits gives 0.
std::uint32_t ReadUnsigned(const std::string& text) {
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

// Both ends belong to the range: with 10 to 20 defined, 20 is taken and 21 is free.
bool Within(const objects::RegisterTextEntry& entry, std::uint32_t value) {
  return value >= entry.low && value <= entry.high;
}

// Needs a list sorted by low limit and keeps it so: with lows 0, 10 and 30, an entry starting at
// 20 goes in before 30.
void InsertInOrder(std::vector<objects::RegisterTextEntry>& ranges,
                   objects::RegisterTextEntry entry) {
  const auto at = std::upper_bound(ranges.begin(), ranges.end(), entry.low,
                                   [](std::uint32_t low, const auto& e) { return low < e.low; });
  ranges.insert(at, std::move(entry));
}

// Writes to the buffer as it goes, even ahead of a refusal, so it must be given a working copy.
Checked CheckRegisterValue(const DisplayDataFields& fields, objects::ObjectEditBuffer& buffer) {
  buffer.leadingZerosBlank = fields.leadingZerosBlank;
  const ValueFields& value = fields.value;
  if (Checked refused = ReadArithmetic(value, buffer.arithmetic)) return refused;
  buffer.dataType = value.type;
  buffer.formatCode = FormatCodeOrDefault(value.formatIndex, value.type);
  // For the other types the buffer keeps the layout it had.
  if (formats::IsAscii(value.type)) ReadAsciiLayout(value, buffer.ascii);
  buffer.hideData = fields.hideData;
  return std::nullopt;
}

}  // namespace

model::ObjectTypeCode KindOfForm(DisplayForm form) {
  switch (form) {
    case DisplayForm::BitText:
      return model::ObjectTypeCode::CoilDisplay;
    case DisplayForm::RegisterValue:
      return model::ObjectTypeCode::RegisterDisplay;
    case DisplayForm::RegisterText:
      return model::ObjectTypeCode::RegisterText;
  }
  // Reached only by a value outside the three forms.
  return model::ObjectTypeCode::RegisterDisplay;
}

// Checks the fields of the chosen form and replaces the buffer as a whole at the end. Settings of
// the other forms stay as the buffer had them.
Checked AcceptDisplayData(const DisplayDataFields& fields, const model::Application& app,
                          const editing::EditorState& state, objects::ObjectEditBuffer& buffer) {
  objects::ObjectEditBuffer working = buffer;
  const model::Tag* tag = app.FindTag(fields.tag);
  if (tag == nullptr) return Refuse("Tag is not selected.", "tag");
  working.valueTag = tag->id;
  switch (fields.form) {
    case DisplayForm::BitText:
      working.onText = fields.onText.substr(0, kMaxDisplayText);
      working.offText = fields.offText.substr(0, kMaxDisplayText);
      if (working.onText.empty()) return Refuse("On Text not defined.", "onText");
      if (working.offText.empty()) return Refuse("Off Text not defined.", "offText");
      break;
    case DisplayForm::RegisterValue:
      if (fields.value.type == T::Float && tag->byteCount < 4) {
        return Refuse("The number of bytes for the tag to be embedded as float must be 4 bytes.",
                      "tag");
      }
      if (Checked refused = CheckRegisterValue(fields, working)) return refused;
      // Has to follow CheckRegisterValue, which sets the format code that is passed here.
      if (Checked refused =
              CheckVerticalKeypadField(app, state, working.textFont, working.formatCode)) {
        return refused;
      }
      break;
    case DisplayForm::RegisterText:
      // The ranges are in the buffer already, so all that is left to check is that there is one.
      if (working.registerTextList.empty()) return Refuse("Texts not defined.");
      break;
  }
  buffer = std::move(working);
  return std::nullopt;
}

std::string RangeLine(const objects::RegisterTextEntry& entry) {
  return os::Format("%" PRIu32 "\t%" PRIu32 "\t%s", entry.low, entry.high, entry.text.c_str());
}

// Adds a range, or replaces the one at `editing`. With 10 to 20 defined, a new 15 to 25 is refused
// for its low limit and 5 to 15 for its high limit.
Checked AcceptRange(std::vector<objects::RegisterTextEntry>& ranges,
                    std::optional<std::size_t> editing, const std::string& lowText,
                    const std::string& highText, const std::string& text) {
  if (lowText.empty()) return Refuse("Low-limit not defined.", "rangeLow");
  if (highText.empty()) return Refuse("High-limit not defined.", "rangeHigh");
  if (text.empty()) return Refuse("Text not defined.", "rangeText");
  const std::uint32_t low = ReadUnsigned(lowText);
  const std::uint32_t high = ReadUnsigned(highText);
  // Equal limits pass: 7 to 7 is a range for a single value.
  if (high < low) return Refuse("High-limit must be greatar than Low-limit", "rangeHigh");
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    // The edited range would otherwise collide with its own old limits.
    if (editing == i) continue;
    if (Within(ranges[i], low)) {
      return Refuse("Low-limit is inbetween\none of the already defined range.", "rangeLow");
    }
    if (Within(ranges[i], high)) {
      return Refuse("High-limit is inbetween\none of the predefined range.", "rangeHigh");
    }
  }
  if (!editing) {
    const auto next = std::find_if(ranges.begin(), ranges.end(),
                                   [&](const auto& entry) { return entry.low > low; });
    // Catches a new range that encloses another: 5 to 25 has neither end within 10 to 20, but the
    // next low limit, 10, is below 25. Equality needs no check here, as the loop has refused it.
    if (next != ranges.end() && next->low < high) {
      return Refuse("High-limit is greater than\nlow-limit of the range next to this.",
                    "rangeHigh");
    }
    // Only adding makes the list longer, so a full list can still be edited.
    if (ranges.size() >= kMaxRegisterTexts) {
      return FieldRefusal{Refusal{"There are 255 texts. Can't add more."}, {}};
    }
  }
  objects::RegisterTextEntry entry{low, high, text.substr(0, 255)};
  // The old entry goes first, while its index still holds; the new one may belong elsewhere. With
  // 30 to 35 also defined, 10 to 20 changed to 40 to 50 moves behind it.
  if (editing && *editing < ranges.size()) ranges.erase(ranges.begin() + *editing);
  InsertInOrder(ranges, std::move(entry));
  return std::nullopt;
}

// The largest unsigned number that the tag's bytes can hold, or nothing without a tag or for
// another byte count.
std::optional<std::string> RangeLimit(const model::Tag* tag) {
  if (tag == nullptr) return std::nullopt;
  switch (tag->byteCount) {
    case 1:
      return "255";
    case 2:
      return "65535";
    case 4:
      return "4294967295";
    default:
      return std::nullopt;
  }
}

}  // namespace orvek::placement
