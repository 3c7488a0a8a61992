#include "plugins/common/plugin_canvas.h"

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
  if (first == std::u16string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(u' ');
  return std::u16string(text.substr(first, last - first + 1));
}

}  // namespace orvek::plugins
