// Windows language identifiers and their English names, by which display languages are named.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/keyboard.h"
#include "plugins/common/language_table.h"

namespace orvek::model {

using plugins::Language;
using plugins::LanguageTable;

/// The name of an identifier; of several, the last one's.
std::optional<std::u16string> GetLanguageName(std::uint16_t id);
/// The identifier of the first entry of exactly that name.
std::optional<std::uint16_t> GetLanguageId(std::u16string_view name);

/// The names of the installed keyboard layouts: of two of one language the first later one is
/// dropped. The count is that of the layouts left; 0 when there are none or more than `max`.
struct InstalledLanguages {
  std::vector<std::u16string> names;
  int count = 0;
};
InstalledLanguages ListInstalledLanguageNames(std::span<const std::uint32_t> layouts, int max);

/// A name in the 8-bit texts of a project.
std::string ToProjectText(std::u16string_view name);

/// The name in the language table of a keyboard's language: that of its language and country,
/// else the first of its language; "English (United States)" where the table has neither.
std::string KeyboardLanguageName(const os::KeyboardLanguage& keyboard);
/// That of the keyboard layout in use, which a new application and an older file's first display
/// language take.
std::string KeyboardLanguageName();

}  // namespace orvek::model
