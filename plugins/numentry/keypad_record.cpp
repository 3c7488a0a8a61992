/*
 * Writes and reads a keypad's settings through one list of fields, so that both directions follow
 * the same order. The shared record helpers walk the list, and reading also passes the result to
 * HoldsTogether, which refuses numbers that later code could not use as an index or divisor.
 */
#include "plugins/numentry/keypad_record.h"

#include "plugins/common/settings_bytes.h"

namespace orvek::numentry {
namespace {

// The order of these calls is the layout of a key in the record. Moving, adding or dropping one
// changes how existing records are read.
template <typename Io, typename Key>
void VisitKey(Io& io, Key& key) {
  io(key.shape.kind);
  io(key.shape.owner);
  io(key.shape.cellB);
  io(key.shape.cellC);
  io(key.shape.cellD);
  io(key.enabled);
  io(key.textOn);
  io(key.colour);
  io(key.textColour);
  io(key.function);
  io(key.text);
  io(key.cell);
  io(key.caption);
  io(key.parts);
}

template <typename Io, typename Settings>
void VisitSettings(Io& io, Settings& s) {
  io(s.labelText);
  io(s.displayFormat);
  plugins::VisitLogicalFont(io, s.labelFont);
  plugins::VisitLogicalFont(io, s.spareFont);
  io(s.labelPointSize);
  io(s.languageName);
  io(s.languageLoadsLayout);
  io(s.closeButton);
  io(s.closeForeColour);
  io(s.closeBackColour);
  io(s.dataType);
  io(s.vertical);
  io(s.lowLimit);
  io(s.highLimit);
  io(s.displayArea);
  io(s.allKeysColour);
  io(s.allKeysTextColour);
  io(s.tagIndex);
  io(s.labelDrawnApart);
  io(s.accepted);
  // All 30 keys are visited whatever the style uses, so the style, which comes later in the
  // record, is not needed to find the fields behind them.
  for (auto& key : s.keys) VisitKey(io, key);
  io(s.keyGapWidth);
  io(s.keyGapHeight);
  io(s.keyHeight);
  io(s.keyWidth);
  io(s.pictureIndex);
  io(s.languagePicture);
  io(s.savedPictureAddress);
  io(s.carriedValue);
  io(s.zoom);
  io(s.labelOn);
  io(s.labelLanguage);
  io(s.labelFontSize);
  io(s.labelAtBottom);
  io(s.labelTextColour);
  io(s.labelBackColour);
  io(s.carriedLow);
  io(s.carriedHigh);
  io(s.model);
  io(s.hostDisplay);
  io(s.keypadBorder);
  io(s.keypadBackColour);
  io(s.style);
  io(s.titleBarColour);
  io(s.displayBackColour);
  io(s.displayTextColour);
  io(s.previewLanguage);
  io(s.languageCount);
  io(s.screenBackColour);
  io(s.displayAreaAllowed);
  io(s.editLanguage);
  io(s.label);
  io(s.display);
  io(s.close);
}

// An unused cell is stored as kNoCell, 90, which has to pass although it lies outside 0 to 29. The
// side flag that a wide key keeps in cellB, 0 or 1, passes as well.
bool IsCell(int cell) { return cell == kNoCell || plugins::InRange(cell, 0, kKeyCells - 1); }
bool IsLanguage(int language) { return plugins::InRange(language, 0, kLanguages - 1); }

/// The numbers that the layout and drawing index or divide by lie in their ranges.
bool HoldsTogether(const KeypadSettings& s) {
  using plugins::InRange;
  using plugins::IsPixelLength;
  for (const KeypadKey& key : s.keys) {
    // The kind is compared as a number, because the bytes read may hold a value that no enumerator
    // has.
    if (!InRange(static_cast<int>(key.shape.kind), 1, 4) || !IsCell(key.shape.owner) ||
        !IsCell(key.shape.cellB) || !IsCell(key.shape.cellC) || !IsCell(key.shape.cellD) ||
        !InRange(key.function, 0, kKeypadFunctions - 1)) {
      return false;
    }
  }
  for (const std::int32_t picture : s.languagePicture) {
    if (!plugins::IsPictureIndex(picture, kNoPicture)) return false;
  }
  // Styles and languages index tables and arrays. GridOf would give an unknown style a grid
  // without keys, so such a record is refused here.
  return InRange(s.style, 1, 8) && InRange(s.zoom, 1, 2) &&
         InRange(s.languageCount, 1, kLanguages) && IsLanguage(s.labelLanguage) &&
         IsLanguage(s.previewLanguage) && IsLanguage(s.editLanguage) &&
         InRange(s.labelFontSize, 0, 3) && IsPixelLength(s.keyWidth) &&
         IsPixelLength(s.keyHeight) && IsPixelLength(s.keyGapWidth) &&
         IsPixelLength(s.keyGapHeight) && plugins::IsPictureIndex(s.pictureIndex, kNoPicture);
}

}  // namespace

Status WriteKeypadSettings(ByteWriter& out, const KeypadSettings& settings) {
  return plugins::WriteSettingsRecord(
      out, settings, [](auto& io, auto& s) { VisitSettings(io, s); },
      "a numeric keypad's settings");
}

bool ReadKeypadSettings(ByteReader& in, KeypadSettings& settings) {
  return plugins::ReadSettingsRecord(
      in, settings, [](auto& io, auto& s) { VisitSettings(io, s); }, HoldsTogether);
}

}  // namespace orvek::numentry
