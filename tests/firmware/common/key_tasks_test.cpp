/*
 * Drives the touch and keypad key tasks with entries queued by hand and reads the effect of their
 * task lists from the ladder's data registers. The fixtures reset the runtime, load an image whose
 * keys add one to a register or change the screen, and show screen 1; a test then queues points or
 * codes, runs passes and compares the counters. For keys with all three lists, D0 counts runs of
 * press, D1 of pressed and D2 of release. The key buffers, registers, current screen and screen
 * saver are globals, so the reset has to come first.
 */
#include "firmware/common/key_tasks.h"

#include <gtest/gtest.h>

#include "firmware/common/beeps.h"
#include "firmware/common/ladder.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/task_interpreter.h"
#include "firmware/common/touch.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"
#include "tests/firmware/common/runtime_state.h"

namespace orvek::firmware {
namespace {

using formats::DataKind;
using formats::OperandLetter;
using formats::TaskCode;
using test::Bytes;
using test::TaskOf;

// Makes a task that adds 1 to register Dn, so that a register counts how often a list ran. `n`
// serves both as tag index and as register number, which is why the images list their tags from
// D0000 upwards without gaps.
Bytes AddOne(std::uint8_t n) {
  Bytes parameters;
  test::Append(parameters,
               formats::TagParameter{.stored = {.tag = n},
                                     .operand = {.letter = OperandLetter::DataWord, .number = n}});
  test::Append(parameters, formats::TaskConstant{.bits = 1});
  return TaskOf(TaskCode::Add, 0, parameters);
}

Bytes GoTo(std::uint16_t screen) {
  Bytes parameters;
  test::Append(parameters, formats::NumberTask{screen});
  return TaskOf(TaskCode::GoToScreen, 0, parameters);
}

// Registers are stored as bytes, low byte first: D1 is in bytes 2 and 3, and 0x34 followed by 0x12
// reads as 0x1234.
std::uint16_t DValue(unsigned n) {
  return static_cast<std::uint16_t>(LadderMemory().Data_Reg_Arry[2 * n] |
                                    LadderMemory().Data_Reg_Arry[2 * n + 1] << 8);
}

// Packs x into the upper half and y into the lower, so Point(20, 20) is 0x00140014. Neither may be
// negative, and y must fit in 16 bits or it would spill into x.
constexpr std::uint32_t Point(int x, int y) { return std::uint32_t(x) << 16 | std::uint32_t(y); }

// Adds entries behind those still waiting, as successive touch events would. It does not look for
// a full buffer, so a test has to run passes between its calls.
void Queue(std::initializer_list<std::uint32_t> entries) {
  for (const std::uint32_t entry : entries) {
    touch::KeyBufferIntrBased.entries[touch::KeyBufferIntrBased.writePtr] = entry;
    touch::KeyBufferIntrBased.writePtr =
        static_cast<std::uint8_t>(touch::KeyBufferIntrBased.writePtr + 1);
  }
}

constexpr formats::TagReference kD3 = {.letter = OperandLetter::DataWord, .number = 3};

/// A multi-state key on a tag, D3 unless said: range 1 to 2 adds to D1, range 5 to 6 to D2.
/// `placed` is 1 + the range whose state the object shows as placed, or 0 for none.
Bytes MultiStateKey(formats::StoredRect area, formats::TagReference tag = kD3,
                    std::uint8_t placed = 0) {
  Bytes body;
  formats::MultiStateKey multi;
  multi.rangeCount = 2;
  multi.tag = tag;
  multi.placedRange = placed;
  test::Append(body, multi);
  // Each tuple is the low end, the high end and the register counted. The range record comes
  // directly before its own press list, as the lengths require.
  for (const auto& [low, high, n] : {std::tuple{1, 2, 1}, std::tuple{5, 6, 2}}) {
    const Bytes press = AddOne(static_cast<std::uint8_t>(n));
    formats::KeyRange range;
    range.low = static_cast<std::uint16_t>(low);
    range.high = static_cast<std::uint16_t>(high);
    // Only phase 0, press, gets a list; the counts and lengths of pressed and release keep their
    // defaults.
    range.lists.counts[0] = 1;
    range.lists.lengths[0] = static_cast<std::uint16_t>(press.size());
    // `kUncounted` bytes of the range record are left out of its length, whereas the key's own
    // length below counts its whole record.
    range.length = static_cast<std::uint16_t>(sizeof(range) - range.kUncounted + press.size());
    test::Append(body, range);
    test::Append(body, press);
  }
  formats::ObjectKeyRecord key;
  key.area = area;
  key.length = static_cast<std::uint32_t>(sizeof(key) + body.size());
  Bytes bytes;
  test::Append(bytes, key);
  test::Append(bytes, body);
  return bytes;
}

class Keys : public testing::Test {
 protected:
  // Screen 1 has a counting key at x 10 to 59, a button to screen 2 at 100 to 149 and a
  // multi-state key at 200 to 249. Screen 2 has its button back to screen 1 in the same place as
  // the first, so a touch that fired twice would show up as a return to screen 1.
  void SetUp() override {
    test::ResetRuntime();
    test::LoadImage({
        .nodes = test::OwnNode({test::Block(
            "D0000", 0,
            {test::Tag(DataKind::Register, "D0000", 2), test::Tag(DataKind::Register, "D0001", 2),
             test::Tag(DataKind::Register, "D0002", 2)})}),
        .screens = test::Concat({
            test::Screen({.number = 1,
                          .keyCount = 3,
                          .touchKeys = test::Concat({
                              test::TouchKey({10, 10, 59, 29}, AddOne(0), AddOne(1), AddOne(2)),
                              test::TouchKey({100, 10, 149, 29}, GoTo(2)),
                              MultiStateKey({200, 10, 249, 29}),
                          })}),
            test::Screen({.number = 2,
                          .keyCount = 1,
                          .touchKeys = test::TouchKey({100, 10, 149, 29}, GoTo(1))}),
        }),
    });
    Show(1);
  }

