/*
 * Builds single task entries in memory, runs each through DoTask and checks what it leaves behind
 * in tag values, the current screen, the task flags and the fake board's clock. The fixture resets
 * the runtime and loads an image with five tags in one block and a few screens, so no test depends
 * on another. Tests mostly set a tag by its place in the image and read it back by its operand, so
 * both ways of naming a tag have to reach the same memory. The order of calls within a test
 * matters, since later steps start from the values, screen and flags that earlier ones left.
 */
#include "firmware/common/task_interpreter.h"

#include <gtest/gtest.h>

#include <bit>

#include "firmware/common/ladder.h"
#include "firmware/common/plc_engine.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/tag_values.h"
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
using test::Tag;

// The panel's tags of the test image, by their place in its one block.
enum PanelTag : std::uint8_t { kWord, kDouble, kBitOfD4, kCoil, kSecondWord };

// The table is indexed by the tag, so its rows, the enum and the tag list that SetUp loads must
// keep one order. For example kBitOfD4 is 2 and picks the third row, bit 3 of D4. A tag added in
// one of the three places alone would shift the others.
TagParameter Param(PanelTag tag) {
  constexpr struct {
    OperandLetter letter;
    std::uint16_t number;
    std::uint8_t selector;
  } kOperands[] = {{OperandLetter::DataWord, 0, 0},
                   {OperandLetter::DataDoubleWord, 2, 0},
                   {OperandLetter::DataBit, 4, 3},
                   {OperandLetter::InternalCoil, 10, 0},
                   {OperandLetter::DataWord, 6, 0}};
  // A parameter names its tag twice: `stored` by its place in the image, which SearchTag takes,
  // and `operand` by its letter and number, which ReadDataFromTagTable takes.
  return {.stored = {.port = formats::Port::Own, .nodeAddress = 0, .block = 0, .tag = tag},
          .operand = {.letter = kOperands[tag].letter,
                      .number = kOperands[tag].number,
                      .selector = kOperands[tag].selector}};
}

// The parts are laid one after another in the order given, so a caller must pass them in the order
// in which the task reads them.
template <typename... Parts>
void RunTask(TaskCode code, std::uint8_t subCode, const Parts&... parts) {
  // The parameters are gathered first because the entry's header carries their size.
  Bytes parameters;
  (test::Append(parameters, parts), ...);
  Bytes entry;
  test::Append(entry, formats::TaskEntry::For(code, subCode, parameters.size()));
  test::Append(entry, parameters);
  DoTask(formats::RecordAt<formats::TaskEntry>(entry.data()));
}

formats::TaskConstant Constant(std::uint32_t bits,
                               formats::ConstantType type = formats::ConstantType::Unsigned) {
  return {.type = type, .bits = bits};
}

// Reads by the operand, while the tests write by the stored place.
std::uint32_t Value(PanelTag tag) { return ReadDataFromTagTable(Param(tag).operand).value; }

class Tasks : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetRuntime();
    // The screen numbers have gaps on purpose of the stepping tests: 1 and 4 to 6 do not exist.
    // The double word D0002 fills D2 and D3, so the next tag starts at D4.
    test::LoadImage({
        .nodes = test::OwnNode(
            {test::Block("D0000", 0,
                         {Tag(DataKind::Register, "D0000", 2), Tag(DataKind::Register, "D0002", 4),
                          Tag(DataKind::RegisterBit, "D0004", 0, 3),
                          Tag(DataKind::Coil, "B0010", 0), Tag(DataKind::Register, "D0006", 2)})}),
        .screens = test::Concat({test::Screen({.number = 0}), test::Screen({.number = 2}),
                                 test::Screen({.number = 3}), test::Screen({.number = 7})}),
    });
  }
};

