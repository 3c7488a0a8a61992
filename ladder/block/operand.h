// The operands of the ladder language: the device letters and the text that names an operand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvek::ladder {

/// An operand is typed into a field of fixed width that fills from the right.
inline constexpr std::size_t kOperandFieldWidth = 5;
/// The cells of a counter have a wider field, for constants of ten digits.
inline constexpr std::size_t kCounterFieldWidth = 11;

inline constexpr char kConstantLetter = 'K';
inline constexpr char kHexConstantLetter = 'H';
inline constexpr char kIndirectLetter = '@';
inline constexpr char kDataRegisterLetter = 'D';
inline constexpr char kRetentiveLetter = 'R';

/// What a device letter stands for.
struct OperandDevice {
  char letter = 0;
  /// The highest number of the device. A range profile sets its own for D, @ and R.
  std::uint32_t highest = 0;
  /// The bytes between two neighbouring registers; 0 for bits and constants.
  std::uint32_t stride = 0;
  /// The array by which generated C reaches the device, and its size in bytes. Constants and the
  /// retentive registers, which live in the EEPROM, have none.
  std::string_view area = {};
  std::size_t areaSize = 0;
  /// What follows "Read" and "Write" in the names of the area's access hooks.
  std::string_view hook = {};
};

/// The device of a letter. Any other character gives a device whose letter is 0.
const OperandDevice& DeviceOf(char letter);

/// A device letter with a number: a bit, a register or the value of a constant.
struct Operand {
  char letter = 0;  ///< 0 for a blank field.
  std::uint32_t number = 0;

  const OperandDevice& Device() const { return DeviceOf(letter); }
  bool IsConstant() const { return letter == kConstantLetter || letter == kHexConstantLetter; }
  bool operator==(const Operand&) const = default;
};

/// An operand text without the blanks that pad it to its field.
std::string_view WithoutPadding(std::string_view text);

inline bool IsBlankOperand(std::string_view text) { return WithoutPadding(text).empty(); }

/// Reads an operand text, checked or not: "D0010", "  X12", "K0000000005", "0F2AH". A text that
/// ends in H is a hexadecimal constant, whatever it begins with.
Operand ParseOperand(std::string_view text);

/// The value of the hexadecimal digits that `digits` ends with.
std::uint32_t ParseHexConstant(std::string_view digits);

}  // namespace orvek::ladder
