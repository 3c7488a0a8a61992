// The drawn kinds: rectangles, ellipses, round rectangles, lines, polygons, the single bar graph
// and the bitmap.
#pragma once

#include <vector>

#include "studio/objects/text_kinds.h"

namespace orvek::objects {

/// The fill of a shape that follows its value tag between two limits.
struct ShapeFill {
  bool animated = false;
  std::uint8_t minimum = 0;
  std::uint32_t maximum = 100;
  formats::FillDirection direction = formats::FillDirection::LeftToRight;
  bool operator==(const ShapeFill&) const = default;
};

/// A rectangle (10), ellipse (11) or round rectangle (12). The font field holds the line thickness.
class ShapeObject final : public KindOf<ShapeObject> {
 public:
  explicit ShapeObject(ObjectTypeCode kind) : KindOf(kind) {}
  EditLook TakesLook() const override { return EditLook::Shape; }
  bool TakesValueTag() const override { return true; }
  ShapeFill fill;
  std::uint8_t pattern = 0;  ///< 0 for a plain fill, or 5, 10 ... 45.
  Rgb patternColour = 0;
  std::optional<FillPattern> GetFillPattern() const override {
    return FillPattern{pattern, patternColour};
  }
  void SetFillPattern(const FillPattern& fill) override {
    pattern = fill.pattern;
    patternColour = fill.colour;
  }

  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
};

/// A line (13) through its points, or a closed polygon (14).
class PointsObject final : public KindOf<PointsObject> {
 public:
  explicit PointsObject(ObjectTypeCode kind) : KindOf(kind) {}
  EditLook TakesLook() const override { return EditLook::Shape; }
  /// A polygon's fill can show a value; a line shows none.
  bool TakesValueTag() const override { return Kind() == ObjectTypeCode::Polygon; }
  std::vector<raster::Point> points;
  ShapeFill fill;  ///< Polygons only.

  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
};

/// Turns the points a quarter about `centre`: +90 or -90 degrees, with y growing downwards. Any
/// other angle leaves them.
void RotatePointList(std::vector<raster::Point>& points, raster::Point centre, int degrees);

/// Each point as origin + factor x point, truncated: how the editor draws them at its zoom.
std::vector<raster::Point> ScalePointList(const std::vector<raster::Point>& points, double factor,
                                          raster::Point origin);

/// `box` widened to hold every point.
raster::Rect GetPointListBounds(const std::vector<raster::Point>& points, raster::Rect box);

class SingleBarObject final : public KindOf<SingleBarObject> {
 public:
  SingleBarObject() : KindOf(ObjectTypeCode::SingleBar) {}
  EditLook TakesLook() const override { return EditLook::Shape; }
  bool TakesValueTag() const override { return true; }
  formats::FillDirection direction = formats::FillDirection::BottomToTop;
  formats::NumberType type = formats::NumberType::Unsigned;
  std::uint8_t pattern = 0;
  Rgb patternColour = 0;
  std::optional<FillPattern> GetFillPattern() const override {
    return FillPattern{pattern, patternColour};
  }
  void SetFillPattern(const FillPattern& fill) override {
    pattern = fill.pattern;
    patternColour = fill.colour;
  }
  double minimum = 0;
  double maximum = 100;

  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
};

/// A picture of the library, with its own copy of the picture's entry so that a lost library can
/// be filled again.
class BitmapObject final : public KindOf<BitmapObject> {
 public:
  BitmapObject() : KindOf(ObjectTypeCode::Bitmap) {}
  EditLook TakesLook() const override { return EditLook::None; }
  std::int32_t pictureIndex = -1;
  std::uint32_t savedAddress = 0;
  Bytes ownCopy;  ///< A library entry, head and runs; empty for none.

  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
  void VisitPictureRefs(const PictureRefVisitor& visit) override;
  void ReloadPictureCopies(const pictures::PictureLibrary& library) override;
};

}  // namespace orvek::objects
