/*
 * Drives the screen engine on the fake board, from the screen register to the pixels, print bytes
 * and system register that come out. The tests that draw load an application image, put a number
 * in the register, then call ValidateScreenNumber, InitScreenPara and DisplayScreen in that order,
 * and read the board's frame or sent bytes. The board, the ladder memory and the screen state are
 * global, so these tests reset them first. Further DisplayScreen or show_screen calls stand for
 * later passes, which must draw only what changed. The last tests cover the message for a refused
 * password: where it stands, and how it goes.
 */
#include "firmware/common/screen_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "firmware/760/variants.h"
#include "firmware/common/data_entry.h"
#include "firmware/common/ladder.h"
#include "firmware/common/messages.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_engine.h"
#include "firmware/common/printing.h"
#include "formats/object_parts.h"
#include "raster/palette.h"
#include "raster/text.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"
#include "tests/firmware/common/runtime_state.h"

namespace orvek::firmware {
namespace {

using formats::ObjectRecord;

// Loads four screens whose boxes differ in colour and lie apart, so that one pixel tells whether a
// given screen's object was drawn. Screen 2 borrows the objects of screen 1, screen 3 is protected
// by the password 77, and screen 0 is the one that asks for it.
class Screens : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetRuntime();
    test::LoadImage({.screens = test::Concat({
                         test::Screen({.number = 0,
                                       .background = 5,
                                       .objectCount = 1,
                                       .objects = test::Box({0, 0, 9, 9}, 40)}),
                         test::Screen({.number = 1,
                                       .background = 6,
                                       .objectCount = 1,
                                       .objects = test::Box({100, 100, 109, 109}, 41)}),
                         test::Screen({.number = 2,
                                       .background = 7,
                                       .objectCount = 1,
                                       .objects = test::Box({200, 200, 209, 209}, 42),
                                       .associated = 1}),
                         test::Screen({.number = 3,
                                       .password = 77,
                                       .objectCount = 1,
                                       .objects = test::Box({300, 300, 309, 309}, 43)}),
                     })});
  }

  // The frame is stored row by row, 800 pixels to a row: (205, 205) is element 205 * 800 + 205 =
  // 164205.
  static std::uint16_t Pixel(int x, int y) { return test::Board().frame[y * 800 + x]; }
  static std::uint16_t Rgb(raster::Colour code) { return raster::Color16Bit[code]; }

  /// What the main loop does when the screen register changes, and one pass of the display.
  static void GoTo(std::uint16_t number) {
    // The register comes first, since the calls after it take no number and work from what it
    // holds. They may change it too: for a protected screen it holds 0 afterwards, not the number
    // given here.
    SetCurrentScreen(number);
    ValidateScreenNumber();
    InitScreenPara();
    DisplayScreen();
  }
};

TEST_F(Screens, TheRegisterChoosesTheScreenAndItsAssociatedScreensObjects) {
  GoTo(2);
  EXPECT_EQ(Pixel(205, 205), Rgb(42));
  EXPECT_EQ(Pixel(105, 105), Rgb(41)) << "the associated screen's object";
  // This point lies in neither box. The background is screen 2's own, as the associated screen
  // lends its objects but not its colour 6.
  EXPECT_EQ(Pixel(400, 400), Rgb(7)) << "the screen's background";

  // A copy, because the pass below works on the board's own frame and a reference would compare
  // that frame with itself.
  const std::vector<std::uint16_t> frame = test::Board().frame;
  EXPECT_EQ(show_screen(), 0u);
  EXPECT_EQ(test::Board().frame, frame) << "an idle pass writes no pixel";

  GoTo(1);
  // The old screen's box must be painted over, here with the new screen's background.
  EXPECT_EQ(Pixel(205, 205), Rgb(6));
  EXPECT_EQ(Pixel(105, 105), Rgb(41));
}

TEST_F(Screens, ANumberWithoutAScreenShowsScreenNotDefinedForOneToTwoSeconds) {
  GoTo(99);
  EXPECT_FALSE(screenState.screenFound);
  // The wait shows as time gone by on the fake board since the reset, at a hundred ticks a second:
  // 100 to 200 ticks are one to two seconds.
  EXPECT_GE(test::Board().time, 100u);
  EXPECT_LE(test::Board().time, 200u);
  GoTo(1);
  EXPECT_EQ(Pixel(105, 105), Rgb(41));
}

