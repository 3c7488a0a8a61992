/*
 * Runs whole task lists, at power on, globally and before, during and after a screen, and checks
 * which of their entries were reached. Most entries add one to a register, so D0, D1 and D2 work
 * as counters: in the global and while-showing lists D0 counts the entries ahead of a delay, wait
 * or screen change and D1 those behind it, while D2 counts the other lists. Time is the fake
 * board's and moves only when a test, a hook or the code under test moves it. SetUp loads the
 * image before it sets up the port tables, and each test starts from zeroed counters.
 */
#include "firmware/common/task_lists.h"

#include <gtest/gtest.h>

#include "firmware/common/application_reader.h"
#include "firmware/common/ladder.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/task_interpreter.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"
#include "tests/firmware/common/runtime_state.h"

namespace orvek::firmware {
namespace {

using formats::DataKind;
using formats::OperandLetter;
using formats::TagParameter;
using formats::TaskCode;
using test::Bytes;
using test::TaskOf;

// The tag's place in the block equals its register number, which holds for D0 to D2 only: place 3
// is the coil.
TagParameter D(std::uint8_t n) {
  return {.stored = {.port = formats::Port::Own, .nodeAddress = 0, .block = 0, .tag = n},
          .operand = {.letter = OperandLetter::DataWord, .number = n}};
}
const TagParameter kCoil{.stored = {.port = formats::Port::Own, .block = 0, .tag = 3},
                         .operand = {.letter = OperandLetter::InternalCoil, .number = 0}};

template <typename... Parts>
Bytes Params(const Parts&... parts) {
  Bytes bytes;
  (test::Append(bytes, parts), ...);
  return bytes;
}

// Each run adds one, so the register tells how often the list got as far as this entry.
Bytes AddOne(std::uint8_t n) {
  return TaskOf(TaskCode::Add, 0, Params(D(n), formats::TaskConstant{.bits = 1}));
}
Bytes DelayOf(std::uint16_t seconds) {
  return TaskOf(TaskCode::Delay, 0, Params(formats::DelayTask{.time = seconds}));
}
Bytes GoTo(std::uint16_t screen) {
  return TaskOf(TaskCode::GoToScreen, 0, Params(formats::NumberTask{screen}));
}
/// A bit of the first block that port 1 polls.
constexpr std::uint16_t kPlcSlot = 5;
// The number is the bit's slot in the port's tag table. Its value is tagTable[5], and its status
// is bit 5 of tagStatus[0].
const TagParameter kPlcBit{
    .stored = {.port = formats::Port::Com1, .nodeAddress = 1, .block = 0, .tag = 0},
    .operand = {
        .letter = OperandLetter::PlcBit, .number = kPlcSlot, .location = formats::Port::Com1}};

/// Holds the list while the bit is off.
Bytes WaitWhileOff(const TagParameter& bit = kCoil) {
  return TaskOf(TaskCode::Wait, 0,
                Params(bit, std::array<std::uint8_t, 4>{0, 1, 0, 0}, formats::Le32(0)));
}

// Reads the ladder's memory directly, low byte first, and so does not rely on the tag functions:
// bytes 0x34, 0x12 at 2 and 3 give D1 = 0x1234.
std::uint16_t DValue(unsigned n) {
  return static_cast<std::uint16_t>(LadderMemory().Data_Reg_Arry[2 * n] |
                                    LadderMemory().Data_Reg_Arry[2 * n + 1] << 8);
}

class TaskLists : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetRuntime();
    // The global list changes the screen between its two counters. Screens 1 and 3 split their
    // lists with a delay, screens 2 and 4 with a wait. Screen 1 alone has lists for before and
    // after showing and waits for PLC data.
    test::LoadImage({
        .nodes = test::OwnNode({test::Block(
            "D0000", 0,
            {test::Tag(DataKind::Register, "D0000", 2), test::Tag(DataKind::Register, "D0001", 2),
             test::Tag(DataKind::Register, "D0002", 2), test::Tag(DataKind::Coil, "B0000", 0)})}),
        .powerOn = test::Concat({AddOne(2), AddOne(2)}),
        .global = test::Concat({AddOne(0), GoTo(2), AddOne(1)}),
        .screens = test::Concat({
            test::Screen({.number = 1,
                          .before = AddOne(2),
                          .whileShowing = test::Concat({AddOne(0), DelayOf(2), AddOne(1)}),
                          .after = AddOne(2),
                          .waitForPlcData = 1}),
            test::Screen({.number = 2,
                          .whileShowing = test::Concat({AddOne(0), WaitWhileOff(), AddOne(1)})}),
            test::Screen({.number = 3,
                          .whileShowing = test::Concat({TaskOf(TaskCode::RunLadderBlock, 0,
                                                               Params(formats::LadderBlockTask{})),
                                                        AddOne(0), DelayOf(2), AddOne(1)})}),
            test::Screen(
                {.number = 4,
                 .whileShowing = test::Concat({AddOne(0), WaitWhileOff(kPlcBit), AddOne(1)})}),
        }),
    });
    InitPortTables();
  }

