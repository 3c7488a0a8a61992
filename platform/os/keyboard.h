// The keyboard that the user types with.
#pragma once

#include <string>
#include <string_view>

namespace orvek::os {

/// A language by its English name and that of its country, such as "English" and "United States".
struct KeyboardLanguage {
  std::string language;
  std::string country;  ///< Empty where the desktop names none.

  bool operator==(const KeyboardLanguage&) const = default;
};

/// The language of the keyboard layout in use; an empty language where the desktop names none.
KeyboardLanguage CurrentKeyboardLanguage();

/// Makes the keyboard layout of this identifier ("00000409") the one that the program types with.
/// The desktop keeps its own input method, so here the identifier is only recorded.
void ActivateKeyboardLayout(std::u16string_view layout);

/// The layout last activated; "00000409" until one is.
std::u16string ActiveKeyboardLayout();

}  // namespace orvek::os