  /// The main loop's screen change and display pass.
  static void Show(std::uint16_t number) {
    // The number is set first because the calls after it take no argument and work on the current
    // screen.
    SetCurrentScreen(number);
    ValidateScreenNumber();
    InitScreenPara();
    DisplayScreen();
  }
  /// A main-loop pass of the keys, with the screen change that a task may have asked for.
  static void Pass() {
    // A task asks for a change by altering the current screen, so comparing the number before and
    // after the pass finds it. Without a change nothing is set up or drawn again.
    const std::uint16_t before = CurrentScreen();
    KeyTaskIntrBased();
    if (CurrentScreen() != before) Show(CurrentScreen());
  }
};

TEST_F(Keys, AHeldTouchRunsPressOncePressedEachPassAndReleaseOnce) {
  Queue({Point(20, 20)});
  for (int pass = 0; pass < 3; ++pass) Pass();
  EXPECT_EQ(DValue(0), 1);
  EXPECT_EQ(DValue(1), 3);
  EXPECT_EQ(DValue(2), 0);
  // The pass that sees the lifted pen runs only the release list: D2 goes to 1 while D1 stays at
  // 3.
  Queue({touch::kLifted});
  Pass();
  EXPECT_EQ(DValue(2), 1);
  EXPECT_EQ(DValue(1), 3);
  EXPECT_EQ(touch::KeyBufferIntrBased.writePtr, 0) << "the point and the lifted pen are dropped";
  Pass();
  EXPECT_EQ(DValue(0), 1);
}

TEST_F(Keys, AButtonChangesTheScreenOncePerTouch) {
  Queue({Point(120, 20)});
  Pass();
  EXPECT_EQ(CurrentScreen(), 2);
  Queue({touch::kLifted});
  for (int pass = 0; pass < 3; ++pass) Pass();
  EXPECT_EQ(CurrentScreen(), 2) << "the touch does not fire again on the new screen";
  // With the point and the lifted pen both waiting, a single pass still runs the press, so a touch
  // shorter than a pass is not lost.
  Queue({Point(120, 20), touch::kLifted});
  Pass();
  EXPECT_EQ(CurrentScreen(), 1);
}

TEST_F(Keys, TheTouchThatWakesTheDarkenedScreenRunsNoTasks) {
  ReadScrSvrInfo(true, 1);
  UpdateScrSvrSysReg();
  ScreenSaver = 1;
  RunScreenSaver();
  // The test stops here if the screen is still lit, since skipped tasks would then prove nothing
  // about waking it.
  ASSERT_FALSE(test::Board().backlight);
  UpdateScrSvrInfo();  // as the touch interrupt does for the point
  Queue({Point(20, 20)});
  Pass();
  Pass();
  Queue({touch::kLifted});
  Pass();
  // The lists only ever add, so a sum of 0 means that none of the three ran.
  EXPECT_EQ(DValue(0) + DValue(1) + DValue(2), 0) << "press, pressed and release all skipped";
  EXPECT_TRUE(test::Board().backlight);
  Queue({Point(20, 20), touch::kLifted});
  Pass();
  EXPECT_EQ(DValue(0), 1) << "the next touch acts";
  EXPECT_EQ(DValue(2), 1);
  // This flag is a global, so it is cleared for the tests that follow.
  ScrSvrAck = 0;
}

TEST_F(Keys, ATouchOutsideEveryAreaIsDroppedAsInvalid) {
  Queue({Point(400, 400), touch::kLifted});
  Pass();
  EXPECT_EQ(InValKey, 1);
  // The first pass drops only the point, and the lifted pen waits as the one entry left until the
  // next pass takes it.
  EXPECT_EQ(touch::KeyBufferIntrBased.writePtr, 1);
  Pass();
  EXPECT_EQ(touch::KeyBufferIntrBased.writePtr, 0);
}

TEST_F(Keys, AMultiStateKeyRunsTheListsOfItsTagsRange) {
  const auto touchOnce = [] {
    Queue({Point(220, 20), touch::kLifted});
    Pass();
  };
  // Byte 6 is the low byte of D3, the key's tag. The value 2 is the top of the first range, 5 the
  // bottom of the second, and 4 lies in the gap between them.
  LadderMemory().Data_Reg_Arry[6] = 2;
  touchOnce();
  EXPECT_EQ(DValue(1), 1);
  LadderMemory().Data_Reg_Arry[6] = 5;
  touchOnce();
  EXPECT_EQ(DValue(2), 1);
  LadderMemory().Data_Reg_Arry[6] = 4;
  touchOnce();
  EXPECT_EQ(DValue(1), 1);
  EXPECT_EQ(DValue(2), 1) << "a value outside every range runs nothing";
  EXPECT_EQ(touch::KeyBufferIntrBased.writePtr, 0);
}

TEST_F(Keys, BeforeItsTagIsReadAMultiStateKeyRunsTheListsOfTheStateThatItShows) {
  const formats::TagReference plc{.letter = OperandLetter::PlcWord,
                                  .location = formats::Port::Com1};
  // 2 is 1 plus index 1, the range 5 to 6 that counts in D2; 0 means that no state is placed. Each
  // round resets the runtime, so the counters start again.
  for (const std::uint8_t placed : {2, 0}) {
    test::ResetRuntime();
    test::LoadImage({
        .nodes = test::OwnNode({test::Block(
            "D0000", 0,
            {test::Tag(DataKind::Register, "D0000", 2), test::Tag(DataKind::Register, "D0001", 2),
             test::Tag(DataKind::Register, "D0002", 2)})}),
        .screens = test::Screen({.number = 1,
                                 .keyCount = 1,
                                 .touchKeys = MultiStateKey({200, 10, 249, 29}, plc, placed)}),
    });
    Show(1);
    InitPortTables();
    PortTables& port = TablesOf(1);
    // Set after `InitPortTables`, so that the initialisation cannot overwrite it.
    port.memory.tagStatus[0] = 1;  // not read yet
    Queue({Point(220, 20), touch::kLifted});
    Pass();
    EXPECT_EQ(DValue(1), 0) << placed;
    EXPECT_EQ(DValue(2), placed == 2 ? 1 : 0)
        << "the placed state's lists; without one, an unread tag counts as 0, which no range holds";
    // Once read, the value chooses.
    port.memory.tagStatus[0] = 0;
    // The value 1 lies in the range 1 to 2, so D1 counts even in the round where the object shows
    // the other range as placed.
    port.memory.tagTable[0] = 1;
    Queue({Point(220, 20), touch::kLifted});
    Pass();
    EXPECT_EQ(DValue(1), 1) << placed;
  }
}

}  // namespace
}  // namespace orvek::firmware

