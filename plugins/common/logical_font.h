// A Windows logical font as the plug-ins' settings keep it for a label: the parts of it that a
// font dialog changes.
#pragma once

#include <cstdint>
#include <string>

namespace orvek::plugins {

struct LogicalFont {
  std::int32_t height = -12;
  std::int32_t weight = 400;
  std::uint8_t charSet = 129;
  std::u16string face = u"Arial";

  bool operator==(const LogicalFont&) const = default;
};

/// Hands each field of a font to `io(field)`, as the settings records list their fields.
template <typename Io, typename Font>
void VisitLogicalFont(Io& io, Font& font) {
  io(font.height);
  io(font.weight);
  io(font.charSet);
  io(font.face);
}

/// The height in pixels above which the two-colour displays refuse a label font.
inline constexpr int kMaxSmallDisplayFontPixels = 18;

/// A label font as the two-colour displays take it: none taller than 18 pixels. Gives the message
/// that refuses it, or nothing.
constexpr const char* CheckLabelFontHeight(bool twoColourDisplay, std::int32_t height) {
  return twoColourDisplay && height < -kMaxSmallDisplayFontPixels
             ? "With selected font size object is exceeding screen limits, hence this font size "
               "can not be applied."
             : nullptr;
}

}  // namespace orvek::plugins
