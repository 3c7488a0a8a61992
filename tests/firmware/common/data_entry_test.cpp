/*
 * Drives value entry and password entry from key stroke to result on a simulated board. Each
 * fixture resets the global runtime, loads an application image built in memory and brings up a
 * screen, because entry, popup and password state all live in globals that would carry over
 * between tests. Some tests push touch points through the key buffer and so exercise touch keys,
 * tasks and popups too; others hand a record in a byte buffer to StartDataEntry and send key
 * functions straight to DataEntryKey. Outcomes are read from the ladder's data registers, the
 * entry's text, the current screen number and the pixels of the frame.
 */
#include "firmware/common/data_entry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "firmware/common/application_reader.h"
#include "firmware/common/beeps.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_requests.h"
#include "firmware/common/popups.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/task_interpreter.h"
#include "firmware/common/touch.h"
#include "formats/object_parts.h"
#include "raster/palette.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"
#include "tests/firmware/common/runtime_state.h"

namespace orvek::firmware {
namespace {

using formats::DataKind;
using formats::DataType;
using formats::KeyFunction;
using formats::ObjectRecord;
using formats::ObjectTypeCode;
using formats::OperandLetter;
using formats::TaskCode;
using test::Bytes;

constexpr std::uint16_t kPopup = 65001;
// Edges are inclusive. The entry lies wholly outside the popup's area, so opening the popup does
// not cover it.
constexpr formats::StoredRect kEntryArea{100, 100, 159, 115};
constexpr formats::StoredRect kPopupArea{300, 200, 499, 399};
// Two different palette codes, so a single pixel inside the popup's area tells whether the popup
// or the screen beneath it is showing.
constexpr std::uint8_t kUnder = 41, kPopupPaper = 9;

/// A register entry of tag `tag` of the own node's block, reading the same register.
Bytes RegisterEntry(formats::StoredRect rect, std::uint8_t tag, formats::TagReference operand,
                    formats::RegisterEntrySettings settings) {
  ObjectRecord head;
  head.kind = ObjectTypeCode::RegisterEntry;
  head.rect = rect;
  head.background = 70;
  head.foreground = 80;
  Bytes body;
  // The tag reference names the register that is written, the operand after it the one that is
  // read for display. Callers pass a matching pair, except the test of an unreadable value, which
  // sets them apart on purpose.
  test::Append(body, formats::StoredTagReference{.tag = tag});
  test::Append(body, formats::RegisterEntryPart{.operand = operand, .settings = settings});
  return test::ObjectOf(head, body);
}

Bytes Key(KeyFunction function) {
  return test::TaskOf(TaskCode::KeyFunction, static_cast<std::uint8_t>(function));
}

// The screen number travels in the task's parameters, not in its code byte, which stays 0 here.
Bytes GoToPopup(std::uint16_t screen) {
  Bytes parameters;
  test::Append(parameters, formats::PopupTask{.screen = screen});
  return test::TaskOf(TaskCode::GoToPopup, 0, parameters);
}

// Four keys of 50 by 50 pixels fill the popup's width: column 2 spans x 400 to 449. They start at
// y 300, which leaves the probed pixel (400, 250) on bare popup background.
constexpr formats::StoredRect Cell(int column) {
  return {static_cast<std::int16_t>(300 + 50 * column), 300,
          static_cast<std::int16_t>(349 + 50 * column), 349};
}

// Packs a touch point as the key buffer holds it, x in the upper 16 bits and y in the lower. For
// kEntryArea, (100 + 159) / 2 = 129 and (100 + 115) / 2 = 107, giving 129 << 16 | 107.
constexpr std::uint32_t Centre(const formats::StoredRect& r) {
  return std::uint32_t(r.left + r.right) / 2 << 16 | std::uint32_t(r.top + r.bottom) / 2;
}

// The format's two characters are the count of digits and the count of decimals, so these entries
// show five places and no point.
formats::RegisterEntrySettings Unsigned(std::uint32_t minimum, std::uint32_t maximum) {
  return {.type = DataType::Unsigned,
          .usesPopup = 1,
          .format = {'5', '0'},
          .minimum = minimum,
          .maximum = maximum};
}

// Registers are stored low byte first: register 1 is byte 2 plus byte 3 shifted up by 8.
std::uint16_t Word(unsigned n) {
  return static_cast<std::uint16_t>(LadderMemory().Data_Reg_Arry[2 * n] |
                                    LadderMemory().Data_Reg_Arry[2 * n + 1] << 8);
}

// The lower-numbered register holds the low half, so D2 is bits 0 to 15 and D3 bits 16 to 31.
std::uint32_t DoubleWord(unsigned n) { return Word(n) | std::uint32_t{Word(n + 1)} << 16; }

class DataEntry : public testing::Test {
 protected:
  // Tags are addressed by their position in the block: 0 is D0000, 1 is D0001, 2 is the four-byte
  // D0002 and 3 is D0004. Reordering them would redirect the writes of every case below that
  // passes a tag number.
  void SetUp() override {
    test::ResetRuntime();
    const formats::TagReference d0{.letter = OperandLetter::DataWord, .number = 0};
    test::LoadImage({
        .nodes = test::OwnNode({test::Block(
            "D0000", 0,
            {test::Tag(DataKind::Register, "D0000", 2), test::Tag(DataKind::Register, "D0001", 2),
             test::Tag(DataKind::Register, "D0002", 4),
             test::Tag(DataKind::Register, "D0004", 2)})}),
        .screens = test::Concat({
            test::Screen(
                {.number = 1,
                 .background = 6,
                 .objectCount = 2,
                 .objects = test::Concat({RegisterEntry(kEntryArea, 0, d0, Unsigned(0, 100)),
                                          test::Box(kPopupArea, kUnder)}),
                 .keyCount = 1,
                 .touchKeys = test::TouchKey(kEntryArea, GoToPopup(kPopup))}),
            test::Screen({.number = kPopup,
                          .background = kPopupPaper,
                          .keyCount = 4,
                          .touchKeys = test::Concat({
                              test::TouchKey(Cell(0), Key(formats::DigitKey(4))),
                              test::TouchKey(Cell(1), Key(formats::DigitKey(2))),
                              test::TouchKey(Cell(2), Key(KeyFunction::AcceptEntry)),
                              test::TouchKey(Cell(3), Key(KeyFunction::HidePopup)),
                          }),
                          .popupArea = kPopupArea}),
        }),
    });
    // The image must be loaded first; these four calls then bring up the screen in the order that
    // the other tests here follow as well.
    SetCurrentScreen(1);
    ValidateScreenNumber();
    InitScreenPara();
    DisplayScreen();
  }

