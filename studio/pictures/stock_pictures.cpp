/*
 * Draws the stock pictures and packs them into the bytes of a library file. The drawing functions
 * work in inks, which stand for meanings rather than palette codes, so one set of drawings serves
 * all kinds of panel. DrawInInks collects them in their final order, DrawStockPictures turns each
 * pixel into the code of the wanted kind, and MakeStockLibrary strings the entries together.
 * Because codes are chosen last, turning and mirroring happen on inks. Within a drawing the order
 * of calls matters, as later shapes cover earlier ones.
 */
#include "studio/pictures/stock_pictures.h"

#include <array>
#include <functional>
#include <initializer_list>

#include "formats/picture_entry.h"
#include "raster/palette.h"
#include "raster/shapes.h"

namespace orvek::pictures {
namespace {

using raster::Point;
using raster::Rect;

// Both sides of a drawing; its coordinates run from 0 to 47.
constexpr int kSide = 48;

/// What a pixel of a stock picture shows; each kind of panel gives it its own code.
enum class Ink : raster::Colour {
  // The position of an ink is its row in kColourCodes and kMonoCodes, so a new ink or a new order
  // must be carried into both tables.
  Back,
  Edge,
  Steel,
  SteelDark,
  SteelLight,
  Water,
  WaterLight,
  On,
  OnDark,
  Alarm,
  AlarmDark,
  Amber,
  AmberDark,
  White,
  Yellow,
  Black,
};
// Must equal the number of inks. A table with too few values still compiles, its missing ones
// becoming 0, which is black in both.
constexpr std::size_t kInks = 16;

/// The palette entries of a colour panel, by ink.
constexpr std::array<raster::Colour, kInks> kColourCodes = {
    26,   // 240, 240, 240: a new screen's background
    10,   // 80, 80, 80
    19,   // 192, 192, 192
    14,   // 128, 128, 128
    23,   // 224, 224, 224
    230,  // 0, 96, 208
    246,  // 0, 160, 240
    124,  // 0, 240, 0
    105,  // 0, 128, 0
    57,   // 240, 0, 0
    37,   // 160, 0, 0
    158,  // 240, 160, 0
    40,   // 160, 96, 0
    26,   // 240, 240, 240
    160,  // 240, 240, 0
    0,    // black
};

/// A monochrome panel's pixels: white, black, or white and black in turn for a middle shade.
enum class Mono : std::uint8_t { Black, White, Shade };
/// Lit and running parts are black, as on the white of a new screen ink stands out most.
constexpr std::array<Mono, kInks> kMonoCodes = {
    Mono::White, Mono::Black, Mono::White, Mono::Black, Mono::White, Mono::Shade,
    Mono::Black, Mono::Black, Mono::White, Mono::Shade, Mono::Black, Mono::Black,
    Mono::White, Mono::White, Mono::Shade, Mono::Black,
};

/// A picture being drawn, in inks.
class Art {
 public:
  // Every drawing starts as a full square of background ink, so what no shape covers looks like a
  // new screen.
  Art() : image_({kSide, kSide}, Code(Ink::Back)) {}
  explicit Art(raster::PixelImage image) : image_(std::move(image)) {}

  const raster::PixelImage& Image() const { return image_; }

  // Areas include their right and bottom edges: {18, 18, 29, 29} is 12 pixels each way.
  void Fill(const Rect& area, Ink ink) { image_.MakeCanvas().Fill(area, Code(ink)); }
  void Box(const Rect& area, Ink fill, Ink edge = Ink::Edge) {
    raster::DrawRectangle(image_.MakeCanvas(), area, Code(edge), raster::Brush{Code(fill)});
  }
  void RoundBox(const Rect& area, raster::Size corners, Ink fill, Ink edge = Ink::Edge) {
    raster::DrawRoundedBox(image_.MakeCanvas(), area, corners, Code(edge),
                           raster::Brush{Code(fill)});
  }
  void Oval(const Rect& area, Ink fill, Ink edge = Ink::Edge) {
    raster::DrawEllipse(image_.MakeCanvas(), area, Code(edge), raster::Brush{Code(fill)});
  }
  void Poly(std::initializer_list<Point> points, Ink fill, Ink edge = Ink::Edge) {
    raster::DrawPolygon(image_.MakeCanvas(), std::span<const Point>(points.begin(), points.size()),
                        Code(edge), raster::Brush{Code(fill)});
  }
  void Line(Point from, Point to, Ink ink) {
    raster::DrawLine(image_.MakeCanvas(), from, to, Code(ink));
  }

