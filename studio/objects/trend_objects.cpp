/*
 * Turns the settings of the real-time and the historical trend into one layout, which is both
 * drawn in the editor and written as the record that the panel reads. LaidOut takes the caption's
 * row off the object's rectangle, places the message strip, labels and plot in the rest, then adds
 * colour codes and limits. Draw and WritePart start from that layout, so a change in the geometry
 * reaches both. WriteTail stores the settings and tags themselves; ReadPart merely checks the
 * panel's part, and ReadTail restores the object from the tail. The Visit functions fix the order
 * of the stored settings for writing and reading alike.
 */
#include "studio/objects/trend_objects.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "plugins/common/pc_text.h"
#include "plugins/common/settings_bytes.h"
#include "plugins/cyclekey/word_button_settings.h"
#include "raster/trend_axes.h"
#include "studio/model/application.h"
#include "studio/model/screen.h"
#include "studio/objects/object_records.h"

namespace orvek::objects {
namespace {

// Caps the point count that LayOut stores in the frame; the plot's rectangle itself is not
// narrowed by it.
constexpr int kMostPlotPoints = 800;
/// The X labels' width: "00:00:00" and "00/00/00".
constexpr int kMomentCharacters = 8;
/// The Y labels' width while the limits come from tags and cannot be known here.
constexpr int kTagLimitCharacters = 6;

// A negative code is raised to 0 first, since the cast to unsigned would turn -1 into a huge code.
formats::FontSize FontOfCode(std::int32_t code) {
  return formats::FontSizeOf(static_cast<unsigned>(std::max(code, 0)));
}

// The size of a single character, from which the layout derives its rows and label widths by
// multiplication.
raster::Size Cell(std::int32_t code) { return raster::TextSize(FontOfCode(code), 1); }

// Narrows without clamping, so callers pass coordinates that fit in 16 bits.
std::int16_t Short(int value) { return static_cast<std::int16_t>(value); }

formats::StoredRect Stored(const raster::Rect& rect) {
  return {Short(rect.left), Short(rect.top), Short(rect.right), Short(rect.bottom)};
}

// Both kinds of limit share one 32-bit field, so the reader must know the kind to decode it. As a
// real, 100 is stored as 0x42C80000; as an integer it is stored as 100. Integers lose their
// fraction towards zero, so 99.9 gives 99, and they are clamped before the cast because converting
// a double outside the range of int32 is undefined.
std::uint32_t LimitBits(double value, bool real) {
  if (real) return std::bit_cast<std::uint32_t>(static_cast<float>(value));
  return static_cast<std::uint32_t>(
      static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0)));
}

/// The height of the caption's row at 1:1; none without a caption.
int CaptionRow(const TrendWindowSettings& s) {
  // A zero row makes CaptionArea empty and WithoutCaption leave the rectangle as it is. With a
  // caption the row is 5 to 104 pixels: the default font height of -11 gives 11 + 4 = 15.
  if (!s.captionOn) return 0;
  // The font's height in pixels (a negative one is its characters'), whichever fonts the PC has.
  return std::clamp(std::abs(s.captionFont.height), 1, 100) + 4;
}

/// Where the caption stands: a row at the top of the object or, below the plot, at its bottom.
plugins::EdgeRect CaptionArea(const TrendWindowSettings& s, const raster::Rect& rect) {
  // The object's rectangle includes its last row and column, while the edges returned here are
  // exclusive, hence the + 1. For rows 0 to 59 and a caption row of 15, the area runs from 0 to 15
  // above the plot, or from 45 to 60 below it.
  const int row = std::min(CaptionRow(s), rect.Height());
  return s.captionBelow
             ? plugins::EdgeRect{rect.left, rect.bottom + 1 - row, rect.right + 1, rect.bottom + 1}
             : plugins::EdgeRect{rect.left, rect.top, rect.right + 1, rect.top + row};
}

/// The object less its caption's row.
raster::Rect WithoutCaption(const TrendWindowSettings& s, raster::Rect rect) {
  // The caption gives way in a low object, so that two rows stay for the window; the inner maximum
  // keeps the row from going negative when the object has fewer than two.
  const int row = std::min(CaptionRow(s), std::max(0, rect.Height() - 2));
  if (s.captionBelow) {
    rect.bottom -= row;
  } else {
    rect.top += row;
  }
  return rect;
}

/// Where a window's parts stand within its rectangle, less its caption: the message strip at the
/// bottom, the rows of X labels above it, the Y labels at the left and the plot in what is left.
struct TrendLayout {
  formats::TrendFrame frame;
  int labelTop = 0;  ///< The first row of X labels.
  // The width of a full eight-character label. Positions are computed from it even when the times
  // are drawn without seconds.
  int labelWidth = 0;
  bool fromTags = false;  ///< The limits come from tags.
  bool real = false;      ///< The limits are reals.
};

