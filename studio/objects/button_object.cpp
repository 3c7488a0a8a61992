/*
 * Draws a bit button or bit lamp in its off or on state, and writes and reads its stored record.
 * Drawing goes from the outside caption to the body and then to the texts on top, with the style
 * choosing between a built-in bitmap, a drawn shape and the object's own copy of a library
 * picture. Storing splits the object into a part with picture addresses, a tail with the full
 * settings, and, for buttons, a key record. The tail is what restores the object, so it must be
 * read before the key record is compared with it. Writing and reading share one field list, which
 * keeps their order the same.
 */
#include "studio/objects/button_object.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "formats/object_parts.h"
#include "formats/picture_entry.h"
#include "plugins/common/settings_bytes.h"
#include "raster/picture.h"
#include "raster/shapes.h"
#include "studio/objects/object_records.h"
#include "studio/pictures/picture_library.h"

namespace orvek::objects {
namespace {

constexpr Rgb kLight = 0xF0F0F0;
constexpr Rgb kShadow = 0x808080;
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kSilver = 0xC0C0C0;
constexpr Rgb kBlack = 0;

// Sizes other than 1 and 2 fall back to the 5x7 font; a stored size above 2 is already refused
// when the tail is read.
formats::FontSize CaptionFont(std::uint8_t size) {
  switch (size) {
    case 1:
      return formats::FontSize::Font7x14;
    case 2:
      return formats::FontSize::Font10x14;
    default:
      return formats::FontSize::Font5x7;
  }
}

// The language is clamped, so a number out of range takes the nearest slot's text instead of
// indexing past the array.
const std::u16string& TextIn(const CaptionSet& set, int language) {
  return set.text[static_cast<std::size_t>(std::clamp(language, 0, kLanguageSlots - 1))];
}

void DrawCentred(const plugins::PluginCanvas& canvas, const raster::Rect& area,
                 const std::u16string& text, formats::FontSize font, Rgb colour) {
  const raster::Size size = raster::TextSize(font, static_cast<int>(text.size()));
  const plugins::PluginCanvas inside = canvas.Within(area);
  inside.Text(area.Centred(size).TopLeft(), plugins::PanelText(text), font, colour);
}

void DrawBody(const plugins::PluginCanvas& canvas, const raster::Rect& body, std::uint8_t style,
              Rgb fill, bool pressed) {
  // Only the raised style uses `pressed`, by swapping its edges. The rounded, round and flat
  // shapes show their state through the fill and the texts alone.
  const raster::Brush brush = {canvas.Code(fill)};
  switch (static_cast<ButtonStyle>(style)) {
    case ButtonStyle::Rounded: {
      // A third of the shorter side, kept from 2 to 12: a 60 x 30 body gets corners of 10, a 100 x
      // 90 body 12 instead of 30.
      const int corner = std::clamp(std::min(body.Width(), body.Height()) / 3, 2, 12);
      raster::DrawRoundedBox(canvas.canvas, body, {corner, corner}, canvas.Code(kBlack), brush);
      break;
    }
    case ButtonStyle::Round:
      raster::DrawEllipse(canvas.canvas, body, canvas.Code(kBlack), brush);
      break;
    case ButtonStyle::Flat:
      raster::DrawRectangle(canvas.canvas, body, canvas.Code(kBlack), brush);
      break;
    default: {
      // The edges stand out from the body's colour: the light edge white, or silver where the
      // panel shows white as it shows the body; the shadow grey. Two pixels wide where the body
      // has room for them.
      raster::DrawRectangle(canvas.canvas, body, canvas.Code(kBlack), brush);
      const Rgb light = canvas.Code(kWhite) == brush.colour ? kSilver : kWhite;
      const Rgb lit = pressed ? kShadow : light;
      const Rgb dark = pressed ? light : kShadow;
      const int width = std::min(body.Width(), body.Height()) >= 16 ? 2 : 1;
      // Step 0 would be the black outline, so the edges start one pixel inside it.
      for (int step = 1; step <= width; ++step) {
        const raster::Rect edge = body.Grown(-step);
        canvas.Line({edge.left, edge.top}, {edge.right, edge.top}, lit);
        canvas.Line({edge.left, edge.top}, {edge.left, edge.bottom}, lit);
        // The dark lines start one pixel in, so that they don't paint over the ends of the lit
        // edges at the lower left and upper right.
        canvas.Line({edge.left + 1, edge.bottom}, {edge.right, edge.bottom}, dark);
        canvas.Line({edge.right, edge.top + 1}, {edge.right, edge.bottom}, dark);
      }
    }
  }
}

/// The built-in bitmaps, 16 x 16: '#' the outline, 'o' the state's colour, '+' light, '-' shadow;
/// a space leaves the screen's background.
using Bitmap = std::array<std::string_view, 16>;
constexpr Bitmap kPilotLight = {
    "     ######     ", "   ##------##   ", "  #--oooooo--#  ", " #-oooooooooo-# ",
    " #-oo++oooooo-# ", "#-oo++oooooooo-#", "#-oo+ooooooooo-#", "#-oooooooooooo-#",
    "#-oooooooooooo-#", "#-oooooooooooo-#", "#-oooooooooooo-#", " #-oooooooooo-# ",
    " #-oooooooooo-# ", "  #--oooooo--#  ", "   ##------##   ", "     ######     "};
// Stored with the lever down, which is the off state; the on state has no table of its own and is
// derived cell by cell in `PixelOf`.
constexpr Bitmap kToggle = {
    "################", "#++++++++++++++#", "#+oooooooooooo-#", "#+oooooooooooo-#",
    "#+oooooooooooo-#", "#+ooooo##ooooo-#", "#+oooo#--#oooo-#", "#+oooo#--#oooo-#",
    "#+ooooo#+#oooo-#", "#+oooooo#+#ooo-#", "#+ooooooo#+#oo-#", "#+oooooooo#+#o-#",
    "#+ooooooooo###-#", "#+oooooooooooo-#", "#--------------#", "################"};
// The blanks between collar and cap are not painted, so the screen shows through there.
constexpr Bitmap kPush = {
    "################", "#++++++++++++++#", "#++   ####   --#", "#+  ##++++##  -#",
    "#+ #+oooooo-# -#", "#+ #+oooooo-# -#", "#+#+oooooooo-#-#", "#+#+oooooooo-#-#",
    "#+#+oooooooo-#-#", "#+#+oooooooo-#-#", "#+ #+oooooo-# -#", "#+ #--------# -#",
    "#+  ########  -#", "#++          --#", "#--------------#", "################"};

/// How a bitmap shows the on state: the same, with its lever thrown the other way (mirrored about
/// the row of its pivot), or with its cap pressed in (light and shadow of the cap swapped).
enum class OnState : std::uint8_t { Same, Thrown, PressedIn };

struct StyleBitmap {
  const Bitmap* bitmap;
  OnState on;
};

// No value means that the style has no built-in bitmap; `DrawState` then goes on to the drawn
// shapes or the library picture.
std::optional<StyleBitmap> BitmapOf(std::uint8_t style) {
  switch (static_cast<ButtonStyle>(style)) {
    case ButtonStyle::PilotLight:
      return StyleBitmap{&kPilotLight, OnState::Same};
    case ButtonStyle::ToggleSwitch:
      return StyleBitmap{&kToggle, OnState::Thrown};
    case ButtonStyle::PushButton:
      return StyleBitmap{&kPush, OnState::PressedIn};
    default:
      return std::nullopt;
  }
}

/// The pixel of the bitmap at a cell in the state shown.
char PixelOf(const StyleBitmap& style, bool on, int x, int y) {
  constexpr int kPivot = 7;
  // Rows 2 and 12 lie equally far from the pivot row 7, so a mirrored row stays inside this area
  // and the frame with its light and shadow is never pulled in.
  constexpr raster::Rect kLever = {2, 2, 13, 12};
  // Covers the cap's own light and shadow but not the collar's in columns 1 and 14, which
  // therefore stay as they are when the cap is pressed in.
  constexpr raster::Rect kCap = {3, 3, 12, 11};
  // Row 12, where the lever ends in the off state, is read for row 2 when on: 2 * 7 - 12 = 2. Row
  // 7 maps to itself.
  if (on && style.on == OnState::Thrown && kLever.Contains({x, y})) y = 2 * kPivot - y;
  const char pixel = (*style.bitmap)[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  if (on && style.on == OnState::PressedIn && kCap.Contains({x, y})) {
    if (pixel == '+') return '-';
    if (pixel == '-') return '+';
  }
  return pixel;
}

/// The bitmap scaled to the body, each of its pixels to the cells it covers.
void DrawBitmap(const plugins::PluginCanvas& canvas, const raster::Rect& body,
                const StyleBitmap& bitmap, bool on, Rgb colour) {
  const int width = body.Width();
  const int height = body.Height();
  if (width <= 0 || height <= 0) return;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer scaling keeps the cell from 0 to 15. In a body 40 wide, columns 0 to 2 take cell 0
      // and column 39 takes cell 15; in one 8 wide, every second cell is skipped.
      const char pixel = PixelOf(bitmap, on, x * 16 / width, y * 16 / height);
      if (pixel == ' ') continue;
      const Rgb rgb = pixel == '#'   ? kBlack
                      : pixel == '+' ? kLight
                      : pixel == '-' ? kShadow
                                     : colour;
      canvas.Fill({body.left + x, body.top + y, body.left + x, body.top + y}, rgb);
    }
  }
}

// A template so that the same list serves a const set when writing and a mutable one when reading.
// The order of the calls is the stored order.
template <typename Io, typename Set>
void VisitCaptions(Io& io, Set& set) {
  io(set.text);
  io(set.font.height);
  io(set.font.weight);
  io(set.font.charSet);
  io(set.font.face);
  io(set.textColour);
  io(set.background);
}

template <typename Io, typename Pictures>
void VisitPictureSet(Io& io, Pictures& set) {
  io(set.offIndex);
  io(set.onIndex);
  io(set.offAddress);
  io(set.onAddress);
}

// The order here is the layout of the stored settings: moving, adding or dropping a field makes
// records written before unreadable or misread. The two picture copies are not in the list; the
// tail stores them after it.
template <typename Io, typename Button>
void VisitSettings(Io& io, Button& b) {
  io(b.style);
  io(b.actsAsButton);
  io(b.showsState);
  io(b.captionOutside);
  io(b.captionSize);
  io(b.captionBelow);
  VisitCaptions(io, b.label);
  VisitCaptions(io, b.on);
  VisitCaptions(io, b.off);
  io(b.languageCount);
  VisitPictureSet(io, b.library);
  // Every language slot is stored, also those beyond `languageCount`, so this block's number of
  // picture sets does not depend on the count.
  for (auto& set : b.finished) VisitPictureSet(io, set);
}

/// The numbers that drawing and the picture library index by lie in their ranges.
bool HoldsTogether(const ButtonSettings& b) {
  const auto picture = [](std::int32_t index) {
    return plugins::IsPictureIndex(index, kNoPicture);
  };
  if (!plugins::InRange(b.style, 0, kLastButtonStyle) || !plugins::InRange(b.captionSize, 0, 2) ||
      !plugins::InRange(b.languageCount, 1, kLanguageSlots) || !picture(b.library.offIndex) ||
      !picture(b.library.onIndex)) {
    return false;
  }
  // Slots beyond the language count are checked too, since they are read from the record like the
  // rest.
  for (const StatePictureSet& set : b.finished) {
    if (!picture(set.offIndex) || !picture(set.onIndex)) return false;
  }
  return true;
}

}  // namespace