  /// A pipe of 12 pixels across, lit from the top or the left.
  void HorizontalPipe(int from, int to, int top = 18) {
    // The body goes down first, then the light and dark strips, and the edges last, on the outer
    // rows that the body has covered. From the default top of 18 the pipe fills rows 18 to 29. Its
    // ends get no edge, so that two pieces can join without a seam.
    Fill({from, top, to, top + 11}, Ink::Steel);
    Fill({from, top + 1, to, top + 3}, Ink::SteelLight);
    Fill({from, top + 8, to, top + 10}, Ink::SteelDark);
    Line({from, top}, {to, top}, Ink::Edge);
    Line({from, top + 11}, {to, top + 11}, Ink::Edge);
  }
  void VerticalPipe(int from, int to, int left = 18) {
    // The same profile as the horizontal pipe, over columns. The equal default of 18 makes the two
    // cross in the square from 18 to 29, on which Pipe relies.
    Fill({left, from, left + 11, to}, Ink::Steel);
    Fill({left + 1, from, left + 3, to}, Ink::SteelLight);
    Fill({left + 8, from, left + 10, to}, Ink::SteelDark);
    Line({left, from}, {left, to}, Ink::Edge);
    Line({left + 11, from}, {left + 11, to}, Ink::Edge);
  }

  // Until CodeFor translates it, a pixel holds the number of its ink, not a palette entry. Drawing
  // with a palette code here would give a wrong ink or an index beyond the tables.
  static raster::Colour Code(Ink ink) { return static_cast<raster::Colour>(ink); }

 private:
  raster::PixelImage image_;
};

raster::PixelImage Mirrored(const raster::PixelImage& image) {
  const raster::Size size = image.Extent();
  raster::PixelImage mirrored(size);
  for (int y = 0; y < size.height; ++y) {
    // Column 0 lands in column 47 and the other way round; the rows keep their places.
    for (int x = 0; x < size.width; ++x) mirrored.Set(size.width - 1 - x, y, image.At(x, y));
  }
  return mirrored;
}

/// Turned over its falling diagonal: what pointed right points down.
raster::PixelImage Transposed(const raster::PixelImage& image) {
  const raster::Size size = image.Extent();
  // Width and height change places, as pixel (x, y) goes to (y, x). The arrow's tip at (44, 24)
  // lands at (24, 44), and light from the top becomes light from the left.
  raster::PixelImage turned({size.height, size.width});
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) turned.Set(y, x, image.At(x, y));
  }
  return turned;
}

/// The darker ink of a body's colour, for its shading.
Ink DarkOf(Ink body) {
  // Only the running and tripped colours have a darker ink of their own; any other body is shaded
  // in dark steel.
  if (body == Ink::On) return Ink::OnDark;
  if (body == Ink::Alarm) return Ink::AlarmDark;
  return Ink::SteelDark;
}

raster::PixelImage Pump(Ink body) {
  Art art;
  // The pipe, the motor and the foot come before the casing, whose ovals cover their inner ends.
  art.HorizontalPipe(0, 10, 20);
  art.Box({24, 6, 47, 17}, body);
  art.Fill({25, 8, 47, 9}, Ink::SteelLight);
  art.Poly({{10, 40}, {34, 40}, {40, 46}, {4, 46}}, Ink::SteelDark);
  art.Oval({6, 10, 38, 42}, body);
  art.Oval({9, 13, 35, 39}, body, DarkOf(body));
  art.Poly({{15, 17}, {32, 26}, {15, 35}}, Ink::SteelLight, DarkOf(body));
  return art.Image();
}

