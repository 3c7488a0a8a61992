// The hardware counters of the units' fast inputs, set up through Orvek32 and counting edges on
// the emulated boards: each counts into its counter register and leaves the data registers of the
// same number alone.
#include <gtest/gtest.h>

#include <memory>

#include "tests/firmware/760/support/counting_channels.h"
#include "tests/firmware/760/support/counting_unit.h"

namespace orvek::firmware {
namespace {

class UnitHardwareCounters : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(unit_, nullptr); }
  std::unique_ptr<test::CountingUnit> unit_ = test::CountingUnit::Start(901, "h140b");
};

TEST_F(UnitHardwareCounters, AnUpCounterCountsResetsAndSwitchesItsPresetOutput) {
  test::ExpectAnUpCounterCountsResetsAndSwitchesItsPreset(*unit_);
}

TEST_F(UnitHardwareCounters, ADownCounterCountsFromItsResetRegisterToItsPresetRegister) {
  test::ExpectADownCounterCountsFromItsResetRegisterToItsPreset(*unit_);
}

TEST_F(UnitHardwareCounters, AQuadraturePairCountsByItsSecondInputAndShowsItsDirection) {
  test::ExpectAQuadraturePairCountsByItsSecondInput(*unit_);
}

TEST_F(UnitHardwareCounters, TheRateOfACounterIsItsEdgesPerSecond) {
  test::ExpectTheRateIsTheEdgesPerSecond(*unit_);
}

// Every build whose board has fast inputs, on the 285/545 line and on the Oki boards, counts on
// its emulated board: one input alone and a quadrature pair.
TEST(CounterProducts, EveryBuildWithFastInputsCountsIntoItsCounterRegister) {
  struct Row {
    model::ProductId product;
    const char* board;
  };
  for (const Row& row : {Row{641, "285mf"}, Row{643, "285mf"}, Row{644, "285mf"}, Row{681, "545mf"},
                         Row{682, "545mf"}, Row{683, "545mf"}, Row{684, "545mf"}, Row{601, "230c"},
                         Row{508, "h05"}, Row{801, "h05"}, Row{881, "h50"}, Row{905, "h140b"}}) {
    SCOPED_TRACE(row.product);
    const auto unit = test::CountingUnit::Start(row.product, row.board);
    ASSERT_NE(unit, nullptr);
    unit->Pulse(1, 7);
    unit->Pulse(3, 3);
    EXPECT_EQ(unit->Counter(test::kUpCounter), 7u);
    EXPECT_EQ(unit->Counter(test::kPairCounter), 3u);
    unit->ExpectDataUntouched();
  }
}

}  // namespace
}  // namespace orvek::firmware
