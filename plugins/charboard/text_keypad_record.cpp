#include "plugins/charboard/text_keypad_record.h"

#include "plugins/common/settings_bytes.h"

namespace orvek::charboard {
namespace {

template <typename Io, typename Attributes>
void VisitAttributes(Io& io, Attributes& a) {
  io(a.displayClass);
  io(a.model);
  io(a.languageCount);
  io(a.screenWidth);
  io(a.screenHeight);
  io(a.objectWidth);
  io(a.objectHeight);
  io(a.screenColour);
  io(a.pictureIndex);
  io(a.savedPictureAddress);
  io(a.keyCount);
  io(a.rowCount);
  io(a.columnCount);
  io(a.keypadColour);
  io(a.keyWidth);
  io(a.keyHeight);
  io(a.gapWidth);
  io(a.gapHeight);
  io(a.shiftSimulated);
  io(a.accepted);
  io(a.style);
  io(a.mono);
  io(a.displayField);
  io(a.displayRect);
  io(a.displayTextColour);
  io(a.displayBackColour);
  io(a.displayFont);
  io(a.displayHeight);
  io(a.currentLanguage);
  io(a.languageName);
  io(a.labelOn);
  io(a.labelText);
  io(a.labelTextColour);
  io(a.labelBackColour);
  io(a.labelHeight);
  io(a.popup);
  for (auto& key : a.keys) {
    io(key.rect);
    io(key.code);
    io(key.fill);
    io(key.textColour);
    io(key.lower);
    io(key.upper);
  }
}

/// The numbers that the layout and drawing index or divide by lie in their ranges.
bool HoldsTogether(const TextKeypadAttributes& a) {
  using plugins::InRange;
  using plugins::IsPixelLength;
  for (const std::int32_t picture : a.pictureIndex) {
    if (!plugins::IsPictureIndex(picture, kNoPicture)) return false;
  }
  for (const TextKey& key : a.keys) {
    if (!plugins::IsPixelRect(key.rect)) return false;
  }
  return InRange(a.languageCount, 1, kLanguages) && InRange(a.currentLanguage, 0, kLanguages - 1) &&
         InRange(a.keyCount, 0, kKeySlots) && InRange(a.rowCount, 0, kKeySlots) &&
         InRange(a.columnCount, 0, kKeySlots) && InRange(static_cast<int>(a.style), 0, 1) &&
         InRange(a.displayFont, 0, 1) && IsPixelLength(a.screenWidth) &&
         IsPixelLength(a.screenHeight) && IsPixelLength(a.objectWidth) &&
         IsPixelLength(a.objectHeight) && IsPixelLength(a.keyWidth) && IsPixelLength(a.keyHeight) &&
         IsPixelLength(a.gapWidth) && IsPixelLength(a.gapHeight) &&
         IsPixelLength(a.displayHeight) && IsPixelLength(a.labelHeight) &&
         plugins::IsPixelRect(a.displayRect);
}

}  // namespace

Status WriteTextKeypadAttributes(ByteWriter& out, const TextKeypadAttributes& attributes) {
  return plugins::WriteSettingsRecord(
      out, attributes, [](auto& io, auto& a) { VisitAttributes(io, a); },
      "an ASCII keypad's settings");
}

bool ReadTextKeypadAttributes(ByteReader& in, TextKeypadAttributes& attributes) {
  return plugins::ReadSettingsRecord(
      in, attributes, [](auto& io, auto& a) { VisitAttributes(io, a); }, HoldsTogether);
}

}  // namespace orvek::charboard