raster::PixelImage Valve(Ink body) {
  Art art;
  art.HorizontalPipe(0, 7, 18);
  art.HorizontalPipe(40, 47, 18);
  // The stem reaches down to row 24, where the points of both triangles meet. The small oval,
  // drawn last, covers that joint.
  art.Fill({23, 8, 25, 24}, Ink::SteelDark);
  art.Box({14, 3, 34, 8}, Ink::SteelDark);
  art.Line({16, 5}, {32, 5}, Ink::SteelLight);
  art.Poly({{6, 10}, {24, 24}, {6, 37}}, body);
  art.Poly({{42, 10}, {24, 24}, {42, 37}}, body);
  art.Oval({21, 21, 27, 27}, Ink::SteelDark);
  return art.Image();
}

raster::PixelImage ControlValve() {
  Art art;
  art.HorizontalPipe(0, 7, 26);
  art.HorizontalPipe(40, 47, 26);
  art.Fill({23, 14, 25, 32}, Ink::SteelDark);
  art.Poly({{6, 20}, {24, 32}, {6, 45}}, Ink::Steel);
  art.Poly({{42, 20}, {24, 32}, {42, 45}}, Ink::Steel);
  art.Oval({10, 1, 38, 27}, Ink::SteelLight);
  art.Fill({9, 15, 39, 27}, Ink::Back);
  art.Fill({23, 15, 25, 20}, Ink::SteelDark);
  art.Box({10, 12, 38, 15}, Ink::SteelDark);
  return art.Image();
}

raster::PixelImage Motor(Ink body) {
  Art art;
  art.Box({17, 7, 29, 13}, Ink::SteelDark);
  art.Box({10, 37, 16, 44}, Ink::SteelDark);
  art.Box({30, 37, 36, 44}, Ink::SteelDark);
  art.Box({3, 17, 8, 35}, Ink::SteelDark);
  // The shaft begins at 38, inside the body's right edge at 39, and the body drawn after it hides
  // the overlap.
  art.Box({38, 23, 46, 29}, Ink::SteelLight);
  art.RoundBox({7, 13, 39, 39}, {8, 8}, body);
  // Five cooling ribs, at rows 18, 22, 26, 30 and 34.
  for (int y = 18; y <= 34; y += 4) art.Line({11, y}, {35, y}, DarkOf(body));
  art.Line({11, 15}, {35, 15}, Ink::SteelLight);
  return art.Image();
}

raster::PixelImage Fan() {
  Art art;
  art.Oval({2, 2, 45, 45}, Ink::SteelDark);
  art.Oval({5, 5, 42, 42}, Ink::Back, Ink::SteelDark);
  // Each blade is the one before it turned a quarter about (24, 24): the corner (17, 8) becomes
  // (40, 17), then (31, 40), then (8, 31). The hub comes afterwards to cover the point they share.
  art.Poly({{24, 24}, {17, 8}, {29, 7}}, Ink::Steel);
  art.Poly({{24, 24}, {40, 17}, {41, 29}}, Ink::Steel);
  art.Poly({{24, 24}, {31, 40}, {19, 41}}, Ink::Steel);
  art.Poly({{24, 24}, {8, 31}, {7, 19}}, Ink::Steel);
  art.Oval({19, 19, 29, 29}, Ink::SteelDark);
  return art.Image();
}

raster::PixelImage Heater() {
  Art art;
  art.HorizontalPipe(0, 4, 18);
  art.HorizontalPipe(43, 47, 18);
  art.RoundBox({4, 6, 43, 41}, {10, 10}, Ink::Steel);
  art.Fill({8, 10, 39, 37}, Ink::SteelDark);
  const Point zigzag[] = {{9, 24}, {13, 13}, {19, 35}, {24, 13}, {29, 35}, {35, 13}, {38, 24}};
  for (std::size_t i = 0; i + 1 < std::size(zigzag); ++i) {
    // Drawn twice, one pixel apart, for a coil two pixels wide. The last point reaches x = 39,
    // still inside the dark field.
    for (int d = 0; d < 2; ++d) {
      art.Line({zigzag[i].x + d, zigzag[i].y}, {zigzag[i + 1].x + d, zigzag[i + 1].y}, Ink::Alarm);
    }
  }
  return art.Image();
}

