// The logger of the fake board with an application of some groups, as the tests of the logger
// and of what reads its pages set them up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "firmware/common/clock.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/flash_blocks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/logger_memory.h"
#include "formats/logger_records.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"
#include "tests/firmware/common/runtime_state.h"

namespace orvek::firmware::test {

using logger::GroupType;

struct GroupSpec {
  GroupType type = GroupType::Continuous;
  std::uint8_t seconds = 1;
  std::uint8_t tags = 2;       ///< D0000, D0001, ...
  std::uint8_t valueKind = 0;  ///< With 2 (reals), the tags are double words from D0000 on.
};

inline formats::OperandLetter TagLetter(const GroupSpec& group) {
  return group.valueKind == 2 ? formats::OperandLetter::DataDoubleWord
                              : formats::OperandLetter::DataWord;
}

/// The groups' print parts, as the configuration program writes them after the groups: each
/// prints its first tag as "Level", seven characters wide, under the header line "Tank".
inline void AppendPrintParts(Bytes& bytes, const std::vector<GroupSpec>& groups) {
  Append(bytes, formats::LoggerCount{.count = static_cast<std::uint8_t>(groups.size())});
  for (const GroupSpec& group : groups) {
    Bytes rest;
    const auto counted = [&](std::string_view text) {
      rest.push_back(static_cast<std::uint8_t>(text.size()));
      rest.insert(rest.end(), text.begin(), text.end());
    };
    counted("Tank");
    for (int t = 1; t < 11; ++t) counted(t == 4 ? "End" : "");
    Append(rest, formats::LoggerCount{.count = 1});
    counted("Level");
    formats::LoggerPrintTag print{.width = 7};
    print.tag.operand = {.letter = TagLetter(group), .number = 0};
    Append(rest, print);
    formats::LoggerPrintHead head{.p2 = 2, .p4 = 0, .p5 = 0, .p6 = 2};
    head.length = static_cast<std::uint16_t>(sizeof head - 2 + rest.size());
    Append(bytes, head);
    Append(bytes, rest);
  }
}

/// The logger section as the configuration program writes it.
inline Bytes LoggerSection(std::vector<GroupSpec> groups, std::uint8_t sizeCode,
                           std::uint8_t whenFull) {
  Bytes bytes(formats::kLoggerHeadSize, 0);
  Append(bytes, formats::LoggerHead{.groupCount = static_cast<std::uint8_t>(groups.size()),
                                    .memoryIndex = sizeCode,
                                    .whenFull = whenFull});
  for (const GroupSpec& group : groups) {
    if (group.type == GroupType::Events) {
      formats::LoggerEventGroup settings;
      settings.eventTag.operand = {.letter = formats::OperandLetter::InternalCoil, .number = 1};
      Append(bytes, settings);
    } else {
      formats::LoggerTimedGroup settings;
      settings.mode = static_cast<formats::LoggingMode>(group.type);
      settings.interval.seconds = group.seconds;
      settings.valueKind = group.valueKind;
      Append(bytes, settings);
    }
    Append(bytes, formats::LoggerCount{.count = group.tags});
    for (std::uint16_t t = 0; t < group.tags; ++t) {
      formats::TagParameter tag;
      tag.operand = {.letter = TagLetter(group), .number = t};
      Append(bytes, tag);
    }
  }
  AppendPrintParts(bytes, groups);
  bytes.resize(bytes.size() + 145, 0);
  return bytes;
}

inline void SetRegister(unsigned n, std::uint16_t value) {
  LadderMemory().Data_Reg_Arry[2 * n] = static_cast<std::uint8_t>(value);
  LadderMemory().Data_Reg_Arry[2 * n + 1] = static_cast<std::uint8_t>(value >> 8);
}

/// The logger of a board with large flash, on a clock at 26/12/26 10:00:00.
class LoggerTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetBoard();
    ResetRuntime();
    Board().deviceCode = static_cast<std::uint8_t>(formats::FlashDevice::LargeBlocks);
    Board().eraseBlockSize = formats::EraseBlockSize(formats::FlashDevice::LargeBlocks);
    ASSERT_TRUE(InitializeMemoryMap());
    logger::ForgetRunState();
    clock::Datechange = 0;
    SetTime(26, 12, 26, 10, 0, 0);
  }

  static void SetTime(int year, int month, int day, int hour, int minute, int second) {
    using clock::ToBcd;
    auto& chip = Board().clock;
    chip[static_cast<int>(ClockRegister::Year)] = ToBcd(static_cast<std::uint8_t>(year));
    chip[static_cast<int>(ClockRegister::Month)] = ToBcd(static_cast<std::uint8_t>(month));
    chip[static_cast<int>(ClockRegister::Date)] = ToBcd(static_cast<std::uint8_t>(day));
    chip[static_cast<int>(ClockRegister::Hours)] = ToBcd(static_cast<std::uint8_t>(hour));
    chip[static_cast<int>(ClockRegister::Minutes)] = ToBcd(static_cast<std::uint8_t>(minute));
    chip[static_cast<int>(ClockRegister::Seconds)] = ToBcd(static_cast<std::uint8_t>(second));
  }

  void Start(std::vector<GroupSpec> groups, std::uint8_t sizeCode = 0, std::uint8_t whenFull = 0) {
    LoadImage({.logger = LoggerSection(std::move(groups), sizeCode, whenFull),
               .printerColumns = 80,
               .printerLineEnd = 3});
    PowerUp();
  }

  static void PowerUp() {
    logger::ForgetRunState();
    logger::ReadLoggerInfoPowerUp();
    logger::ReadLoggerInfo();
  }

  /// One second of the main loop: the clock moves on, D0000 counts the seconds.
  void Second() {
    ++seconds_;
    const int s = 1 + seconds_;
    SetTime(26, 12, 26, 10 + s / 3600 % 14, s / 60 % 60, s % 60);
    SetRegister(0, static_cast<std::uint16_t>(seconds_));
    ClearMemOk = Guard::Armed;
    logger::LOG_DATA();
  }

  static std::uint8_t Fill() { return static_cast<std::uint8_t>(SystemRegister(2)); }

  int seconds_ = 0;
};

}  // namespace orvek::firmware::test
