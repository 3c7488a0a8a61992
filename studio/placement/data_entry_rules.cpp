/*
 * Turns the fields of a data entry into a changed edit buffer, or into the first refusal met.
 * AcceptDataEntry fills a working copy; CheckLimits and CheckPopup write into it while they check,
 * so they must be handed that copy and not the caller's buffer. The tag is settled first, then the
 * coil texts or the register's limits and arithmetic, then the popup, and the format last.
 * EntryTextCapacity stands apart and only measures the room for text.
 */
#include "studio/placement/data_entry_rules.h"

#include <algorithm>
#include <cstdlib>

#include "studio/editing/in_place_text.h"
#include "studio/editing/placing_sizes.h"

namespace orvek::placement {
namespace {

using formats::Operation;
using T = DataType;

/// Driver 86 has register classes whose word tags the entry cannot write.
constexpr std::uint8_t kDriverWordHalves = 86;
/// A vertical 230-line display's keypad field: the entry's digits and one more cell fit in it.
constexpr int kVerticalKeypadFieldWidth = 42;

// `tag` is null only with the first refusal, so a caller that gets no refusal may dereference it.
Checked CheckTag(const DataEntryFields& fields, EntryDialog dialog, const model::Application& app,
                 const model::AddressBook& addresses, const model::Tag*& tag) {
  tag = app.FindTag(fields.tag);
  if (tag == nullptr) return Refuse("Tag is not selected.", "tag");
  // A coil entry is done here: the byte count, driver and float rules below concern registers.
  if (fields.coil) return std::nullopt;
  if (tag->byteCount == 1) return Refuse("Data Entry for byte register is not supported.", "tag");
  const model::NetworkNode* node = app.GetTagNode(*tag);
  // A tag without a node passes this rule, and so does one whose class cannot be found, since an
  // empty optional never equals '4'.
  if (dialog == EntryDialog::InPlace && tag->byteCount == 2 && node != nullptr &&
      node->protocol == kDriverWordHalves && LookupTagRegisterClass(app, addresses, *tag) == '4') {
    return Refuse("For selected tag word data entry is not allowed.", "tag");
  }
  if (fields.value.type == T::Float && tag->byteCount < 4) {
    return Refuse("The number of bytes for the tag to be embedded as float must be 4 bytes.",
                  "tag");
  }
  return std::nullopt;
}

// The limits are stored before they are compared. Where ReadLimit gives none, as for float, the
// buffer's earlier limit stays.
Checked CheckLimits(const DataEntryFields& fields, objects::ObjectEditBuffer& buffer) {
  const DataType type = fields.value.type;
  if (const auto low = ReadLimit(type, fields.low)) buffer.minLimit = *low;
  if (const auto high = ReadLimit(type, fields.high)) buffer.maxLimit = *high;
  bool below = false;
  switch (type) {
    case T::Ascii:
    case T::Float:
      break;
    case T::Signed:
      below = buffer.maxLimit < buffer.minLimit;
      break;
    default:
      // Limits are kept as signed 32-bit values, so an unsigned 4294967295 is stored as -1.
      // Compared signed it would fall below a low limit of 0; cast back it is the largest value.
      // Equal limits pass.
      below =
          static_cast<std::uint32_t>(buffer.maxLimit) < static_cast<std::uint32_t>(buffer.minLimit);
      break;
  }
  if (below) return Refuse("High-limit must be greatar than Low-limit", "high");
  return std::nullopt;
}

Checked CheckPopup(const DataEntryFields& fields, const model::Application& app,
                   objects::ObjectEditBuffer& buffer) {
  // Without the keypad only this flag changes; the screen number already in the buffer stays.
  buffer.useKeypadPopup = fields.keypad;
  if (!fields.keypad) return std::nullopt;
  if (!fields.popupScreen) return Refuse("Popup Screen not selected.", "popupScreen");
  buffer.keypadPopupScreen = *fields.popupScreen;
  if (!model::ScreenHasKeypadObject(app, *fields.popupScreen)) {
    return Refuse("Selected Popup screen does not have keypad object defined.", "popupScreen");
  }
  return std::nullopt;
}

}  // namespace

std::optional<char> LookupTagRegisterClass(const model::Application& app,
                                           const model::AddressBook& addresses,
                                           const model::Tag& tag) {
  const model::PlcBlock* block = app.GetTagBlock(tag);
  if (block == nullptr) return std::nullopt;
  const model::RegisterType* type = addresses.TypeOfBlock(tag.node, *block);
  if (type == nullptr) return std::nullopt;
  return type->flag;
}

int EntryTextCapacity(const editing::EditorState& state, int font, raster::Point start) {
  const editing::CellSize cell = editing::PanelCell(state, font);
  // The texts end where placing ends a text: inside the character margins.
  const raster::Point limit = editing::TextLimit(state, font);
  // The + 1 counts the cell at `start` itself. With 100 pixels to the right and cells 8 wide this
  // gives 12 + 1 = 13 columns.
  const int columns = std::max(1, (limit.x - start.x) / cell.width + 1);
  // Rows are also capped so that whole rows stay within the record: 30 columns allow 245 / 30 = 8
  // rows, 240 characters.
  const int rows =
      std::min((limit.y - start.y) / cell.height + 1, static_cast<int>(kMaxEntryText) / columns);
  return std::clamp(rows * columns, 1, static_cast<int>(kMaxEntryText));
}

Checked CheckVerticalKeypadField(const model::Application& app, const editing::EditorState& state,
                                 int font, formats::FormatCode format) {
  if (!model::IsVertical230LineDisplay(app.productId, app.orientation)) return std::nullopt;
  const int digits = static_cast<int>(format.Digits(formats::DataType::Unsigned));
  // With cells 6 wide, 6 digits need 6 * 7 = 42 and just fit; 7 digits need 48 and are refused.
  if (editing::PanelCell(state, font).width * (digits + 1) <= kVerticalKeypadFieldWidth) {
    return std::nullopt;
  }
  return Refuse(
      "With selected display format object is exceeding keypad data entry field limits, hence "
      "this format can not be selected.",
      "format");
}

Checked AcceptDataEntry(const DataEntryFields& fields, EntryDialog dialog,
                        const model::Application& app, const model::AddressBook& addresses,
                        const editing::EditorState& state, objects::ObjectEditBuffer& buffer) {
  // Nothing is written until every check has passed: a refusal leaves the buffer as it was.
  objects::ObjectEditBuffer working = buffer;
  const model::Tag* tag = nullptr;
  if (Checked refused = CheckTag(fields, dialog, app, addresses, tag)) return refused;
  working.valueTag = tag->id;
  if (fields.coil) {
    working.onText = fields.onText.substr(0, kMaxEntryText);
    working.offText = fields.offText.substr(0, kMaxEntryText);
    if (working.onText.empty()) return Refuse("On Text not defined.", "onText");
    if (working.offText.empty()) return Refuse("Off Text not defined.", "offText");
  } else {
    working.dataType = fields.value.type;
    if (Checked refused = CheckLimits(fields, working)) return refused;
    if (Checked refused = ReadArithmetic(fields.value, working.arithmetic)) return refused;
    if (dialog == EntryDialog::InPlace && formats::IsAscii(fields.value.type)) {
      ReadAsciiLayout(fields.value, working.ascii);
      working.ascii.editWithExistingData = fields.editWithExistingData ? 1 : 0;
    }
    working.hideData = fields.hideData;
    // Applies to popup entries too, whose ASCII layout is not read from the fields: no register
    // entry is stored with length 0.
    if (working.ascii.length == 0) working.ascii.length = 1;
  }
  if (dialog == EntryDialog::InPlace && model::IsTouchScreenModel(app.productId)) {
    if (Checked refused = CheckPopup(fields, app, working)) return refused;
  }
  if (!fields.coil) {
    working.formatCode = FormatCodeOrDefault(fields.value.formatIndex, fields.value.type);
    if (dialog == EntryDialog::InPlace) {
      if (Checked refused =
              CheckVerticalKeypadField(app, state, working.textFont, working.formatCode)) {
        return refused;
      }
    }
  }
  // The only write to the caller's buffer, so no return may be added after it that reports a
  // refusal.
  buffer = std::move(working);
  return std::nullopt;
}

}  // namespace orvek::placement
