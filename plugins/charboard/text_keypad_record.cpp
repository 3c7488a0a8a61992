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

}  // namespace

Status WriteTextKeypadAttributes(ByteWriter& out, const TextKeypadAttributes& attributes) {
  plugins::FieldWriter io(out);
  VisitAttributes(io, attributes);
  return io.TextsFit("an ASCII keypad's settings");
}

bool ReadTextKeypadAttributes(ByteReader& in, TextKeypadAttributes& attributes) {
  plugins::FieldReader io(in);
  VisitAttributes(io, attributes);
  return io.Ok();
}

}  // namespace orvek::charboard