// Works from the bottom up and from the edges inwards, so each part depends on the ones placed
// before it. Take columns 0 to 99 and rows 15 to 59 left after the caption, cells of 6 x 8, a gap
// of 2, one row of X labels and Y labels of three characters: the strip starts at row 48, the plot
// spans columns 22 to 73 and rows 17 to 35, and the X labels start at row 38.
TrendLayout LayOut(const TrendWindowSettings& s, const raster::Rect& whole, int xLabelRows,
                   int yLabelCharacters) {
  const raster::Rect rect = WithoutCaption(s, whole);
  TrendLayout laid;
  formats::TrendFrame& f = laid.frame;
  const raster::Size message = Cell(s.messageFont);
  // The strip is four rows higher than its text, both end rows counted. In an object too low for
  // that it starts at the object's top instead of above it.
  const raster::Rect strip = {rect.left, std::max(rect.top, rect.bottom - message.height - 3),
                              rect.right, rect.bottom};
  f.message = Stored(strip);
  const raster::Size xCell = Cell(s.xLabelFont);
  const raster::Size yCell = Cell(s.yLabelFont);
  // The same range that WindowHoldsTogether accepts on reading, applied again for settings that
  // did not come from a record.
  const int gap = std::clamp(s.labelGap, 0, 16);
  const int rows = s.xLabels ? xLabelRows : 0;
  laid.labelWidth = kMomentCharacters * xCell.width;
  // Each row of X labels takes its character height and one pixel, and the gap is given up only
  // when there are such rows: 48 - 2 - 9 - 2 = 35 for one row of 8 pixels above a strip at 48.
  raster::Rect plot = {rect.left + 2, rect.top + 2, rect.right - 2,
                       strip.top - 2 - rows * (xCell.height + 1) - (rows ? gap : 0)};
  if (s.yLabels) {
    plot.left += yLabelCharacters * yCell.width + gap;
    // Keeps half a character's height free above the plot, for the label at its top limit.
    plot.top = std::max(plot.top, rect.top + yCell.height / 2);
  }
  // The last real-time label is centred under the plot's right end, so half of its width needs
  // room to the right of the plot.
  if (s.xLabels) plot.right -= laid.labelWidth / 2;
  // However small the object, the plot keeps two points across and two down.
  plot.right = std::max(plot.right, plot.left + 1);
  // These minimums come after every deduction and before the rectangle is stored. They also keep
  // plotPoints at 1 or more.
  plot.bottom = std::max(plot.bottom, plot.top + 1);
  f.plot = Stored(plot);
  // Taken from the corrected bottom, so the labels follow the plot even where the minimum height
  // pushed it down.
  laid.labelTop = plot.bottom + gap + 1;
  f.gridRows = static_cast<std::uint8_t>(std::clamp(s.gridRows, 1, 50));
  f.gridColumns = static_cast<std::uint8_t>(std::clamp(s.gridColumns, 1, 50));
  f.messageFont = static_cast<std::uint8_t>(FontOfCode(s.messageFont));
  f.yLabelFont = static_cast<std::uint8_t>(FontOfCode(s.yLabelFont));
  f.yLabels = s.yLabels ? 1 : 0;
  // Counts the steps between the first and last column rather than the columns: 22 to 73 gives 51.
  f.plotPoints = static_cast<std::uint16_t>(std::min(plot.right - plot.left, kMostPlotPoints));
  return laid;
}

// Both limits are measured because the lower one can be the longer, for instance through its minus
// sign. Limits from tags get a fixed width, so the plot does not depend on values known only at
// run time.
int YLabelCharacters(const TrendWindowSettings& s, bool fromTags, bool real) {
  if (fromTags) return kTagLimitCharacters;
  const auto min = raster::NumberLabel(static_cast<float>(s.yMin), real);
  const auto max = raster::NumberLabel(static_cast<float>(s.yMax), real);
  return static_cast<int>(std::max(min.length, max.length));
}

// Codes depend on the colour model, which is the canvas's when drawing and the record context's
// when writing.
void SetColours(formats::TrendFrame& f, const TrendWindowSettings& s, raster::ColourModel model) {
  f.frameColour = raster::ColourCodeOf(model, s.frameColour);
  f.gridColour = raster::ColourCodeOf(model, s.gridColour);
  f.yLabelColour = raster::ColourCodeOf(model, s.yLabelColour);
}

// The constants are stored even when the limits come from tags; the `limits` field says which
// source applies.
void SetLimits(formats::TrendFrame& f, const TrendWindowSettings& s, bool fromTags, bool real) {
  f.limits = fromTags ? formats::TrendLimits::FromTags : formats::TrendLimits::Constant;
  f.yMin = LimitBits(s.yMin, real);
  f.yMax = LimitBits(s.yMax, real);
}