/// A vessel on legs, filled to `percent` of its height.
raster::PixelImage Tank(int percent) {
  Art art;
  art.Box({10, 42, 14, 47}, Ink::SteelDark);
  art.Box({33, 42, 37, 47}, Ink::SteelDark);
  art.RoundBox({7, 2, 40, 44}, {14, 10}, Ink::Steel);
  art.Fill({11, 8, 36, 38}, Ink::Back);
  // The window is 30 rows higher than its floor at row 38, and the division drops the fraction: 25
  // percent gives 38 - 7 = 31, 75 gives 38 - 22 = 16, and 100 gives 8, the window's top row.
  const int top = 38 - 30 * percent / 100;
  // Without this test an empty tank would still show one row of water, as row 38 belongs to the
  // area.
  if (percent > 0) {
    art.Fill({11, top, 36, 38}, Ink::Water);
    art.Line({11, top}, {36, top}, Ink::WaterLight);
  }
  art.Line({9, 6}, {9, 40}, Ink::SteelLight);
  return art.Image();
}

raster::PixelImage Silo() {
  Art art;
  art.RoundBox({8, 1, 39, 30}, {12, 8}, Ink::Steel);
  art.Line({10, 5}, {10, 27}, Ink::SteelLight);
  art.Poly({{8, 27}, {39, 27}, {28, 40}, {19, 40}}, Ink::Steel);
  art.Box({20, 40, 27, 47}, Ink::SteelDark);
  art.Line({8, 27}, {39, 27}, Ink::Edge);
  return art.Image();
}

/// The pipes of a junction: which sides of the middle square lead on.
struct Junction {
  bool left = false, right = false, up = false, down = false;
};

raster::PixelImage Pipe(Junction open) {
  Art art;
  // Each open side is half a pipe, up to 23 or from 24, so two opposite halves make one unbroken
  // pipe.
  if (open.left) art.HorizontalPipe(0, 23);
  if (open.right) art.HorizontalPipe(24, 47);
  if (open.up) art.VerticalPipe(0, 23);
  if (open.down) art.VerticalPipe(24, 47);
  const bool across = open.left || open.right;
  const bool along = open.up || open.down;
  // A straight pipe is complete already. Where directions meet, the edges and strips of the halves
  // run through the middle square and must be painted over.
  if (across && along) {
    // The middle of a bend or a branch, edged where no pipe goes on.
    art.Fill({18, 18, 29, 29}, Ink::Steel);
    art.Fill({19, 19, 21, 28}, Ink::SteelLight);
    art.Fill({19, 19, 28, 21}, Ink::SteelLight);
    // A bend to the right and down is closed at the left and at the top; a cross gets no edge at
    // all.
    if (!open.left) art.Line({18, 18}, {18, 29}, Ink::Edge);
    if (!open.right) art.Line({29, 18}, {29, 29}, Ink::Edge);
    if (!open.up) art.Line({18, 18}, {29, 18}, Ink::Edge);
    if (!open.down) art.Line({18, 29}, {29, 29}, Ink::Edge);
  }
  return art.Image();
}

raster::PixelImage ArrowRight(Ink ink) {
  Art art;
  art.Poly({{3, 18}, {26, 18}, {26, 7}, {44, 24}, {26, 41}, {26, 30}, {3, 30}}, ink);
  return art.Image();
}

raster::PixelImage DoubleArrow() {
  Art art;
  art.Poly({{3, 24},
            {16, 10},
            {16, 19},
            {31, 19},
            {31, 10},
            {44, 24},
            {31, 38},
            {31, 29},
            {16, 29},
            {16, 38}},
           Ink::SteelDark);
  return art.Image();
}

raster::PixelImage Lamp(Ink lens, bool lit) {
  Art art;
  art.Oval({4, 4, 43, 43}, Ink::SteelDark);
  art.Oval({6, 6, 41, 41}, Ink::Steel, Ink::SteelLight);
  art.Oval({10, 10, 37, 37}, lens, Ink::Edge);
  // A lit lamp has a larger, white reflection, an unlit one a small dark one. Giving the outline
  // the fill's ink leaves these spots without a border.
  if (lit) {
    art.Oval({15, 14, 22, 20}, Ink::White, Ink::White);
  } else {
    art.Oval({16, 15, 20, 19}, Ink::SteelDark, Ink::SteelDark);
  }
  return art.Image();
}