int CaptionBandHeight(std::uint8_t captionSize) {
  // One character is enough to measure, as only the height counts. `DrawState` uses the band both
  // to place the caption and to shorten the body.
  return raster::TextSize(CaptionFont(captionSize), 1).height + 2;
}

bool ButtonObject::IsPopupCloseButton() const {
  const model::TaskList& press = lists[static_cast<std::size_t>(model::KeyPhase::Press)];
  // Only the first press task counts; a button that closes the popup after some other task is not
  // recognised.
  return !press.empty() && press.front().Is(formats::KeyFunction::HidePopup);
}

void ButtonObject::DrawState(const plugins::PluginCanvas& canvas, bool onState,
                             int language) const {
  const CaptionSet& state = onState ? on : off;
  const formats::FontSize font = CaptionFont(captionSize);
  const int band = CaptionBandHeight(captionSize);
  raster::Rect body = rect;
  raster::Rect caption;
  // The body must keep at least 5 rows. With a band of 16, a height of 21 gets the caption and a
  // height of 20 does not; the label is then not drawn at all, because the inside label below is
  // for `captionOutside` off only.
  if (captionOutside && body.Height() > band + 4) {
    // Both ends of a rectangle count. With rows 0 to 49 and a band of 16, a caption below takes
    // rows 34 to 49 and the body keeps 0 to 33.
    caption = captionBelow
                  ? raster::Rect{rect.left, rect.bottom - band + 1, rect.right, rect.bottom}
                  : raster::Rect{rect.left, rect.top, rect.right, rect.top + band - 1};
    if (captionBelow) {
      body.bottom -= band;
    } else {
      body.top += band;
    }
    DrawCentred(canvas, caption, TextIn(label, language), font, label.textColour);
  }
  // The bitmap styles are sorted out first, then the drawn shapes. A picture style whose copy
  // holds no more than the entry header gets no body, only its texts.
  if (const std::optional<StyleBitmap> bitmap = BitmapOf(style)) {
    DrawBitmap(canvas, body, *bitmap, onState, state.background);
  } else if (!IsPictureStyle()) {
    DrawBody(canvas, body, style, state.background, onState);
  } else if (const Bytes& copy = onState ? onCopy : offCopy;
             copy.size() > sizeof(formats::PictureLibraryEntry)) {
    // The picture of the state, from the object's own copy of its library entry.
    raster::DrawRunPicture(canvas.canvas, body,
                           ByteView(copy).subspan(sizeof(formats::PictureLibraryEntry)));
  }
  // Keeps the texts off the outline and the first edge line.
  raster::Rect inside = body.Grown(-2);
  // A label inside the body takes a band at its top where the state's text still fits below.
  const std::u16string& labelText = TextIn(label, language);
  // For example, with a band of 16 and 40 rows from row 10, the label takes rows 10 to 29 and the
  // state's text starts at 30. Below 32 rows the label is left out and the state's text has the
  // whole area.
  if (!captionOutside && !labelText.empty() && inside.Height() >= 2 * band) {
    const int middle = inside.top + inside.Height() / 2;
    DrawCentred(canvas, {inside.left, inside.top, inside.right, middle - 1}, labelText, font,
                label.textColour);
    inside.top = middle;
  }
  DrawCentred(canvas, inside, TextIn(state, language), font, state.textColour);
}