/// A window's frame as the panel reads it, with its colours as codes of `colours`, where `rows`
/// rows of X labels stand under the plot.
TrendLayout LaidOut(const TrendWindowSettings& s, const raster::Rect& rect, int rows, bool fromTags,
                    bool real, raster::ColourModel colours) {
  // The width of the Y labels has to be known before the layout, since it moves the plot's left
  // edge. The frame's two limit tags stay unset here, because they need a record context;
  // WritePart fills them in.
  TrendLayout laid = LayOut(s, rect, rows, YLabelCharacters(s, fromTags, real));
  laid.fromTags = fromTags;
  laid.real = real;
  SetColours(laid.frame, s, colours);
  SetLimits(laid.frame, s, fromTags, real);
  return laid;
}

// One limit tag switched on is enough to mark both limits as coming from tags, as the frame has a
// single source for the pair. The 1 is the single row of times under the plot.
TrendLayout LaidOut(const TrendSettings& s, const raster::Rect& rect, raster::ColourModel colours) {
  return LaidOut(s, rect, 1, s.optionTagOn[kMinTag] || s.optionTagOn[kMaxTag], s.dataType == 2,
                 colours);
}

/// The historical trend's limits are values of the kind that the logger keeps.
TrendLayout LaidOut(const HistoryTrendSettings& s, const raster::Rect& rect,
                    model::LoggedValueKind kind, raster::ColourModel colours) {
  // Two rows stand under the plot here, the times and below them the dates.
  return LaidOut(s, rect, 2, s.optionTagOn[kHistoryMinTag] || s.optionTagOn[kHistoryMaxTag],
                 kind == model::LoggedValueKind::Real32, colours);
}

/// The positions of a real-time trend's X labels: one under each division of the plot, kept
/// within the object.
std::vector<formats::TrendLabelAt> RealTimeLabelsAt(const TrendLayout& laid,
                                                    const raster::Rect& rect, int majors) {
  // Gives majors + 1 labels, one for each end of a division; `majors` must be at least 1, which
  // Majors ensures. For a plot from 22 to 73 with 2 divisions the centres are 22, 47 and 73.
  // Multiplying before dividing keeps rounding from adding up across the divisions.
  std::vector<formats::TrendLabelAt> at;
  const formats::StoredRect& plot = laid.frame.plot;
  for (int i = 0; i <= majors; ++i) {
    const int centre = plot.left + (plot.right - plot.left) * i / majors;
    // With labels 48 wide in columns 0 to 99, x stays between 0 and 52, so a centre at 22 gives 0
    // instead of -2. The inner maximum keeps the bounds in order when a label is wider than the
    // object, as std::clamp requires.
    const int x = std::clamp(centre - laid.labelWidth / 2, rect.left,
                             std::max(rect.left, rect.right + 1 - laid.labelWidth));
    at.push_back({Short(x), Short(laid.labelTop)});
  }
  return at;
}

formats::HistoryTrendLabels HistoryLabelsAt(const TrendLayout& laid, const TrendWindowSettings& s,
                                            raster::ColourModel model) {
  formats::HistoryTrendLabels labels;
  labels.fontSize = static_cast<std::uint8_t>(FontOfCode(s.xLabelFont));
  labels.colour = raster::ColourCodeOf(model, s.xLabelColour);
  const formats::StoredRect& plot = laid.frame.plot;
  // Must match the height that LayOut reserves for each row of X labels, or the dates would run
  // into the message strip.
  const int row = Cell(s.xLabelFont).height + 1;
  // Aligns the end labels with the plot's right edge: for a plot from 22 to 193 and a width of 48
  // they start at 146 and end at 193. In a plot narrower than a label they start at its left edge.
  const int endX = std::max<int>(plot.left, plot.right + 1 - laid.labelWidth);
  labels.startTime = {plot.left, Short(laid.labelTop)};
  labels.startDate = {plot.left, Short(laid.labelTop + row)};
  labels.endTime = {Short(endX), Short(laid.labelTop)};
  labels.endDate = {Short(endX), Short(laid.labelTop + row)};
  return labels;
}

// Drawing, the stored division count and the list of label positions all go through this clamp, so
// the record always holds one position more than the count it states.
int Majors(const TrendSettings& s) { return std::clamp(s.xMajors, 1, 10); }

/// A tag of the record: where the panel reads it, and where the node section keeps it.
formats::TagParameter ParameterOf(RecordContext& context, model::TagId tag) {
  return {context.Stored(tag), context.Operand(tag)};
}

