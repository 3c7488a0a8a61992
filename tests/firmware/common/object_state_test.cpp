/*
 * Builds object records in memory, sets data registers and coils in the ladder memory, and checks
 * the state EvaluateObject derives from them: visibility, blinking and colours. MakeObject joins a
 * record head to the blocks a test passes in, and Evaluate fills in neutral arguments for the
 * blink phases and the rest. The fixture resets the board and the ladder memory before each test,
 * so a test sets only the registers its tags name.
 */
#include "firmware/common/object_state.h"

#include <gtest/gtest.h>

#include "firmware/common/ladder.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"

namespace orvek::firmware {
namespace {

using formats::BlinkRate;
using formats::ObjectRecord;
using formats::OperandLetter;
using formats::RangeMode;
using formats::ShowHideBlock;
using formats::TagReference;

constexpr TagReference kD0{.letter = OperandLetter::DataWord, .number = 0};
constexpr TagReference kBit{.letter = OperandLetter::InternalCoil, .number = 3};

/// An object record with the animation blocks asked for, and its value tag.
struct Object {
  test::Bytes bytes;
  // A view into `bytes`, so the Object has to outlive it. In `Evaluate(MakeObject(...))` the
  // temporary lasts until the whole expression has been evaluated.
  const ObjectRecord& Record() const { return formats::RecordAt<ObjectRecord>(bytes.data()); }
};

Object MakeObject(const ShowHideBlock* showHide, const formats::FlashBlock* blink = nullptr,
                  const formats::ColourBlock* colours = nullptr, std::uint8_t effect = 0) {
  ObjectRecord head;
  head.background = 0x12;
  head.foreground = 0x34;
  head.effect = effect;
  // These flags tell the reader which blocks follow the head, so they must agree with the appends
  // below, whose order is show/hide, flash, colours, then the value tag.
  head.animations = static_cast<std::uint8_t>((showHide ? ObjectRecord::kShowHide : 0) |
                                              (blink ? ObjectRecord::kFlash : 0));
  head.colourAnimation = colours ? 1 : 0;
  test::Bytes body;
  if (showHide) test::Append(body, *showHide);
  if (blink) test::Append(body, *blink);
  if (colours) test::Append(body, *colours);
  test::Append(body, TagReference{});
  Object object;
  object.bytes = test::ObjectOf(head, body);
  return object;
}

// Registers lie low byte first: D5 = 0x0140 puts 0x40 at offset 10 and 0x01 at offset 11.
void SetD(unsigned n, std::uint16_t value) {
  LadderMemory().Data_Reg_Arry[2 * n] = static_cast<std::uint8_t>(value);
  LadderMemory().Data_Reg_Arry[2 * n + 1] = static_cast<std::uint8_t>(value >> 8);
}

class ObjectStates : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    LadderMemory() = {};
  }
  static ObjectState Evaluate(const Object& object, BlinkPhases phases = {}, bool flash = false,
                              bool powerUp = true, std::uint16_t product = 0) {
    return EvaluateObject(object.Record(), phases, flash, powerUp, product);
  }
};

// With limits 10 and 20, both limits show in either mode. Outside therefore hides only what lies
// strictly between them, such as 15.
TEST_F(ObjectStates, ShowHideIncludesItsLimitsInBothModes) {
  const struct {
    RangeMode mode;
    std::uint16_t value;
    bool shown;
  } kCases[] = {
      {RangeMode::Within, 10, true},  {RangeMode::Within, 20, true},
      {RangeMode::Within, 21, false}, {RangeMode::Within, 9, false},
      {RangeMode::Outside, 10, true}, {RangeMode::Outside, 20, true},
      {RangeMode::Outside, 21, true}, {RangeMode::Outside, 15, false},
      {RangeMode::Off, 15, true},
  };
  for (const auto& c : kCases) {
    const ShowHideBlock block{.tag = kD0, .mode = c.mode, .low = 10, .high = 20};
    SetD(0, c.value);
    EXPECT_EQ(Evaluate(MakeObject(&block)).show, c.shown)
        << static_cast<int>(c.mode) << " " << c.value;
  }
}

// Neither 0 nor 1 lies in 5..9, so a numeric comparison would never show the Within object. The
// limits play no part for a bit tag.
TEST_F(ObjectStates, ABitTagShowsWithinWhileOnAndOutsideWhileOff) {
  const ShowHideBlock within{.tag = kBit, .mode = RangeMode::Within, .low = 5, .high = 9};
  const ShowHideBlock outside{.tag = kBit, .mode = RangeMode::Outside, .low = 5, .high = 9};
  EXPECT_FALSE(Evaluate(MakeObject(&within)).show);
  EXPECT_TRUE(Evaluate(MakeObject(&outside)).show);
  LadderMemory().InternalCoil[0] = 1 << 3;
  EXPECT_TRUE(Evaluate(MakeObject(&within)).show);
  EXPECT_FALSE(Evaluate(MakeObject(&outside)).show);
}

TEST_F(ObjectStates, BlinkingFollowsTheConditionAndTheChosenBlinker) {
  const formats::FlashBlock blink{
      .condition = {.tag = kD0, .mode = RangeMode::Within, .low = 1, .high = 1},
      .rate = BlinkRate::Fast};
  const BlinkPhases phases{.slow = false, .medium = false, .fast = true};
  const Object object = MakeObject(nullptr, &blink);
  EXPECT_FALSE(Evaluate(object, phases).blinks);
  SetD(0, 1);
  const ObjectState state = Evaluate(object, phases);
  EXPECT_TRUE(state.blinks);
  EXPECT_TRUE(state.flash);
  EXPECT_TRUE(state.Blank());

  // Without a flash block, the effect byte alone makes the object blink. With 0x81 the medium
  // phase blanks it and the slow one does not.
  const Object always = MakeObject(nullptr, nullptr, nullptr, 0x80 | 1);
  EXPECT_TRUE(Evaluate(always, {.medium = true}).Blank());
  EXPECT_FALSE(Evaluate(always, {.slow = true}).Blank());
  EXPECT_TRUE(Evaluate(MakeObject(nullptr, nullptr, nullptr, 0x87), {}, true).flash)
      << "a rate that names no blinker keeps the phase before";
}

TEST_F(ObjectStates, ColourAnimationStartsFromTheObjectsOwnColours) {
  const formats::ColourBlock colours{.backgroundRegister = 5, .foregroundRegister = 6};
  const Object object = MakeObject(nullptr, nullptr, &colours);
  // Both registers hold other colours, yet with powerUp false the record's own 0x12 and 0x34 come
  // back.
  SetD(5, 0x77);
  SetD(6, 0x88);
  ObjectState state = Evaluate(object, {}, false, /*powerUp=*/false);
  EXPECT_EQ(state.background, 0x12);
  EXPECT_EQ(state.foreground, 0x34);

  SetD(5, 0x40);
  state = Evaluate(object);
  EXPECT_EQ(state.background, 0x40);
  EXPECT_EQ(state.foreground, 0x34);

  SetD(5, 0x3);
  // For product 513 the register's value 3 moves to the high four bits, giving 0x30.
  EXPECT_EQ(Evaluate(object, {}, false, true, 513).background, 0x30) << "16 greys";
}

}  // namespace
}  // namespace orvek::firmware