  /// Passes of the main loop, `steps` of 10 ms apart, showing screen `number`.
  static void Passes(std::uint16_t number, int count, std::uint32_t steps) {
    // The result is used without a check, so the number must be one of the screens 1 to 4 of the
    // image.
    const formats::ScreenRecord& screen = *FindScreen(number);
    for (int i = 0; i < count; ++i) {
      WhileShowingTask(screen);
      test::Board().time += steps;
    }
  }
};

TEST_F(TaskLists, ADelaySplitsTheWhileShowingList) {
  Passes(1, 100, 10);  // ten seconds
  EXPECT_EQ(DValue(0), 100) << "the entries before the delay run on every pass";
  // The passes run at steps 0 to 990 and a period is 200 steps, so periods end at 200, 400, 600
  // and 800. The fifth run allowed is one on the first pass.
  EXPECT_GE(DValue(1), 4);
  EXPECT_LE(DValue(1), 5) << "those after it about every two seconds";
}

TEST_F(TaskLists, ADelaysPeriodThatEndsWhileTheListRunsIsNotLost) {
  // Time passes only while the list runs: in the ladder block at its head.
  ExecuteLogic = [](std::uint32_t, const char*) { test::Board().time += 1; };
  Passes(3, 1000, 0);  // ten seconds
  // The hook is not part of the fixture's image, so it is taken out before it can move the time of
  // other tests.
  ExecuteLogic = nullptr;
  EXPECT_EQ(DValue(0), 1000);
  EXPECT_GE(DValue(1), 4);
  EXPECT_LE(DValue(1), 5);
}

TEST_F(TaskLists, AWaitHoldsTheEntriesAfterItWhileItsConditionHolds) {
  Passes(2, 3, 10);
  EXPECT_EQ(DValue(0), 3);
  EXPECT_EQ(DValue(1), 0);
  // Turns on B0000, the bit the wait looks at. The two passes that follow run the whole list, and
  // the three held ones are not made up for: D0 reaches 5 and D1 only 2.
  LadderMemory().InternalCoil[0] = 1;
  Passes(2, 2, 10);
  EXPECT_EQ(DValue(0), 5);
  EXPECT_EQ(DValue(1), 2);
}

TEST_F(TaskLists, AWaitOnAPlcBitThatCouldNotBeReadHoldsTheList) {
  PortTables& port = TablesOf(1);
  // The slot holds a 1, which would release the wait if it were believed. The status bit, 1 << 5 =
  // 0x20, marks it as not read, and that takes precedence until it is cleared below.
  port.memory.tagTable[kPlcSlot] = 1;
  port.memory.tagStatus[kPlcSlot / 8] = 1 << kPlcSlot % 8;
  Passes(4, 3, 10);
  EXPECT_EQ(DValue(0), 3);
  EXPECT_EQ(DValue(1), 0) << "nothing after the wait acts on a value the PLC did not give";
  port.memory.tagStatus[kPlcSlot / 8] = 0;
  Passes(4, 2, 10);
  EXPECT_EQ(DValue(0), 5);
  EXPECT_EQ(DValue(1), 2);
}