// The order of these calls is the order of the stored values, for writing and reading alike.
// Moving, adding or removing one shifts everything after it, and settings already saved would be
// misread.
template <typename Io, typename Settings>
void VisitWindow(Io& io, Settings& s) {
  plugins::VisitLogicalFont(io, s.captionFont);
  io(s.caption);
  io(s.captionOn);
  io(s.captionBelow);
  io(s.grid);
  io(s.yLabels);
  io(s.xLabels);
  io(s.gridRows);
  io(s.gridColumns);
  io(s.labelGap);
  io(s.messageFont);
  io(s.yLabelFont);
  io(s.xLabelFont);
  io(s.windowColour);
  io(s.gridColour);
  io(s.frameColour);
  io(s.messageColour);
  io(s.yLabelColour);
  io(s.xLabelColour);
  io(s.captionColour);
  io(s.placedRect);
  io(s.yMin);
  io(s.yMax);
  io(s.previewLanguage);
  io(s.editLanguage);
  io(s.zoomTenths);
  io(s.languageName);
  io(s.languageFlags);
  io(s.languageCount);
  io(s.accepted);
  io(s.penCount);
  io(s.penTagPosition);
  io(s.penColour);
  io(s.displayClass);
  io(s.productId);
  io(s.screenColour);
  io(s.pictureIndex);
  io(s.pictureId);
}

// The shared settings come first, then the trend's own. Tags appear here just as list positions;
// the tags themselves follow the settings record in the tail.
template <typename Io, typename Settings>
void VisitTrend(Io& io, Settings& s) {
  VisitWindow(io, s);
  io(s.span);
  io(s.secondsShown);
  io(s.xMajors);
  io(s.dataType);
  io(s.optionTagPosition);
  io(s.optionTagOn);
}

// Follows the same rule as VisitTrend: the order is the stored format, and it must stay in step
// with the tags that WriteTail adds after it.
template <typename Io, typename Settings>
void VisitHistoryTrend(Io& io, Settings& s) {
  VisitWindow(io, s);
  io(s.nonDataColour);
  io(s.spanTagPosition);
  io(s.optionTagPosition);
  io(s.optionTagOn);
}

// Run on settings just read, before they are accepted. It bounds the values that later serve as
// array indexes, counts and font codes, such as the preview language that picks the caption.
bool WindowHoldsTogether(const TrendWindowSettings& s) {
  using plugins::InRange;
  for (const std::u16string& text : s.caption) {
    if (text.size() > plugins::kMaxSettingsText) return false;
  }
  // No picture is a valid state: the constructor gives it to every language.
  for (const std::int32_t index : s.pictureIndex) {
    if (!plugins::IsPictureIndex(index, plugins::kNoPicture)) return false;
  }
  return InRange(s.penCount, 0, kTrendPens) && InRange(s.languageCount, 1, plugins::kLanguages) &&
         s.previewLanguage < plugins::kLanguages && s.editLanguage < plugins::kLanguages &&
         InRange(s.gridRows, 1, 50) && InRange(s.gridColumns, 1, 50) &&
         InRange(s.labelGap, 0, 16) && InRange(s.messageFont, 0, 3) &&
         InRange(s.yLabelFont, 0, 3) && InRange(s.xLabelFont, 0, 3);
}

/// Draws a window as the panel shows it before any value is known: its frame and grid, its
/// constant limits and its labels with times and dates of zero.
void DrawWindow(const plugins::PluginCanvas& canvas, const TrendWindowSettings& s,
                const TrendLayout& laid) {
  const raster::Colour paper = canvas.Code(s.screenColour);
  const formats::TrendFrame& frame = laid.frame;
  raster::DrawTrendGrid(canvas.canvas, frame, s.grid);
  // Limits from tags have no value to show yet, so their labels are left out, though LayOut still
  // keeps six characters of room for them.
  if (s.yLabels && !laid.fromTags) {
    raster::DrawTrendYLabels(canvas.canvas, frame, static_cast<float>(s.yMin),
                             static_cast<float>(s.yMax), laid.real,
                             canvas.FontOf(FontOfCode(s.yLabelFont)), paper);
  }
  canvas.Fill(raster::RectOf(frame.message), s.windowColour);
}

// `length` shortens the label from the end: 5 turns "00:00:00" into "00:00". The minimum keeps it
// from reaching past the text that the label holds.
void DrawMoment(const plugins::PluginCanvas& canvas, const formats::TrendLabelAt& at,
                const TrendWindowSettings& s, bool date, std::size_t length) {
  raster::TrendLabel label = raster::MomentLabel(0, 0, 0, date);
  label.length = std::min(label.length, length);
  raster::DrawText(canvas.canvas, {at.x, at.y}, label.View(),
                   canvas.FontOf(FontOfCode(s.xLabelFont)), canvas.Code(s.xLabelColour),
                   canvas.Code(s.screenColour));
}

