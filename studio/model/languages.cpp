/*
 * Looks up entries of one shared language table by identifier or name, and turns keyboard layouts
 * and the keyboard's language into names from it. Names are compared as UTF-16 and narrowed to 8
 * bits only once found. The searches run through the table in order, so the order of its entries
 * decides which of several matches is taken.
 */
#include "studio/model/languages.h"

#include <algorithm>

#include "platform/os/text.h"

namespace orvek::model {

std::optional<std::u16string> GetLanguageName(std::uint16_t id) {
  std::optional<std::u16string> name;
  for (const Language& language : LanguageTable()) {
    // No early exit here: a later entry with the same identifier replaces the name.
    if (language.id == id) name = std::u16string(language.name);
  }
  return name;
}

std::optional<std::uint16_t> GetLanguageId(std::u16string_view name) {
  for (const Language& language : LanguageTable()) {
    if (language.name == name) return language.id;
  }
  return std::nullopt;
}

InstalledLanguages ListInstalledLanguageNames(std::span<const std::uint32_t> layouts, int max) {
  InstalledLanguages installed;
  if (layouts.empty() || static_cast<int>(layouts.size()) > max) return installed;
  std::vector<std::uint32_t> kept(layouts.begin(), layouts.end());
  int removed = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const std::uint16_t id = kept[i] & 0xFFFF;
    for (std::size_t j = i + 1; j < kept.size(); ++j) {
      // The low 16 bits hold the language, so 0x00000409 and 0x00010409 are duplicates. Each pass
      // drops at most one, so three layouts of one language leave two.
      if ((kept[j] & 0xFFFF) == id) {
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(j));
        ++removed;
        break;
      }
    }
  }
  for (const std::uint32_t layout : kept) {
    const std::uint16_t id = layout & 0xFFFF;
    if (id == 0) continue;
    const std::span<const Language> table = LanguageTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const Language& language) { return language.id == id; });
    if (found != table.end()) installed.names.emplace_back(found->name);
  }
  // Layouts that got no name above are counted too, so the count can exceed the number of names.
  installed.count = static_cast<int>(layouts.size()) - removed;
  return installed;
}

std::string ToProjectText(std::u16string_view name) {
  std::string text;
  // Each UTF-16 unit gives one character, '?' where it has no 8-bit form.
  for (const char16_t c : name) text += os::AnsiOf(c).value_or('?');
  return text;
}

std::string KeyboardLanguageName(const os::KeyboardLanguage& keyboard) {
  if (!keyboard.language.empty()) {
    const std::u16string language(keyboard.language.begin(), keyboard.language.end());
    const std::u16string country(keyboard.country.begin(), keyboard.country.end());
    const std::u16string full = language + u" (" + country + u")";
    // The opening parenthesis keeps out a longer language name that merely starts with the same
    // letters.
    const std::u16string ofLanguage = language + u" (";
    const auto table = LanguageTable();
    for (const auto& wanted : {full, language}) {
      const auto found = std::find_if(table.begin(), table.end(),
                                      [&](const Language& each) { return each.name == wanted; });
      if (found != table.end()) return ToProjectText(found->name);
    }
    const auto first = std::find_if(table.begin(), table.end(), [&](const Language& each) {
      return each.name.starts_with(ofLanguage);
    });
    if (first != table.end()) return ToProjectText(first->name);
  }
  return "English (United States)";
}

std::string KeyboardLanguageName() { return KeyboardLanguageName(os::CurrentKeyboardLanguage()); }

}  // namespace orvek::model
