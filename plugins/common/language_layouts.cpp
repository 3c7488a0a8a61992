#include "plugins/common/language_layouts.h"

#include <array>
#include <cstdio>

#include "plugins/common/language_table.h"

namespace orvek::plugins {

std::optional<std::uint16_t> FindLanguageId(std::u16string_view name) {
  for (const Language& language : LanguageTable().first(PluginLanguageCount())) {
    if (PluginLanguageName(language) == name) return language.id;
  }
  return std::nullopt;
}

void GetKeyboardLayoutIdForLanguage(std::u16string_view name, std::u16string& layout) {
  const std::optional<std::uint16_t> id = FindLanguageId(name);
  if (!id) return;
  std::array<char, 8> hex{};
  std::snprintf(hex.data(), hex.size(), "%x", *id);
  std::u16string digits(hex.data(), hex.data() + std::char_traits<char>::length(hex.data()));
  if (digits.size() == 3) digits.insert(digits.begin(), u'0');
  layout = u"0000" + digits;
}

std::u16string LanguageNameText(std::string_view name) {
  constexpr std::size_t kMaxNameText = 100;
  std::u16string text;
  for (char c : name.substr(0, kMaxNameText)) {
    if (c == '\0') break;
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  }
  return text;
}

}  // namespace orvek::plugins
