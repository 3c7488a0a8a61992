/*
 * Writes an analog meter's settings to a byte record and reads them back. One visitor,
 * VisitSettings, walks the fields in a fixed order for both directions, so the written and the
 * read layout stay the same. HoldsTogether is handed to the reading side as the test of the
 * numbers, while the writing side passes a description of the record instead.
 */
#include "plugins/dialgauge/meter_record.h"

#include "plugins/common/settings_bytes.h"

namespace orvek::dialgauge {
namespace {

// The order of these calls is the layout of the record: moving, adding or dropping one shifts the
// fields after it, and records already written would no longer read back. Settings is deduced, so
// a const record can be written and a mutable one filled by the same code.
template <typename Io, typename Settings>
void VisitSettings(Io& io, Settings& s) {
  plugins::VisitLogicalFont(io, s.labelFont);
  io(s.labelPointSize);
  io(s.dataType);
  io(s.modelOption);
  io(s.zoom);
  io(s.labelOn);
  io(s.labelText);
  io(s.languageName);
  io(s.languageLoadsLayout);
  io(s.drawNeedle);
  io(s.labelFontCode);
  io(s.labelTextColour);
  io(s.labelBackColour);
  io(s.labelSide);
  io(s.meterTextOn);
  io(s.meterText);
  io(s.meterTextFontCode);
  io(s.meterTextColour);
  io(s.meterTextBackColour);
  io(s.meterTextSide);
  io(s.simulationValue);
  io(s.dialDrawn);
  io(s.meterColour);
  io(s.backColour);
  io(s.needleColour);
  io(s.rangeCount);
  io(s.rangeBoundary);
  io(s.rangeColour);
  io(s.dialType);
  io(s.scaleValuesShown);
  io(s.displayMin);
  io(s.displayMax);
  io(s.startAngle);
  io(s.endAngle);
  io(s.startTagValue);
  io(s.endTagValue);
  io(s.majorDivisions);
  io(s.minorDivisions);
  io(s.model);
  io(s.hostDisplay);
  io(s.colourRangesOn);
  io(s.accepted);
  io(s.border);
  io(s.meterTextLanguage);
  io(s.labelLanguage);
  io(s.languageCount);
  io(s.previewLanguage);
  io(s.screenBackColour);
  io(s.carriedA);
  io(s.carriedB);
  io(s.carriedC);
  io(s.tagIndex);
  io(s.languagePicture);
  io(s.meterTextRect);
  io(s.labelRect);
  io(s.needleCentre.x);
  io(s.needleCentre.y);
  io(s.needleLength);
}

bool IsLanguage(int language) { return plugins::InRange(language, 0, kLanguages - 1); }
// Code 2 is refused, which a plain range test from 0 to 3 would let through.
bool IsFontCode(int code) { return code == 0 || code == 1 || code == 3; }

bool HoldsTogether(const MeterAttributeRecord& s) {
  using plugins::InRange;
  for (const std::int32_t picture : s.languagePicture) {
    if (!plugins::IsPictureIndex(picture, kNoPicture)) return false;
  }
  // The end angle may reach 720 because a start of 360 can be followed by a sweep of another 360
  // degrees. The three language indexes are held below kLanguages, the size of the arrays they
  // index.
  return InRange(static_cast<int>(s.dataType), 0, 4) &&
         InRange(static_cast<int>(s.dialType), 0, 1) &&
         InRange(static_cast<int>(s.labelSide), 0, 1) &&
         InRange(static_cast<int>(s.meterTextSide), 0, 1) && InRange(s.zoom, 1, 2) &&
         InRange(s.rangeCount, 1, kColourRanges) &&
         InRange(s.majorDivisions, 1, kMaxMajorDivisions) &&
         InRange(s.minorDivisions, 1, kMaxMinorDivisions) && InRange(s.startAngle, 0, 360) &&
         InRange(s.endAngle, 0, 720) && InRange(s.languageCount, 1, kLanguages) &&
         IsLanguage(s.labelLanguage) && IsLanguage(s.meterTextLanguage) &&
         IsLanguage(s.previewLanguage) && IsFontCode(s.labelFontCode) &&
         IsFontCode(s.meterTextFontCode) && plugins::IsPixelLength(s.needleLength);
}

}  // namespace

Status WriteMeterSettings(ByteWriter& out, const MeterAttributeRecord& record) {
  return plugins::WriteSettingsRecord(
      out, record, [](auto& io, auto& s) { VisitSettings(io, s); }, "an analog meter's settings");
}

bool ReadMeterSettings(ByteReader& in, MeterAttributeRecord& record) {
  return plugins::ReadSettingsRecord(
      in, record, [](auto& io, auto& s) { VisitSettings(io, s); }, HoldsTogether);
}

}  // namespace orvek::dialgauge
