// The checks of the display-data dialog: its OK for each of its three forms, and the value
// ranges of a register text, which its commands change in the edit buffer at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "studio/editing/editor_state.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/placement/data_types.h"
#include "studio/placement/field_refusal.h"
#include "studio/placement/value_fields.h"

namespace orvek::placement {

/// The three forms of the dialog, which are the data kinds of the objects they make.
enum class DisplayForm : std::uint8_t { BitText = 0, RegisterValue = 1, RegisterText = 2 };

/// The object kind that a form makes.
model::ObjectTypeCode KindOfForm(DisplayForm form);

struct DisplayDataFields {
  DisplayForm form = DisplayForm::BitText;
  model::TagId tag;
  std::string onText;
  std::string offText;
  ValueFields value;
  bool leadingZerosBlank = false;
  bool hideData = false;
};

inline constexpr std::size_t kMaxDisplayText = 40;
inline constexpr std::size_t kMaxRegisterTexts = 255;

/// OK of the dialog: checks in the dialog's order, then writes the fields into the buffer.
Checked AcceptDisplayData(const DisplayDataFields& fields, const model::Application& app,
                          const editing::EditorState& state, objects::ObjectEditBuffer& buffer);

/// One line of the range list: "%u\t%u\t%s".
std::string RangeLine(const objects::RegisterTextEntry& entry);

/// Accepts a range typed into the fields: a new one (no `editing`) or a change of the entry at
/// that position, kept in order of the low limits.
Checked AcceptRange(std::vector<objects::RegisterTextEntry>& ranges,
                    std::optional<std::size_t> editing, const std::string& low,
                    const std::string& high, const std::string& text);

/// The largest limit that a tag of the byte count may have; none for other counts.
std::optional<std::string> RangeLimit(const model::Tag* tag);

}  // namespace orvek::placement