TEST_F(Tasks, ConstantArithmeticFollowsTheConstantsType) {
  using formats::ConstantType;
  // Results are cut to the tag's width: 0 - 1 leaves 0xFFFF in a word, and 0xFFFFFFFF + 2 leaves 1
  // in a double word. In BCD 9999 + 1 leaves 0000 in a word but 00010000 in a double word. 5 - 8
  // leaves 3, the difference without its sign. A digit above 9 still counts by its value: 0x001A
  // is 10 + 10 = 20, and one more gives 0x0021.
  const struct {
    TaskCode code;
    PanelTag tag;
    std::uint32_t before;
    formats::TaskConstant constant;
    std::uint32_t after;
  } kCases[] = {
      {TaskCode::Add, kWord, 40, Constant(2), 42},
      {TaskCode::Subtract, kWord, 0, Constant(1), 0xFFFF},
      {TaskCode::Add, kDouble, 0xFFFFFFFF, Constant(2), 1},
      {TaskCode::Subtract, kWord, 0x0005, Constant(0x0008, ConstantType::Bcd), 0x0003},
      {TaskCode::Add, kWord, 0x9999, Constant(0x0001, ConstantType::Bcd), 0x0000},
      {TaskCode::Add, kWord, 0x001A, Constant(0x0001, ConstantType::Bcd), 0x0021},
      {TaskCode::Add, kDouble, 0x00009999, Constant(0x0001, ConstantType::Bcd), 0x00010000},
      {TaskCode::Add, kDouble, std::bit_cast<std::uint32_t>(1.5f),
       Constant(std::bit_cast<std::uint32_t>(2.25f), ConstantType::Float),
       std::bit_cast<std::uint32_t>(3.75f)},
  };
  for (const auto& c : kCases) {
    (void)WriteTag(SearchTag(Param(c.tag).stored), c.before);
    RunTask(c.code, 0, Param(c.tag), c.constant);
    EXPECT_EQ(Value(c.tag), c.after) << std::hex << c.before << " " << c.constant.bits.Get();
  }
}

TEST_F(Tasks, WriteCopySwapAndTagArithmetic) {
  // Write takes only the stored place of its tag, where the arithmetic tasks take the whole
  // parameter.
  RunTask(TaskCode::Write, 0, Param(kWord).stored, Constant(1234));
  EXPECT_EQ(Value(kWord), 1234u);
  RunTask(TaskCode::Write, 0, Param(kSecondWord).stored, Constant(66));
  // Sub code 1 takes a second tag in place of the constant: 1234 + 66 = 1300. The first tag
  // receives the result.
  RunTask(TaskCode::Add, 1, Param(kWord), Param(kSecondWord));
  EXPECT_EQ(Value(kWord), 1300u);
  RunTask(TaskCode::Subtract, 1, Param(kWord), Param(kSecondWord));
  EXPECT_EQ(Value(kWord), 1234u);
  RunTask(TaskCode::Swap, 0, Param(kWord), Param(kSecondWord));
  EXPECT_EQ(Value(kWord), 66u);
  EXPECT_EQ(Value(kSecondWord), 1234u);
  // The first parameter is the destination: D0 held 66 after the swap and takes 1234 from D6.
  RunTask(TaskCode::Copy, 0, Param(kWord), Param(kSecondWord));
  EXPECT_EQ(Value(kWord), 1234u);
}

TEST_F(Tasks, BitTasksChangeOnlyTheirBit) {
  (void)WriteTag(SearchTag(Param(kSecondWord).stored), 0);
  // Register n lies in bytes 2n and 2n + 1, low byte first, so bit 3 of D4 is the 0x08 of byte 8.
  // The other bits start as 0xF0 to show that they survive.
  LadderMemory().Data_Reg_Arry[8] = 0xF0;  // D0004
  RunTask(TaskCode::Bit, 0, Param(kBitOfD4));
  EXPECT_EQ(LadderMemory().Data_Reg_Arry[8], 0xF8);
  // Sub code 4 inverts: it clears the bit that is on here, and below it turns on the coil that is
  // off.
  RunTask(TaskCode::Bit, 4, Param(kBitOfD4));
  EXPECT_EQ(LadderMemory().Data_Reg_Arry[8], 0xF0);
  RunTask(TaskCode::Bit, 4, Param(kCoil));
  EXPECT_EQ(Value(kCoil), 1u);
  RunTask(TaskCode::Bit, 1, Param(kCoil));
  EXPECT_EQ(Value(kCoil), 0u);
  RunTask(TaskCode::Copy, 0, Param(kCoil), Param(kBitOfD4));
  EXPECT_EQ(Value(kCoil), 0u);
}

TEST_F(Tasks, ScreenTasksStepThroughTheScreensThatExist) {
  SetCurrentScreen(3);
  // Sub code 1 goes to the next higher number that exists, so 3 is followed by 7. Sub code 2 goes
  // down in the same way, and sub code 0 takes the number from its parameter.
  RunTask(TaskCode::GoToScreen, 1);
  EXPECT_EQ(CurrentScreen(), 7);
  RunTask(TaskCode::GoToScreen, 1);
  EXPECT_EQ(CurrentScreen(), 7);
  EXPECT_FALSE(screenState.screenFound) << "no screen after the last";
  RunTask(TaskCode::GoToScreen, 2);
  EXPECT_EQ(CurrentScreen(), 3);
  RunTask(TaskCode::GoToScreen, 2);
  EXPECT_EQ(CurrentScreen(), 2);
  // The image also has a screen 0, but stepping down stops at 2 and does not reach it.
  RunTask(TaskCode::GoToScreen, 2);
  EXPECT_EQ(CurrentScreen(), 2);
  EXPECT_FALSE(screenState.screenFound) << "no screen before the lowest";
  RunTask(TaskCode::GoToScreen, 0, formats::NumberTask{7});
  EXPECT_EQ(CurrentScreen(), 7);
  EXPECT_TRUE(taskState.ignoreGlobalTask);

  screenState.passwordScreenUp = true;
  RunTask(TaskCode::GoToScreen, 0, formats::NumberTask{3});
  EXPECT_EQ(CurrentScreen(), 7) << "the password screen stays until it is answered";
}

