/*
 * Renders single object records into the fake board's 16-bit frame, or into an array of character
 * cells, and compares the result with pixels, frames or strings worked out by hand. A test builds
 * the bytes of a kind part, wraps them with Record, sets the registers the object reads, evaluates
 * the record into an ObjectState and hands that to RenderObject together with a DrawnObject. The
 * DrawnObject carries what was drawn last from one call to the next: a test reuses it to check
 * redrawing and erasing, and takes a fresh one to have the object drawn anew. Ladder memory, the
 * board's frame, clock and variant, the password state and the open data entry are globals, so
 * register and state changes must come before the render that should see them.
 */
#include "firmware/common/object_renderers.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>

#include "firmware/common/board.h"
#include "firmware/common/data_entry.h"
#include "firmware/common/ladder.h"
#include "firmware/common/messages.h"
#include "firmware/common/port_tables.h"
#include "formats/object_parts.h"
#include "formats/picture_entry.h"
#include "formats/picture_section.h"
#include "raster/cell_surface.h"
#include "raster/frame_surface.h"
#include "raster/palette.h"
#include "raster/shapes.h"
#include "raster/text.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"
#include "tests/firmware/common/runtime_state.h"

namespace orvek::firmware {
namespace {

using formats::ObjectRecord;
using formats::ObjectTypeCode;
using formats::OperandLetter;
using formats::TagReference;

// Background colour handed to the renderers with the target. It is also the colour expected where
// a shape is unfilled or a blinking object has been erased.
constexpr raster::Colour kPaper = 26;
// The tag Record writes into each object, so SetD0 drives whatever a test draws. A test that needs
// another source overwrites these bytes or puts tags in the part.
constexpr TagReference kD0{.letter = OperandLetter::DataWord, .number = 0};

/// A record without animation blocks: head, value tag, kind part.
test::Bytes Record(ObjectTypeCode kind, raster::Rect rect, const test::Bytes& part,
                   std::uint8_t background, std::uint8_t foreground,
                   formats::Border border = formats::Border::None) {
  // The order of the bytes matters: the value tag sits directly behind the head, which lets a test
  // replace it at offset sizeof(ObjectRecord), and the kind part follows it.
  ObjectRecord head;
  head.kind = kind;
  head.rect = {static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
               static_cast<std::int16_t>(rect.right), static_cast<std::int16_t>(rect.bottom)};
  head.background = background;
  head.foreground = foreground;
  head.border = border;
  test::Bytes body;
  test::Append(body, kD0);
  test::Append(body, part);
  return test::ObjectOf(head, body);
}

// Limits are one byte each, so they reach 255 at most. Passing the same number twice gives the
// case of an empty range.
test::Bytes FillPart(std::uint8_t minimum, std::uint8_t maximum) {
  test::Bytes part;
  test::Append(part, formats::ShapePart{.fillAnimated = 1});
  test::Append(part, formats::FillAnimation{.minimum = minimum,
                                            .maximum = maximum,
                                            .direction = formats::FillDirection::LeftToRight});
  part.push_back(0);
  return part;
}

// Fixture that starts each test from a reset runtime and gives short access to the frame, the
// palette and register D0.
class Renderers : public testing::Test {
 protected:
  void SetUp() override { test::ResetRuntime(); }

  // The frame is stored row by row with 800 pixels to a row, so (100, 110) is element 88100.
  // Nothing checks the coordinates; they must lie on the screen.
  static std::uint16_t Pixel(int x, int y) { return test::Board().frame[y * 800 + x]; }
  // Records hold colour codes while the frame holds 16-bit pixels, so an expected code has to pass
  // through the palette before the two can be compared.
  static std::uint16_t Rgb(raster::Colour code) { return raster::Color16Bit[code]; }