void DrawBackground(const plugins::PluginCanvas& canvas, const raster::Rect& rect,
                    const TrendWindowSettings& s, int language) {
  // Covers the whole object, so it has to come before the grid, the labels and the strip.
  canvas.Fill(rect, s.screenColour);
  if (!s.captionOn) return;
  // The index is held within the caption array whatever language the caller passes.
  const auto at = static_cast<std::size_t>(std::clamp(language, 0, plugins::kLanguages - 1));
  const plugins::EdgeRect area = CaptionArea(s, rect);
  if (plugins::HasPcFonts()) {
    plugins::DrawPcText(canvas, area, rect, s.captionFont, 10, s.caption[at], s.captionColour,
                        plugins::PcTextPlace::Centred);
    return;
  }
  // Without the PC's fonts, the panel font nearest in height.
  const formats::FontSize size = plugins::NearestPanelFont(std::abs(s.captionFont.height));
  // Centres by hand: a text 30 pixels wide in an area of 100 starts 35 pixels in. A text larger
  // than the area starts at its left or top edge instead of before it.
  const int width = plugins::TextWidth(s.caption[at], size);
  const raster::Point at0 = {
      area.left + std::max(0, (area.Width() - width) / 2),
      area.top + std::max(0, (area.Height() - Cell(static_cast<int>(size)).height) / 2)};
  canvas.Within(area.Pixels()).Text(at0, plugins::PanelText(s.caption[at]), size, s.captionColour);
}

// Bounds the loops over the per-language arrays, and treats a count below 1 as one language.
int Languages(const TrendWindowSettings& s) {
  return std::clamp(s.languageCount, 1, plugins::kLanguages);
}

void VisitWindowPictures(TrendWindowSettings& s, raster::Size size,
                         const PictureRefVisitor& visit) {
  for (int language = 0; language < Languages(s); ++language) {
    const auto at = static_cast<std::size_t>(language);
    // Hands out pointers into the settings, so a visitor can change the index and id in place;
    // they are valid no longer than the settings object. The size is the whole object, caption
    // included.
    visit({&s.pictureIndex[at], &s.pictureId[at], size});
  }
}

// The count written first must equal the number of ids after it, so both use the same clamped
// value.
void WritePictureAddresses(ByteWriter& out, const TrendWindowSettings& s) {
  const int languages = Languages(s);
  out.U16(static_cast<std::uint16_t>(languages));
  for (int language = 0; language < languages; ++language) {
    out.U32(s.pictureId[static_cast<std::size_t>(language)]);
  }
}

// Sets just what depends on the project, the screen or the kind of trend. The callers reset the
// settings beforehand, and the other fields keep their initial values.
void FillCommonDefaults(TrendWindowSettings& s, const model::Application& app,
                        const model::Screen& screen, raster::Point at, raster::Size size,
                        std::u16string_view caption) {
  const bool large = model::IsLargeScreenModel(app.productId);
  // Fills the languages not in use as well, so a language added later already has a caption.
  s.caption.fill(std::u16string(caption));
  s.windowColour = cyclekey::DefaultBackground(large);
  s.placedRect = {at.x, at.y, at.x + size.width, at.y + size.height};
  s.languageName = app.unit.languageNames;
  s.languageFlags = app.languageFlags;
  s.languageCount = std::clamp(app.unit.languageCount, 1, plugins::kLanguages);
  s.displayClass = model::Number(app.Display());
  s.productId = static_cast<std::int32_t>(app.productId);
  s.screenColour = screen.background;
}

/// The head of a window: no font, border or ink of its own, and the window's colour.
void TakeWindowHead(PanelObject& object, const TrendWindowSettings& s) {
  object.font = 0;
  object.foreground = 0;
  object.border = formats::Border::None;
  object.background = s.windowColour;
}

/// Whether a window's part holds together for the panel, by `holds` of its bytes after the frame.
/// The settings themselves come from the tail.
template <typename Holds>
bool PartHoldsTogether(ByteReader& in, Holds&& holds) {
  // Consumes the rest of the part whether or not it proves valid. The size is tested first because
  // subspan needs at least a frame's worth of bytes; `holds` is not called on a shorter part.
  const ByteView part = in.Take(in.Remaining());
  return part.size() >= sizeof(formats::TrendFrame) &&
         holds(part.subspan(sizeof(formats::TrendFrame)));
}

}  // namespace

// The head keeps its own copy of the window's colour, so this has to run again after the setting
// changes.
void TrendObject::Refresh() { TakeWindowHead(*this, settings); }
void HistoryTrendObject::Refresh() { TakeWindowHead(*this, settings); }

// Visits the slots not in use too, and the last argument tells them apart: with penCount 2, pens 0
// and 1 are reported in use, and pens 2 and 3 not.
void TrendObject::VisitTags(const model::TagSlotVisitor& visit) {
  ScreenObject::VisitTags(visit);
  for (int pen = 0; pen < kTrendPens; ++pen) {
    visit(penTags[static_cast<std::size_t>(pen)], model::ObjectTagRole::Part,
          pen < settings.penCount);
  }
  for (int option = 0; option < kTrendOptions; ++option) {
    const auto at = static_cast<std::size_t>(option);
    visit(optionTags[at], model::ObjectTagRole::Part, settings.optionTagOn[at]);
  }
}