TEST_F(Tasks, TheScreenTriggerShowsTheScreenItsTagNames) {
  (void)WriteTag(SearchTag(Param(kWord).stored), 3);
  RunTask(TaskCode::CopyToDevice, 0, Param(kWord));
  EXPECT_EQ(CurrentScreen(), 3);
  EXPECT_TRUE(screenState.screenFound);
  (void)WriteTag(SearchTag(Param(kWord).stored), 99);
  // No screen 99 exists, so the request clears screenFound, which the run before had left set.
  RunTask(TaskCode::CopyToDevice, 0, Param(kWord));
  EXPECT_FALSE(screenState.screenFound);
  EXPECT_TRUE(taskState.validCheckOk);
}

TEST_F(Tasks, AValueThatThePlcCouldNotGiveIsNeitherCopiedNorTakenForAScreen) {
  constexpr std::uint16_t kNode = 1;
  // This image replaces the fixture's, so of the panel's tags only kWord may be used here. The
  // port tables are set up after it, since they depend on the nodes it holds.
  test::LoadImage({
      .nodes = test::Concat(
          {test::OwnNode({test::Block("D0000", 0, {Tag(DataKind::Register, "D0000", 2)})}),
           test::Node(formats::Port::Com1, kNode, formats::kPlcModbusRtuMaster,
                      {test::Block("400001", 1, {Tag(DataKind::Register, "400001", 2)})})}),
      .screens = test::Concat({test::Screen({.number = 1}), test::Screen({.number = 3})}),
  });
  InitPortTables();
  // One bit for each node: node 1 is 1 << 1 = 2.
  PlcPortOf(1).NodeAttached[0] = 1 << kNode;
  PortTables& port = TablesOf(1);
  // The operand's number stays 0, so the value comes from slot 0 of the port's tag table and its
  // status from bit 0 of the first status byte.
  const TagParameter plc{
      .stored = {.port = formats::Port::Com1, .nodeAddress = kNode, .block = 0, .tag = 0},
      .operand = {.letter = OperandLetter::PlcWord, .location = formats::Port::Com1}};
  port.memory.tagTable[0] = 3;
  port.memory.tagStatus[0] = 0;  // read
  RunTask(TaskCode::CopyToDevice, 0, plc);
  ASSERT_EQ(CurrentScreen(), 3);
  RunTask(TaskCode::Copy, 0, Param(kWord), plc);
  ASSERT_EQ(Value(kWord), 3u);

  port.memory.tagStatus[0] = 1;  // the node went silent
  // The 0 stands for a value that must not be used. This image has no screen 0, so taking it for a
  // screen number would clear screenFound.
  port.memory.tagTable[0] = 0;
  RunTask(TaskCode::CopyToDevice, 0, plc);
  EXPECT_EQ(CurrentScreen(), 3);
  EXPECT_TRUE(screenState.screenFound) << "no \"Screen not defined\" while the line is cut";
  RunTask(TaskCode::Copy, 0, Param(kWord), plc);
  EXPECT_EQ(Value(kWord), 3u) << "no 0 that the PLC never held";
  EXPECT_TRUE(taskState.taskIgnore);
}

