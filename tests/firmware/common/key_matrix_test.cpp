#include "firmware/common/key_matrix.h"

#include <gtest/gtest.h>

#include "firmware/h/variants.h"

namespace orvek::firmware {
namespace {

// The maps of the builds themselves.
constexpr const KeyMap& kThreeByFour = boardh::kFourColumns;
constexpr const KeyMap& kEightColumns = boardh::kEightColumns;
constexpr const KeyMap& kTwoCodedColumns = boardh::kCodedColumns;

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

// A touch is posted on the first scan that sees it after a release, however long it is held; its
// release goes over entry 0 only while that one press is pending and the key task has run it.
TEST(KeyMatrix, ATouchIsPostedOnceAndItsReleaseOnlyOverItsOnePendingPress) {
  constexpr std::uint32_t kFirst = 40u << 16 | 30u, kSecond = 41u << 16 | 31u;
  KeyBuffer = {};
  PostTouchKey(kNoKey, false);
  for (int i = 0; i < 20; ++i) PostTouchKey(kFirst, true);
  EXPECT_EQ(KeyBuffer.writePtr, 1) << "a held touch is posted once";
  PostTouchKey(kNoKey, false);
  EXPECT_EQ(KeyBuffer.entries[0], kFirst) << "not before its press has run";
  KeyBuffer.pressDun = 0xFF;
  PostTouchKey(kNoKey, false);
  EXPECT_EQ(KeyBuffer.entries[0], kNoKey);

  KeyBuffer = {};
  PostTouchKey(kFirst, true);
  PostTouchKey(kNoKey, false);
  PostTouchKey(kSecond, true);
  ASSERT_EQ(KeyBuffer.writePtr, 2);
  KeyBuffer.pressDun = 0xFF;
  PostTouchKey(kNoKey, false);
  EXPECT_EQ(KeyBuffer.entries[0], kFirst) << "two pending: the release writes nothing";
  EXPECT_EQ(KeyBuffer.entries[1], kSecond);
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
