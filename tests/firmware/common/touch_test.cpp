#include "firmware/common/touch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <vector>

#include "firmware/760/variants.h"
#include "firmware/common/ladder.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

using test::Board;

// Raw readings at the two crosses, as a panel's controller gives them: y grows upwards.
constexpr std::uint16_t kFirstX = 400, kFirstY = 700, kSecondX = 3700, kSecondY = 3400;

/// A raw reading between the crosses, in proportion to the pixel distance from the first.
std::uint16_t RawBetween(std::uint16_t first, std::uint16_t second, double share) {
  return static_cast<std::uint16_t>(first + (second - first) * share);
}

void Calibrate(const Variant& variant) {
  touch::LoadCalibration(touch::CalKeyCalib(variant.touch, kFirstX, kFirstY, kSecondX, kSecondY));
}

raster::Point Converted(const Variant& variant, std::uint16_t rawX, std::uint16_t rawY) {
  return touch::ToScreen(variant, touch::ToCalibrationSpace(variant.touch, rawX, rawY));
}

void ExpectNear(raster::Point got, raster::Point want, const char* what) {
  EXPECT_LE(std::abs(got.x - want.x), 2) << what << ": x " << got.x << " for " << want.x;
  EXPECT_LE(std::abs(got.y - want.y), 2) << what << ": y " << got.y << " for " << want.y;
}

TEST(Touch, ATouchLandsWhereTheCrossesWereDrawnInBothOrientations) {
  for (const Variant* variant : {&board760::kFw760tx, &board760::kFw760txp}) {
    Calibrate(*variant);
    ExpectNear(Converted(*variant, kFirstX, kFirstY), variant->touch.firstCross, variant->name);
    ExpectNear(Converted(*variant, kSecondX, kSecondY), variant->touch.secondCross, variant->name);
  }
  // The crosses of the 320 x 240 screens stand closer to the edges of their glass. On the second
  // glass the readings would pass zero before the screen's edge: its offsets are negative.
  struct Glass {
    std::uint16_t firstX, firstY, secondX, secondY;
  };
  for (const Glass glass : {Glass{600, 800, 3700, 3400}, Glass{80, 250, 4000, 4000}}) {
    for (const Variant* variant : {&board760::kFw760q, &board760::kFw760c}) {
      touch::LoadCalibration(touch::CalKeyCalib(variant->touch, glass.firstX, glass.firstY,
                                                glass.secondX, glass.secondY));
      ExpectNear(Converted(*variant, glass.firstX, glass.firstY), variant->touch.firstCross,
                 variant->name);
      ExpectNear(Converted(*variant, glass.secondX, glass.secondY), variant->touch.secondCross,
                 variant->name);
    }
  }
}

TEST(Touch, APointBetweenTheCrossesFollowsTheScreensRotation) {
  const Variant& horizontal = board760::kFw760tx;
  Calibrate(horizontal);
  // A quarter of the way right and half way up from the first cross, at (40, 560).
  const std::uint16_t x = RawBetween(kFirstX, kSecondX, 0.25);
  const std::uint16_t y = RawBetween(kFirstY, kSecondY, 0.5);
  ExpectNear(Converted(horizontal, x, y), {220, 300}, "horizontal");
  // The same place on the glass, as the portrait screen counts it.
  ExpectNear(Converted(board760::kFw760txp, x, y), {300, 579}, "vertical");
}

// A grey display's board setting may turn it half round: the frame's corners change places.
TEST(Touch, APointFollowsTheMountingOfAGreyDisplay) {
  const Variant& grey = board760::kFw760g2;
  const touch::CalibratedPoint first = {40, 40};
  ExpectNear(touch::ToScreen(grey, first, raster::Rotation::None), {40, 200}, "upright");
  ExpectNear(touch::ToScreen(grey, first, raster::Rotation::Half), {279, 39}, "turned");
  const Variant& vertical = board760::kFw760g;
  ExpectNear(touch::ToScreen(vertical, first, raster::Rotation::Clockwise), {200, 279}, "upright");
  ExpectNear(touch::ToScreen(vertical, first, raster::Rotation::CounterClockwise), {39, 40},
             "turned");
}

TEST(Touch, AReadingBelowTheOffsetGivesZeroNotANegativeCoordinate) {
  Calibrate(board760::kFw760tx);
  const touch::CalibratedPoint point = touch::ToCalibrationSpace(board760::kFw760tx.touch, 1, 1);
  EXPECT_EQ(point.x, 0);
  EXPECT_EQ(point.y, 0);
}