TEST_F(Screens, AProtectedScreenOpensOnlyWithItsPassword) {
  GoTo(1);
  GoTo(3);
  EXPECT_EQ(CurrentScreen(), 0) << "the password screen";
  EXPECT_EQ(Pixel(5, 5), Rgb(40));
  EXPECT_NE(Pixel(305, 305), Rgb(43));

  // A wrong password is refused without ending the request, so the right one still opens the
  // screen afterwards.
  EXPECT_FALSE(AcceptPassword(76));
  EXPECT_TRUE(AcceptPassword(77));
  EXPECT_EQ(CurrentScreen(), 3);
  // AcceptPassword has already put 3 in the register; the screen itself appears only with the next
  // validation and pass.
  ValidateScreenNumber();
  DisplayScreen();
  EXPECT_EQ(Pixel(305, 305), Rgb(43));

  // Screen 1 is also the one that AbortPassword has to return to below, being the last shown
  // before screen 3 was asked for.
  GoTo(1);
  GoTo(3);
  EXPECT_EQ(CurrentScreen(), 0) << "leaving a protected screen forgets its password";
  AbortPassword();
  EXPECT_EQ(CurrentScreen(), 1);
}

}  // namespace
}  // namespace orvek::firmware

namespace orvek::firmware {
namespace {

/// A text that shows `text` at the top left of `rect`.
test::Bytes TextAt(raster::Rect rect, std::string_view text) {
  ObjectRecord head;
  head.kind = formats::ObjectTypeCode::Text;
  head.rect = {static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
               static_cast<std::int16_t>(rect.right), static_cast<std::int16_t>(rect.bottom)};
  test::Bytes part;
  test::Append(part, formats::TextPart{.length = static_cast<std::uint16_t>(text.size())});
  test::AppendText(part, text);
  test::Bytes body;
  // The body's order is fixed: the value tag first, even when it is empty, then the part with the
  // text right behind its head. The part's length counts the text alone.
  test::Append(body, formats::TagReference{});
  test::Append(body, part);
  return test::ObjectOf(head, body);
}

/// A filled rectangle shown while D0 is 1.
test::Bytes ShownBox(raster::Rect rect, std::uint8_t fill) {
  ObjectRecord head;
  head.kind = formats::ObjectTypeCode::Rectangle;
  head.rect = {static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
               static_cast<std::int16_t>(rect.right), static_cast<std::int16_t>(rect.bottom)};
  head.background = fill;
  head.foreground = fill;
  // The flag and the block go together: the flag says that the object has a show/hide block, and
  // the block then stands at the start of the body, before the tag and the part.
  head.animations = ObjectRecord::kShowHide;
  test::Bytes body;
  test::Append(
      body, formats::ShowHideBlock{.tag = {.letter = formats::OperandLetter::DataWord, .number = 0},
                                   .mode = formats::RangeMode::Within,
                                   .low = 1,
                                   .high = 1});
  test::Append(body, formats::TagReference{});
  test::Append(body, formats::ShapePart{});
  return test::ObjectOf(head, body);
}

TEST(Overlaps, AnObjectThatHidesLeavesWhatLiesUnderItAndWhatIsRedrawnStaysUnderWhatIsAbove) {
  test::ResetBoard();
  LadderMemory() = {};
  screenState = {};
  // Set before the first pass, so that the box is really drawn once and has something to uncover
  // when it hides.
  LadderMemory().Data_Reg_Arry[0] = 1;
  // A large box, a box on it that hides, and a box above both that stays.
  test::LoadImage(
      {.screens = test::Screen(
           {.number = 1,
            .background = 7,
            .objectCount = 3,
            .objects = test::Concat({test::Box({0, 0, 99, 99}, 40), ShownBox({20, 20, 59, 59}, 41),
                                     test::Box({50, 50, 69, 69}, 42)})})});
  SetCurrentScreen(1);
  ValidateScreenNumber();
  InitScreenPara();
  DisplayScreen();
  const auto pixel = [](int x, int y) { return test::Board().frame[y * 800 + x]; };
  // Only the large box and the hiding one cover (30, 30), so it tells which of the two is seen.
  // All three cover (55, 55), where repairing the large box could wrongly paint over the topmost
  // one.
  ASSERT_EQ(pixel(30, 30), raster::Color16Bit[41]);
  LadderMemory().Data_Reg_Arry[0] = 0;
  DisplayScreen();
  EXPECT_EQ(pixel(30, 30), raster::Color16Bit[40])
      << "the box below shows where the hidden one was";
  EXPECT_EQ(pixel(55, 55), raster::Color16Bit[42]) << "and the box above stays above";
  // Taken after the repair. The next pass must leave this frame alone, or the objects would keep
  // redrawing one another for as long as the screen is shown.
  const std::vector<std::uint16_t> settled = test::Board().frame;
  DisplayScreen();
  EXPECT_EQ(test::Board().frame, settled);
  EXPECT_EQ(show_screen(), 0u) << "nothing is drawn again while nothing changes";
}

TEST(PlcPresence, EachPassPublishesWhichPortsHaveAPlcAnswering) {
  test::ResetBoard();
  LadderMemory() = {};
  screenState = {};
  LadderMemory().Sys_Reg_Arry[7] = 0x21;  // port 3's bit, and one that is not a port's
  PlcPortOf(1).plcPresent = 1;
  PlcPortOf(2).plcPresent = 0;
  test::LoadImage({.screens = test::Screen({.number = 1})});
  SetCurrentScreen(1);
  ValidateScreenNumber();
  InitScreenPara();
  DisplayScreen();
  // The flag is not part of the memory that the test clears, so it is put back for later tests.
  // The register keeps what the pass wrote.
  PlcPortOf(1).plcPresent = 0;
  // From 0x21, the pass clears 0x20, as port 3 has no PLC answering, and sets 0x40 for port 1. The
  // bit 0x01 belongs to no port and must survive, which leaves 0x41.
  EXPECT_EQ(LadderMemory().Sys_Reg_Arry[7], 0x41);
}

TEST(PrintedScreens, AScreenMarkedForPrintingPrintsWhatItShowsOnceWhenEntered) {
  test::ResetBoard();
  LadderMemory() = {};
  screenState = {};
  // With every handshake waiting for a command byte, no download starts while the screen is
  // printed.
  for (volatile pclink::Handshake& handshake : pclink::handshakes) handshake.count = 5;
  test::LoadImage({.screens = test::Screen({.number = 1,
                                            .objectCount = 2,
                                            .objects = test::Concat({TextAt({0, 0, 59, 7}, "PUMP"),
                                                                     TextAt({0, 8, 59, 15}, "ON")}),
                                            .printMode = formats::PrintMode::PrintOnceThenDisplay,
                                            .printColumns = 4,
                                            .printCharacters = 8}),
                   .printerColumns = 4});
  SetCurrentScreen(1);
  ValidateScreenNumber();
  InitScreenPara();
  DisplayScreen();
  // The second pass is what proves the "once": a screen that printed on each pass would send its
  // eight characters twice.
  DisplayScreen();
  const std::string printed(test::Board().sent[0].begin(), test::Board().sent[0].end());
  // The texts lie 8 pixel rows apart and so fall in neighbouring rows of the print map. The 8
  // characters are 4 columns of each row, where the blanks after ON count as well.
  EXPECT_EQ(printed, "PUMPON  ") << "each row's four columns, once";
}

// Only the printing message shows; the palette builds and the vertical grey build show nothing.
TEST(PrintedScreens, AScreenThatIsOnlyPrintedLeavesTheDisplayAlone) {
  for (const Variant* build : {&board760::kFw760, &board760::kFw760k, &board760::kFw760c}) {
    test::ResetBoard();
    // Set after the reset and before the image is built, since the rest of the pass, from loading
    // to drawing, is to run as this build.
    test::Board().variant = *build;
    LadderMemory() = {};
    screenState = {};
    for (volatile pclink::Handshake& handshake : pclink::handshakes) handshake.count = 5;
    test::LoadImage({.screens = test::Screen({.number = 1,
                                              .background = MessagePaper(),
                                              .objectCount = 1,
                                              .objects = TextAt({0, 0, 59, 7}, "PUMP"),
                                              .printMode = formats::PrintMode::PrintOnly,
                                              .printColumns = 4,
                                              .printCharacters = 4}),
                     .printerColumns = 4});
    SetCurrentScreen(1);
    ValidateScreenNumber();
    InitScreenPara();
    DisplayScreen();
    const std::string printed(test::Board().sent[0].begin(), test::Board().sent[0].end());
    EXPECT_EQ(printed, "PUMP") << build->name;
    // The screen's background was chosen as the message's paper, so this colour is right whether
    // or not the build shows a message. The loops cover the text's own rectangle, where a single
    // pixel of PUMP would show that the object was drawn.
    const std::uint16_t paper = raster::Color16Bit[MessagePaper()];
    for (int y = 0; y <= 7; ++y) {
      for (int x = 0; x <= 59; ++x) ASSERT_EQ(test::Board().frame[y * 800 + x], paper);
    }
    EXPECT_EQ(test::Board().AnyInk(), build->display.printOnlyMessage)
        << build->name << ": the printing message";
  }
  // The loop leaves the last build's variant on the shared board; later tests must not start with
  // it.
  test::ResetBoard();
}

}  // namespace
}  // namespace orvek::firmware