/// A rotary selector on its plate, turned to the left or to the right.
raster::PixelImage Selector(bool right) {
  Art art;
  art.Oval({2, 2, 45, 45}, Ink::SteelDark);
  art.Oval({7, 7, 40, 40}, Ink::Steel, Ink::SteelLight);
  art.Poly({{13, 31}, {31, 13}, {36, 18}, {18, 36}}, Ink::Black, Ink::Edge);
  art.Oval({30, 12, 36, 18}, Ink::White, Ink::White);
  art.Fill({4, 22, 6, 25}, Ink::White);
  art.Fill({41, 22, 43, 25}, Ink::On);
  const raster::PixelImage image = art.Image();
  return right ? image : Mirrored(image);
}

raster::PixelImage Toggle(bool on) {
  Art art;
  art.Box({10, 26, 37, 45}, Ink::SteelDark);
  art.Oval({16, 28, 31, 43}, Ink::Steel, Ink::SteelLight);
  // The lever's far end is at row 8 when on and at row 20 when off, so the two states differ in
  // shape as well as in colour.
  if (on) {
    art.Poly({{21, 36}, {26, 36}, {28, 8}, {19, 8}}, Ink::SteelLight);
    art.Oval({17, 2, 30, 14}, Ink::On);
  } else {
    art.Poly({{21, 36}, {26, 36}, {28, 20}, {19, 20}}, Ink::SteelLight);
    art.Oval({17, 16, 30, 26}, Ink::OnDark);
  }
  return art.Image();
}

raster::PixelImage PushButton(Ink face) {
  Art art;
  art.RoundBox({4, 4, 43, 43}, {10, 10}, Ink::SteelDark);
  art.Oval({8, 8, 39, 39}, Ink::Steel, Ink::SteelLight);
  art.Oval({11, 11, 36, 36}, face);
  art.Oval({16, 15, 24, 21}, Ink::White, Ink::White);
  return art.Image();
}

raster::PixelImage EmergencyStop() {
  Art art;
  art.Box({1, 1, 46, 46}, Ink::Yellow);
  art.Oval({5, 5, 42, 42}, Ink::SteelDark);
  art.Oval({8, 8, 39, 39}, Ink::Alarm, Ink::AlarmDark);
  art.Oval({12, 11, 30, 22}, Ink::Alarm, Ink::Alarm);
  art.Oval({15, 13, 23, 18}, Ink::White, Ink::White);
  return art.Image();
}

struct InkPicture {
  // The names are literals, so the views stay valid after the list is gone.
  std::string_view name;
  raster::PixelImage image;
};

// The order of this list is the order of the library, and objects name a picture by its index. A
// new picture therefore belongs at the end: inserted earlier, it would shift the index of each one
// after it.
std::vector<InkPicture> DrawInInks() {
  const raster::PixelImage right = ArrowRight(Ink::Water);
  // Down is the right arrow transposed. Up is the left arrow transposed, whose tip at (3, 24)
  // lands at (24, 3).
  const raster::PixelImage down = Transposed(right);
  return {
      {"pump", Pump(Ink::Steel)},
      {"pump running", Pump(Ink::On)},
      {"pump tripped", Pump(Ink::Alarm)},
      {"pump running, to the left", Mirrored(Pump(Ink::On))},
      {"valve", Valve(Ink::Steel)},
      {"valve open", Valve(Ink::On)},
      {"valve shut", Valve(Ink::Alarm)},
      {"valve open, upright", Transposed(Valve(Ink::On))},
      {"valve shut, upright", Transposed(Valve(Ink::Alarm))},
      {"control valve", ControlValve()},
      {"motor", Motor(Ink::Steel)},
      {"motor running", Motor(Ink::On)},
      {"motor tripped", Motor(Ink::Alarm)},
      {"fan", Fan()},
      {"heater", Heater()},
      {"tank empty", Tank(0)},
      {"tank quarter", Tank(25)},
      {"tank half", Tank(50)},
      {"tank three quarters", Tank(75)},
      {"tank full", Tank(100)},
      {"silo", Silo()},
      {"pipe across", Pipe({.left = true, .right = true})},
      {"pipe upright", Pipe({.up = true, .down = true})},
      {"bend right and down", Pipe({.right = true, .down = true})},
      {"bend left and down", Pipe({.left = true, .down = true})},
      {"bend right and up", Pipe({.right = true, .up = true})},
      {"bend left and up", Pipe({.left = true, .up = true})},
      {"tee down", Pipe({.left = true, .right = true, .down = true})},
      {"cross", Pipe({.left = true, .right = true, .up = true, .down = true})},
      {"arrow right", right},
      {"arrow left", Mirrored(right)},
      {"arrow down", down},
      {"arrow up", Transposed(Mirrored(right))},
      {"arrows left and right", DoubleArrow()},
      {"arrows up and down", Transposed(DoubleArrow())},
      {"green lamp on", Lamp(Ink::On, true)},
      {"green lamp off", Lamp(Ink::OnDark, false)},
      {"red lamp on", Lamp(Ink::Alarm, true)},
      {"red lamp off", Lamp(Ink::AlarmDark, false)},
      {"amber lamp on", Lamp(Ink::Amber, true)},
      {"amber lamp off", Lamp(Ink::AmberDark, false)},
      {"selector left", Selector(false)},
      {"selector right", Selector(true)},
      {"toggle off", Toggle(false)},
      {"toggle on", Toggle(true)},
      {"start button", PushButton(Ink::On)},
      {"stop button", PushButton(Ink::Alarm)},
      {"emergency stop", EmergencyStop()},
  };
}

