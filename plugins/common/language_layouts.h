// The keyboard layout that an object plug-in switches to while a language's texts are typed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvek::plugins {

/// The Windows language identifier of an application language, by its exact name as the language
/// lists show it (case and punctuation count). None for a name that the table lacks.
std::optional<std::uint16_t> FindLanguageId(std::u16string_view name);

/// The keyboard layout identifier text of a language: "0000" and the identifier in lower-case
/// hexadecimal, a three-digit identifier with a "0" before it ("00000409", "00000c01"). `layout`
/// stays as it was for a name that the table lacks.
void GetKeyboardLayoutIdForLanguage(std::u16string_view name, std::u16string& layout);

/// A language name of a settings record, in the system's 8-bit code page, as the language lists
/// show it: at most 100 characters.
std::u16string LanguageNameText(std::string_view name);

/// The keyboard layouts of a sheet: the one to return to, and the program's call that makes a
/// layout the one typed with. A plug-in keeps no layout of its own.
struct KeyboardLayouts {
  std::u16string saved = u"00000409";
  std::function<void(std::u16string_view layout)> activate = [](std::u16string_view) {};
};

}  // namespace orvek::plugins