void TrendObject::DrawStatic(const plugins::PluginCanvas& canvas, int language) const {
  DrawBackground(canvas, rect, settings, language);
}

void TrendObject::VisitPictureRefs(const PictureRefVisitor& visit) {
  VisitWindowPictures(settings, rect.Extent(), visit);
}

void TrendObject::Draw(const plugins::PluginCanvas& canvas) const {
  const TrendLayout laid = LaidOut(settings, rect, canvas.colours);
  // The background comes first because it fills the whole object and would erase the grid and
  // labels.
  DrawStatic(canvas, settings.previewLanguage);
  DrawWindow(canvas, settings, laid);
  if (!settings.xLabels) return;
  for (const formats::TrendLabelAt& at : RealTimeLabelsAt(laid, rect, Majors(settings))) {
    DrawMoment(canvas, at, settings, false, settings.secondsShown ? 8 : 5);
  }
}

void TrendObject::SwapBackColour(Rgb from, Rgb to) {
  // The head's background is the window's own colour; the screen's stands behind the window.
  if (settings.screenColour == from) settings.screenColour = to;
}

// The record has optional blocks: the span is a tag or a number, and the label block may be
// absent. A flag written earlier tells the reader which form follows, so each flag and its block
// must rest on the same condition.
void TrendObject::WritePart(ByteWriter& out, RecordContext& context) const {
  const raster::ColourModel colours = context.Colours();
  TrendLayout laid = LaidOut(settings, rect, colours);
  formats::TrendFrame& frame = laid.frame;
  // The tags go in before the frame is recorded, and both are written even when the limits are
  // constants.
  frame.yMinTag = ParameterOf(context, optionTags[kMinTag]);
  frame.yMaxTag = ParameterOf(context, optionTags[kMaxTag]);
  out.Record(frame);

  const bool spanFromTag = settings.optionTagOn[kSpanTag];
  out.Record(formats::RealTimeTrendHead{
      .dataType = static_cast<std::uint8_t>(std::clamp(settings.dataType, 0, 2)),
      .spanFromTag = static_cast<std::uint8_t>(spanFromTag ? 1 : 0),
      .messageColour = raster::ColourCodeOf(colours, settings.messageColour)});
  if (spanFromTag) {
    out.Record(ParameterOf(context, optionTags[kSpanTag]));
  } else {
    // A plain number of seconds stands in the place of the tag, with a negative span stored as 0.
    out.U32(static_cast<std::uint32_t>(std::max(settings.span, 0)));
  }
  out.Record(
      formats::RealTimeTrendAxis{.grid = static_cast<std::uint8_t>(settings.grid ? 1 : 0),
                                 .xLabels = static_cast<std::uint8_t>(settings.xLabels ? 1 : 0),
                                 .majors = static_cast<std::uint8_t>(Majors(settings))});
  if (settings.xLabels) {
    out.Record(formats::RealTimeLabels{
        .timeFormat = static_cast<std::uint8_t>(settings.secondsShown ? 0 : 1),
        .font = static_cast<std::uint8_t>(FontOfCode(settings.xLabelFont)),
        .colour = raster::ColourCodeOf(colours, settings.xLabelColour)});
    for (const formats::TrendLabelAt& at : RealTimeLabelsAt(laid, rect, Majors(settings))) {
      out.Record(at);
    }
  }
  // The clamped count serves both the header and the loop, so the pens that follow always match
  // the number stated.
  const int pens = std::clamp(settings.penCount, 0, kTrendPens);
  out.Record(formats::RealTimePens{.count = static_cast<std::uint8_t>(pens)});
  for (int pen = 0; pen < pens; ++pen) {
    const auto at = static_cast<std::size_t>(pen);
    formats::RealTimePen written{.colour = raster::ColourCodeOf(colours, settings.penColour[at])};
    written.tag = ParameterOf(context, penTags[at]);
    out.Record(written);
  }
  WritePictureAddresses(out, settings);
}

void TrendObject::WriteTail(ByteWriter& out, RecordContext& context) const {
  if (Status written = plugins::WriteSettingsRecord(
          out, settings, [](auto& io, auto& s) { VisitTrend(io, s); }, "a trend's settings");
      !written) {
    // The failure is reported through the context, as this method returns nothing; the tags below
    // are still written.
    context.Refuse(written.Why());
  }
  // ReadTail takes the pen tags and then the option tags in this same order.
  PutFlaggedTags(out, context, penTags);
  PutFlaggedTags(out, context, optionTags);
}

bool TrendObject::ReadPart(ByteReader& in, RecordContext&) {
  // The settings come from the tail, and the part is written afresh from them.
  return PartHoldsTogether(
      in, [](ByteView afterFrame) { return formats::FindRealTimeTrendParts(afterFrame).Valid(); });
}

