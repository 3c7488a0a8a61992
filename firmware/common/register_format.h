// The characters with which register displays and entries show a value: as many places as the
// object's format gives, a point before its decimals, leading zeros or blanks, a minus sign within
// the places, and the whole field as '#' when the value does not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/object_parts.h"
#include "formats/tag_reference.h"

namespace orvek::firmware {

inline constexpr std::size_t kMaxRegisterText = 48;

class RegisterText {
 public:
  void Put(char c) {
    if (length_ < kMaxRegisterText) text_[length_++] = c;
  }
  std::string_view View() const { return {text_, length_}; }

 private:
  char text_[kMaxRegisterText];
  std::size_t length_ = 0;
};

/// How a value is shown.
struct RegisterFormat {
  formats::DataType type = formats::DataType::Unsigned;
  formats::FormatCode format;
  bool leadingZerosBlank = false;
  const formats::Arithmetic* arithmetic = nullptr;  ///< Null for none.
  /// Shown through the inverse of the arithmetic, as an entry shows its register: what is typed
  /// into the entry goes to the register through the arithmetic itself.
  bool inverse = false;
  unsigned tagBytes = 2;  ///< The width of the tag's value.
};

/// The display's arithmetic on a value; a division by 0 leaves the value as it is.
std::int64_t Apply(std::int64_t value, const formats::Arithmetic* arithmetic);
float ApplyFloat(float value, const formats::Arithmetic* arithmetic);
/// The inverse of the arithmetic: its steps in reverse, each inverted. A division by 0, which the
/// arithmetic skips, is skipped here too.
std::int64_t Inverse(std::int64_t value, const formats::Arithmetic* arithmetic);
float InverseFloat(float value, const formats::Arithmetic* arithmetic);

/// The shown text of a register's raw value. The ASCII types are `AsciiText`'s.
RegisterText FormatRegister(const RegisterFormat& format, std::uint32_t raw);

/// The text that lies in the registers from `first` on, two characters in each.
RegisterText AsciiText(const formats::TagReference& first, const formats::AsciiLayout& layout);

/// As many '*' as the field has places: what a hidden value shows.
RegisterText HiddenText(const RegisterFormat& format);

}  // namespace orvek::firmware