void ButtonObject::VisitTaskLists(const model::TaskListVisitor& visit) {
  // A lamp has no tasks, so its lists are neither visited nor stored.
  if (Kind() != ObjectTypeCode::BitButton) return;
  for (std::size_t phase = 0; phase < lists.size(); ++phase) {
    visit(lists[phase], static_cast<model::KeyPhase>(phase), -1);
  }
}

// Hands out pointers to the index and address fields, so a visitor can change them in place. The
// library pair counts for the picture style only, the finished pairs for the languages in use.
void ButtonObject::VisitPictureRefs(const PictureRefVisitor& visit) {
  const raster::Size size = rect.Extent();
  if (IsPictureStyle()) {
    visit({&library.offIndex, &library.offAddress, size});
    visit({&library.onIndex, &library.onAddress, size});
  }
  for (int language = 0; language < std::clamp(languageCount, 1, kLanguageSlots); ++language) {
    StatePictureSet& set = finished[static_cast<std::size_t>(language)];
    visit({&set.offIndex, &set.offAddress, size});
    visit({&set.onIndex, &set.onAddress, size});
  }
}

void ButtonObject::ReloadPictureCopies(const pictures::PictureLibrary& pictures) {
  if (!IsPictureStyle()) return;
  // A picture that the library no longer holds keeps the copy it has.
  const auto reload = [&pictures](std::int32_t index, Bytes& copy) {
    // A negative index stands for no picture; the copy is left untouched, not emptied.
    if (index < 0) return;
    if (Result<Bytes> entry = pictures.EntryBytes(index)) copy = std::move(*entry);
  };
  reload(library.offIndex, offCopy);
  reload(library.onIndex, onCopy);
}

