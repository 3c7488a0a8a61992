// The analog meter (65) and the multiple bar graph (66): objects that their plug-ins lay out and
// draw, whose panel picture is rendered per language without what moves, the needle or the bars,
// which the panel draws over it from the object's part.
#pragma once

#include <array>
#include <memory>

#include "plugins/dialgauge/meter_settings.h"
#include "plugins/fillgauge/multibar_settings.h"
#include "studio/objects/text_kinds.h"

namespace orvek::objects {

/// The pictures of a kind that keeps one per language.
struct LanguagePictures {
  std::array<std::int32_t, plugins::kLanguages> index;
  std::array<std::uint32_t, plugins::kLanguages> savedAddress = {};

  LanguagePictures() { index.fill(plugins::kNoPicture); }
  bool operator==(const LanguagePictures&) const = default;
};

class MeterObject final : public KindOf<MeterObject> {
 public:
  MeterObject() : KindOf(ObjectTypeCode::Meter) {}
  EditLook TakesLook() const override { return EditLook::Shape; }
  bool TakesValueTag() const override { return true; }
  dialgauge::MeterAttributeRecord settings;
  LanguagePictures pictures;
  /// On a touch screen the meter is a key: its press, pressed and release lists.
  model::KeyTaskListSet lists;

  /// Where the dial stands within the object: below the texts placed above it and above those
  /// placed below it. Right and bottom lie just outside.
  plugins::EdgeRect DialRect() const;
  /// The object without its needle, in the language given, as the panel's picture holds it.
  void DrawStatic(const plugins::PluginCanvas& canvas, int language) const;

  void Refresh() override;
  void VisitTaskLists(const model::TaskListVisitor& visit) override;
  void VisitPictureRefs(const PictureRefVisitor& visit) override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  /// Also the dial's face and background and the screen colour that the meter stands on.
  void SwapBackColour(Rgb from, Rgb to) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
  void WriteKeys(ByteWriter& out, RecordContext& context) const override;
  bool ReadKeys(ByteReader& in, RecordContext& context) override;
  int KeyRecordCount() const override { return 1; }
  model::TouchKeyPlace TouchKeysPlace() const override {
    return model::TouchKeyPlace::InObjectOrder;
  }
};

class MultibarObject final : public KindOf<MultibarObject> {
 public:
  MultibarObject() : KindOf(ObjectTypeCode::Multibar) {}
  EditLook TakesLook() const override { return EditLook::Shape; }
  bool TakesValueTag() const override { return true; }
  fillgauge::MultibarSettings settings;
  /// The tags of bars 2 to 4; the first bar's is the value tag.
  std::array<model::TagId, fillgauge::kMaxBars - 1> barTags;
  LanguagePictures pictures;

  /// Where the bars and their axes stand within the object: without the object label's row.
  plugins::EdgeRect PlotRect() const;
  /// The tag of a bar, 0 to 3.
  model::TagId BarTag(int bar) const;
  /// The object without its bars, in the language given, as the panel's picture holds it.
  void DrawStatic(const plugins::PluginCanvas& canvas, int language) const;

  void VisitTags(const model::TagSlotVisitor& visit) override;
  /// Also the screen colour that the bar graph stands on.
  void SwapBackColour(Rgb from, Rgb to) override;
  void Refresh() override;
  void VisitPictureRefs(const PictureRefVisitor& visit) override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
};

/// Keeps a meter tall enough for its dial and its text rows, and inside a display of `display`.
void FitMeterRect(MeterObject& meter, raster::Size display);

/// Widens a bar graph to hold its bars of `barWidth` with `gap` between them and the room of its
/// scale, and keeps it inside a display of `display`.
void FitMultibarRect(MultibarObject& bars, int barWidth, int gap, int count, raster::Size display);

/// The rectangle of a new meter at `start`: 150 pixels square on the large screens, 110 by 55 on
/// the others; one that would pass the display's edge moves back inside it.
raster::Rect NewMeterRect(const model::Application& app, raster::Point start, raster::Size display);
/// The rectangle of a new bar graph at `start`: 161 by 120 pixels, at most the display's size.
raster::Rect NewMultibarRect(raster::Point start, raster::Size display);

/// Shapes a meter to the part of the dial that its angles leave: a half dial half as high as it is
/// wide, a quarter half as wide and high, a narrow one half as wide. An end of 0 after a start of
/// 90 or more becomes 360. A placed meter (`edited`) keeps its larger side and goes half where its
/// end lies before its start within the upper half.
void ShapeMeter(objects::MeterObject& meter, bool edited);

/// A meter as its tool places it at `at` with the settings that its sheet accepted: shaped to its
/// dial, kept on the display and fitted to its texts. The caller gives it its tag and renders its
/// pictures.
std::unique_ptr<MeterObject> NewPlacedMeter(const model::Application& app, raster::Point at,
                                            const dialgauge::MeterAttributeRecord& settings);

/// A bar graph's rectangle as its tool places it with the settings that its sheet accepted.
raster::Rect PlacedMultibarRect(raster::Point at, raster::Size display,
                                const fillgauge::MultibarSettings& settings);

}  // namespace orvek::objects
