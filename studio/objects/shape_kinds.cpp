#include "studio/objects/shape_kinds.h"

#include <bit>

#include "formats/object_tails.h"
#include "formats/picture_entry.h"
#include "platform/os/text.h"
#include "raster/bar.h"
#include "raster/picture.h"
#include "studio/pictures/old_picture.h"
#include "studio/pictures/picture_library.h"

namespace orvek::objects {
namespace {

raster::Brush BrushOf(const plugins::PluginCanvas& canvas, Rgb colour, std::uint8_t pattern,
                      Rgb patternColour) {
  // The 1-bit panels lay their hatches column by column in their bands, as they draw them.
  return {.colour = canvas.Code(colour),
          .pattern = static_cast<raster::Pattern>(pattern),
          .patternColour = canvas.Code(patternColour),
          .bands = canvas.colours == raster::ColourModel::Monochrome};
}

formats::FillAnimation FillRecord(const ShapeFill& fill) {
  return {fill.minimum, static_cast<std::uint8_t>(fill.maximum), fill.direction};
}

void WriteShapeTail(ByteWriter& out, Rgb patternColour, const ShapeFill& fill) {
  formats::ShapeTail tail;
  tail.patternColour = patternColour;
  tail.fillMaximum = fill.maximum;
  tail.fillMinimum = fill.minimum;
  tail.fillDirection = fill.direction;
  out.Record(tail);
}

void ReadShapeTail(ByteReader& in, Rgb& patternColour, ShapeFill& fill) {
  const auto tail = in.Record<formats::ShapeTail>();
  patternColour = tail.patternColour;
  fill.maximum = tail.fillMaximum;
  fill.minimum = tail.fillMinimum;
  fill.direction = tail.fillDirection;
}

/// A bar or shape value as a register of its type holds it: a float's bits, else the integer.
std::uint32_t RegisterValue(double value, formats::NumberType type) {
  if (type == formats::NumberType::Float)
    return std::bit_cast<std::uint32_t>(static_cast<float>(value));
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}

}  // namespace

void ShapeObject::Draw(const plugins::PluginCanvas& canvas) const {
  const raster::Brush brush = BrushOf(canvas, background, pattern, patternColour);
  const raster::Colour pen = canvas.Code(foreground);
  switch (Kind()) {
    case ObjectTypeCode::Ellipse:
      raster::DrawEllipse(canvas.canvas, rect, pen, brush);
      break;
    case ObjectTypeCode::RoundRectangle:
      raster::DrawRoundRectangle(canvas.canvas, rect, pen, brush);
      break;
    default:
      raster::DrawRectangle(canvas.canvas, rect, pen, brush);
      break;
  }
}

void ShapeObject::WritePart(ByteWriter& out, RecordContext& context) const {
  formats::ShapePart part;
  part.fillAnimated = fill.animated ? 1 : 0;
  part.pattern = pattern;
  part.patternColour = CodeOf(context, patternColour);
  out.Record(part);
  if (fill.animated) {
    out.Record(FillRecord(fill));
    out.U8(0);
  }
}

void ShapeObject::WriteTail(ByteWriter& out, RecordContext&) const {
  WriteShapeTail(out, patternColour, fill);
}

bool ShapeObject::ReadPart(ByteReader& in, RecordContext&) {
  const auto part = in.Record<formats::ShapePart>();
  fill.animated = part.fillAnimated != 0;
  pattern = part.pattern;
  // The tail holds the fill as the editor has it; the panel's copy is stepped over.
  if (fill.animated) in.Skip(sizeof(formats::FillAnimation) + 1);
  return in.Ok();
}

bool ShapeObject::ReadTail(ByteReader& in, RecordContext&) {
  ReadShapeTail(in, patternColour, fill);
  return in.Ok();
}

void PointsObject::Draw(const plugins::PluginCanvas& canvas) const {
  const raster::Colour pen = canvas.Code(foreground);
  if (Kind() == ObjectTypeCode::Line) {
    raster::DrawPolyline(canvas.canvas, points, pen);
  } else if (points.size() >= 3) {
    raster::DrawPolygon(canvas.canvas, points, pen, BrushOf(canvas, background, 0, 0));
  }
}

void PointsObject::WritePart(ByteWriter& out, RecordContext& context) const {
  if (points.size() > raster::kMaxPolygonPoints) {
    context.Refuse(
        Failure(os::Format("A line or polygon has %zu points, more than the file can "
                           "hold (%zu).",
                           points.size(), raster::kMaxPolygonPoints)));
  }
  const std::size_t count = std::min(points.size(), raster::kMaxPolygonPoints);
  const auto put = [&out](raster::Point point) {
    out.Record(formats::StoredPoint{static_cast<std::int16_t>(point.x),
                                    static_cast<std::int16_t>(point.y)});
  };
  if (Kind() == ObjectTypeCode::Line) {
    // The panel draws from the first two points, which the part starts with; a line short of
    // them goes corner to corner.
    if (count < 2) {
      put(count == 1 ? points[0] : rect.TopLeft());
      put({rect.right, rect.bottom});
    }
    for (std::size_t i = 0; i < count; ++i) put(points[i]);
    return;
  }
  out.Record(formats::PolygonPart{static_cast<std::uint8_t>(count),
                                  static_cast<std::uint8_t>(fill.animated ? 1 : 0)});
  for (std::size_t i = 0; i < count; ++i) put(points[i]);
  if (fill.animated) out.Record(FillRecord(fill));
}

void PointsObject::WriteTail(ByteWriter& out, RecordContext&) const {
  if (Kind() == ObjectTypeCode::Polygon) WriteShapeTail(out, 0, fill);
}

bool PointsObject::ReadPart(ByteReader& in, RecordContext&) {
  points.clear();
  // A line's part is its points, four bytes each. Files of an earlier version put a count and a
  // zero before them, which leaves two bytes over.
  if (Kind() == ObjectTypeCode::Line && in.Remaining() % sizeof(formats::StoredPoint) == 0) {
    while (in.Ok() && !in.AtEnd()) {
      const auto point = in.Record<formats::StoredPoint>();
      points.push_back({point.x, point.y});
    }
    return in.Ok() && points.size() >= 2;
  }
  const std::size_t count = in.U8();
  fill.animated = in.U8() != 0;
  for (std::size_t i = 0; i < count && in.Ok(); ++i) {
    const auto point = in.Record<formats::StoredPoint>();
    points.push_back({point.x, point.y});
  }
  if (Kind() == ObjectTypeCode::Polygon && fill.animated) in.Skip(sizeof(formats::FillAnimation));
  return in.Ok();
}

bool PointsObject::ReadTail(ByteReader& in, RecordContext&) {
  if (Kind() != ObjectTypeCode::Polygon) return true;
  Rgb unused = 0;
  ReadShapeTail(in, unused, fill);
  return in.Ok();
}

void RotatePointList(std::vector<raster::Point>& points, raster::Point centre, int degrees) {
  if (degrees != 90 && degrees != -90) return;
  const int cx = centre.x;
  const int cy = centre.y;
  for (raster::Point& point : points) {
    point = degrees == 90 ? raster::Point{cy + cx - point.y, point.x + cy - cx}
                          : raster::Point{cx + point.y - cy, cy + cx - point.x};
  }
}

std::vector<raster::Point> ScalePointList(const std::vector<raster::Point>& points, double factor,
                                          raster::Point origin) {
  std::vector<raster::Point> scaled;
  scaled.reserve(points.size());
  for (const raster::Point& point : points) {
    scaled.push_back({static_cast<int>(origin.x + factor * point.x),
                      static_cast<int>(origin.y + factor * point.y)});
  }
  return scaled;
}

raster::Rect GetPointListBounds(const std::vector<raster::Point>& points, raster::Rect box) {
  for (const raster::Point& point : points) box = box.Union({point.x, point.y, point.x, point.y});
  return box;
}

void SingleBarObject::Draw(const plugins::PluginCanvas& canvas) const {
  raster::DrawOutline(canvas.canvas, rect, canvas.Code(foreground));
  const raster::Rect inside = rect.Grown(-1);
  raster::FillBar(canvas.canvas, inside, static_cast<raster::BarDirection>(direction),
                  raster::kFullLevel / 2, BrushOf(canvas, foreground, pattern, patternColour),
                  canvas.Code(background));
}

void SingleBarObject::WritePart(ByteWriter& out, RecordContext& context) const {
  formats::SingleBarPart part;
  part.direction = direction;
  part.type = type;
  part.pattern = pattern;
  part.patternColour = CodeOf(context, patternColour);
  part.minimum = RegisterValue(minimum, type);
  part.maximum = RegisterValue(maximum, type);
  out.Record(part);
}

void SingleBarObject::WriteTail(ByteWriter& out, RecordContext&) const {
  formats::SingleBarTail tail;
  tail.patternColour = patternColour;
  tail.minimum = minimum;
  tail.maximum = maximum;
  out.Record(tail);
}

bool SingleBarObject::ReadPart(ByteReader& in, RecordContext&) {
  const auto part = in.Record<formats::SingleBarPart>();
  direction = part.direction;
  type = part.type;
  pattern = part.pattern;
  return in.Ok();
}

bool SingleBarObject::ReadTail(ByteReader& in, RecordContext&) {
  const auto tail = in.Record<formats::SingleBarTail>();
  patternColour = tail.patternColour;
  minimum = tail.minimum;
  maximum = tail.maximum;
  return in.Ok();
}

void BitmapObject::Draw(const plugins::PluginCanvas& canvas) const {
  // A monochrome panel's library keeps its pictures as rows of bits, a set bit white.
  if (canvas.colours == raster::ColourModel::Monochrome) {
    const std::vector<pictures::OldPicture> older = pictures::OldPicturesIn(ownCopy);
    if (older.empty() || !pictures::IsWhole(older.front())) {
      raster::DrawOutline(canvas.canvas, rect, canvas.Code(0));
      return;
    }
    const pictures::OldPicture& picture = older.front();
    const std::size_t rowBytes = formats::BytesForPixels(picture.width);
    const raster::Canvas inside = canvas.canvas.Within(rect);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const std::uint8_t byte =
            picture.rows[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)];
        const bool white = (byte << x % 8 & 0x80) != 0;
        const raster::Point at = {rect.left + x, rect.top + y};
        inside.Fill({at.x, at.y, at.x, at.y}, canvas.Code(white ? raster::kWhiteRgb : 0));
      }
    }
    return;
  }
  if (ownCopy.size() > sizeof(formats::PictureLibraryEntry)) {
    raster::DrawRunPicture(canvas.canvas, rect,
                           ByteView(ownCopy).subspan(sizeof(formats::PictureLibraryEntry)));
  } else {
    raster::DrawOutline(canvas.canvas, rect, canvas.Code(0));
  }
}

void BitmapObject::WritePart(ByteWriter& out, RecordContext&) const { out.U32(savedAddress); }

void BitmapObject::WriteTail(ByteWriter& out, RecordContext&) const {
  out.U32(static_cast<std::uint32_t>(pictureIndex));
  out.Put(ownCopy);
}

bool BitmapObject::ReadPart(ByteReader& in, RecordContext&) {
  savedAddress = in.U32();
  return in.Ok();
}

bool BitmapObject::ReadTail(ByteReader& in, RecordContext&) {
  pictureIndex = in.I32();
  const ByteView copy = in.Take(in.Remaining());
  ownCopy.assign(copy.begin(), copy.end());
  return in.Ok();
}

void BitmapObject::VisitPictureRefs(const PictureRefVisitor& visit) {
  visit({&pictureIndex, &savedAddress, rect.Extent()});
}

void BitmapObject::ReloadPictureCopies(const pictures::PictureLibrary& library) {
  if (ownCopy.empty() || pictureIndex < 0) return;
  // A picture that the library no longer holds keeps the copy it has.
  if (Result<Bytes> entry = library.EntryBytes(pictureIndex)) ownCopy = std::move(*entry);
}

}  // namespace orvek::objects