TEST_F(Tasks, AWaitComparesAtTheTagsWidthAndSign) {
  using formats::Comparison;
  using formats::NumberType;
  const auto wait = [](PanelTag tag, Comparison comparison, NumberType type,
                       std::uint32_t constant) {
    // The flag is cleared first so that the answer comes from this run alone. True means that the
    // condition holds and the list has to wait.
    taskState.waitTillFlag = false;
    RunTask(TaskCode::Wait, 0, Param(tag),
            std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(comparison), 1, 0,
                                        static_cast<std::uint8_t>(type)},
            formats::Le32(constant));
    return taskState.waitTillFlag;
  };
  (void)WriteTag(SearchTag(Param(kWord).stored), 0xFFFB);  // -5
  // The same word 0xFFFB is -5 when signed, which is less than 3, and 65531 when unsigned, which
  // is not.
  EXPECT_TRUE(wait(kWord, Comparison::Less, NumberType::Signed, 3));
  EXPECT_FALSE(wait(kWord, Comparison::Less, NumberType::Unsigned, 3));
  // The word's sign is extended to 32 bits before the comparison, so -5 equals 0xFFFFFFFB.
  EXPECT_TRUE(wait(kWord, Comparison::Equal, NumberType::Signed, 0xFFFFFFFB));
  (void)WriteTag(SearchTag(Param(kDouble).stored), 70000);
  EXPECT_TRUE(wait(kDouble, Comparison::Equal, NumberType::Unsigned, 70000));
  // 70000 & 0xFFFF is 4464. A comparison of the low 16 bits alone would find the two equal.
  EXPECT_FALSE(wait(kDouble, Comparison::Equal, NumberType::Unsigned, 70000 & 0xFFFF));
  EXPECT_TRUE(wait(kDouble, Comparison::Greater, NumberType::Unsigned, 65536));

  // For a bit the comparison field holds the state itself: 0 waits while the bit is off, 1 while
  // it is on. The coil is off after the reset.
  EXPECT_TRUE(wait(kCoil, Comparison{0}, NumberType::Unsigned, 0)) << "holds while off";
  EXPECT_FALSE(wait(kCoil, Comparison{1}, NumberType::Unsigned, 0));
}

TEST_F(Tasks, ADelayChangesItsFlagEveryPeriodFromItsFirstRun) {
  EXPECT_FALSE(DelayFlag());
  // The board's time counts in steps of 10 ms, so a delay of 2 seconds is 200 steps. The flag is
  // on from the first run, still on at step 199 and changed at step 200.
  RunTask(TaskCode::Delay, 0, formats::DelayTask{.time = 2});
  EXPECT_TRUE(taskState.waitDelayFlag);
  EXPECT_TRUE(DelayFlag());
  test::Board().time += 199;
  EXPECT_TRUE(DelayFlag());
  test::Board().time += 1;
  EXPECT_FALSE(DelayFlag());
  // The 5 seconds are not taken over: the flag changes 200 steps later, at the period armed first.
  RunTask(TaskCode::Delay, 0, formats::DelayTask{.time = 5});
  test::Board().time += 200;
  EXPECT_TRUE(DelayFlag()) << "a screen's delay is armed once";
  ClearScreenTasks();
  EXPECT_FALSE(DelayFlag());
}

TEST_F(Tasks, ClockTasksStepTheirFieldUpOrDown) {
  auto& clock = test::Board().clock;
  // The clock registers hold BCD, so a step must wrap within the field: hour 23 goes up to 00, and
  // minute 00 goes down to 59, stored as 0x59.
  clock[static_cast<int>(ClockRegister::Hours)] = 0x23;
  clock[static_cast<int>(ClockRegister::Minutes)] = 0x00;
  clock[static_cast<int>(ClockRegister::Date)] = 0x15;
  clock[static_cast<int>(ClockRegister::Month)] = 0x06;
  clock[static_cast<int>(ClockRegister::Year)] = 0x26;
  RunTask(TaskCode::StepClock, static_cast<std::uint8_t>(formats::ClockStep::HourUp),
          formats::NumberTask{0});
  EXPECT_EQ(clock[static_cast<int>(ClockRegister::Hours)], 0x00);
  RunTask(TaskCode::StepClock, static_cast<std::uint8_t>(formats::ClockStep::MinuteDown),
          formats::NumberTask{0});
  EXPECT_EQ(clock[static_cast<int>(ClockRegister::Minutes)], 0x59);
  RunTask(TaskCode::StepClock, static_cast<std::uint8_t>(formats::ClockStep::YearUp),
          formats::NumberTask{0});
  EXPECT_EQ(clock[static_cast<int>(ClockRegister::Year)], 0x27);
  RunTask(TaskCode::StepClock, 14, formats::NumberTask{0});
  EXPECT_EQ(clock[static_cast<int>(ClockRegister::Year)], 0x27) << "no such step";
}

TEST_F(Tasks, AnEntryTooShortForItsParametersDoesNothing) {
  Bytes entry;
  // The header declares 4 bytes, though the tag and the whole constant follow it. The declared
  // size decides: the entry is dropped before the 77 is written, and D0 keeps its 0.
  test::Append(entry, formats::TaskEntry::For(TaskCode::Write, 0, 4));
  test::Append(entry, Param(kWord).stored);
  test::Append(entry, Constant(77));
  DoTask(formats::RecordAt<formats::TaskEntry>(entry.data()));
  EXPECT_EQ(Value(kWord), 0u);
}

}  // namespace
}  // namespace orvek::firmware
