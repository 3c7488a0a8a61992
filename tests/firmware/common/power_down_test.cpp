#include "firmware/common/power_down.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "firmware/common/ladder.h"
#include "formats/board_oki.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

namespace oki = formats::oki;
using formats::PowerDownSlot;
using test::Board;

constexpr std::uint32_t kSlot0 = oki::power_down::kSector;
constexpr std::uint32_t kSlot1 = kSlot0 + sizeof(PowerDownSlot);

std::uint32_t Counter(unsigned n) {
  std::uint32_t value;
  std::memcpy(&value, &LadderMemory().CounterRegister[4 * n], 4);
  return value;
}

void SetCounter(unsigned n, std::uint32_t value) {
  std::memcpy(&LadderMemory().CounterRegister[4 * n], &value, 4);
}

bool SlotWritten(std::uint32_t address) { return Board().flash[address] != 0xFF; }

class PowerDown : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    Board().variant.powerDown = oki::power_down::kRuleB;
    Board().eraseBlockSize = oki::flash::kSectorSize;
    savedHistory = {};
  }

  /// What a restart does: the RAM starts from zero, then the saved data come back.
  static void Restart() {
    LadderMemory() = {};
    savedHistory = {};
    GetPowerDownSavedData();
  }
};

TEST_F(PowerDown, CountersComeBackOverThreePowerCyclesThroughBothSlotsInTurn) {
  Restart();
  SetCounter(130, 1234);
  const std::uint32_t slots[] = {kSlot0, kSlot1, kSlot0};
  for (const std::uint32_t slot : slots) {
    PowerDownSave();
    PowerDownSave();  // a second save in one run writes nothing more
    EXPECT_TRUE(SlotWritten(slot)) << std::hex << slot;
    Restart();
    EXPECT_EQ(Counter(130), 1234u) << std::hex << slot;
    for (unsigned n = 0; n < 128; ++n) ASSERT_EQ(Counter(n), 0u) << "C" << n;
  }
  EXPECT_EQ(Board().erasedBlocks, std::vector<std::uint32_t>{kSlot0});
  EXPECT_FALSE(SlotWritten(kSlot1)) << "the third start erased the sector";
}

TEST_F(PowerDown, ASaveCutShortBringsBackThePreviousOne) {
  Restart();
  SetCounter(130, 1234);
  savedHistory.count = 3;
  PowerDownSave();
  Restart();
  SetCounter(130, 99);
  Board().bytesBeforePowerCut = 400;
  PowerDownSave();
  Board().bytesBeforePowerCut = SIZE_MAX;
  Restart();
  EXPECT_EQ(Counter(130), 1234u);
  EXPECT_EQ(savedHistory.count, 3);

  // A first save cut short brings back nothing.
  SetUp();
  Restart();
  SetCounter(130, 1234);
  Board().bytesBeforePowerCut = 600;
  PowerDownSave();
  Board().bytesBeforePowerCut = SIZE_MAX;
  Restart();
  EXPECT_EQ(Counter(130), 0u);
}

TEST_F(PowerDown, RestoredCountsStayWithinTheHistory) {
  // A complete slot, of counts 0xFFFF, as no save of this firmware writes them.
  std::vector<std::uint8_t> slot(sizeof(PowerDownSlot), 0xFF);
  std::fill_n(slot.begin(), offsetof(PowerDownSlot, historyCount), 0);
  std::fill(slot.begin() + offsetof(PowerDownSlot, counters),
            slot.begin() + offsetof(PowerDownSlot, historyNext), 0);
  const std::uint32_t check =
      formats::SlotCheck(formats::SlotSum({slot.data(), formats::kPowerDownCheckedBytes}));
  std::memcpy(&slot[offsetof(PowerDownSlot, check)], &check, 4);
  Board().Write(kSlot0, slot);
  Restart();
  EXPECT_EQ(savedHistory.count, 30);
  EXPECT_EQ(savedHistory.next, 29);
}

TEST_F(PowerDown, EachRuleDecidesByTheBoardDescriptor) {
  struct Case {
    const formats::PowerDownRule& rule;
    formats::BoardDescriptor descriptor;
    bool powerGood;
    bool saves;
  };
  const formats::BoardDescriptor erased = {0xFFFFFFFF, 0xFFFFFFFF};
  const formats::BoardDescriptor powerFail = {oki::power_down::kPortEInput, 0x200};
  const formats::BoardDescriptor portB20 = {oki::power_down::kPortBInput, 0x20};
  const formats::BoardDescriptor portB01 = {oki::power_down::kPortBInput, 0x01};
  const formats::BoardDescriptor portD20 = {oki::power_down::kPortDInput, 0x20};
  const formats::BoardDescriptor portE20 = {oki::power_down::kPortEInput, 0x20};
  const Case cases[] = {
      {oki::power_down::kRuleA, powerFail, true, false},
      {oki::power_down::kRuleA, portB20, true, true},
      {oki::power_down::kRuleA, erased, false, false},
      {oki::power_down::kRuleB, erased, false, true},
      {oki::power_down::kRuleC, portB20, true, true},
      {oki::power_down::kRuleC, powerFail, true, false},
      {oki::power_down::kRuleC, erased, true, false},
      {oki::power_down::kRuleD, portB01, true, true},
      {oki::power_down::kRuleD, portB20, true, false},
      {oki::power_down::kRuleE, portD20, true, true},
      {oki::power_down::kRuleE, portE20, true, false},
      {formats::PowerDownRule{}, portB20, true, false},
  };
  for (const Case& c : cases) {
    test::ResetBoard();
    Board().variant.powerDown = c.rule;
    Board().powerGood = c.powerGood;
    const std::uint32_t words[2] = {c.descriptor.address, c.descriptor.mask};
    std::memcpy(&Board().flash[oki::board_data::kInputTable], words, sizeof words);
    EXPECT_EQ(CheckPowerDownSave(), c.saves)
        << std::hex << c.descriptor.address << " " << c.descriptor.mask;
  }
}

TEST_F(PowerDown, ABoardThatDoesNotSaveRestoresAndWritesNothing) {
  Board().variant.powerDown = oki::power_down::kRuleC;
  Restart();
  SetCounter(130, 1234);
  PowerDownSave();
  EXPECT_FALSE(SlotWritten(kSlot0));
}

}  // namespace
}  // namespace orvek::firmware
