// The operands of the universal serial driver's settings: a device letter and a four-digit number,
// such as B0012, D0100 or K0500, each field of one of three kinds. A field is repaired silently
// whenever it is left: the letter falls back to its kind's default, the number loses what is not a
// digit and a last digit that takes it past its range, and shows four digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/files.h"
#include "plugins/common/plugin_exports.h"

namespace orvek::serialtalk {

enum class OperandKind : std::uint8_t {
  Bit,      ///< B only.
  Word,     ///< D, K or @.
  Address,  ///< D or @.
};

/// The ranges' upper ends from the installation's product range file, as texts and as numbers
/// (a missing file or key gives the text "Error", the number 0).
struct OperandRanges {
  std::string dataRegisterText = "Error";
  std::string internalCoilText = "Error";
  std::string constantText = "Error";
  int dataRegister = 0;
  int internalCoil = 0;
  int constant = 0;
};

/// The value of the digits that a text starts with, as the installation files' numbers are read;
/// 0 when it starts with none.
ORVEK_PLUGIN_EXPORT int LeadingNumber(std::string_view text);

/// Reads the "Range" section of the product range file; a missing file gives the defaults.
ORVEK_PLUGIN_EXPORT OperandRanges ReadOperandRanges(const Path& productList);

/// The legend that shows a kind's ranges beside its field.
ORVEK_PLUGIN_EXPORT std::string_view OperandLegend(OperandKind kind);

/// What a field shows: its letter and its number, as typed.
struct OperandText {
  std::string letter;
  std::string number;
  bool operator==(const OperandText&) const = default;
};

/// The texts of a stored device code and number; a code outside the kind's table shows its
/// default letter.
ORVEK_PLUGIN_EXPORT OperandText LoadOperand(OperandKind kind, std::int32_t device,
                                            std::int32_t number);
/// The largest number that the field's letter allows.
ORVEK_PLUGIN_EXPORT int OperandMaximum(OperandKind kind, std::string_view letter,
                                       const OperandRanges& ranges);
/// The repair that every pass makes: an accepted letter, the digits alone, a last digit dropped
/// when the number passes its maximum, and four digits shown.
ORVEK_PLUGIN_EXPORT void NormalizeOperand(OperandKind kind, OperandText& field,
                                          const OperandRanges& ranges);
/// The arrows: the field repaired, then its number one up (past the maximum to 0) or one down
/// (below 0 to the maximum), four digits shown.
ORVEK_PLUGIN_EXPORT void StepOperand(OperandKind kind, OperandText& field,
                                     const OperandRanges& ranges, int delta);
/// The device code that the letter stands for (0 for one outside the table) and the number.
ORVEK_PLUGIN_EXPORT std::int32_t OperandDevice(OperandKind kind, std::string_view letter);
ORVEK_PLUGIN_EXPORT std::int32_t OperandNumber(const OperandText& field);

}  // namespace orvek::serialtalk
