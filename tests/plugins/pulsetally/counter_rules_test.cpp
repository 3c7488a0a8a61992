// The counter wizard's number checks and its entry point, below its windows.
#include "plugins/pulsetally/counter_rules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orvek::pulsetally {
namespace {

using Told = std::vector<std::string>;

// A refused value becomes 0 and its messages come in order, range before parity. 1001 draws both
// although its result is 0, so parity is judged on the number typed; 1000 as KindAt draws only the
// range message.
TEST(PulsetallyValues, EachKindIsCheckedAsItsRangeSays) {
  const std::string range = "Invalid Entry.\nValid Entry:- 0000 to 0999";
  const std::string even = "Select only Even value of Data Register";
  struct Case {
    std::uint8_t kind;
    const char* typed;
    bool signedMode;
    std::int64_t value;
    Told told;
  };
  for (const Case& c : {
           Case{KindD, "7", false, 0, {even}},
           Case{KindD, "1001", false, 0, {range, even}},
           Case{KindD, "998", false, 998, {}},
           Case{KindAt, "1000", false, 0, {range}},
           Case{KindK, "4294967295", false, 4294967295LL, {}},
           Case{KindK, "4294967296", false, 0, {"Invalid Entry.\nValid Entry:- 0 to 4294967295"}},
           Case{KindK,
                "2147483648",
                true,
                0,
                {"Invalid Entry.\nValid Entry:- -2147483648 to 2147483647"}},
           Case{KindK, "-2147483648", true, -2147483648LL, {}},
           Case{KindR, "123456", false, 123456, {}},
       }) {
    const Checked checked = CheckValue(c.kind, c.typed, c.signedMode);
    EXPECT_EQ(checked.value, c.value) << c.typed;
    EXPECT_EQ(checked.told, c.told) << c.typed;
  }
  EXPECT_TRUE(CheckValue(KindD, "7", false, /*evenRegisters=*/false).told.empty()) << "a limit";
  // Without signed mode the 32 bits of -1 read as 4294967295, the top of the unsigned range.
  EXPECT_EQ(ValueText(KindK, -1, false), "4294967295");
  EXPECT_EQ(ValueText(KindD, 8, false), "0008");
  EXPECT_EQ(ChooseValueLetter("Y").told, "Invalid Entry.\nValid Entry:- D or K");
  EXPECT_EQ(CheckCounterRegister("178").told, Told{"Invalid Entry.\nValid Range:- 0000 to 0177"});
  EXPECT_EQ(CheckQuadratureInput("5").value, 1);
}

TEST(PulsetallyEntry, OkWritesTheInputsAndEntryZeroComesBackByteForByte) {
  CounterTable table;
  // A known pattern in every byte of entry 0, padding included, lets memcmp notice any write to
  // it.
  std::memset(static_cast<void*>(&table[0]), 0x5A, sizeof table[0]);
  for (int i = 1; i < kEntries; ++i) table[static_cast<std::size_t>(i)].inputA = i;
  const CounterTable before = table;
  // The callback changes a working table; returning false must leave the caller's bytes alone,
  // those of entry 0 and of the others alike.
  Pulsetally(&table, [](CounterTable& working) {
    working[0].mode = 2;
    working[3].mode = CounterWithRate;
    ChooseQuadrature(working[3]);
    ChooseQuadrature(working[1]);
    return false;
  });
  EXPECT_EQ(std::memcmp(&table, &before, sizeof table), 0) << "Cancel keeps every byte";
  // On OK the working table is taken over except for entry 0, whose change of mode is dropped.
  Pulsetally(&table, [](CounterTable& working) {
    working[0].mode = 2;
    ChooseQuadrature(working[3]);
    ChooseQuadrature(working[1]);
    std::strcpy(working[2].resetBlock.data(), "Reset");
    return true;
  });
  EXPECT_EQ(std::memcmp(&table[0], &before[0], sizeof table[0]), 0);
  // The two inputs form a pair, each giving the other its direction: 3 gets 1, and 1 gets 3.
  EXPECT_EQ(table[3].directionInput, 1) << "X0003's direction comes from X0001";
  EXPECT_EQ(table[1].directionInput, 3);
}

}  // namespace
}  // namespace orvek::pulsetally
