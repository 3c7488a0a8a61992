#include "firmware/common/key_matrix.h"

#include <gtest/gtest.h>

namespace orvek::firmware {
namespace {

constexpr KeyMap kThreeByFour = {.columns = 4};
constexpr KeyMap kEightColumns = {.columns = 8};
constexpr KeyMap kTwoCodedColumns = {.columns = 2, .firstKey = 10, .codedColumns = true};

TEST(KeyMatrix, NumbersEachUnitsKeysByItsMap) {
  struct Case {
    const KeyMap* map;
    unsigned line;
    unsigned returns;
    std::uint16_t code;
  };
  const Case cases[] = {
      {&kThreeByFour, 1, 0b0001, 5},            // key 5: line 1, column 0
      {&kThreeByFour, 2, 0b1000, 12},           // the last key
      {&kThreeByFour, 0, 0b0110, 2 | 3 << 8},   // two keys of one line: two bytes
      {&kThreeByFour, 0, 0b1111, 1 | 2 << 8},   // more than two: the first two
      {&kThreeByFour, 1, 0, 0},                 // none
      {&kEightColumns, 1, 0b1000'0000, 16},     // line x 8 + column + 1
      {&kTwoCodedColumns, 0, 32, 10},           // 32 reads as the first column
      {&kTwoCodedColumns, 1, 4, 13},            // 4 as the second
      {&kTwoCodedColumns, 0, 0, 10 | 11 << 8},  // 0 as both
      {&kTwoCodedColumns, 0, 0b10, 11},         // another value as it is
  };
  for (const Case& test : cases) {
    EXPECT_EQ(FormKeyCode(*test.map, test.line, PressedColumns(*test.map, test.returns)), test.code)
        << test.line << " " << test.returns;
  }
}

TEST(KeyMatrix, ASecondLineWithKeysAddsItsCodeAndEndsTheScan) {
  unsigned scanned = 0;
  const std::uint32_t code = ScanMatrix(kThreeByFour, 3, [&](unsigned line) {
    ++scanned;
    return line == 0 ? 0b0010u : 0b0001u;
  });
  EXPECT_EQ(code, 2u | 5u << 8);
  EXPECT_EQ(scanned, 2u);
  EXPECT_EQ(ScanMatrix(kThreeByFour, 3, [](unsigned) { return 0u; }), kNoKey);
}

TEST(KeyMatrix, PostsAKeySeenInFourAgreeingScansOnceAndItsReleaseAfterItsPress) {
  KeyBuffer = {};
  KeyDebounce debounce;
  const auto scan = [&](std::uint32_t raw) { PostMatrixKey(debounce.Debounced(raw)); };
  for (int i = 0; i < 3; ++i) scan(5);
  EXPECT_EQ(KeyBuffer.writePtr, 0) << "three scans are not enough";
  scan(5);
  EXPECT_EQ(KeyBuffer.writePtr, 1);
  EXPECT_EQ(KeyBuffer.entries[0], 5u);
  EXPECT_EQ(KeyBuffer.writePtrAccess, 1);
  for (int i = 0; i < 10; ++i) scan(5);
  EXPECT_EQ(KeyBuffer.writePtr, 1) << "a held key is posted once";

  scan(kNoKey);
  EXPECT_EQ(KeyBuffer.entries[0], 5u) << "not before its press has run";
  KeyBuffer.pressDun = 0xFF;
  scan(kNoKey);
  EXPECT_EQ(KeyBuffer.entries[0], kNoKey);
}

TEST(KeyMatrix, AFullBufferKeepsItsLastPlaceForTheNewestKey) {
  KeyBuffer = {};
  KeyDebounce debounce;
  for (const std::uint32_t key : {1u, 2u, 3u, 4u, 6u}) {
    for (int i = 0; i < 4; ++i) PostMatrixKey(debounce.Debounced(key));
  }
  EXPECT_EQ(KeyBuffer.writePtr, kKeyBufferLength - 1);
  EXPECT_EQ(KeyBuffer.entries[0], 1u);
  EXPECT_EQ(KeyBuffer.entries[3], 6u);
}

}  // namespace
}  // namespace orvek::firmware