// The editor's view of the object is the off state in the first language.
void ButtonObject::Draw(const plugins::PluginCanvas& canvas) const { DrawState(canvas, false, 0); }

void ButtonObject::SwapBackColour(Rgb from, Rgb to) {
  PanelObject::SwapBackColour(from, to);
  for (CaptionSet* set : {&label, &on, &off}) {
    // Only an exact match changes; the text colours stay.
    if (set->background == from) set->background = to;
  }
}

void ButtonObject::WritePart(ByteWriter& out, RecordContext&) const {
  formats::ButtonPart part;
  // Other styles write 0, so an address left over from an earlier picture style does not get into
  // the part.
  part.library.off = IsPictureStyle() ? library.offAddress : 0;
  part.library.on = IsPictureStyle() ? library.onAddress : 0;
  // The clamped number is both the count written and the number of address pairs that follow;
  // `ReadPart` skips by that count, so the two must agree.
  const int languages = std::clamp(languageCount, 1, kLanguageSlots);
  part.languageCount = static_cast<std::uint16_t>(languages);
  out.Record(part);
  for (int language = 0; language < languages; ++language) {
    const StatePictureSet& set = finished[static_cast<std::size_t>(language)];
    out.U32(set.offAddress);
    out.U32(set.onAddress);
  }
}

