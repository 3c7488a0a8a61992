// The hardware counters of the units' fast inputs, set up through Orvek32 and counting edges on
// the emulated boards: each counts into its counter register and leaves the data registers of the
// same number alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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

struct CounterBuild {
  model::ProductId product;
  const char* board;
  formats::Orientation orientation = formats::Orientation::Horizontal;
};

// Every build whose board has fast inputs, on the 285/545 line and on the Oki boards, counts on
// its emulated board: one input alone and a quadrature pair.
class CounterProducts : public ::testing::TestWithParam<CounterBuild> {};

TEST_P(CounterProducts, EveryBuildWithFastInputsCountsIntoItsCounterRegister) {
  const auto unit =
      test::CountingUnit::Start(GetParam().product, GetParam().board, GetParam().orientation);
  ASSERT_NE(unit, nullptr);
  unit->Pulse(1, 7);
  unit->Pulse(3, 3);
  EXPECT_EQ(unit->Counter(test::kUpCounter), 7u);
  EXPECT_EQ(unit->Counter(test::kPairCounter), 3u);
  unit->ExpectDataUntouched();
}

constexpr auto kUpright = formats::Orientation::Vertical;
INSTANTIATE_TEST_SUITE_P(
    Builds, CounterProducts,
    ::testing::Values(
        CounterBuild{641, "285mf"}, CounterBuild{643, "285mf"}, CounterBuild{644, "285mf"},
        CounterBuild{642, "285f", kUpright}, CounterBuild{681, "545mf"}, CounterBuild{682, "545mf"},
        CounterBuild{683, "545mf"}, CounterBuild{684, "545mf"}, CounterBuild{681, "545f", kUpright},
        CounterBuild{601, "230c"}, CounterBuild{601, "230", kUpright}, CounterBuild{508, "h05"},
        CounterBuild{801, "h05"}, CounterBuild{881, "h50"}, CounterBuild{905, "h140b"},
        CounterBuild{821, "h10"}, CounterBuild{822, "h10"}, CounterBuild{823, "h10"},
        CounterBuild{824, "h10"}, CounterBuild{825, "h10"}),
    [](const ::testing::TestParamInfo<CounterBuild>& info) {
      return std::to_string(info.param.product) + "_" + info.param.board;
    });

}  // namespace
}  // namespace orvek::firmware