namespace orvek::firmware {
namespace {

TEST(WrongPassword, EachModelTellsItAtItsOwnPlace) {
  using Place = WrongPasswordMessage::Place;
  using formats::FontSize;
  constexpr std::optional<raster::Size> kGraphic;
  constexpr std::optional<raster::Size> kCells = raster::Size{12, 16};
  // The first four fields go into WrongPasswordMessageFor, the last four are what it must return.
  // An empty cell stands for a graphic screen.
  const struct {
    std::uint16_t product;
    bool keypad;
    // Matters to keypad models alone: without it product 905 shows no message, while product 523,
    // which has no keypad, still gets its message at the entry.
    bool told;
    std::optional<raster::Size> cell;
    Place place;
    FontSize font;
    raster::Point at;
    int advance;
  } kCases[] = {
      // The touch models, those with keys beside the screen too, over the password object.
      {523, false, true, kGraphic, Place::AtEntry, FontSize::Font10x14, {}, 0},
      {721, false, true, kGraphic, Place::AtEntry, FontSize::Font5x7, {}, 0},
      {683, false, true, kGraphic, Place::AtEntry, FontSize::Font5x7, {}, 0},
      {524, true, true, kGraphic, Place::Fixed, FontSize::Font10x14, {250, 350}, 24},
      // The graphic units.
      {508, true, true, kGraphic, Place::Fixed, FontSize::Font5x7, {0, 16}, 6},
      {804, true, true, kGraphic, Place::Fixed, FontSize::Font5x7, {0, 16}, 6},
      {820, true, true, kGraphic, Place::Fixed, FontSize::Font5x7, {0, 16}, 6},
      {909, true, true, kGraphic, Place::Fixed, FontSize::Font5x7, {0, 16}, 6},
      // The h10s' two lines, where line 2 is line 0 again.
      {501, true, true, kCells, Place::Fixed, FontSize::Font5x7, {0, 0}, 12},
      {821, true, true, kCells, Place::Fixed, FontSize::Font5x7, {0, 0}, 12},
      {825, true, true, kCells, Place::Fixed, FontSize::Font5x7, {0, 0}, 12},
      // The others: line 2 of a character display, in its cells; on a graphic screen pixel row 2,
      // in the small font's cells.
      {504, true, true, kCells, Place::Fixed, FontSize::Font5x7, {0, 32}, 12},
      {885, true, true, kCells, Place::Fixed, FontSize::Font5x7, {0, 32}, 12},
      {722, true, true, kGraphic, Place::Fixed, FontSize::Font5x7, {0, 2}, 6},
      {512, false, true, kGraphic, Place::Fixed, FontSize::Font5x7, {0, 2}, 6},
      {603, false, true, kGraphic, Place::Fixed, FontSize::Font5x7, {0, 2}, 6},
      {511, false, true, kGraphic, Place::Fixed, FontSize::Font5x7, {0, 2}, 6},
      {921, true, true, kGraphic, Place::Fixed, FontSize::Font5x7, {0, 2}, 6},
      // A build whose keypad models beep alone.
      {905, true, false, kGraphic, Place::None, FontSize::Font5x7, {}, 0},
      {523, false, false, kGraphic, Place::AtEntry, FontSize::Font10x14, {}, 0},
  };
  for (const auto& c : kCases) {
    const WrongPasswordMessage told = WrongPasswordMessageFor(c.product, c.keypad, c.told, c.cell);
    EXPECT_EQ(told.place, c.place) << c.product;
    // Only the fields that have a meaning for the place are compared. A message at the entry takes
    // its position from that object, so its font is checked but no point or advance.
    if (told.place == Place::None) continue;
    EXPECT_EQ(told.font, c.font) << c.product;
    if (told.place != Place::Fixed) continue;
    EXPECT_EQ(told.at.x, c.at.x) << c.product;
    EXPECT_EQ(told.at.y, c.at.y) << c.product;
    EXPECT_EQ(told.advance, c.advance) << c.product;
  }
}

/// A password entry: head, value tag, no part.
test::Bytes PasswordEntryAt(formats::StoredRect rect) {
  ObjectRecord head;
  head.kind = formats::ObjectTypeCode::PasswordEntry;
  head.rect = rect;
  head.background = 5;
  head.foreground = 0;
  test::Bytes body;
  test::Append(body, formats::TagReference{});
  return test::ObjectOf(head, body);
}

TEST(WrongPassword, AKeypadPanelsMessageStandsInCellsOverTheScreenAndGoesWithTheNextDigit) {
  // The entry and password state must be cleared too, not just the board and the screen state,
  // since digits or an open request left by another test would change what the keys do here.
  test::ResetRuntime();
  // Together with product 722 this picks the fixed place of the table above: pixel row 2, with the
  // letters 6 pixels apart.
  test::Board().variant.input = Input::KeypadWithLeds;
  // The message's line crosses the box, whose part under it must come back.
  test::LoadImage({.product = 722,
                   .screens = test::Concat({
                       test::Screen({.number = 0,
                                     .background = 5,
                                     .objectCount = 2,
                                     .objects = test::Concat({test::Box({0, 10, 39, 30}, 40),
                                                              PasswordEntryAt({90, 0, 114, 8})})}),
                       test::Screen({.number = 3, .password = 77}),
                   })});
  // Asking for the protected screen 3 is what opens the password screen with a request pending;
  // going to screen 0 directly would leave nothing to accept.
  SetCurrentScreen(3);
  ValidateScreenNumber();
  InitScreenPara();
  DisplayScreen();
  ASSERT_EQ(CurrentScreen(), formats::kPasswordScreen);
  const auto pixel = [](int x, int y) { return test::Board().frame[y * 800 + x]; };
  // One digit 2 is a wrong password, as screen 3 wants 77.
  DataEntryKey(formats::DigitKey(2));
  DisplayScreen();
  // The screen with one digit typed and no message, kept to compare with after the message has
  // gone.
  const std::vector<std::uint16_t> typed = test::Board().frame;

  DataEntryKey(formats::KeyFunction::AcceptPassword);
  DisplayScreen();
  EXPECT_EQ(CurrentScreen(), formats::kPasswordScreen);
  std::vector<std::uint16_t> wanted = test::Board().frame;
  EXPECT_NE(wanted, typed);
  // The letters stand a cell of the small font apart, from pixel row 2: drawing them there again
  // changes nothing.
  raster::FrameSurface<std::uint16_t> surface(wanted.data(), {800, 600});
  // Draws on the copy, not on the board. Colours 0 and 5 are those of the password entry, and any
  // difference in place, font, spacing or colour would make the copy differ from the frame.
  raster::DrawText(raster::Canvas(surface, surface.Bounds()), {0, 2}, kWrongPassword,
                   FontOf(formats::FontSize::Font5x7), 0, 5);
  EXPECT_EQ(test::Board().frame, wanted);
  EXPECT_EQ(show_screen(), 0u) << "it is drawn once";
  // A print of the screen takes it too, in the map's first row.
  const std::span<const std::uint8_t> map = PrintBuff();
  EXPECT_EQ(std::string(map.begin(), map.begin() + kWrongPassword.size()), kWrongPassword);

  // The same digit as before the refusal. The frame can match the earlier one only if the refused
  // digit was dropped from the entry and everything under the message was drawn again.
  DataEntryKey(formats::DigitKey(2));
  DisplayScreen();
  EXPECT_EQ(test::Board().frame, typed) << "the message went and the box is whole again";
  // The map is a view of the print buffer, not a copy, so it shows the buffer as it stands after
  // this pass. The message's places must hold spaces again, or a later print would still carry it.
  EXPECT_EQ(std::string(map.begin(), map.begin() + kWrongPassword.size()),
            std::string(kWrongPassword.size(), ' '))
      << "and from the print map";
  EXPECT_EQ(pixel(20, 20), raster::Color16Bit[40]);
  // The keypad setting was made on the board that the tests share.
  test::ResetBoard();
}

}  // namespace
}  // namespace orvek::firmware