TEST(Touch, QueuesATouchOnceAndEveryLift) {
  test::ResetBoard();
  touch::KeyBufferIntrBased = {};
  Calibrate(Board().variant);
  touch::Touch_CalculateLCDPoints(Board().variant, kFirstX, kFirstY);
  touch::Touch_CalculateLCDPoints(Board().variant, kFirstX, kFirstY);
  touch::Touch_CalculateLCDPoints(Board().variant, 0, 0);
  touch::Touch_CalculateLCDPoints(Board().variant, 0, 0);
  ASSERT_EQ(touch::KeyBufferIntrBased.writePtr, 3);
  const std::uint32_t first = touch::KeyBufferIntrBased.entries[0];
  ExpectNear({static_cast<int>(first >> 16), static_cast<int>(first & 0xFFFF)}, {40, 560},
             "queued");
  EXPECT_EQ(touch::KeyBufferIntrBased.entries[1], touch::kLifted);
  EXPECT_EQ(touch::KeyBufferIntrBased.entries[2], touch::kLifted);

  for (int i = 0; i < 10; ++i) touch::Touch_CalculateLCDPoints(Board().variant, 0, 0);
  EXPECT_EQ(touch::KeyBufferIntrBased.writePtr, touch::kQueueLength)
      << "a full queue takes no more";
}

TEST(Touch, AcceptsAPositionOnlyBetweenSteadyPressures) {
  struct Case {
    std::uint16_t z1, z2, before1, before2;
    bool steady;
  };
  const Case cases[] = {
      {1000, 2000, 1000, 2000, true},  {1300, 2000, 1000, 2000, true},
      {1301, 2000, 1000, 2000, false}, {1000, 1699, 1000, 2000, false},
      {90, 4050, 90, 4050, false},     {100, 4050, 100, 4050, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(touch::PressureIsSteady(c.z1, c.z2, c.before1, c.before2), c.steady)
        << c.z1 << " " << c.z2 << " after " << c.before1 << " " << c.before2;
  }
}

TEST(Touch, ALowBatterySetsItsCoil) {
  touch::UpdateBatteryStatus(21);
  EXPECT_TRUE(SystemCoil(10));
  EXPECT_EQ(SystemRegister(7), 21);
  touch::UpdateBatteryStatus(22);
  EXPECT_FALSE(SystemCoil(10));
  EXPECT_EQ(touch::BatteryFromReading(255), 199u);
}

}  // namespace
}  // namespace orvek::firmware

namespace orvek::firmware {
namespace {

// Two samples left of and below the crosses' corner: the offsets are negative, and a byte holds
// them signed. Unsigned, -19 and -10 would read back as 237 and 246 and every touch would land
// near the corner.
TEST(Touch, TheEightBitScansCalibrationKeepsNegativeOffsets) {
  const TouchVariant touch = {.span = {240, 160}, .calibrationOrigin = {280, 200}};
  const touch::CalibrationBytes stored =
      touch::ToBytes(touch::CalKeyCalib(touch, 20, 30, 240, 190));
  EXPECT_EQ(std::vector<std::uint8_t>(std::begin(stored.bytes), std::end(stored.bytes)),
            (std::vector<std::uint8_t>{0xDC, 0xED, 0xA0, 0xF6}));
  touch::LoadCalibration(touch::FromBytes(stored.bytes));
  const touch::CalibratedPoint first = touch::ToCalibrationSpace(touch, 240, 190);
  EXPECT_EQ(first.x, 280);
  EXPECT_EQ(first.y, 200);
  const touch::CalibratedPoint second = touch::ToCalibrationSpace(touch, 20, 30);
  EXPECT_EQ(second.x, 40);
  EXPECT_EQ(second.y, 40);
}

// A sample whose X lies in its window and Y does not is no touch, not a key at (255, 255).
TEST(Touch, TheEightBitScanTakesASampleOutsideEitherWindowAsNoTouch) {
  EXPECT_TRUE(touch::IsTouchedEightBit(2, 240));
  EXPECT_TRUE(touch::IsTouchedEightBit(250, 2));
  EXPECT_FALSE(touch::IsTouchedEightBit(120, 241));
  EXPECT_FALSE(touch::IsTouchedEightBit(120, 1));
  EXPECT_FALSE(touch::IsTouchedEightBit(251, 120));
  EXPECT_FALSE(touch::IsTouchedEightBit(0, 0));
}

}  // namespace
}  // namespace orvek::firmware