bool TrendObject::ReadTail(ByteReader& in, RecordContext& context) {
  const bool read = plugins::ReadSettingsRecord(
      in, settings, [](auto& io, auto& s) { VisitTrend(io, s); },
      [](const TrendSettings& s) {
        // Adds the trend's own ranges to the shared ones. They match the clamps used in WritePart,
        // so accepted values are written back unchanged.
        return WindowHoldsTogether(s) && plugins::InRange(s.dataType, 0, 2) &&
               plugins::InRange(s.xMajors, 1, 10);
      });
  // Stops at the first failure, since the tags can be found only once the settings before them
  // have been read.
  return read && TakeFlaggedTags(in, context, penTags) && TakeFlaggedTags(in, context, optionTags);
}

void HistoryTrendObject::VisitTags(const model::TagSlotVisitor& visit) {
  ScreenObject::VisitTags(visit);
  for (int pen = 0; pen < kTrendPens; ++pen) {
    visit(pens[static_cast<std::size_t>(pen)].tag, model::ObjectTagRole::Part,
          pen < settings.penCount);
  }
  // The span's tags have no switch of their own, so they are always reported in use.
  for (model::TagId& tag : spanTags) visit(tag, model::ObjectTagRole::Part, true);
  for (int option = 0; option < kHistoryOptions; ++option) {
    const auto at = static_cast<std::size_t>(option);
    visit(optionTags[at], model::ObjectTagRole::Part, settings.optionTagOn[at]);
  }
}

void HistoryTrendObject::DrawStatic(const plugins::PluginCanvas& canvas, int language) const {
  DrawBackground(canvas, rect, settings, language);
}

void HistoryTrendObject::VisitPictureRefs(const PictureRefVisitor& visit) {
  VisitWindowPictures(settings, rect.Extent(), visit);
}

void HistoryTrendObject::Draw(const plugins::PluginCanvas& canvas) const {
  // Drawing has no record context, so it relies on the copy that TakeLoggedValues set. After a
  // change of the logger's value kind that function must run again, or the limits would still be
  // drawn in the old kind.
  const TrendLayout laid = LaidOut(settings, rect, loggedValues, canvas.colours);
  DrawStatic(canvas, settings.previewLanguage);
  DrawWindow(canvas, settings, laid);
  if (!settings.xLabels) return;
  const formats::HistoryTrendLabels labels = HistoryLabelsAt(laid, settings, canvas.colours);
  DrawMoment(canvas, labels.startTime, settings, false, 8);
  DrawMoment(canvas, labels.startDate, settings, true, 8);
  DrawMoment(canvas, labels.endTime, settings, false, 8);
  DrawMoment(canvas, labels.endDate, settings, true, 8);
}

void HistoryTrendObject::SwapBackColour(Rgb from, Rgb to) {
  // The head's background is the window's own colour; the screen's stands behind the window.
  if (settings.screenColour == from) settings.screenColour = to;
}

void HistoryTrendObject::WritePart(ByteWriter& out, RecordContext& context) const {
  const raster::ColourModel colours = context.Colours();
  // Writing asks the context for the value kind rather than using the object's copy.
  TrendLayout laid = LaidOut(settings, rect, context.LoggedValues(), colours);
  formats::TrendFrame& frame = laid.frame;
  frame.yMinTag = ParameterOf(context, optionTags[kHistoryMinTag]);
  frame.yMaxTag = ParameterOf(context, optionTags[kHistoryMaxTag]);
  out.Record(frame);

  out.Record(formats::HistoryTrendHead{
      .nonDataColour = raster::ColourCodeOf(colours, settings.nonDataColour),
      .messageColour = raster::ColourCodeOf(colours, settings.messageColour),
      .grid = static_cast<std::uint8_t>(settings.grid ? 1 : 0),
      .xLabels = static_cast<std::uint8_t>(settings.xLabels ? 1 : 0)});
  if (settings.xLabels) out.Record(HistoryLabelsAt(laid, settings, colours));
  // Written whatever the other settings say, in array order: the six parts of the start, then
  // those of the end.
  for (const model::TagId tag : spanTags) out.Record(ParameterOf(context, tag));
  const int count = std::clamp(settings.penCount, 0, kTrendPens);
  out.U8(static_cast<std::uint8_t>(count));
  for (int pen = 0; pen < count; ++pen) {
    const auto at = static_cast<std::size_t>(pen);
    // Group and index are each stored in one byte and held within the logger's limits, the same
    // ranges that ReadTail checks.
    formats::HistoryPen written{
        .colour = raster::ColourCodeOf(colours, settings.penColour[at]),
        .group = static_cast<std::uint8_t>(std::clamp(pens[at].group, 0, model::kLoggerGroups - 1)),
        .tag =
            static_cast<std::uint8_t>(std::clamp(pens[at].index, 0, model::kLoggerChannels - 1))};
    written.logged = ParameterOf(context, pens[at].tag);
    out.Record(written);
  }
  WritePictureAddresses(out, settings);
}

