#include "formats/board_oki.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/flash_map.h"

namespace orvek::formats {
namespace {

// Each area as long as the map makes it, so that a check reading past its end is caught.
std::vector<std::uint8_t> AreaWith(const FlashArea& area, std::uint32_t length,
                                   std::uint8_t check) {
  std::vector<std::uint8_t> bytes(area.size, 0xFF);
  AreaTrailer trailer;
  trailer.length = length;
  trailer.check = check;
  const auto trailerBytes = BytesOf(trailer);
  std::copy(trailerBytes.begin(), trailerBytes.end(), bytes.begin() + area.Capacity());
  return bytes;
}

TEST(OkiFlash, AreasEndInTheLengthWordsWhereTheBootLoaderWritesThem) {
  struct Case {
    const FlashArea& area;
    std::uint32_t start, trailer, capacity;
  };
  const Case cases[] = {
      {kOkiFlashMap.application, 0x44000, 0x61FF0, 0x1DFF0},
      {kOkiFlashMap.ladder, 0x70000, 0x7F7F0, 0xF7F0},
      {kOkiLargeApplicationFlashMap.application, 0x44000, 0x737F0, 0x2F7F0},
      {kOkiLargeApplicationFlashMap.ladder, 0x7D800, 0x7F7F0, 0x1FF0},
      {kOkiFlashMap.fonts, 0x62000, 0x6FFF0, 0xDFF0},
      {kOkiLargeApplicationFlashMap.fonts, 0x73800, 0x7D7F0, 0x9FF0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.area.start, c.start);
    EXPECT_EQ(c.area.TrailerAddress(), c.trailer);
    EXPECT_EQ(c.area.Capacity(), c.capacity);
  }
  EXPECT_EQ(kOkiFlashMap.firmware.size, 241664u) << "0x8000 to the power-down sector";
  EXPECT_EQ(kOkiFlashMap.firmware.End(), oki::power_down::kSector);
  EXPECT_EQ(kOkiLargeApplicationFlashMap.fonts.start, 0x73800u);
}

TEST(OkiFlash, TheAreaCheckTrustsNoLengthBeyondTheArea) {
  const FlashArea& area = kOkiFlashMap.application;
  struct Case {
    std::uint32_t length;
    std::uint8_t check;
    bool present;
  };
  const Case cases[] = {
      {AreaTrailer::kErased, 0xFF, false},
      {0, 0, true},
      {0, 0xFF, false},
      {0x1DFF0, 0xFF, false},  // 0x1DFF0 erased bytes XOR to 0
      {0x1DFF0, 0x00, true},
      {0x1DFF1, 0x00, false},
      {0x7FFFFFFF, 0x00, false},
  };
  for (const Case& c : cases) {
    const auto bytes = AreaWith(area, c.length, c.check);
    EXPECT_EQ(HoldsDownload(area, bytes.data()), c.present) << std::hex << c.length;
  }
}

TEST(OkiPulseOutputs, PeriodsFitTheSixteenBitCounter) {
  struct Case {
    std::uint32_t hz, percent;
    std::uint16_t counter, compare;
  };
  const Case cases[] = {
      {1000, 25, 54536, 57285},
      {1000, 100, 54536, 65535},
      {1000, 150, 54536, 65535},  // a duty above 100 % counts as 100 %
      {168, 50, 60, 32797},
      {167, 50, 60, 32797},  // below 168 Hz the frequency holds at 168 Hz
      {1, 50, 60, 32797},
  };
  for (const Case& c : cases) {
    const oki::pulse::Setting setting = oki::pulse::SettingFor(c.hz, c.percent);
    EXPECT_EQ(setting.counter, c.counter) << c.hz << " Hz " << c.percent << " %";
    EXPECT_EQ(setting.compare, c.compare) << c.hz << " Hz " << c.percent << " %";
  }
}

TEST(OkiInterrupts, LevelFieldsLieWhereTheFirmwareWritesThem) {
  using namespace oki::interrupts;
  EXPECT_EQ(LevelRegister(Port1), kLevels1);
  EXPECT_EQ(std::uint32_t{kSerialLevel} << LevelShift(Port1), 0x10u);
  EXPECT_EQ(std::uint32_t{kSerialLevel} << LevelShift(Port2), 0x100u);
  EXPECT_EQ(1u << LevelShift(PulseOutput1) | 1u << LevelShift(PulseOutput2), 0x110000u);
  const unsigned externalShifts[] = {12, 20, 24, 28};
  for (unsigned n = 0; n < 4; ++n) {
    EXPECT_EQ(LevelRegister(kExternalSources[n]), kExtendedLevels);
    EXPECT_EQ(LevelShift(kExternalSources[n]), externalShifts[n]);
  }
}

}  // namespace
}  // namespace orvek::formats