  // Returns what RenderObject returns: true when it drew or erased something, false when the frame
  // was left alone. The head is read in place from the record's bytes, so the record must live
  // until the call ends. With the default phases both blink phases are in their visible half.
  bool Render(const test::Bytes& record, DrawnObject& last, BlinkPhases phases = {}) {
    const auto& head = formats::RecordAt<ObjectRecord>(record.data());
    const ObjectState state = EvaluateObject(head, phases, false, true, 0);
    return RenderObject(state, last, {board::Screen(), kPaper});
  }
  // Ladder memory is a byte array with the low byte first: 0xFF85 is stored as 0x85, 0xFF. D0
  // takes bytes 0 and 1, and D1 the next two.
  static void SetD0(std::uint16_t value) {
    LadderMemory().Data_Reg_Arry[0] = static_cast<std::uint8_t>(value);
    LadderMemory().Data_Reg_Arry[1] = static_cast<std::uint8_t>(value >> 8);
  }
};

TEST_F(Renderers, AnAnimatedFillFollowsItsTagAndStaysWithinItsLimits) {
  // The outline takes columns 100 and 199, which leaves 98 columns, 101 to 198, for the fill. The
  // background code is the fill's colour and the foreground code the outline's.
  const test::Bytes box = Record(ObjectTypeCode::Rectangle, {100, 100, 199, 119}, FillPart(0, 100),
                                 /*fill=*/50, /*line=*/60);
  // Value 50 of 0 to 100 fills 98 * 50 / 100 = 49 columns, so the last one is 149. Value 250 is
  // held at the maximum and ends at 198 as 100 does.
  const struct {
    std::uint16_t value;
    int filledTo;  ///< The last filled column inside the outline, or 100 for none.
  } kCases[] = {{0, 100}, {50, 149}, {100, 198}, {250, 198}};
  for (const auto& c : kCases) {
    SetD0(c.value);
    DrawnObject last;
    Render(box, last);
    EXPECT_EQ(Pixel(100, 110), Rgb(60)) << c.value << ": the outline";
    // For value 0 the column looked at is the outline itself, hence the other colour expected
    // there.
    EXPECT_EQ(Pixel(c.filledTo, 110), c.filledTo == 100 ? Rgb(60) : Rgb(50)) << c.value;
    // A full box has no empty column left to look at; two columns past 198 would already be
    // outside the object.
    if (c.filledTo < 198) {
      EXPECT_EQ(Pixel(c.filledTo + 2, 110), Rgb(kPaper)) << c.value;
    }
  }

  // With both limits at 40 there is no range to divide by. The value 99 lies above them, yet the
  // box has to come out empty, not full.
  const test::Bytes flat =
      Record(ObjectTypeCode::Rectangle, {100, 200, 199, 219}, FillPart(40, 40), 50, 60);
  SetD0(99);
  DrawnObject last;
  Render(flat, last);
  EXPECT_EQ(Pixel(150, 210), Rgb(kPaper)) << "equal limits show the minimum";
}

TEST_F(Renderers, ABarFollowsItsTagWithinItsLimitsInItsNumberType) {
  using formats::NumberType;
  constexpr raster::Rect kBar{100, 300, 201, 319};  // 100 columns inside the outline
  const auto bar = [](NumberType type, std::uint32_t minimum, std::uint32_t maximum) {
    // The limits are raw 32-bit patterns that the number type gives a meaning: -100 is passed as
    // its two's complement, and 0x100 means one hundred when the type is Bcd.
    const formats::SingleBarPart part{.direction = formats::FillDirection::LeftToRight,
                                      .type = type,
                                      .minimum = minimum,
                                      .maximum = maximum};
    test::Bytes bytes;
    test::Append(bytes, part);
    return Record(ObjectTypeCode::SingleBar, kBar, bytes, /*empty=*/50, /*bar=*/60);
  };
  // The inside is 100 columns wide, so a percentage equals a column count. 0xFFCE is -50, which
  // lies 50 above -100 in a range of 200, so 25 columns. 0x8000 is -32768 and is held at the
  // minimum. 0x0050 in BCD is 50 of 100. Equal limits of 40 leave the bar empty although 99 is
  // above them.
  const struct {
    test::Bytes record;
    std::uint16_t value;
    int filled;  ///< Columns filled of the 100 inside.
  } kCases[] = {
      {bar(NumberType::Unsigned, 0, 100), 0, 0},
      {bar(NumberType::Unsigned, 0, 100), 50, 50},
      {bar(NumberType::Unsigned, 0, 100), 100, 100},
      {bar(NumberType::Unsigned, 0, 100), 500, 100},
      {bar(NumberType::Signed, static_cast<std::uint32_t>(-100), 100), 0xFFCE, 25},  // -50
      {bar(NumberType::Signed, static_cast<std::uint32_t>(-100), 100), 0x8000, 0},
      {bar(NumberType::Bcd, 0, 0x100), 0x0050, 50},
      {bar(NumberType::Unsigned, 40, 40), 99, 0},
  };
  for (const auto& c : kCases) {
    SetD0(c.value);
    DrawnObject last;
    Render(c.record, last);
    EXPECT_EQ(Pixel(100, 310), Rgb(60)) << c.value << ": the outline";
    // The inside begins at column 101, so the last filled column is 100 + filled. With nothing
    // filled that would be the outline, which has the bar's colour and would prove nothing.
    if (c.filled > 0) {
      EXPECT_EQ(Pixel(100 + c.filled, 310), Rgb(60)) << c.value;
    }
    // The first empty column is 101 + filled. For a full bar that is 201, the right outline, which
    // is not in the empty colour.
    if (c.filled < 100) {
      EXPECT_EQ(Pixel(101 + c.filled, 310), Rgb(50)) << c.value;
    }
  }
}

TEST_F(Renderers, ALampShowsThePictureOfItsStateInTheLanguageShown) {
  // Four pictures of one run each: off and on in two languages, colours 90 to 93.
  test::Bytes section;
  std::uint32_t addresses[4];
  for (std::uint16_t i = 0; i < 4; ++i) {
    // A picture's address counts from the start of the image, where the section follows the
    // application header. It has to be taken before the record is appended, while the section's
    // size is still the record's own offset.
    addresses[i] = static_cast<std::uint32_t>(sizeof(formats::ApplicationHeader) + section.size());
    formats::PictureRecord picture;
    // Counts the bytes of the runs alone, without the record in front of them.
    picture.dataLength = sizeof(formats::PixelRun);
    test::Append(section, picture);
    test::Append(section,
                 formats::PixelRun{.colour = static_cast<std::uint16_t>(90 + i), .count = 4});
  }
  test::LoadImage({.screens = section});
  test::Bytes part;
  test::Append(part, formats::ButtonPart{.languageCount = 2});
  // Pictures lie in pairs of off and on: addresses 0 and 1 (colours 90 and 91) for the first
  // language, 2 and 3 (colours 92 and 93) for the second.
  for (int language = 0; language < 2; ++language) {
    test::Append(part, formats::StatePictures{.off = addresses[2 * language],
                                              .on = addresses[2 * language + 1]});
  }
  const test::Bytes lamp = Record(ObjectTypeCode::BitLamp, {20, 20, 23, 20}, part, 0, 0);
  // The language register counts from 1. The last two cases hold 0 and 3, outside the two
  // languages present, and fall back to the first one, so an on lamp shows 91.
  const struct {
    std::uint16_t d0;
    std::uint8_t language;
    raster::Colour shown;
  } kCases[] = {{0, 1, 90}, {1, 1, 91}, {0, 2, 92}, {1, 2, 93}, {1, 0, 91}, {1, 3, 91}};
  for (const auto& c : kCases) {
    SetD0(c.d0);
    // The language is read while rendering, so it is set beside D0 before each draw.
    LadderMemory().Sys_Reg_Arry[2] = c.language;
    DrawnObject last;
    Render(lamp, last);
    EXPECT_EQ(Pixel(21, 20), Rgb(c.shown)) << c.d0 << " in language " << int{c.language};
  }
}

TEST_F(Renderers, AnObjectIsDrawnAgainOnlyWhenItChanges) {
  // The inside is 18 columns wide for a range of 10: value 5 fills 9 columns and value 6 more than
  // that, so a step of one is sure to change pixels.
  const test::Bytes box =
      Record(ObjectTypeCode::Rectangle, {10, 10, 29, 29}, FillPart(0, 10), 50, 60);
  DrawnObject last;
  SetD0(5);
  EXPECT_TRUE(Render(box, last));
  // A copy, not a reference; otherwise the later comparisons would set the frame against itself.
  const std::vector<std::uint16_t> drawn = test::Board().frame;
  EXPECT_FALSE(Render(box, last));
  EXPECT_EQ(test::Board().frame, drawn) << "no pixel is written while nothing changes";
  SetD0(6);
  EXPECT_TRUE(Render(box, last));
  EXPECT_NE(test::Board().frame, drawn);
}

TEST_F(Renderers, ABlinkingObjectIsErasedInItsDarkPhaseAndComesBack) {
  test::Bytes part;
  // The length of the text in characters goes in front of it.
  test::Append(part, formats::Le16(2));
  test::AppendText(part, "Hi");
  test::Bytes text = Record(ObjectTypeCode::Text, {10, 10, 69, 25}, part, 70, 80);
  // The effect is written into the finished bytes, because Record has no parameter for it.
  text[offsetof(ObjectRecord, effect)] = 0x80 | 2;  // flashing, fast

  // One DrawnObject goes through all the phases. The renderer needs it to know that something
  // stands on the screen and has to be erased, and that in a second dark call this has already
  // been done.
  DrawnObject last;
  EXPECT_TRUE(Render(text, last, {.fast = false}));
  // A pixel in the lower right corner, clear of the two letters, so it shows the object's own
  // background 70 when visible and the screen's paper when erased.
  EXPECT_EQ(Pixel(68, 24), Rgb(70));
  EXPECT_TRUE(Render(text, last, {.fast = true}));
  EXPECT_EQ(Pixel(68, 24), Rgb(kPaper));
  EXPECT_FALSE(Render(text, last, {.fast = true}));
  EXPECT_TRUE(Render(text, last, {.fast = false}));
  EXPECT_EQ(Pixel(68, 24), Rgb(70));

  // Nothing has been drawn with this DrawnObject, so the dark phase finds nothing to erase and
  // reports no change.
  DrawnObject fresh;
  EXPECT_FALSE(Render(text, fresh, {.fast = true})) << "a cleared screen needs no erasing";
}

TEST_F(Renderers, APictureComesFromThePictureSectionAndAMissingOneIsOutlined) {
  test::Bytes runs;
  // Two runs of four pixels fill the 4 by 2 area row by row: colour 90 covers row 20 and colour 91
  // covers row 21. The checks look at the first and the last pixel.
  test::Append(runs, formats::PixelRun{.colour = 90, .count = 4});
  test::Append(runs, formats::PixelRun{.colour = 91, .count = 4});
  formats::PictureRecord picture;
  picture.dataLength = static_cast<std::uint32_t>(runs.size());
  test::Bytes section;
  test::Append(section, picture);
  test::Append(section, runs);
  test::LoadImage({.screens = section});
  const std::uint32_t address = sizeof(formats::ApplicationHeader);

  test::Bytes part;
  test::Append(part, formats::Le32(address));
  DrawnObject last;
  Render(Record(ObjectTypeCode::Bitmap, {20, 20, 23, 21}, part, 0, 0), last);
  EXPECT_EQ(Pixel(20, 20), Rgb(90));
  EXPECT_EQ(Pixel(23, 21), Rgb(91));

  test::Bytes missing;
  // An address far beyond the end of the loaded image. The object then shows an outline in colour
  // 0 with paper inside, so the place stays visible.
  test::Append(missing, formats::Le32(0x7FFFFFF0));
  DrawnObject other;
  Render(Record(ObjectTypeCode::Bitmap, {40, 40, 49, 49}, missing, 0, 0), other);
  EXPECT_EQ(Pixel(40, 45), Rgb(0));
  EXPECT_EQ(Pixel(45, 45), Rgb(kPaper));
}

/// The frame as it must look with `text` in a text object's place, written by hand.
std::vector<std::uint16_t> WithText(raster::Rect rect, std::string_view text, raster::Colour paper,
                                    raster::Colour ink) {
  // Starts from a copy of the board's frame as it is at the time of the call. Called before a
  // render, the result checks the whole frame; called after it, everything outside the rectangle
  // is taken over from the render and the comparison covers the rectangle alone. Drawing goes to
  // the copy, never to the board.
  std::vector<std::uint16_t> frame = test::Board().frame;
  raster::FrameSurface<std::uint16_t> surface(frame.data(), {800, 600});
  const raster::Canvas inside = raster::Canvas(surface, surface.Bounds()).Within(rect);
  inside.Fill(rect, paper);
  raster::DrawText(inside, {rect.left, rect.top}, text, FontOf(formats::FontSize::Font5x7), ink,
                   paper);
  return frame;
}

// Both lengths come first, each in one byte, then the on text and the off text without a gap. An
// odd total gets a zero byte to keep the part even: "ON" and "OFF" make 5 characters, so one is
// added.
test::Bytes CoilPart(std::string_view on, std::string_view off) {
  test::Bytes part;
  test::Append(part, formats::CoilTexts{.onLength = static_cast<std::uint8_t>(on.size()),
                                        .offLength = static_cast<std::uint8_t>(off.size())});
  part.insert(part.end(), on.begin(), on.end());
  part.insert(part.end(), off.begin(), off.end());
  if ((on.size() + off.size()) % 2 != 0) part.push_back(0);
  return part;
}

// The number of ranges leads, then each range's head is directly followed by its text. Both ends
// belong to a range: 20 still shows "Run", while 21 is in no range and shows nothing.
test::Bytes RangesPart() {
  test::Bytes part;
  test::Append(part, formats::Le16(2));
  for (const auto& [low, high, text] : {std::tuple{0u, 9u, std::string_view("Idle")},
                                        std::tuple{10u, 20u, std::string_view("Run")}}) {
    test::Append(
        part, formats::TextRange{
                  .low = low, .high = high, .textLength = static_cast<std::uint16_t>(text.size())});
    test::AppendText(part, text);
  }
  return part;
}

TEST_F(Renderers, TextsFollowTheirTagsAndTheClock) {
  constexpr raster::Rect kRect{50, 50, 149, 57};
  // Clock registers hold BCD, so the hexadecimal digits are the ones displayed: 0x59 shows as 59
  // and 0x28 as 28. Day of the week 2 shows as MON.
  auto& clock = test::Board().clock;
  clock[static_cast<int>(ClockRegister::Hours)] = 0x09;
  clock[static_cast<int>(ClockRegister::Minutes)] = 0x05;
  clock[static_cast<int>(ClockRegister::Seconds)] = 0x59;
  clock[static_cast<int>(ClockRegister::Date)] = 0x28;
  clock[static_cast<int>(ClockRegister::Month)] = 0x12;
  clock[static_cast<int>(ClockRegister::Year)] = 0x26;
  clock[static_cast<int>(ClockRegister::DayOfWeek)] = 0x02;
  const auto bytes = [](auto part) {
    test::Bytes b;
    test::Append(b, part);
    return b;
  };
  // The coil text treats any value but zero as on, which the 7 checks. An empty expected string
  // means the area is filled with the background and has no text.
  const struct {
    ObjectTypeCode kind;
    test::Bytes part;
    std::uint16_t d0;
    std::string_view shown;
  } kCases[] = {
      {ObjectTypeCode::CoilDisplay, CoilPart("ON", "OFF"), 0, "OFF"},
      {ObjectTypeCode::CoilDisplay, CoilPart("ON", "OFF"), 7, "ON"},
      {ObjectTypeCode::RegisterText, RangesPart(), 3, "Idle"},
      {ObjectTypeCode::RegisterText, RangesPart(), 20, "Run"},
      {ObjectTypeCode::RegisterText, RangesPart(), 21, ""},
      {ObjectTypeCode::Time, bytes(formats::TimePart{}), 0, "09:05:59"},
      {ObjectTypeCode::Time, bytes(formats::TimePart{formats::TimeFormat::HoursMinutes}), 0,
       "09:05"},
      {ObjectTypeCode::Date, bytes(formats::DatePart{}), 0, "28/12/26"},
      {ObjectTypeCode::Date, bytes(formats::DatePart{formats::DateFormat::MonthDayYear, 1}), 0,
       "12/28/26 MON"},
  };
  for (const auto& c : kCases) {
    SetD0(c.d0);
    // A fresh DrawnObject for each case, since all of them share one place on the screen and each
    // must paint over the one before.
    DrawnObject last;
    Render(Record(c.kind, kRect, c.part, 70, 80), last);
    EXPECT_EQ(test::Board().frame, WithText(kRect, c.shown, 70, 80)) << c.shown;
  }

  // Six digits with one after the point, leading zeros blank. 0xFF85 is -123 as a signed word, so
  // it shows as -12.3, right-aligned in seven characters: the six digit places, of which the sign
  // uses one, and the point.
  const formats::RegisterDisplayPart part{
      .type = formats::DataType::Signed, .format = {'6', '1'}, .leadingZerosBlank = 1};
  test::Bytes display = Record(ObjectTypeCode::RegisterDisplay, kRect, bytes(part), 70, 80);
  SetD0(0xFF85);
  DrawnObject last;
  Render(display, last);
  EXPECT_EQ(test::Board().frame, WithText(kRect, "  -12.3", 70, 80));
  // Hidden data shows one asterisk for each of the six digits and none for the point, so neither
  // size nor sign of the value can be read from it.
  display[offsetof(ObjectRecord, options)] = ObjectRecord::kHideData;
  DrawnObject hidden;
  Render(display, hidden);
  EXPECT_EQ(test::Board().frame, WithText(kRect, "******", 70, 80));
}

TEST_F(Renderers, ARegisterEntryShowsOneValueAtRestAndWhenOpen) {
  constexpr raster::Rect kRect{50, 50, 149, 57};
  formats::RegisterEntrySettings settings{
      .type = formats::DataType::Unsigned, .format = {'5', '0'}, .maximum = 65535};
  // The arithmetic applies from the typed number to the register: typing 50 stands for 500.
  // Showing the register therefore has to undo it, and 500 / 10 gives the 50 expected both at rest
  // and when the entry opens.
  settings.arithmetic.steps[0] = {formats::Operation::Multiply, 10};
  test::Bytes part;
  test::Append(part, formats::RegisterEntryPart{.operand = kD0, .settings = settings});
  const test::Bytes entry = Record(ObjectTypeCode::RegisterEntry, kRect, part, 70, 80);
  SetD0(500);
  DrawnObject last;
  Render(entry, last);
  EXPECT_EQ(test::Board().frame, WithText(kRect, "   50", 70, 80)) << "at rest";
  StartDataEntry(formats::RecordAt<ObjectRecord>(entry.data()), false, true);
  EXPECT_EQ(EntryText().View(), "   50") << "open";
  // The open entry is global state, so it is closed before the test ends.
  CloseDataEntry();
}

// On a character display an entry shows its value in its cells at rest, and while it is open
// the characters typed so far, without a frame.
TEST_F(Renderers, AnEntryOnACharacterDisplayShowsWhatIsTypedInItsCells) {
  std::array<std::uint8_t, 32> cells{};
  // Dots mark cells that nobody has written. A cell the renderer blanks turns into a space, so the
  // expected strings tell blanked from untouched.
  cells.fill('.');
  raster::CellSurface display(cells, 16, 2);
  const RenderTarget target{{display, display.Bounds()}, kPaper};
  const auto line = [&] { return std::string(cells.begin(), cells.begin() + 16); };
  // A cell stands for 12 by 16 pixels: 24 / 12 = 2 and 83 / 12 = 6 after rounding down. That gives
  // five cells, as many as the format has digits.
  constexpr raster::Rect kRect{24, 0, 83, 15};  // cells 2 to 6 of the first line
  test::Bytes part;
  test::Append(part, formats::RegisterEntryPart{.operand = kD0,
                                                .settings = {.type = formats::DataType::Unsigned,
                                                             .format = {'5', '0'},
                                                             .maximum = 65535}});
  // The double border is asked for on purpose: the dots beside the five cells in the expected
  // lines show that none is drawn here.
  const test::Bytes entry =
      Record(ObjectTypeCode::RegisterEntry, kRect, part, 70, 80, formats::Border::Double);
  const auto& head = formats::RecordAt<ObjectRecord>(entry.data());
  SetD0(1234);
  DrawnObject last;
  // Calls the renderer directly, because Render draws to the board's screen and this test needs
  // its own target.
  RenderObject(EvaluateObject(head, {}, false, true, 0), last, target);
  EXPECT_EQ(line(), ".. 1234.........");
  StartDataEntry(head, false, false);
  // The first key replaces the 1234 shown at rest, and the typed digits stand right-aligned in the
  // five cells.
  for (const unsigned digit : {7u, 5u}) DataEntryKey(formats::DigitKey(digit));
  DrawnObject open;
  RenderObject(EvaluateObject(head, {}, false, true, 0), open, target);
  EXPECT_EQ(line(), "..   75.........");
  CloseDataEntry();
}

// A display of characters that draws every kind fills a bar's top line in whole cells, a full
// block each; one that shows only the objects made of characters leaves the bar out.
TEST_F(Renderers, ABarOnACharacterDisplayFillsWholeCellsWhereTheBuildDrawsEveryKind) {
  std::array<std::uint8_t, 64> cells{};
  cells.fill('.');
  raster::CellSurface display(cells, 16, 4);
  const RenderTarget target{{display, display.Bounds()}, kPaper};
  constexpr raster::Rect kBar{24, 16, 119, 31};  // cells 2 to 9 of line 1
  test::Bytes part;
  test::Append(part, formats::SingleBarPart{.minimum = 0, .maximum = 100});
  const test::Bytes bar = Record(ObjectTypeCode::SingleBar, kBar, part, 50, 60);
  const auto& head = formats::RecordAt<ObjectRecord>(bar.data());
  const auto line = [&](int n) {
    return std::string(cells.begin() + n * 16, cells.begin() + n * 16 + 16);
  };
  test::Board().variant.display.characterObjectsOnly = false;
  // In a string literal \xFF takes in every hexadecimal digit that follows it. Spaces and dots end
  // it here; a following letter from A to F or a digit would need a split literal.
  for (const auto& [value, shown] : {std::pair{50, "..\xFF\xFF\xFF\xFF    ......"},
                                     std::pair{100, "..\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF......"},
                                     std::pair{0, "..        ......"}}) {
    SetD0(static_cast<std::uint16_t>(value));
    DrawnObject last;
    RenderObject(EvaluateObject(head, {}, false, true, 0), last, target);
    EXPECT_EQ(line(1), shown) << value;
  }
  // From here on the variant leaves bars out. The cells are filled with dots again, because the
  // last bar drawn would otherwise still be there and hide whether anything was written.
  test::Board().variant.display.characterObjectsOnly = true;
  cells.fill('.');
  SetD0(100);
  DrawnObject left;
  EXPECT_FALSE(RenderObject(EvaluateObject(head, {}, false, true, 0), left, target));
  EXPECT_EQ(line(1), std::string(16, '.'));
}

TEST_F(Renderers, ABorderedEntryShowsEveryDigitAndItsBorderGoesWithIt) {
  // The area holds the four digits exactly, as placement sizes it; the border stands outside.
  constexpr raster::Rect kRect{50, 50, 73, 57};
  test::Bytes part;
  test::Append(part, formats::RegisterEntryPart{.operand = kD0,
                                                .settings = {.type = formats::DataType::Unsigned,
                                                             .format = {'4', '0'},
                                                             .maximum = 9999}});
  for (const formats::Border border : {formats::Border::Single, formats::Border::Double}) {
    const int style = static_cast<int>(border);
    // The round before ends with a flashing object and an erased area, while the expected frame
    // below is built on a screen without any object, so each border style starts anew.
    test::ResetRuntime();
    test::Bytes entry = Record(ObjectTypeCode::RegisterEntry, kRect, part, 70, 80, border);
    SetD0(1234);
    // Taken before the entry is rendered, so the comparison at rest covers the whole frame and
    // also catches stray pixels outside the border.
    std::vector<std::uint16_t> wanted = WithText(kRect, "1234", 70, 80);
    raster::FrameSurface<std::uint16_t> surface(wanted.data(), {800, 600});
    const raster::Canvas whole(surface, surface.Bounds());
    // The single border is an outline two pixels outside the area; the double one adds a second at
    // four pixels.
    raster::DrawOutline(whole, kRect.Grown(2), 80);
    if (border == formats::Border::Double) raster::DrawOutline(whole, kRect.Grown(4), 80);
    const raster::Rect reach = kRect.Grown(raster::BorderMargin(border));
    // Collects the pixels of the border zone without the area inside. While the entry is open its
    // inside is not compared, only that the border still stands as at rest.
    const auto around = [&](const std::vector<std::uint16_t>& frame) {
      std::vector<std::uint16_t> ring;
      for (int y = reach.top; y <= reach.bottom; ++y) {
        for (int x = reach.left; x <= reach.right; ++x) {
          if (!kRect.Contains({x, y})) ring.push_back(frame[y * 800 + x]);
        }
      }
      return ring;
    };

    DrawnObject last;
    Render(entry, last);
    EXPECT_EQ(test::Board().frame, wanted) << "at rest, border " << style;
    StartDataEntry(formats::RecordAt<ObjectRecord>(entry.data()), false, true);
    DrawnObject open;
    Render(entry, open);
    EXPECT_EQ(around(test::Board().frame), around(wanted)) << "open, border " << style;
    CloseDataEntry();

    // Set after the entry has been closed, so the blinking is checked on an entry at rest.
    entry[offsetof(ObjectRecord, effect)] = 0x80 | 2;  // flashing, fast
    // The visible phase has to be drawn first and with the same DrawnObject, since one that has
    // drawn nothing has nothing to erase.
    DrawnObject flashing;
    Render(entry, flashing, {.fast = false});
    Render(entry, flashing, {.fast = true});
    for (int y = reach.top; y <= reach.bottom; ++y) {
      for (int x = reach.left; x <= reach.right; ++x) {
        // Goes over the full reach of the border, so an erase limited to the entry's own area
        // would fail here. ASSERT ends the test at the first wrong pixel instead of reporting
        // hundreds.
        ASSERT_EQ(Pixel(x, y), Rgb(kPaper))
            << "erased, border " << style << " at " << x << "," << y;
      }
    }
  }
}

// The number being typed stands at the top right of a popup keypad's display area, in the small
// font, however large the area's own font, as the entry itself shows it.
TEST_F(Renderers, AKeypadShowsTheNumberBeingTypedAtTheTopRightOfItsDisplay) {
  constexpr raster::Rect kEntry{50, 50, 73, 57};
  constexpr raster::Rect kDisplay{300, 300, 399, 315};
  // The entry and the keypad's display share these colours, which lets the pixels of one be
  // compared directly with those of the other.
  constexpr raster::Colour kField = 15, kInk = 0;
  test::Bytes entryPart;
  test::Append(entryPart,
               formats::RegisterEntryPart{.operand = kD0,
                                          .settings = {.type = formats::DataType::Unsigned,
                                                       .format = {'4', '0'},
                                                       .maximum = 9999}});
  const test::Bytes entry = Record(ObjectTypeCode::RegisterEntry, kEntry, entryPart, kField, kInk);
  test::Bytes keypadPart;
  // The display asks for the 10x14 font, unlike the small digits expected, so the test would
  // notice if the area's font were used for the number.
  test::Append(
      keypadPart,
      formats::KeypadPart{.display = {kDisplay.left, kDisplay.top, kDisplay.right, kDisplay.bottom},
                          .displayBackground = kField,
                          .displayForeground = kInk,
                          .displayFont = static_cast<std::uint8_t>(formats::FontSize::Font10x14),
                          .style = 1});
  const test::Bytes keypad = Record(ObjectTypeCode::Keypad, kDisplay.Grown(10), keypadPart, 70, 80);
  SetD0(1234);
  StartDataEntry(formats::RecordAt<ObjectRecord>(entry.data()), true, true);
  // Both objects show the same open entry, and both must be on the screen before the loop, which
  // uses the entry's pixels as the pattern for the keypad's.
  DrawnObject shownEntry, shownKeypad;
  Render(entry, shownEntry);
  Render(keypad, shownKeypad);
  // Columns 375 to 398 and rows 300 to 307: 24 by 8 pixels, the size of the entry's area, with one
  // column left free at the right edge.
  const raster::Rect value{kDisplay.right - 24, kDisplay.top, kDisplay.right - 1, kDisplay.top + 7};
  for (int y = kDisplay.top; y <= kDisplay.bottom; ++y) {
    for (int x = kDisplay.left; x <= kDisplay.right; ++x) {
      // Inside the value the pixel is looked up at the same offset in the entry, so (375, 300) is
      // compared with (50, 50). Everywhere else the display must show its plain background.
      const std::uint16_t wanted =
          value.Contains({x, y}) ? Pixel(kEntry.left + x - value.left, kEntry.top + y - value.top)
                                 : Rgb(kField);
      ASSERT_EQ(Pixel(x, y), wanted) << x << "," << y;
    }
  }
  CloseDataEntry();
}

TEST_F(Renderers, APasswordEntryKeepsItsBorderUnderTheBlankedMessage) {
  constexpr raster::Rect kRect{50, 50, 249, 69};
  const test::Bytes entry =
      Record(ObjectTypeCode::PasswordEntry, kRect, {}, 70, 80, formats::Border::Double);
  // Password state is global and survives a DrawnObject, so it is cleared before the first draw
  // and again at the end; otherwise the message would show up in later draws.
  passwordState = {};
  DrawnObject last;
  Render(entry, last);
  // The four columns where the two outlines of a double border cross this row, two and four pixels
  // outside the area on either side.
  for (const int x : {kRect.left - 4, kRect.left - 2, kRect.right + 2, kRect.right + 4}) {
    EXPECT_EQ(Pixel(x, kRect.top + 5), Rgb(80)) << "the border at x " << x;
  }
  EXPECT_EQ(Pixel(kRect.left + 10, kRect.top + 5), Rgb(70));

  passwordState.wrongShown = true;
  DrawnObject wrong;
  Render(entry, wrong);
  EXPECT_EQ(Pixel(kRect.left + 10, kRect.top + 5), Rgb(kPaper)) << "the message's own paper";
  passwordState = {};
}

TEST_F(Renderers, AWrongPasswordIsToldInTheCellsOfItsPanel) {
  constexpr raster::Rect kRect{50, 50, 249, 69};
  const test::Bytes entry = Record(ObjectTypeCode::PasswordEntry, kRect, {}, 70, 80);
  using formats::FontSize;
  // The font of the message follows from the product in the loaded image, not from the entry,
  // whose record is the same in each case.
  const struct {
    std::uint16_t product;
    FontSize font;
  } kCases[] = {{522, FontSize::Font10x14}, {523, FontSize::Font10x14}, {525, FontSize::Font10x14},
                {687, FontSize::Font5x7},   {721, FontSize::Font5x7},   {681, FontSize::Font5x7}};
  for (const auto& c : kCases) {
    test::ResetRuntime();
    // The image must be loaded before the draw, as the product comes from it.
    test::LoadImage({.product = c.product});
    passwordState = {.wrongShown = true};
    DrawnObject last;
    Render(entry, last);
    // Drawing the message again where it belongs, in the font it belongs in, changes nothing.
    std::vector<std::uint16_t> wanted = test::Board().frame;
    raster::FrameSurface<std::uint16_t> surface(wanted.data(), {800, 600});
    // The message begins at the left edge, three rows below the top, in colour 0 on the screen's
    // paper. Text drawn at another place or in another font would change the copy and fail the
    // comparison.
    raster::DrawText(raster::Canvas(surface, surface.Bounds()), {kRect.left, kRect.top + 3},
                     kIncorrectPassword, FontOf(c.font), 0, kPaper);
    EXPECT_EQ(test::Board().frame, wanted) << c.product;
  }
  passwordState = {};
}

TEST_F(Renderers, APlcValueThatCouldNotBeReadLeavesWhatWasDrawn) {
  constexpr raster::Rect kRect{50, 50, 149, 57};
  InitPortTables();
  // A reference into the port's live tables: later writes to status and values are what the next
  // render reads.
  PortTables& port = TablesOf(1);
  const formats::RegisterDisplayPart part{
      .type = formats::DataType::Unsigned, .format = {'5', '0'}, .leadingZerosBlank = 1};
  test::Bytes bytes;
  test::Append(bytes, part);
  test::Bytes display = Record(ObjectTypeCode::RegisterDisplay, kRect, bytes, 70, 80);
  const formats::TagReference plc{.letter = OperandLetter::PlcWord,
                                  .location = formats::Port::Com1};
  // Replaces the D0 tag that Record put behind the head with one that reads through the port,
  // leaving the rest of the record as it is.
  std::memcpy(display.data() + sizeof(ObjectRecord), &plc, sizeof plc);
  const std::vector<std::uint16_t> cleared = test::Board().frame;

  // A set bit marks a register whose value is not known; bit 0 belongs to the first entry of the
  // table.
  port.memory.tagStatus[0] = 1;  // not read yet
  // Kept through all the calls on this display. After a failed read the renderer neither draws nor
  // erases, so the record and the screen still agree on the last good value.
  DrawnObject last;
  EXPECT_FALSE(Render(display, last));
  EXPECT_EQ(test::Board().frame, cleared) << "nothing shows before the value is read";
  port.memory.tagStatus[0] = 0;
  port.memory.tagTable[0] = 123;
  EXPECT_TRUE(Render(display, last));
  const std::vector<std::uint16_t> good = WithText(kRect, "  123", 70, 80);
  EXPECT_EQ(test::Board().frame, good);
  port.memory.tagStatus[0] = 1;  // the node went silent
  // A zero in the table along with the failed status: if the status were ignored, the display
  // would change from 123 to 0.
  port.memory.tagTable[0] = 0;
  EXPECT_FALSE(Render(display, last));
  EXPECT_EQ(test::Board().frame, good) << "the last good value stays";

  // An ASCII text is known only when all its registers are.
  formats::RegisterDisplayPart asciiPart{.type = formats::DataType::Ascii};
  // Four characters take two registers, two in each.
  asciiPart.ascii.length = 4;
  test::Bytes asciiBytes;
  test::Append(asciiBytes, asciiPart);
  test::Bytes text = Record(ObjectTypeCode::RegisterDisplay, kRect, asciiBytes, 70, 80);
  std::memcpy(text.data() + sizeof(ObjectRecord), &plc, sizeof plc);
  port.memory.tagStatus[0] = 0;
  // The first character sits in the low byte: 'A' | 'B' << 8 is 0x4241, as the shift binds tighter
  // than the or.
  port.memory.tagTable[0] = 'A' | 'B' << 8;
  port.memory.tagTable[1] = 'C' | 'D' << 8;
  DrawnObject lastText;
  EXPECT_TRUE(Render(text, lastText));
  const std::vector<std::uint16_t> abcd = WithText(kRect, "ABCD", 70, 80);
  EXPECT_EQ(test::Board().frame, abcd);
  // Only bit 1 is set, so the first register still counts as read. The text must stay whole all
  // the same and not turn into "AB" with an empty second half.
  port.memory.tagStatus[0] = 0b10;  // its second register went silent
  port.memory.tagTable[1] = 0;
  EXPECT_FALSE(Render(text, lastText));
  EXPECT_EQ(test::Board().frame, abcd) << "no half-read text shows";
}

// A dial from 0 to 180 degrees, with 90 pointing straight up. The values at its ends are raw
// 32-bit patterns, read according to the number type.
formats::MeterPart HalfDial(formats::NumberType type, std::uint32_t start, std::uint32_t end) {
  formats::MeterPart part;
  part.type = type;
  part.startAngle = 0;
  part.endAngle = 180;
  part.startValue = start;
  part.endValue = end;
  part.pivotX = 198;
  part.pivotY = 199;
  part.needleLength = 50;
  return part;
}

TEST_F(Renderers, TheNeedleStaysOnTheDialBetweenItsTagValues) {
  using formats::NumberType;
  // Limits and register values travel as 32-bit patterns, so a float passes by its bits and is not
  // converted to an integer.
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  // 250 of 500 is half of 180 degrees, so 90. A value beyond an end stays at that end: 600 gives
  // 180, and 0xFFFF, which is -1 when signed, gives 0. Equal end values leave no range to divide
  // by, and the needle rests at the start angle even when the value is above them.
  const struct {
    formats::MeterPart part;
    std::uint32_t raw;
    int angle;
  } kCases[] = {
      {HalfDial(NumberType::Unsigned, 0, 500), 250, 90},
      {HalfDial(NumberType::Unsigned, 0, 500), 600, 180},
      {HalfDial(NumberType::Signed, 0, 500), 0xFFFF, 0},  // -1 in a word
      {HalfDial(NumberType::Unsigned, 300, 300), 400, 0},
      {HalfDial(NumberType::Float, bits(0.5F), bits(0.5F)), bits(0.7F), 0},
      {HalfDial(NumberType::Float, bits(0), bits(0.5F)), bits(0.25F), 90},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Findmeterpoints(c.part, c.raw, 2).angle, c.angle) << c.raw;
  }
  // At 90 degrees the needle of length 50 runs straight up, from row 200 to row 150, as rows count
  // downwards.
  const NeedleGeometry up = Findmeterpoints(HalfDial(NumberType::Unsigned, 0, 500), 250, 2);
  EXPECT_EQ(up.centre, (raster::Point{200, 200}));
  EXPECT_EQ(up.end, (raster::Point{200, 150}));
}

TEST_F(Renderers, EachBarOfAMultipleBarGraphRedrawsAlone) {
  formats::MultibarPart part;
  part.style = formats::MultibarStyle::Rising;
  part.count = 3;
  // The first and the third bar read D0 and the second reads D1, so one register can be changed
  // without touching the first bar's value.
  const TagReference tags[] = {kD0, {.letter = OperandLetter::DataWord, .number = 1}, kD0};
  for (int b = 0; b < 3; ++b) {
    formats::MultibarBar& bar = part.bars[b];
    bar.tag = tags[b];
    bar.minimum = 0;
    bar.maximum = b == 2 ? 0 : 500;  // the third has equal limits
    // The bars are 15 columns wide and begin at 110, 140 and 170; the columns 117, 147 and 177
    // used below are their middles.
    const auto left = static_cast<std::int16_t>(110 + 30 * b);
    bar.full = {left, 110, static_cast<std::int16_t>(left + 14), 209};  // 100 rows
    bar.fill = 50;
    bar.line = 60;
  }
  test::Bytes partBytes;
  test::Append(partBytes, part);
  const test::Bytes graph =
      Record(ObjectTypeCode::Multibar, {100, 100, 199, 219}, partBytes, 26, 0);
  const auto& head = formats::RecordAt<ObjectRecord>(graph.data());
  // One DrawnObject is kept for each bar. The count must match the array below, so the test stops
  // here if it does not.
  ASSERT_EQ(DrawnSlots(head), 3u);
  std::array<DrawnObject, 3> slots;
  // Uses the same slots in each call, which is how a bar whose value stayed the same can be
  // skipped while its neighbour is drawn.
  const auto render = [&] {
    const ObjectState state = EvaluateObject(head, {}, false, true, 0);
    return RenderObjectSlots(state, slots, {board::Screen(), kPaper});
  };
  SetD0(250);
  LadderMemory().Data_Reg_Arry[2] = 0;
  LadderMemory().Data_Reg_Arry[3] = 0;
  EXPECT_TRUE(render());
  // The bars cover rows 110 to 209 and rise from the bottom: 250 of 500 fills 50 rows, 160 to 209,
  // so row 190 is filled and row 150 is not.
  EXPECT_EQ(Pixel(117, 190), Rgb(50)) << "250 of 500 fills the lower half";
  EXPECT_NE(Pixel(117, 150), Rgb(50));
  EXPECT_NE(Pixel(177, 200), Rgb(50)) << "equal limits leave the bar empty";
  EXPECT_FALSE(render()) << "nothing changed";
  // A mark in the first bar shows whether it is drawn again.
  test::Board().frame[150 * 800 + 117] = 1234;
  // 0x0258 is 600, above the maximum of 500, so the second bar fills up to its top.
  LadderMemory().Data_Reg_Arry[2] = 0x58;  // D1 = 600
  LadderMemory().Data_Reg_Arry[3] = 0x02;
  EXPECT_TRUE(render());
  EXPECT_EQ(Pixel(147, 112), Rgb(50)) << "above the maximum the bar is full";
  EXPECT_EQ(Pixel(117, 150), 1234) << "the first bar was left alone";
  // 100 of 500 fills 20 rows, 190 to 209. Row 180 was filled at 250 and must now be cleared, and
  // redrawing the empty part also removes the mark at row 150.
  SetD0(100);
  EXPECT_TRUE(render());
  EXPECT_NE(Pixel(117, 150), 1234) << "its own change redraws it";
  EXPECT_NE(Pixel(117, 180), Rgb(50)) << "and its empty part no longer shows the fill";
}

}  // namespace
}  // namespace orvek::firmware
