/*
 * Converts, measures, trims and pads UTF-16 texts for the panel fonts, counting code units, so a
 * surrogate pair counts as two characters and becomes two question marks.
 */
#include "plugins/common/plugin_canvas.h"

#include <algorithm>

namespace orvek::plugins {

std::string PanelText(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const char16_t unit : text) bytes += unit < 0x100 ? static_cast<char>(unit) : '?';
  return bytes;
}

int TextWidth(std::u16string_view text, formats::FontSize size) {
  return raster::TextSize(size, static_cast<int>(text.size())).width;
}

std::u16string Trimmed(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  // A text of spaces alone ends here, so the search from the end below is sure to find a
  // character.
  if (first == std::u16string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(u' ');
  return std::u16string(text.substr(first, last - first + 1));
}

std::size_t CentreTexts(std::span<std::u16string> texts) {
  std::size_t longest = 0;
  for (const std::u16string& text : texts) longest = std::max(longest, text.size());
  for (std::u16string& text : texts) {
    // Lengths 3 and 6 give (6 - 3) / 2 = 1 space before and 2 after.
    const std::size_t before = (longest - text.size()) / 2;
    text = std::u16string(before, u' ') + text;
    text.resize(longest, u' ');
  }
  return longest;
}

}  // namespace orvek::plugins
