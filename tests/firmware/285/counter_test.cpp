// The hardware counters of the fast inputs, set up through Orvek32 and counting edges on an
// emulated f build: each counts into its counter register and leaves the data registers of the
// same number alone.
#include <gtest/gtest.h>

#include <memory>

#include "tests/firmware/760/support/counting_unit.h"

namespace orvek::firmware {
namespace {

class HardwareCounters : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(unit_, nullptr); }
  std::unique_ptr<test::CountingUnit> unit_ = test::CountingUnit::Start(642, "285mf");
};

TEST_F(HardwareCounters, AnUpCounterCountsResetsAndSwitchesItsPresetOutput) {
  test::ExpectAnUpCounterCountsResetsAndSwitchesItsPreset(*unit_);
}

TEST_F(HardwareCounters, ADownCounterCountsFromItsResetRegisterToItsPresetRegister) {
  test::ExpectADownCounterCountsFromItsResetRegisterToItsPreset(*unit_);
}

TEST_F(HardwareCounters, AQuadraturePairCountsByItsSecondInputAndShowsItsDirection) {
  test::ExpectAQuadraturePairCountsByItsSecondInput(*unit_);
}

TEST_F(HardwareCounters, TheRateOfACounterIsItsEdgesPerSecond) {
  test::ExpectTheRateIsTheEdgesPerSecond(*unit_);
}

}  // namespace
}  // namespace orvek::firmware
