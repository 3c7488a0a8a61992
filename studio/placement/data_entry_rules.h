// The checks of a data entry's OK, for the entry that takes its value in place ("data_entry")
// and the one that takes it through a popup keypad ("data_entry_Pop"), and what they write into
// the edit buffer.
#pragma once

#include <optional>
#include <string>

#include "studio/editing/editor_state.h"
#include "studio/model/address_book.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/placement/data_types.h"
#include "studio/placement/field_refusal.h"
#include "studio/placement/value_fields.h"

namespace orvek::placement {

enum class EntryDialog : std::uint8_t { InPlace, Popup };

/// What the dialog holds when OK is pressed.
struct DataEntryFields {
  bool coil = false;
  model::TagId tag;
  ValueFields value;
  std::string low;
  std::string high;
  bool editWithExistingData = false;
  bool hideData = false;
  bool keypad = false;
  /// The popup screen chosen for the keypad; none where no line is chosen.
  std::optional<std::uint16_t> popupScreen;
  std::string onText;
  std::string offText;
};

/// The most characters of a coil entry's texts: what the object's record holds.
inline constexpr std::size_t kMaxEntryText = 245;

/// Checks the fields in the dialog's order and, when all pass, writes them into the buffer.
/// `addresses` tell the register class of a tag; `state` gives the character cell.
Checked AcceptDataEntry(const DataEntryFields& fields, EntryDialog dialog,
                        const model::Application& app, const model::AddressBook& addresses,
                        const editing::EditorState& state, objects::ObjectEditBuffer& buffer);

/// The register class of the tag's register type, as its node's definition gives it.
std::optional<char> LookupTagRegisterClass(const model::Application& app,
                                           const model::AddressBook& addresses,
                                           const model::Tag& tag);

/// On a vertical 230-line display a value is entered in the keypad's field, which holds the
/// format's digits and one cell more in the font: the refusal of a format too wide for it.
Checked CheckVerticalKeypadField(const model::Application& app, const editing::EditorState& state,
                                 int font, formats::FormatCode format);

/// How many characters the on and off texts may have at a place: the cells from there to the
/// right and bottom limits of text, inside the character margins, at most `kMaxEntryText`.
int EntryTextCapacity(const editing::EditorState& state, int font, raster::Point start);

}  // namespace orvek::placement