  // Plays one full stroke: the press and the lift are both queued before the key task runs, and
  // the screen is drawn afterwards, so assertions see the state after the stroke and its redraw.
  static void Touch(std::uint32_t point) {
    for (const std::uint32_t entry : {point, touch::kLifted}) {
      touch::KeyBufferIntrBased.entries[touch::KeyBufferIntrBased.writePtr] = entry;
      // The cast wraps the write position from 255 back to 0, as the buffer is a ring indexed by a
      // byte.
      touch::KeyBufferIntrBased.writePtr =
          static_cast<std::uint8_t>(touch::KeyBufferIntrBased.writePtr + 1);
    }
    KeyTaskIntrBased();
    DisplayScreen();
  }

  // The frame is row by row, 800 pixels each: (400, 250) is element 200400. An x of 800 or more
  // would read from the next row.
  static std::uint16_t Pixel(int x, int y) {
    return test::Board().frame[static_cast<std::size_t>(y * 800 + x)];
  }
  static std::uint16_t Colour(std::uint8_t code) { return raster::Color16Bit[code]; }
};

// Walks the whole path: the touch key under the entry runs the popup task, the popup's own keys
// type, and accepting both writes the register and closes the popup.
TEST_F(DataEntry, TouchingAnEntryThenFourTwoEnterOnItsPopupWrites42AndRestoresTheScreen) {
  // Starting from 7 instead of 0 makes an early write, or one that clears the register, visible
  // before the value is accepted.
  LadderMemory().Data_Reg_Arry[0] = 7;
  EXPECT_EQ(Pixel(400, 250), Colour(kUnder));
  Touch(Centre(kEntryArea));
  ASSERT_TRUE(DataEntryOpen());
  ASSERT_TRUE(PopupKeypadOpen());
  EXPECT_EQ(Pixel(400, 250), Colour(kPopupPaper)) << "the popup lies over the screen";

  Touch(Centre(Cell(0)));
  Touch(Centre(Cell(1)));
  EXPECT_EQ(Word(0), 7) << "nothing is written before the entry is accepted";
  EXPECT_EQ(EntryText().View(), "   42");
  Touch(Centre(Cell(2)));
  EXPECT_EQ(Word(0), 42);
  EXPECT_FALSE(DataEntryOpen());
  EXPECT_FALSE(popupState.open);
  EXPECT_EQ(Pixel(400, 250), Colour(kUnder)) << "what lay under the popup is back";
}

// Typing 4, 2, 2 gives 422, above the maximum of 100. The refusal leaves the popup open with the
// register untouched, so the user can correct the value.
TEST_F(DataEntry, AValueOutsideItsLimitsIsNotWrittenAndTheEntryStaysOpen) {
  Touch(Centre(kEntryArea));
  for (int key : {0, 1, 1}) Touch(Centre(Cell(key)));  // 4, 2, 2
  // Cleared just before accepting, so that the 1 checked below can only come from the refused
  // value and not from an earlier key.
  InValKey = 0;
  Touch(Centre(Cell(2)));
  EXPECT_EQ(Word(0), 0);
  EXPECT_EQ(InValKey, 1);
  EXPECT_TRUE(PopupKeypadOpen());
  // The 2 replaces the refused 422 rather than extending it; had it been appended, the value would
  // still be over the limit and the next accept would fail too.
  Touch(Centre(Cell(1)));  // a new digit starts the value anew
  Touch(Centre(Cell(2)));
  EXPECT_EQ(Word(0), 2);
  EXPECT_FALSE(popupState.open);

  // The second opening checks the other way out: a 4 has been typed, yet the register keeps the 2
  // accepted before.
  Touch(Centre(kEntryArea));
  Touch(Centre(Cell(0)));
  Touch(Centre(Cell(3)));  // the popup's close key
  EXPECT_FALSE(popupState.open);
  EXPECT_FALSE(DataEntryOpen());
  EXPECT_EQ(Word(0), 2) << "closing the popup writes nothing";
  EXPECT_EQ(Pixel(400, 250), Colour(kUnder));
}

// Here the popup is an ordinary screen that happens to contain an entry, so the popup and the
// entry have separate lifetimes: showing the popup opens no entry, and accepting the value does
// not close the popup.
TEST_F(DataEntry, AnEntryOnAPopupScreenTakesItsValueThere) {
  constexpr std::uint16_t kEntryPopup = 65002;
  constexpr formats::StoredRect kOpen{600, 500, 699, 549};
  constexpr formats::StoredRect kInPopup{320, 220, 379, 235};
  const formats::TagReference d1{.letter = OperandLetter::DataWord, .number = 1};
  formats::RegisterEntrySettings inPlace = Unsigned(0, 1000);
  // Without a keypad popup of its own the entry takes its value in place; its touch key
  // accordingly passes screen 0 to the popup task.
  inPlace.usesPopup = 0;
  // Replaces the image loaded by SetUp, which is why the screen has to be brought up again below.
  test::LoadImage({
      .nodes = test::OwnNode({test::Block(
          "D0000", 0,
          {test::Tag(DataKind::Register, "D0000", 2), test::Tag(DataKind::Register, "D0001", 2)})}),
      .screens = test::Concat({
          test::Screen({.number = 1,
                        .keyCount = 1,
                        .touchKeys = test::TouchKey(kOpen, GoToPopup(kEntryPopup))}),
          test::Screen({.number = kEntryPopup,
                        .objectCount = 1,
                        .objects = RegisterEntry(kInPopup, 1, d1, inPlace),
                        .keyCount = 1,
                        .touchKeys = test::TouchKey(kInPopup, GoToPopup(0)),
                        .popupArea = kPopupArea}),
      }),
  });
  SetCurrentScreen(1);
  ValidateScreenNumber();
  InitScreenPara();
  DisplayScreen();
  Touch(Centre(kOpen));
  ASSERT_TRUE(popupState.open);
  EXPECT_FALSE(DataEntryOpen());
  Touch(Centre(kInPopup));
  ASSERT_TRUE(DataEntryOpen());
  // This popup has no digit keys to touch, so the key functions are sent directly. The value 75
  // lies within the raised limit of 1000.
  for (const unsigned digit : {7u, 5u}) DataEntryKey(formats::DigitKey(digit));
  DataEntryKey(KeyFunction::AcceptEntry);
  EXPECT_EQ(Word(1), 75);
  EXPECT_TRUE(popupState.open) << "the popup stays until it is closed";
}

/// Opens an entry built for the case and types its keys.
struct Typed {
  formats::RegisterEntrySettings settings;
  formats::TagReference operand;
  // Must name the same register as the operand: tag 0 goes with D0, 2 with D2 and 3 with D4.
  std::uint8_t tag;
  // The list only refers to an array of keys. That array lives as long as the table whose braces
  // initialise it, or until the end of the call when written as an argument, so a Typed copied
  // elsewhere must not outlive it.
  std::initializer_list<KeyFunction> keys;
};

// The record handed to StartDataEntry lies inside the caller's buffer. The caller owns the bytes
// so that the record stays valid even if the entry is still open when this returns.
void Type(const Typed& typed, Bytes& storage) {
  storage = RegisterEntry({10, 10, 109, 25}, typed.tag, typed.operand, typed.settings);
  StartDataEntry(formats::RecordAt<ObjectRecord>(storage.data()), false, true);
  for (const KeyFunction key : typed.keys) DataEntryKey(key);
  DataEntryKey(KeyFunction::AcceptEntry);
}

// Each case types through DataEntryKey and compares the raw register bits, not a decoded value.
// Digit keys run from K(13) for 0, so K(18) is 5, K(23) is A and K(28) is F.
TEST_F(DataEntry, EveryDataTypeWritesWhatIsTypedAsItsRegisterHoldsIt) {
  using K = KeyFunction;
  const formats::TagReference d0{.letter = OperandLetter::DataWord, .number = 0};
  const formats::TagReference d2{.letter = OperandLetter::DataDoubleWord, .number = 2};
  // The minimum is taken as signed and stored as its 32-bit pattern, so -100 becomes 0xFFFFFF9C;
  // the entry's type decides how the limits are read back.
  const auto settings = [](DataType type, char digits, char decimals, std::int32_t minimum,
                           std::uint32_t maximum) {
    return formats::RegisterEntrySettings{.type = type,
                                          .format = {digits, decimals},
                                          .minimum = static_cast<std::uint32_t>(minimum),
                                          .maximum = maximum};
  };
  formats::RegisterEntrySettings timesTen = settings(DataType::Unsigned, '5', '0', 0, 65535);
  // The step applies on the way to the register: typing 50 writes 500.
  timesTen.arithmetic.steps[0] = {formats::Operation::Multiply, 10};
  const float twelve34 = 12.34f;
  // Worked results: -5 in 16 bits is 0xFFFB; 1, 2, 3, 4 in a three-place BCD field leaves 0x234;
  // 12345 in four places leaves 2345; with two decimals the keys 1, 2, 3, 4 mean 12.34 without a
  // point being typed. In the cursor case 2 is typed, the cursor moves to the empty tens place and
  // one step up makes it 1, hence 12. The float case has both limits at 0 and is still written.
  const struct {
    const char* what;
    Typed typed;
    unsigned reg;
    std::uint32_t written;
  } kCases[] = {
      {"unsigned",
       {settings(DataType::Unsigned, '5', '0', 0, 65535), d0, 0, {K(14), K(15), K(16)}},
       0,
       123},
      {"signed negative",
       {settings(DataType::Signed, '5', '0', -100, 100), d0, 0, {K::Sign, K(18)}},
       0,
       0xFFFB},
      {"hexadecimal",
       {settings(DataType::Hexadecimal, '4', '0', 0, 0xFFFF), d0, 0, {K(23), K(28)}},
       0,
       0xAF},
      {"BCD keeps its places",
       {settings(DataType::Bcd, '3', '0', 0, 0x999), d0, 0, {K(14), K(15), K(16), K(17)}},
       0,
       0x234},
      {"a digit too many drops the first",
       {settings(DataType::Unsigned, '4', '0', 0, 99999),
        d0,
        0,
        {K(14), K(15), K(16), K(17), K(18)}},
       0,
       2345},
      {"float with its point",
       {settings(DataType::Float, '5', '2', 0, 0), d2, 2, {K(14), K(15), K(16), K(17)}},
       2,
       std::bit_cast<std::uint32_t>(twelve34)},
      {"arithmetic applied to what is typed", {timesTen, d0, 0, {K(18), K(13)}}, 0, 500},
      {"4-byte 0 stepped down",
       {settings(DataType::Unsigned, 'A', '0', 0, 0xFFFFFFFF),
        d2,
        2,
        {K::ClearEntry, K::DecreaseValue}},
       2,
       0xFFFFFFFF},
      {"signed stepped down from 0",
       {settings(DataType::Signed, '5', '0', -100, 100), d0, 0, {K::ClearEntry, K::DecreaseValue}},
       0,
       0xFFFF},
      {"digit at the cursor",
       {settings(DataType::Unsigned, '5', '0', 0, 65535),
        d0,
        0,
        {K(15), K::CursorLeft, K::IncreaseDigit}},
       0,
       12},
  };
  for (const auto& c : kCases) {
    // Wiped for each case, so a value left by the case before cannot pass for a correct write.
    LadderMemory() = {};
    Bytes storage;
    Type(c.typed, storage);
    // Only registers 0 and 2 occur in the table: D0 is compared as one word, D2 together with D3
    // as a double word.
    EXPECT_EQ(c.reg == 0 ? Word(0) : DoubleWord(2), c.written) << c.what;
  }
}

// The display may round, cut or scale a value. Accepting without an edit must therefore put back
// the register's own bits, while any edit writes what is shown. Reparsing the text would turn
// 12.345 into 12.35 and 505 into 500.
TEST_F(DataEntry, WritesTheValueItShowsAndAnUneditedValueUnchanged) {
  using K = KeyFunction;
  const formats::TagReference d0{.letter = OperandLetter::DataWord, .number = 0};
  const formats::TagReference d2{.letter = OperandLetter::DataDoubleWord, .number = 2};
  const auto settings = [](DataType type, char digits, char decimals, std::uint32_t maximum) {
    return formats::RegisterEntrySettings{
        .type = type, .format = {digits, decimals}, .minimum = 0, .maximum = maximum};
  };
  formats::RegisterEntrySettings timesTen = settings(DataType::Unsigned, '5', '0', 65535);
  timesTen.arithmetic.steps[0] = {formats::Operation::Multiply, 10};
  const formats::RegisterEntrySettings fourDigits = settings(DataType::Unsigned, '4', '0', 65535);
  const formats::RegisterEntrySettings bcd = settings(DataType::Bcd, '4', '0', 0x9999);
  const formats::RegisterEntrySettings hex = settings(DataType::Hexadecimal, '2', '0', 0xFFFF);
  const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  // Spaces in the shown text count, since the field is right-aligned to its full width. Stepping
  // wraps at what the field can show and not at the maximum: four places go from 0 to 9999
  // although the limit is 65535, and two hexadecimal places go from 0 to FF. Stepping one BCD
  // digit neither carries nor borrows: 19 becomes 10, and 10 becomes 19.
  const struct {
    const char* what;
    Typed typed;
    std::uint32_t held;
    const char* shown;
    std::uint32_t written;
  } kCases[] = {
      {"an unedited float keeps its digits beyond the field's decimals",
       {settings(DataType::Float, '5', '2', 0), d2, 2, {}},
       bits(12.345f),
       " 12.35",
       bits(12.345f)},
      {"an unedited float wider than the field",
       {settings(DataType::Float, '5', '0', 0), d2, 2, {}},
       bits(123456.7f),
       "23457",
       bits(123456.7f)},
      {"an unedited value wider than the field", {fourDigits, d0, 0, {}}, 12345, "2345", 12345},
      {"the arithmetic's inverse is shown, an unedited value kept",
       {timesTen, d0, 0, {}},
       505,
       "   50",
       505},
      {"stepped down from 0 within the field",
       {fourDigits, d0, 0, {K::DecreaseValue}},
       0,
       "9999",
       9999},
      {"stepped up from the field's largest",
       {fourDigits, d0, 0, {K::IncreaseValue}},
       9999,
       "   0",
       0},
      {"hexadecimal stepped down within the field",
       {hex, d0, 0, {K::DecreaseValue}},
       0,
       "FF",
       0xFF},
      {"BCD refuses the digits A to F", {bcd, d0, 0, {K(14), K(23), K(28)}}, 0, "   1", 0x1},
      {"a BCD digit steps from 9 to 0",
       {bcd, d0, 0, {K(14), K(22), K::IncreaseDigit}},
       0,
       "  10",
       0x10},
      {"a BCD digit steps down from 0 to 9",
       {bcd, d0, 0, {K(14), K(13), K::DecreaseDigit}},
       0,
       "  19",
       0x19},
  };
  for (const auto& c : kCases) {
    LadderMemory() = {};
    // Byte offset of the operand's register, two bytes to a register: D2 starts at byte 4.
    const unsigned first = c.typed.operand.number * 2;
    for (unsigned i = 0; i < 4; ++i) {
      // Lays the held value down low byte first: 12345 is 0x3039, so the bytes are 0x39, 0x30, 0,
      // 0.
      LadderMemory().Data_Reg_Arry[first + i] = static_cast<std::uint8_t>(c.held >> (8 * i));
    }
    // For D0 the upper half of the held value lands in D1, which a two-byte write must leave
    // alone. For D2 both words belong to the value, and this is not used.
    const std::uint32_t untouched = c.typed.operand.number == 0 ? c.held >> 16 : 0;
    Bytes storage =
        RegisterEntry({10, 10, 109, 25}, c.typed.tag, c.typed.operand, c.typed.settings);
    StartDataEntry(formats::RecordAt<ObjectRecord>(storage.data()), false, true);
    for (const KeyFunction key : c.typed.keys) DataEntryKey(key);
    // Read before accepting, because an accepted value closes the entry.
    EXPECT_EQ(EntryText().View(), std::string_view(c.shown)) << c.what;
    DataEntryKey(KeyFunction::AcceptEntry);
    if (c.typed.operand.number == 0) {
      EXPECT_EQ(Word(0), c.written & 0xFFFF) << c.what;
      EXPECT_EQ(Word(1), untouched) << c.what;
    } else {
      EXPECT_EQ(DoubleWord(2), c.written) << c.what;
    }
  }
}

TEST_F(DataEntry, AValueThatCouldNotBeReadIsNotWrittenBackUntilSomethingIsTyped) {
  // The entry writes D0 and shows a register past the data registers, which reads as unknown.
  const formats::TagReference unknown{.letter = OperandLetter::DataWord, .number = 1500};
  // The limits admit 0, so a range check would not stop an unreadable value from being written as
  // 0; only the entry knowing that it never read a value can.
  Bytes storage = RegisterEntry({10, 10, 109, 25}, 0, unknown, Unsigned(0, 65535));
  LadderMemory().Data_Reg_Arry[0] = 77;
  StartDataEntry(formats::RecordAt<ObjectRecord>(storage.data()), false, true);
  DataEntryKey(KeyFunction::AcceptEntry);
  EXPECT_EQ(Word(0), 77) << "no 0 written in its place";
  // The first accept ended that entry, so a new one is opened to show that typing a digit lifts
  // the block.
  StartDataEntry(formats::RecordAt<ObjectRecord>(storage.data()), false, true);
  DataEntryKey(formats::DigitKey(5));
  DataEntryKey(KeyFunction::AcceptEntry);
  EXPECT_EQ(Word(0), 5);
}

TEST_F(DataEntry, TheAsciiKeypadTypesTextAndIgnoresWhatDoesNotFit) {
  formats::RegisterEntrySettings settings{.type = DataType::Ascii};
  // Three characters need one and a half registers. They are packed two to a register with the
  // first in the low byte, so the text runs from D4 into the low byte of D5.
  settings.ascii.length = 3;
  const formats::TagReference d4{.letter = OperandLetter::DataWord, .number = 4};
  // A key's code is 100 plus its character's place in the layout: 'a' stands at place 16 and is
  // key 116. The character must occur in the layout, or strchr finds nothing to measure from.
  const auto key = [](char c) {
    const char* layout = "`1234567890-=,.;abcdefghijklmnopqrstuvwxyz[]\\/'";
    return static_cast<KeyFunction>(100 + (std::strchr(layout, c) - layout));
  };
  Bytes storage;
  // Shift stays on until it is pressed again: it turns b into B, and the second press returns to
  // lower case for c. The d is the fourth character and is refused, which sets InValKey.
  Type({settings,
        d4,
        3,
        {key('a'), KeyFunction::Shift, key('b'), KeyFunction::Shift, key('c'), key('d')}},
       storage);
  EXPECT_EQ(Word(4), 'a' | 'B' << 8);
  EXPECT_EQ(Word(5) & 0xFF, 'c') << "the fourth character did not fit";
  EXPECT_EQ(InValKey, 1);
}

// The same key codes give other characters under the numeric style: 110 and 112 would be '0' and
// '=' in the full layout but type '.' and '+' here. Key 101 is '1' in both.
TEST_F(DataEntry, TheNumericLayoutOfTheAsciiKeypadTypesItsOwnCharacters) {
  ObjectRecord head;
  head.kind = ObjectTypeCode::TextKeypad;
  head.rect = {0, 0, 99, 99};
  Bytes body;
  test::Append(body, formats::TagReference{});
  test::Append(body, formats::KeypadPart{
                         .style = static_cast<std::uint8_t>(formats::TextKeypadStyle::Numeric)});
  const Bytes keypad = test::ObjectOf(head, body);
  const Bytes screen = test::Screen({.number = 9, .objectCount = 1, .objects = keypad});
  formats::RegisterEntrySettings settings{.type = DataType::Ascii};
  settings.ascii.length = 3;
  Bytes storage = RegisterEntry({10, 10, 109, 25}, 3,
                                {.letter = OperandLetter::DataWord, .number = 4}, settings);
  StartDataEntry(formats::RecordAt<ObjectRecord>(storage.data()), false, true);
  // The style comes from the keypad object found on the given screen, and must be taken before the
  // first key is sent, as it decides what that key types.
  TakeKeypadStyle(formats::RecordAt<formats::ScreenRecord>(screen.data()));
  for (const unsigned key : {101u, 110u, 112u}) DataEntryKey(static_cast<KeyFunction>(key));
  DataEntryKey(KeyFunction::AcceptEntry);
  EXPECT_EQ(Word(4), '1' | '.' << 8);
  EXPECT_EQ(Word(5) & 0xFF, '+');
}

TEST_F(DataEntry, ParsesNumbersAsTheFloatEntryTakesThem) {
  const struct {
    const char* text;
    // Covers leading blanks and grouping commas being skipped, a number without a digit before its
    // point, text without a number giving 0, and an exponent out of range giving 0 instead of
    // infinity.
    double value;
  } kCases[] = {{"  1,234.5e2", 123450}, {"-.25", -0.25}, {"abc", 0}, {"1e70000", 0}, {"+7", 7}};
  for (const auto& c : kCases) EXPECT_DOUBLE_EQ(my_atof(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace orvek::firmware

namespace orvek::firmware {
namespace {

// Every test starts at the password prompt: screen 0 holds the password entry, screen 1 is free,
// and screens 2 and 3 are protected by 42 and 77.
class Passwords : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetRuntime();
    ObjectRecord entry;
    entry.kind = ObjectTypeCode::PasswordEntry;
    entry.rect = {90, 0, 114, 8};
    // The length takes in the tag reference that follows the record, so the two must be appended
    // together and in this order.
    entry.length = sizeof(entry) - 4 + sizeof(formats::TagReference);
    Bytes objects;
    test::Append(objects, entry);
    test::Append(objects, formats::TagReference{});
    test::LoadImage({.nodes = test::OwnNode(
                         {test::Block("S0005", 0, {test::Tag(DataKind::Register, "S0005", 2)})}),
                     .screens = test::Concat({
                         test::Screen({.number = 0, .objectCount = 1, .objects = objects}),
                         test::Screen({.number = 1}),
                         test::Screen({.number = 2, .password = 42}),
                         test::Screen({.number = 3, .password = 77}),
                     })});
    // Screen 1 is shown first so that there is a screen to fall back to when the prompt for screen
    // 2 is aborted.
    Show(1);
    Show(2);
  }
  static void Show(std::uint16_t number) {
    SetCurrentScreen(number);
    ValidateScreenNumber();
    InitScreenPara();
    DisplayScreen();
  }
  static void Type(std::initializer_list<unsigned> digits) {
    for (const unsigned digit : digits) DataEntryKey(formats::DigitKey(digit));
    DataEntryKey(KeyFunction::AcceptPassword);
    // A correct password only changes the current screen number; the new screen must then be
    // brought up like any other. After a wrong one the prompt stays current and nothing is
    // redrawn.
    if (CurrentScreen() != formats::kPasswordScreen) Show(CurrentScreen());
  }
};

TEST_F(Passwords, AProtectedScreenOpensOnlyWithItsPassword) {
  ASSERT_EQ(CurrentScreen(), formats::kPasswordScreen);
  Type({4, 3});
  EXPECT_EQ(CurrentScreen(), formats::kPasswordScreen);
  EXPECT_EQ(InValKey, 1);
  // Fills all four places with 0042. It only works if the refused 43 was dropped, so that the new
  // digits start from an empty prompt.
  Type({0, 0, 4, 2});
  EXPECT_EQ(CurrentScreen(), 2) << "leading zeros name the same password";
  // Leaving for screen 1 withdraws the permission, which is why the next Show(2) prompts again.
  Show(1);
  Show(2);
  EXPECT_EQ(CurrentScreen(), formats::kPasswordScreen) << "coming back asks again";
  // One digit is left pending when the prompt is aborted, to check that the count goes back to 0
  // and the digit cannot leak into a later attempt.
  DataEntryKey(formats::DigitKey(4));
  DataEntryKey(KeyFunction::AbortPassword);
  EXPECT_EQ(CurrentScreen(), 1);
  EXPECT_EQ(passwordState.count, 0u);
}

TEST_F(Passwords, AKeypadWithoutDigitKeysStepsEachDigitAndShiftsOnToTheNext) {
  using K = KeyFunction;
  ASSERT_EQ(CurrentScreen(), formats::kPasswordScreen);
  // 4: up five times from the first step's 0; then 2: down from 0 through 9 to 2.
  for (const K key :
       {K::IncreaseDigit, K::IncreaseDigit, K::IncreaseDigit, K::IncreaseDigit, K::IncreaseDigit}) {
    DataEntryKey(key);
  }
  EXPECT_EQ(std::string_view(PasswordShown().data(), kPasswordDigits), "4   ")
      << "the digit being stepped shows as itself";
  // Shifting fixes the stepped digit, which from then on shows as an asterisk, and moves to the
  // next place.
  DataEntryKey(K::ShiftLeft);
  // The first step down only brings up 0; the other eight run 9, 8, 7, 6, 5, 4, 3, 2.
  for (int i = 0; i < 9; ++i) DataEntryKey(K::DecreaseDigit);
  EXPECT_EQ(std::string_view(PasswordShown().data(), kPasswordDigits), "*2  ");
  DataEntryKey(K::AcceptPassword);
  EXPECT_EQ(CurrentScreen(), 2);

  Show(1);
  Show(2);
  ASSERT_EQ(CurrentScreen(), formats::kPasswordScreen);
  Type({4});
  EXPECT_EQ(CurrentScreen(), formats::kPasswordScreen);
  // In a password this key types 0, so the digits are 0, 4, 2 and match 42 by value.
  DataEntryKey(K::SignAndZero);
  DataEntryKey(formats::DigitKey(4));
  DataEntryKey(formats::DigitKey(2));
  DataEntryKey(K::AcceptPassword);
  EXPECT_EQ(CurrentScreen(), 2) << "the zero key of keypads without a 0";
}

// Permission belongs to the screen whose password was given. From screen 2, screen 3 prompts
// afresh, refuses 42 and opens with 77.
TEST_F(Passwords, APasswordGivenOpensOnlyItsOwnScreen) {
  Type({4, 2});
  ASSERT_EQ(CurrentScreen(), 2);
  Show(3);
  EXPECT_EQ(CurrentScreen(), formats::kPasswordScreen) << "another protected screen asks its own";
  Type({4, 2});
  EXPECT_EQ(CurrentScreen(), formats::kPasswordScreen);
  Type({7, 7});
  EXPECT_EQ(CurrentScreen(), 3);
}

TEST_F(Passwords, ATaskCannotWriteThePasswordScreenAway) {
  ASSERT_EQ(CurrentScreen(), formats::kPasswordScreen);
  // Block 0, tag 0 is S0005, the only tag in this fixture's image; writing it is how a task
  // changes the screen.
  const FoundTag screenRegister = SearchTag({.port = formats::Port::Own, .block = 0, .tag = 0});
  ASSERT_TRUE(screenRegister);
  EXPECT_FALSE(WriteTagValue(screenRegister, 1)) << "refused, not said to be written";
  EXPECT_EQ(CurrentScreen(), formats::kPasswordScreen);
  // The refused write must not have replaced the screen being waited for: the password still leads
  // to 2, not to 1.
  Type({4, 2});
  EXPECT_EQ(CurrentScreen(), 2);
  EXPECT_TRUE(WriteTagValue(screenRegister, 1));
  EXPECT_EQ(CurrentScreen(), 1) << "once the password is given, the register changes screens";
}

}  // namespace
}  // namespace orvek::firmware