void ButtonObject::WriteTail(ByteWriter& out, RecordContext& context) const {
  plugins::FieldWriter io(out);
  VisitSettings(io, *this);
  // Texts that do not fit are reported through the context; the rest of the tail is still written.
  if (Status fits = io.TextsFit("a button's or lamp's settings"); !fits) context.Refuse(fits.Why());
  PutBytes(out, offCopy);
  PutBytes(out, onCopy);
  if (Kind() == ObjectTypeCode::BitButton) {
    PutKeyRecord(out, context, rect, lists);
  } else {
    // A lamp puts an empty block where a button has its key record, and `ReadTail` takes it off
    // again.
    PutBytes(out, {});
  }
}

bool ButtonObject::ReadPart(ByteReader& in, RecordContext&) {
  const auto part = in.Record<formats::ButtonPart>();
  // The count is checked before it sets how far to skip. It is not kept: `languageCount` comes
  // from the tail.
  if (!in.Ok() || part.languageCount > kLanguageSlots) return false;
  // The finished pictures' addresses come from the tail.
  in.Skip(part.languageCount * sizeof(formats::StatePictures));
  return in.Ok();
}

bool ButtonObject::ReadTail(ByteReader& in, RecordContext& context) {
  plugins::FieldReader io(in);
  VisitSettings(io, *this);
  // The checks run left to right: the settings must be whole and in range before the copies are
  // read. The fields already went straight into this object, so a failed read leaves it partly
  // filled.
  if (!io.Ok() || !HoldsTogether(*this) || !TakeBytes(in, offCopy) || !TakeBytes(in, onCopy)) {
    return false;
  }
  if (Kind() == ObjectTypeCode::BitButton) return TakeKeyRecord(in, context, lists);
  Bytes none;
  return TakeBytes(in, none);
}

void ButtonObject::WriteKeys(ByteWriter& out, RecordContext& context) const {
  // The same lists as in the tail, written again as the panel's key record; a lamp writes nothing.
  if (Kind() == ObjectTypeCode::BitButton) WriteKeyRecord(out, context, rect, lists);
}

bool ButtonObject::ReadKeys(ByteReader& in, RecordContext& context) {
  // A lamp wrote no key record, so nothing is read and that is a success.
  if (Kind() != ObjectTypeCode::BitButton) return true;
  // The lists come from the record's own copy, which every model keeps; the panel's key record
  // must say the same, or one of the two is damaged.
  Result<ReadKey> key = ReadKeyRecord(in, context);
  // Compares with the lists that `ReadTail` filled, so the tail has to be read first. A key record
  // that can't be read fails as well.
  return key && key->lists == lists;
}

}  // namespace orvek::objects