void HistoryTrendObject::WriteTail(ByteWriter& out, RecordContext& context) const {
  if (Status written = plugins::WriteSettingsRecord(
          out, settings, [](auto& io, auto& s) { VisitHistoryTrend(io, s); },
          "a historical trend's settings");
      !written) {
    context.Refuse(written.Why());
  }
  // Writes all the pens, whatever penCount says, so that ReadTail can read a fixed number of pairs
  // and unused pens keep their choice.
  for (const LoggedPen& pen : pens) {
    out.U32(static_cast<std::uint32_t>(pen.group));
    out.U32(static_cast<std::uint32_t>(pen.index));
  }
  std::array<model::TagId, kTrendPens> penTags;
  // The tags lie inside the pen structures, so they are gathered into an array of their own to be
  // written together, after all the group and index pairs.
  std::transform(pens.begin(), pens.end(), penTags.begin(),
                 [](const LoggedPen& pen) { return pen.tag; });
  PutFlaggedTags(out, context, penTags);
  PutFlaggedTags(out, context, spanTags);
  PutFlaggedTags(out, context, optionTags);
}

bool HistoryTrendObject::ReadPart(ByteReader& in, RecordContext&) {
  return PartHoldsTogether(
      in, [](ByteView afterFrame) { return formats::FindHistoryTrendParts(afterFrame).Valid(); });
}

bool HistoryTrendObject::ReadTail(ByteReader& in, RecordContext& context) {
  if (!plugins::ReadSettingsRecord(
          in, settings, [](auto& io, auto& s) { VisitHistoryTrend(io, s); }, WindowHoldsTogether)) {
    return false;
  }
  for (LoggedPen& pen : pens) {
    // Read back as signed, so a negative number that was written as unsigned returns as itself and
    // fails the range check.
    pen.group = in.I32();
    pen.index = in.I32();
    if (!plugins::InRange(pen.group, 0, model::kLoggerGroups - 1) ||
        !plugins::InRange(pen.index, 0, model::kLoggerChannels - 1)) {
      return false;
    }
  }
  std::array<model::TagId, kTrendPens> penTags;
  // One check here covers the reads of the whole loop above. The tags reach the pens only after
  // they have all been taken.
  if (!in.Ok() || !TakeFlaggedTags(in, context, penTags)) return false;
  for (std::size_t pen = 0; pen < pens.size(); ++pen) pens[pen].tag = penTags[pen];
  return TakeFlaggedTags(in, context, spanTags) && TakeFlaggedTags(in, context, optionTags);
}

void SetTrendDefaults(TrendSettings& s, const model::Application& app, const model::Screen& screen,
                      raster::Point at) {
  // Resets everything, so values set before this call are lost and the defaults below must come
  // after it.
  s = TrendSettings{};
  const bool large = model::IsLargeScreenModel(app.productId);
  FillCommonDefaults(s, app, screen, at, large ? raster::Size{220, 200} : raster::Size{100, 60},
                     u"Trend");
  // Four divisions give five labels and two give three, which suits the narrower window.
  s.xMajors = large ? 4 : 2;
}

void SetHistoricalTrendDefaults(HistoryTrendSettings& s, const model::Application& app,
                                const model::Screen& screen, raster::Point at) {
  s = HistoryTrendSettings{};
  FillCommonDefaults(s, app, screen, at, {220, 200}, u"Historical Trend");
}

void TakeLoggedValues(model::Application& app) {
  for (model::Screen& screen : app.screens) {
    for (const auto& object : screen.objects) {
      // A null result from AsPanelObject passes through dynamic_cast as null, so such objects are
      // skipped along with the panel objects of other types.
      if (auto* history = dynamic_cast<HistoryTrendObject*>(AsPanelObject(*object))) {
        history->loggedValues = app.logger.valueKind;
      }
    }
  }
}

std::vector<LoggedPen> LoggedTags(const model::LoggerConfiguration& logger) {
  std::vector<LoggedPen> tags;
  // The counts are clamped to the arrays' sizes, so a count out of range cannot lead past their
  // ends.
  const int groups = std::clamp(logger.groupCount, 0, model::kLoggerGroups);
  for (int group = 0; group < groups; ++group) {
    const model::LoggerGroup& g = logger.groups[static_cast<std::size_t>(group)];
    const int count = std::clamp(g.channelCount, 0, model::kLoggerChannels);
    for (int index = 0; index < count; ++index) {
      const model::TagId tag = g.channels[static_cast<std::size_t>(index)];
      // An unset channel is left out, but the index still counts it: channels A, none, C give A
      // index 0 and C index 2. The position in the returned list is therefore not the index within
      // the group.
      if (tag) tags.push_back({tag, group, index});
    }
  }
  return tags;
}

}  // namespace orvek::objects
