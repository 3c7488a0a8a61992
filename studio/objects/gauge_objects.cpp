#include "studio/objects/gauge_objects.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "formats/object_parts.h"
#include "plugins/common/settings_bytes.h"
#include "plugins/dialgauge/meter_drawing.h"
#include "plugins/dialgauge/meter_record.h"
#include "plugins/fillgauge/multibar_drawing.h"
#include "plugins/fillgauge/multibar_record.h"
#include "studio/model/application.h"
#include "studio/objects/object_records.h"

namespace orvek::objects {
namespace {

using plugins::EdgeRect;

/// The height of a row of text in a panel font code, with the 2 pixels that part it from the
/// object.
int TextRow(int fontCode) {
  return raster::TextSize(fontCode == 1   ? formats::FontSize::Font10x14
                          : fontCode == 3 ? formats::FontSize::Font7x14
                                          : formats::FontSize::Font5x7,
                          1)
             .height +
         2;
}

std::uint32_t BcdOf(std::uint32_t value) {
  std::uint32_t bcd = 0;
  for (int shift = 0; shift < 32 && value != 0; shift += 4) {
    bcd |= (value % 10) << shift;
    value /= 10;
  }
  return bcd;
}

/// A limit as a register of the type would hold it.
std::uint32_t RegisterValue(double value, formats::NumberType type) {
  switch (type) {
    case formats::NumberType::Float:
      return std::bit_cast<std::uint32_t>(static_cast<float>(value));
    case formats::NumberType::Bcd:
      return BcdOf(static_cast<std::uint32_t>(std::max(0.0, std::trunc(value))));
    default:
      return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
  }
}

formats::StoredRect Stored(const raster::Rect& rect) {
  return {static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
          static_cast<std::int16_t>(rect.right), static_cast<std::int16_t>(rect.bottom)};
}

int Languages(int count) { return std::clamp(count, 1, plugins::kLanguages); }

void VisitLanguagePictures(LanguagePictures& pictures, int languageCount, raster::Size size,
                           const PictureRefVisitor& visit) {
  for (int language = 0; language < Languages(languageCount); ++language) {
    const auto at = static_cast<std::size_t>(language);
    visit({&pictures.index[at], &pictures.savedAddress[at], size});
  }
}

void WritePictureAddresses(ByteWriter& out, const LanguagePictures& pictures, int count) {
  for (int language = 0; language < count; ++language) {
    out.U32(pictures.savedAddress[static_cast<std::size_t>(language)]);
  }
}

void WritePictureTail(ByteWriter& out, const LanguagePictures& pictures) {
  for (const std::int32_t index : pictures.index) out.U32(static_cast<std::uint32_t>(index));
  for (const std::uint32_t address : pictures.savedAddress) out.U32(address);
}

bool ReadPictureTail(ByteReader& in, LanguagePictures& pictures) {
  for (std::int32_t& index : pictures.index) {
    index = in.I32();
    if (!plugins::IsPictureIndex(index, plugins::kNoPicture)) return false;
  }
  for (std::uint32_t& address : pictures.savedAddress) address = in.U32();
  return in.Ok();
}

template <typename Part>
bool SkipPart(ByteReader& in) {
  const auto part = in.Record<Part>();
  in.Skip(4 * static_cast<std::size_t>(part.languageCount));
  return in.Ok();
}

/// The meter laid out at 1:1 for its dial, as the panel has it.
dialgauge::MeterAttributeRecord LaidOut(const MeterObject& meter) {
  dialgauge::MeterAttributeRecord laid = meter.settings;
  laid.zoom = 1;
  const EdgeRect dial = meter.DialRect();
  dialgauge::ShowDialgauge({dial.left, dial.top}, {dial.right, dial.bottom}, laid, nullptr);
  return laid;
}

fillgauge::MultibarSettings LaidOut(const MultibarObject& bars) {
  fillgauge::MultibarSettings laid = bars.settings;
  laid.zoom = 1;
  const EdgeRect plot = bars.PlotRect();
  fillgauge::ShowFillgauge({plot.left, plot.top}, {plot.right, plot.bottom}, laid, nullptr);
  return laid;
}

enum class MeterShape { Half, Square, Quarter, Narrow };

MeterShape ShapeOf(const dialgauge::MeterAttributeRecord& r, int& end, bool edited) {
  const int s = r.startAngle;
  int& e = end;
  if (r.dialType == dialgauge::DialStyle::HalfDial) return MeterShape::Half;
  if (s >= 0 && s < 180 && e > 0 && e <= 180) {
    if (e < s) return edited ? MeterShape::Half : MeterShape::Square;
    if (e <= 90 && s < e) return MeterShape::Quarter;
    if (s < 90 || e == s) return MeterShape::Half;
    return MeterShape::Quarter;
  }
  if (s >= 180 && s < 360 && s < e && e <= 360) {
    return s < 270 && e > 270 ? MeterShape::Half : MeterShape::Quarter;
  }
  if (e == 0 && s >= 180 && s < 360) {
    e = 360;
    return s >= 270 ? MeterShape::Quarter : MeterShape::Half;
  }
  if (s >= 270 && s < 360 && e > 0 && e <= 90) return MeterShape::Narrow;
  if (s >= 90 && s < 180 && e > 180 && e <= 270) return MeterShape::Narrow;
  if (s >= 90 && s < 180 && e == 0) {
    e = 360;
    return MeterShape::Square;
  }
  return MeterShape::Square;
}

raster::Rect MoveInside(raster::Rect rect, raster::Size display) {
  rect = rect.Moved(std::min(0, display.width - 1 - rect.right),
                    std::min(0, display.height - 1 - rect.bottom));
  return rect.Moved(std::max(0, -rect.left), std::max(0, -rect.top));
}

}  // namespace

namespace {

/// The heights of the text rows above and below a meter's dial.
struct TextRows {
  int above = 0;
  int below = 0;
};

TextRows RowsOf(const dialgauge::MeterAttributeRecord& settings) {
  TextRows rows;
  using dialgauge::TextSide;
  if (settings.meterTextOn) {
    (settings.meterTextSide == TextSide::Above ? rows.above : rows.below) +=
        TextRow(settings.meterTextFontCode);
  }
  if (settings.labelOn) {
    (settings.labelSide == TextSide::Above ? rows.above : rows.below) +=
        TextRow(settings.labelFontCode);
  }
  return rows;
}

}  // namespace

EdgeRect MeterObject::DialRect() const {
  const TextRows rows = RowsOf(settings);
  return {rect.left, rect.top + rows.above, rect.right + 1,
          std::max(rect.top + rows.above, rect.bottom + 1 - rows.below)};
}

void MeterObject::DrawStatic(const plugins::PluginCanvas& canvas, int language) const {
  dialgauge::MeterAttributeRecord drawn = settings;
  drawn.zoom = 1;
  drawn.previewLanguage = std::clamp(language, 0, plugins::kLanguages - 1);
  dialgauge::DrawMeter(canvas, DialRect(), drawn, {.texts = true, .needle = false});
}

void MeterObject::Refresh() { settings = LaidOut(*this); }

void MeterObject::VisitTaskLists(const model::TaskListVisitor& visit) {
  for (std::size_t phase = 0; phase < lists.size(); ++phase) {
    visit(lists[phase], static_cast<model::KeyPhase>(phase), -1);
  }
}

void MeterObject::VisitPictureRefs(const PictureRefVisitor& visit) {
  VisitLanguagePictures(pictures, settings.languageCount, rect.Extent(), visit);
}

void MeterObject::Draw(const plugins::PluginCanvas& canvas) const {
  dialgauge::MeterAttributeRecord drawn = settings;
  drawn.zoom = 1;
  const EdgeRect dial = DialRect();
  dialgauge::ShowDialgauge({dial.left, dial.top}, {dial.right, dial.bottom}, drawn, &canvas);
}

void MeterObject::SwapBackColour(Rgb from, Rgb to) {
  PanelObject::SwapBackColour(from, to);
  for (Rgb* colour : {&settings.backColour, &settings.meterColour, &settings.screenBackColour}) {
    if (*colour == from) *colour = to;
  }
}

void MeterObject::WritePart(ByteWriter& out, RecordContext& context) const {
  const dialgauge::MeterAttributeRecord laid = LaidOut(*this);
  const dialgauge::DialAngles angles = dialgauge::AnglesOf(laid);
  formats::MeterPart part;
  part.type = static_cast<formats::NumberType>(laid.dataType);
  part.needleColour = CodeOf(context, laid.needleColour);
  part.startAngle = static_cast<std::uint16_t>(angles.start);
  part.endAngle = static_cast<std::uint16_t>(angles.end);
  part.startValue = RegisterValue(laid.startTagValue, part.type);
  part.endValue = RegisterValue(laid.endTagValue, part.type);
  part.pivotX = static_cast<std::int16_t>(laid.needleCentre.x);
  part.pivotY = static_cast<std::int16_t>(laid.needleCentre.y);
  part.needleLength = static_cast<std::uint16_t>(std::max(laid.needleLength, 0));
  const int languages = Languages(laid.languageCount);
  part.languageCount = static_cast<std::uint16_t>(languages);
  out.Record(part);
  WritePictureAddresses(out, pictures, languages);
}

void MeterObject::WriteTail(ByteWriter& out, RecordContext& context) const {
  if (Status written = dialgauge::WriteMeterSettings(out, settings); !written) {
    context.Refuse(written.Why());
  }
  WritePictureTail(out, pictures);
  PutKeyRecord(out, context, rect, lists);
}

bool MeterObject::ReadPart(ByteReader& in, RecordContext&) {
  return SkipPart<formats::MeterPart>(in);
}

bool MeterObject::ReadTail(ByteReader& in, RecordContext& context) {
  return dialgauge::ReadMeterSettings(in, settings) && ReadPictureTail(in, pictures) &&
         TakeKeyRecord(in, context, lists);
}

void MeterObject::WriteKeys(ByteWriter& out, RecordContext& context) const {
  WriteKeyRecord(out, context, rect, lists);
}

bool MeterObject::ReadKeys(ByteReader& in, RecordContext& context) {
  // The tail's copy is the meter's own; the panel's record must say the same.
  Result<ReadKey> key = ReadKeyRecord(in, context);
  return key && key->lists == lists;
}

EdgeRect MultibarObject::PlotRect() const {
  EdgeRect plot = {rect.left, rect.top, rect.right + 1, rect.bottom + 1};
  if (settings.labelShown) {
    const int row = TextRow(settings.labelSizeCode) - 2;
    if (settings.labelPosition == 1) {
      plot.bottom = std::max(plot.top, plot.bottom - row);
    } else {
      plot.top = std::min(plot.bottom, plot.top + row);
    }
  }
  return plot;
}

model::TagId MultibarObject::BarTag(int bar) const {
  if (bar <= 0) return valueTag;
  return barTags[static_cast<std::size_t>(std::min(bar, fillgauge::kMaxBars - 1) - 1)];
}

void MultibarObject::DrawStatic(const plugins::PluginCanvas& canvas, int language) const {
  fillgauge::MultibarSettings drawn = settings;
  drawn.zoom = 1;
  drawn.drawBars = false;
  drawn.previewLanguage = std::clamp(language, 0, plugins::kLanguages - 1);
  fillgauge::DrawMultibar(&canvas, PlotRect(), drawn);
}

void MultibarObject::VisitTags(const model::TagSlotVisitor& visit) {
  ScreenObject::VisitTags(visit);
  // The further bars read their blocks only while the first bar has its tag.
  const bool first = static_cast<bool>(valueTag);
  for (model::TagId& tag : barTags) visit(tag, model::ObjectTagRole::Part, first);
}

void MultibarObject::SwapBackColour(Rgb from, Rgb to) {
  PanelObject::SwapBackColour(from, to);
  if (settings.screenBackColour == from) settings.screenBackColour = to;
}

void MultibarObject::Refresh() { settings = LaidOut(*this); }

void MultibarObject::VisitPictureRefs(const PictureRefVisitor& visit) {
  VisitLanguagePictures(pictures, settings.languageCount, rect.Extent(), visit);
}

void MultibarObject::Draw(const plugins::PluginCanvas& canvas) const {
  fillgauge::MultibarSettings drawn = settings;
  drawn.zoom = 1;
  drawn.drawBars = true;
  const EdgeRect plot = PlotRect();
  fillgauge::ShowFillgauge({plot.left, plot.top}, {plot.right, plot.bottom}, drawn, &canvas);
}

void MultibarObject::WritePart(ByteWriter& out, RecordContext& context) const {
  const fillgauge::MultibarSettings laid = LaidOut(*this);
  formats::MultibarPart part;
  part.type = static_cast<formats::NumberType>(laid.dataType);
  part.style = static_cast<formats::MultibarStyle>(laid.style);
  part.count = static_cast<std::uint8_t>(std::clamp(laid.barCount, 1, fillgauge::kMaxBars));
  for (int b = 0; b < fillgauge::kMaxBars; ++b) {
    const fillgauge::Bar& bar = laid.bars[static_cast<std::size_t>(b)];
    formats::MultibarBar& stored = part.bars[b];
    stored.tag = context.Operand(BarTag(b));
    stored.minimum = RegisterValue(bar.minimum, part.type);
    stored.maximum = RegisterValue(bar.maximum, part.type);
    stored.full = Stored(bar.fullRect.Pixels());
    stored.fill = CodeOf(context, bar.fillColour);
    stored.line = CodeOf(context, bar.lineColour);
  }
  const int languages = Languages(laid.languageCount);
  part.languageCount = static_cast<std::uint16_t>(languages);
  out.Record(part);
  WritePictureAddresses(out, pictures, languages);
}

void MultibarObject::WriteTail(ByteWriter& out, RecordContext& context) const {
  if (Status written = fillgauge::WriteMultibarSettings(out, settings); !written) {
    context.Refuse(written.Why());
  }
  PutFlaggedTags(out, context, barTags);
  WritePictureTail(out, pictures);
}

bool MultibarObject::ReadPart(ByteReader& in, RecordContext&) {
  return SkipPart<formats::MultibarPart>(in);
}

bool MultibarObject::ReadTail(ByteReader& in, RecordContext& context) {
  return fillgauge::ReadMultibarSettings(in, settings) && TakeFlaggedTags(in, context, barTags) &&
         ReadPictureTail(in, pictures);
}

void FitMeterRect(MeterObject& meter, raster::Size display) {
  raster::Rect& r = meter.rect;
  const plugins::EdgeRect dial = meter.DialRect();
  // The dial keeps at least a fifth of the width in height.
  const int least = std::max(10, r.Width() / 5);
  if (dial.Height() < least) r.bottom += least - dial.Height();
  if (r.right >= display.width) r = r.Moved(display.width - 1 - r.right, 0);
  if (r.bottom >= display.height) r = r.Moved(0, display.height - 1 - r.bottom);
  r = r.Moved(std::max(0, -r.left), std::max(0, -r.top));
}

void FitMultibarRect(MultibarObject& bars, int barWidth, int gap, int count, raster::Size display) {
  raster::Rect& r = bars.rect;
  const fillgauge::MultibarSettings& s = bars.settings;
  const int bands =
      static_cast<int>(std::max(std::to_string(static_cast<long long>(s.rangeMin)).size(),
                                std::to_string(static_cast<long long>(s.rangeMax)).size()));
  const int needed = fillgauge::IsVertical(s.style) ? (barWidth + gap) * count + 10 * bands + 30
                                                    : (barWidth + gap) * count + 40;
  const int along = fillgauge::IsVertical(s.style) ? r.Width() : r.Height();
  if (along < needed) {
    if (fillgauge::IsVertical(s.style)) {
      r.right = r.left + needed - 1;
    } else {
      r.bottom = r.top + needed - 1;
    }
  }
  r.right = std::min(r.right, r.left + display.width - 1);
  r.bottom = std::min(r.bottom, r.top + display.height - 1);
  if (r.right >= display.width) r = r.Moved(display.width - 1 - r.right, 0);
  if (r.bottom >= display.height) r = r.Moved(0, display.height - 1 - r.bottom);
}

raster::Rect NewMeterRect(const model::Application& app, raster::Point start,
                          raster::Size display) {
  const raster::Size size =
      model::IsLargeScreenModel(app.productId) ? raster::Size{150, 150} : raster::Size{110, 55};
  raster::Rect rect = {start.x, start.y, start.x + size.width, start.y + size.height};
  // Fitted as the plug-in objects are: a meter past the edge ends five pixels inside it.
  const int right = display.width - 1;
  const int bottom = display.height - 1;
  if (rect.right > right - 2) {
    rect.right = right - 5;
    rect.left = right - size.width - 10;
  }
  if (rect.bottom > bottom - 2) {
    rect.bottom = bottom - 5;
    rect.top = bottom - size.height - 10;
  }
  return MoveInside(rect, display);
}

raster::Rect NewMultibarRect(raster::Point start, raster::Size display) {
  const raster::Size size = {std::min(display.width - 1, 161), std::min(display.height - 1, 120)};
  raster::Rect rect = {start.x, start.y, start.x + size.width, start.y + size.height};
  const int right = display.width - 1;
  const int bottom = display.height - 1;
  if (rect.right > right - 2) {
    rect.right = right - 5;
    rect.left = std::max(0, right - size.width - 10);
  }
  if (rect.bottom > bottom - 2) {
    rect.bottom = bottom - 5;
    rect.top = std::max(0, bottom - size.height - 10);
  }
  return MoveInside(rect, display);
}

namespace {

void ShapeDial(objects::MeterObject& meter, bool edited) {
  dialgauge::MeterAttributeRecord& r = meter.settings;
  raster::Rect& rect = meter.rect;
  const MeterShape shape = ShapeOf(r, r.endAngle, edited);
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  if (!edited) {
    switch (shape) {
      case MeterShape::Half:
        rect.bottom = rect.top + w / 2;
        break;
      case MeterShape::Square:
        rect.bottom = rect.top + w;
        break;
      case MeterShape::Quarter:
        rect.right = rect.left + w / 2;
        rect.bottom = rect.top + w / 2;
        break;
      case MeterShape::Narrow:
        rect.right = rect.left + w / 2;
        break;
    }
    return;
  }
  const int larger = std::max(w, h);
  switch (shape) {
    case MeterShape::Half:
      rect.bottom = rect.top + w / 2;
      break;
    case MeterShape::Square:
      rect.right = rect.left + larger;
      rect.bottom = rect.top + larger;
      break;
    case MeterShape::Quarter:
      if (w != h) {
        rect.right = rect.left + larger / 2;
        rect.bottom = rect.top + larger / 2;
      }
      break;
    case MeterShape::Narrow:
      rect.right = rect.left + larger / 2;
      rect.bottom = rect.top + larger;
      break;
  }
}

}  // namespace

void ShapeMeter(objects::MeterObject& meter, bool edited) {
  // The dial is shaped on its own; its text rows stand above and below it.
  const TextRows rows = RowsOf(meter.settings);
  meter.rect.top += rows.above;
  meter.rect.bottom = std::max(meter.rect.top, meter.rect.bottom - rows.below);
  ShapeDial(meter, edited);
  meter.rect.top -= rows.above;
  meter.rect.bottom += rows.below;
}

std::unique_ptr<MeterObject> NewPlacedMeter(const model::Application& app, raster::Point at,
                                            const dialgauge::MeterAttributeRecord& settings) {
  const auto geometry = app.Geometry();
  const raster::Size display =
      geometry ? raster::Size{geometry->width, geometry->height} : raster::Size{320, 240};
  auto meter = std::make_unique<MeterObject>();
  meter->rect = NewMeterRect(app, at, display);
  meter->settings = settings;
  ShapeMeter(*meter, false);
  meter->rect = MoveInside(meter->rect, display);
  FitMeterRect(*meter, display);
  return meter;
}

raster::Rect PlacedMultibarRect(raster::Point at, raster::Size display,
                                const fillgauge::MultibarSettings& settings) {
  raster::Rect rect = NewMultibarRect(at, display);
  // The default gap of 18 asks for the width that four bars of the default width take.
  if (settings.gap == 18) rect.right = rect.left + 166;
  return rect;
}

}  // namespace orvek::objects