TEST_F(TaskLists, AGlobalTaskThatChangesTheScreenEndsTheList) {
  GlobleTask();
  EXPECT_EQ(DValue(0), 1);
  EXPECT_EQ(DValue(1), 0);
  EXPECT_EQ(CurrentScreen(), 2);
  // The list ends at its screen change even though screen 2 is already the current one, so D1
  // stays 0 again.
  GlobleTask();
  EXPECT_EQ(DValue(0), 2);
  EXPECT_EQ(DValue(1), 0);
  // With the flag set the run ends before its first entry, so not even D0 is counted.
  taskState.ignoreGlobalTask = true;  // as a key's screen change leaves it
  GlobleTask();
  EXPECT_EQ(DValue(0), 2) << "a screen change asked for elsewhere ends the next run at once";
}

TEST_F(TaskLists, PowerOnBeforeAndAfterListsRunTheirEntries) {
  PowerOnTask();
  EXPECT_EQ(DValue(2), 2);
  AfterHidingTask(1);
  EXPECT_EQ(DValue(2), 3);
  screenState.passwordScreenUp = true;
  AfterHidingTask(1);
  EXPECT_EQ(DValue(2), 3) << "nothing while the password screen is up";
  screenState.passwordScreenUp = false;
  // The image has no screen 99: the call runs no list and reports this through screenFound.
  BeforeShowingTask(99);
  EXPECT_FALSE(screenState.screenFound);
}

TEST_F(TaskLists, TheBeforeShowingListWaitsForThePlcsAtMostFiveSeconds) {
  UpdateBlockList(FindScreen(1));
  // Nothing in this test refreshes the port, so the wait can end only by its time limit, here
  // between 400 and 500 steps of 10 ms. The list runs all the same afterwards, which makes D2 1.
  TablesOf(1).tagTableUpdated = 0;
  BeforeShowingTask(1);
  EXPECT_TRUE(screenState.screenFound);
  EXPECT_EQ(DValue(2), 1);
  EXPECT_GE(test::Board().time, 400u);
  EXPECT_LE(test::Board().time, 500u);

  const std::uint32_t before = test::Board().time;
  TablesOf(1).tagTableUpdated = 1;
  BeforeShowingTask(1);
  EXPECT_EQ(test::Board().time, before) << "refreshed ports need no wait";
}

TEST_F(TaskLists, APasswordSkipsTheBeforeShowingListOfItsOwnScreenAlone) {
  // With every port marked as refreshed, no call below waits for PLC data.
  for (PortTables& port : portTables) port.tagTableUpdated = 1;
  // As the password screen leaves it: the password of screen 1 given.
  screenState.passverify = true;
  // The list is skipped only when the password was given and lastScreen is the very screen being
  // shown.
  screenState.lastScreen = 1;
  SetCurrentScreen(1);
  InitScreenPara();
  BeforeShowingTask(1);
  EXPECT_EQ(DValue(2), 0) << "the protected screen, entered by its password";

  // Screen 2 entered by its password, then left for screen 1.
  screenState.lastScreen = 2;
  // passverify is not set again here. The last screen is now 2, so the list of screen 1 runs.
  SetCurrentScreen(1);
  InitScreenPara();
  BeforeShowingTask(1);
  EXPECT_EQ(DValue(2), 1) << "the screen after a protected one";

  // A popup opened on a protected screen whose password was given.
  screenState.passverify = true;
  // The password counts as given once more, but for screen 2. That alone does not skip the list of
  // screen 1, and D2 goes from 1 to 2.
  screenState.lastScreen = 2;
  BeforeShowingTask(1);
  EXPECT_EQ(DValue(2), 2) << "a popup of the protected screen";
}

}  // namespace
}  // namespace orvek::firmware
