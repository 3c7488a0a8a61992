// The keyboard that the user types with.
#pragma once

#include <string>

namespace orvek::os {

/// A language by its English name and that of its country, such as "English" and "United States".
struct KeyboardLanguage {
  std::string language;
  std::string country;  ///< Empty where the desktop names none.

  bool operator==(const KeyboardLanguage&) const = default;
};

/// The language of the keyboard layout in use; an empty language where the desktop names none.
KeyboardLanguage CurrentKeyboardLanguage();

}  // namespace orvek::os