namespace orvek::firmware {
namespace {

/// A keypad model: key 5 is a key of screen 1 and of the application, key 6 and the pair 7 + 8
/// only of the application.
class KeypadKeys : public testing::Test {
 protected:
  // Key 5 counts in D0 to D2 for the screen and in D3 for the application, so the registers tell
  // whose lists ran. The pair has one key in each byte: 7 | 8 << 8 is 0x0807.
  void SetUp() override {
    test::ResetRuntime();
    test::Board().variant.input = Input::Keypad;
    test::LoadImage({
        .nodes = test::OwnNode({test::Block(
            "D0000", 0,
            {test::Tag(DataKind::Register, "D0000", 2), test::Tag(DataKind::Register, "D0001", 2),
             test::Tag(DataKind::Register, "D0002", 2),
             test::Tag(DataKind::Register, "D0003", 2)})}),
        .globalKeys = test::Concat({test::KeypadKey(5, AddOne(3)), test::KeypadKey(6, GoTo(2)),
                                    test::KeypadKey(0x0807, AddOne(3))}),
        .screens = test::Concat({
            test::Screen({.number = 1,
                          .keyCount = 1,
                          .keypadKeys = test::KeypadKey(5, AddOne(0), AddOne(1), AddOne(2))}),
            test::Screen({.number = 2}),
        }),
    });
    SetCurrentScreen(1);
    ValidateScreenNumber();
    InitScreenPara();
    DisplayScreen();
  }
  // Puts a code straight into the buffer, without the scan and its debouncing, so one call is one
  // key press.
  static void Press(std::uint32_t code) {
    KeyBuffer.entries[KeyBuffer.writePtr] = code;
    KeyBuffer.writePtr = static_cast<std::uint8_t>(KeyBuffer.writePtr + 1);
  }
  /// The scan's release of the only key held.
  static void Release() { KeyBuffer.entries[0] = kNoKey; }
};

TEST_F(KeypadKeys, AHeldKeyRunsPressOncePressedEachPassAndReleaseOnce) {
  Press(5);
  for (int pass = 0; pass < 3; ++pass) KeyTask();
  // This overwrites entry 0 and leaves the write pointer alone, so the press has to have run
  // before it; otherwise its code would be lost.
  Release();
  KeyTask();
  KeyTask();
  EXPECT_EQ(DValue(0), 1);
  EXPECT_EQ(DValue(1), 3);
  EXPECT_EQ(DValue(2), 1);
  EXPECT_EQ(DValue(3), 0) << "the screen's key wins over the application's";
  EXPECT_EQ(KeyBuffer.writePtr, 0);
}

TEST_F(KeypadKeys, ASecondKeyEndsTheFirstAndPairsMatchInEitherOrder) {
  Press(5);
  KeyTask();
  // The second press comes with no release between, while the first still holds entry 0. The next
  // pass only ends the first key, and the one after it starts the second, which brings D0 to 2.
  Press(5);
  KeyTask();
  EXPECT_EQ(DValue(2), 1) << "the first key's release ran when the second came";
  KeyTask();
  EXPECT_EQ(DValue(0), 2);
  Release();
  KeyTask();
  // The second code is the same pair with its bytes swapped. Both must find the one key stored as
  // 0x0807, so D3 ends at 2.
  for (const std::uint32_t pair : {0x0807u, 0x0708u}) {
    Press(pair);
    KeyTask();
    Release();
    KeyTask();
  }
  EXPECT_EQ(DValue(3), 2);
  // Neither the screen nor the application has a key 9, so it leaves the buffer in this pass
  // without waiting for a release.
  Press(9);
  KeyTask();
  EXPECT_EQ(InValKey, 1);
  EXPECT_EQ(KeyBuffer.writePtr, 0) << "a key without tasks is dropped";
  // Screen 1 has no key 6, so this press reaches the application's key, whose task changes the
  // screen.
  Press(6);
  KeyTask();
  EXPECT_EQ(CurrentScreen(), 2);
}

}  // namespace
}  // namespace orvek::firmware
