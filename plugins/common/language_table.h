// Windows language identifiers and their English names, by which a project names its display
// languages and the object plug-ins choose the keyboard layout for a language's texts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvek::plugins {

struct Language {
  std::uint16_t id;
  std::u16string_view name;
};

/// Every language, in a fixed order.
std::span<const Language> LanguageTable();

/// The plug-ins' language lists: the first entries of the table, in which 0x0861 is named
/// "Nepali" where the project names it "Nepali (Indian)".
std::size_t PluginLanguageCount();
std::u16string_view PluginLanguageName(const Language& language);

}  // namespace orvek::plugins
