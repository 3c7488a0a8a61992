/*
 * Turns the settings of a multiple bar graph into a byte record and back. One list of fields
 * serves both directions: the shared record helpers call it with an io object that either writes
 * or reads each field. Reading also passes a range check, which the drawing code's array indexes
 * and divisions rely on in part.
 */
#include "plugins/fillgauge/multibar_record.h"

#include "plugins/common/settings_bytes.h"

namespace orvek::fillgauge {
namespace {

// B is a template parameter so that the same list takes a constant bar when writing and a
// changeable one when reading.
template <typename Io, typename B>
void VisitBar(Io& io, B& bar) {
  io(bar.label);
  io(bar.labelShown);
  io(bar.labelColour);
  io(bar.labelBackColour);
  io(bar.fillColour);
  io(bar.lineColour);
  io(bar.simulatedValue);
  io(bar.tagPosition);
  io(bar.minimum);
  io(bar.maximum);
  plugins::VisitEdges(io, bar.labelRect);
  plugins::VisitEdges(io, bar.fullRect);
}

// The order of the calls is the layout of the record. Moving, adding or dropping one shifts
// everything after it, and records already stored no longer read correctly.
template <typename Io, typename Settings>
void VisitSettings(Io& io, Settings& s) {
  plugins::VisitLogicalFont(io, s.labelFont);
  io(s.labelPointSize);
  plugins::VisitLogicalFont(io, s.secondFont);
  // All bars are visited, not just those in use; the bar count comes later in the record and is
  // not yet known when reading.
  for (auto& bar : s.bars) VisitBar(io, bar);
  io(s.axisLabel);
  io(s.objectLabel);
  io(s.languageName);
  io(s.languageLoadsLayout);
  io(s.drawBars);
  io(s.dataType);
  io(s.vertical);
  // The carried fields take part only to keep their place and value; neither the range check nor
  // the drawing looks at them.
  io(s.carriedA);
  io(s.carriedB);
  io(s.valid);
  io(s.zoom);
  io(s.recomputeExtent);
  io(s.labelShown);
  io(s.labelLanguage);
  io(s.labelSizeCode);
  io(s.labelTextColour);
  io(s.labelBackColour);
  io(s.labelPosition);
  io(s.carriedC);
  io(s.carriedD);
  io(s.border);
  io(s.barCount);
  io(s.gap);
  io(s.barWidth);
  io(s.gapCopy);
  io(s.barWidthCopy);
  io(s.backColour);
  io(s.style);
  io(s.textLanguage);
  io(s.axisShown);
  io(s.axisColour);
  io(s.axisLabelShown);
  io(s.axisLabelLanguage);
  io(s.axisLabelColour);
  io(s.axisLabelBackColour);
  io(s.rangeValuesShown);
  io(s.rangeMin);
  io(s.rangeMax);
  io(s.divisionsShown);
  io(s.majorDivisions);
  io(s.minorDivisions);
  io(s.model);
  io(s.hostDisplay);
  io(s.previewLanguage);
  io(s.languageCount);
  io(s.carriedE);
  io(s.accepted);
  io(s.screenBackColour);
  plugins::VisitEdges(io, s.labelRect);
  io(s.barsExtent);
  io(s.carriedF);
  plugins::VisitEdges(io, s.axisLabelRect);
}

bool IsLanguage(int language) { return plugins::InRange(language, 0, kLanguages - 1); }

// Tests the values as plain numbers, since an enum read from bytes can hold any. Style starts at
// 1, so a zeroed record fails. The limits of the range and of the bars are not compared here;
// reversed bar limits are handled while drawing.
bool HoldsTogether(const MultibarSettings& s) {
  using plugins::InRange;
  using plugins::IsPixelLength;
  return InRange(static_cast<int>(s.dataType), 0, 4) && InRange(static_cast<int>(s.style), 1, 4) &&
         InRange(s.barCount, 1, kMaxBars) && IsPixelLength(s.gap) && IsPixelLength(s.barWidth) &&
         IsPixelLength(s.gapCopy) && IsPixelLength(s.barWidthCopy) && IsPixelLength(s.barsExtent) &&
         InRange(s.zoom, 1, 2) && InRange(s.majorDivisions, 1, kMaxDivisions) &&
         InRange(s.minorDivisions, 1, kMaxDivisions) && InRange(s.languageCount, 1, kLanguages) &&
         IsLanguage(s.labelLanguage) && IsLanguage(s.textLanguage) &&
         IsLanguage(s.axisLabelLanguage) && IsLanguage(s.previewLanguage) &&
         InRange(s.labelSizeCode, 0, 3) && InRange(s.labelPosition, 0, 1);
}

}  // namespace

Status WriteMultibarSettings(ByteWriter& out, const MultibarSettings& settings) {
  return plugins::WriteSettingsRecord(
      out, settings, [](auto& io, auto& s) { VisitSettings(io, s); },
      "a multiple bar graph's settings");
}

// The check is handed over only here; writing does not apply it.
bool ReadMultibarSettings(ByteReader& in, MultibarSettings& settings) {
  return plugins::ReadSettingsRecord(
      in, settings, [](auto& io, auto& s) { VisitSettings(io, s); }, HoldsTogether);
}

}  // namespace orvek::fillgauge