// `ink` must be one of the 16 ink numbers, as it indexes the tables unchecked. The position
// matters only for the shade of a monochrome panel.
raster::Colour CodeFor(PictureLibraryKind kind, raster::Colour ink, int x, int y) {
  if (kind == PictureLibraryKind::Older) {
    const Mono mono = kMonoCodes[ink];
    // A chequerboard: (0, 0) is white, (1, 0) and (0, 1) are black, (1, 1) is white again.
    if (mono == Mono::Shade) return (x + y) % 2 == 0 ? 1 : 0;
    return mono == Mono::White ? 1 : 0;
  }
  const raster::Colour colour = kColourCodes[ink];
  if (kind == PictureLibraryKind::Colour) return colour;
  // Grey has no table of its own. The colour panel's entry is turned into its red, green and blue,
  // and the nearest grey to that is taken, so a change in kColourCodes changes the grey pictures
  // too.
  const raster::Rgb rgb = raster::PaletteIndexToRgb(raster::ColourModel::Palette, colour);
  return raster::RgbToNearestPaletteIndex(raster::ColourModel::Grey, rgb);
}

/// An older library's entry, with the copy of its last byte that closes it.
Bytes OlderEntry(const raster::PixelImage& image) {
  Bytes entry = MakeOlderPictureEntry(image, formats::OldPictureLibraryEntry::kUnused);
  // The entry must hold at least one byte for back() to be valid. The closing byte counts towards
  // the entry's size in the library.
  entry.push_back(entry.back());
  return entry;
}

}  // namespace

std::vector<StockPicture> DrawStockPictures(PictureLibraryKind kind) {
  std::vector<StockPicture> pictures;
  for (const InkPicture& drawn : DrawInInks()) {
    const raster::Size size = drawn.image.Extent();
    raster::PixelImage image(size);
    // Translating after the drawing is finished keeps the chequerboard even in mirrored and
    // transposed pictures, as it follows the final positions.
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x)
        image.Set(x, y, CodeFor(kind, drawn.image.At(x, y), x, y));
    }
    pictures.push_back({drawn.name, std::move(image)});
  }
  return pictures;
}

// The file is the entries end to end, with nothing before or between them.
Bytes MakeStockLibrary(PictureLibraryKind kind) {
  Bytes library;
  std::uint16_t index = 0;
  for (const StockPicture& picture : DrawStockPictures(kind)) {
    // A colour or grey entry carries its index, which must equal its position, here 0 to 47. An
    // older entry has no such field, so its place in the file is all that numbers it; it starts
    // out marked as unused.
    const Bytes entry = kind == PictureLibraryKind::Older
                            ? OlderEntry(picture.image)
                            : MakePictureEntry(picture.image, {.index = index});
    library.insert(library.end(), entry.begin(), entry.end());
    ++index;
  }
  return library;
}

}  // namespace orvek::pictures
