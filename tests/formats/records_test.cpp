// The expected bytes are written out by hand: every user of a record shares its one definition, so
// nothing else would notice a field in the wrong place.
#include <gmock/gmock.h>

#include <vector>

#include "formats/alarm_records.h"
#include "formats/application_header.h"
#include "formats/feature_records.h"
#include "formats/flash_map.h"
#include "formats/object_parts.h"
#include "formats/object_tails.h"
#include "formats/older_records.h"
#include "formats/pc_link.h"
#include "formats/picture_section.h"
#include "formats/screen_record.h"

namespace orvek::formats {
namespace {

using ::testing::ElementsAre;
using Image = std::vector<std::uint8_t>;

TEST(LittleEndian, StoresEveryKindOfNumberLowByteFirst) {
  EXPECT_THAT(BytesOf(Le32{0x12345678}), ElementsAre(0x78, 0x56, 0x34, 0x12));
  EXPECT_THAT(BytesOf(LeSigned16{-2}), ElementsAre(0xFE, 0xFF));
  EXPECT_THAT(BytesOf(LeFloat{-1.5f}), ElementsAre(0, 0, 0xC0, 0xBF));
  EXPECT_THAT(BytesOf(LittleEndian<RangeMode, 2>{RangeMode::Outside}), ElementsAre(2, 0));

  EXPECT_EQ(LeSigned16{-32768}.Get(), -32768);
  EXPECT_EQ(LeDouble{0.1}.Get(), 0.1);
}

TEST(PcLink, SetupFrameHasItsFieldsInPlace) {
  const DownloadSetupFrame frame{
      .productCode = 523, .memoryCode = MemoryCode(4), .imageLength = 0x010203};
  EXPECT_THAT(BytesOf(frame),
              ElementsAre(0x14, 0x0B, 2, 0, 4, 0, 0, 0, 0, 0, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(DownloadDataHead::For(256).length, 0);
  EXPECT_EQ(DownloadDataHead::For(256).DataLength(), 256u);
}

TEST(FlashMap, AnAreaHoldsADownloadOnlyWithAFittingLengthAndItsCheck) {
  EXPECT_EQ(kLargeFlashMap.application.TrailerAddress(), 0x1EFFFF0u);
  EXPECT_EQ(kSmallFlashMap.firmware.TrailerAddress(), 0x15FFF0u);

  constexpr FlashArea area{.size = 20, .hasTrailer = true};
  const auto holds = [&](std::uint8_t length, std::uint8_t check) {
    Image flash = {1, 2, 4, 8, length, 0, 0, 0, check};
    flash.resize(area.size, 0xFF);
    return HoldsDownload(area, flash.data());
  };
  EXPECT_TRUE(holds(4, 15));
  EXPECT_FALSE(holds(4, 14));
  EXPECT_FALSE(holds(5, 15 ^ 5)) << "the length reaches into the trailer";
  EXPECT_FALSE(HoldsDownload(area, Image(area.size, 0xFF).data()));
}

TEST(ApplicationHeader, EverySectionHasItsOwnLengthField) {
  const std::size_t offsets[] = {20, 44, 38, 40, 32, 28, 36,  42,  50,  52, 54, 56, 58,
                                 60, 75, 62, 65, 67, 71, 110, 126, 141, 73, 77, 46};
  ApplicationHeader header;
  std::uint32_t start = 144;
  for (std::uint8_t i = 0; i < std::size(offsets); ++i) {
    const std::uint8_t length = i + 1;
    ASSERT_TRUE(header.SetSectionLength(Section{i}, length));
    header.common.panelPartLength = start + length;
    EXPECT_EQ(BytesOf(header)[offsets[i]], length);
    EXPECT_EQ(header.SectionOffset(Section{i}), start);
    start += length;
  }

  EXPECT_FALSE(header.SetSectionLength(Section::Alarms, 0x10000));
  EXPECT_TRUE(header.SetSectionLength(Section::Screens, 0x10000));
  EXPECT_EQ(header.SectionLength(Section::Screens), 0x10000u);
}

TEST(NodeRecord, LeadsToItsBlocksAndTheirTags) {
  const Image image = {
      48, 0, 0, 0,   1,   2,   7,   0,   9,   0,    '5', 0x44, 1,   0,  // node 7 on port 2
      1,  0, 2, 1,   1,   0,   3,   10,  0,   0x20, 3,   5,             // one block; the line
      24, 0, 5, 0,   'D', '0', '0', '1', '0', 4,    1,   '2',           // four words, one tag
      12, 0, 2, '3', '0', 15,  0,   0,   'D', '0',  '0', '1',  '2', 0};
  const RecordRun<NodeRecord> nodes(image.data(), image.size());

  const NodeRecord* node = nodes.At(0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->serial.responseTimeoutMs, 800);
  const BlockRecord* block = node->Blocks().At(0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->StartAddress(), "D0010");
  EXPECT_EQ(block->Layout().words, 4);
  const TagRecord* tag = block->Tags().At(0);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->Address(), "D0012");
  EXPECT_EQ(tag->bitNumber, 15);
  EXPECT_EQ(nodes.At(1), nullptr);
}

TEST(RecordRun, StopsAtALengthThatCannotBeRight) {
  const auto count = [](const Image& image) {
    int tasks = 0;
    for ([[maybe_unused]] const TaskEntry& task : TaskRun(image.data(), image.size())) ++tasks;
    return tasks;
  };
  EXPECT_EQ(count({2, 0, 8, 0, 4, 0, 1, 0, 5, 0}), 2);
  EXPECT_EQ(count({2, 0, 8, 0, 4, 0, 1, 0, 5}), 1) << "cut short";
  EXPECT_EQ(count({2, 0, 8, 0, 0, 0, 1, 0}), 1) << "shorter than its head";
}

TEST(ObjectRecord, FindsItsPartBehindAnyAnimationBlocks) {
  for (const auto& [animations, colours, partOffset] :
       {std::tuple{0, 0, 30}, {1, 0, 42}, {2, 0, 44}, {3, 0, 56}, {3, 1, 60}}) {
    Image image(100);
    image[0] = 96;
    image[22] = static_cast<std::uint8_t>(animations);
    image[23] = static_cast<std::uint8_t>(colours);
    const auto& entry = RecordAt<ObjectRecord>(image.data()).Part<RegisterEntryPart>();

    EXPECT_EQ(StartOf(entry) - image.data(), partOffset);
    EXPECT_EQ(StartOf(entry.settings.format) - StartOf(entry), 8);
    EXPECT_EQ(StartOf(entry.settings.minimum) - StartOf(entry), 10);
    EXPECT_EQ(StartOf(entry.settings.ascii) - StartOf(entry), 18);
  }
}

TEST(ObjectRecord, ARecordTooShortForWhatItAnnouncesShowsNothingOfItsNeighbours) {
  // A text object whose head announces both animation blocks and a text of 200 characters.
  Image image(120, 0xEE);
  const auto record = [&](std::uint8_t length) -> const ObjectRecord& {
    std::fill(image.begin(), image.begin() + 24 + 26 + 6 + 2, 0);
    image[0] = length;
    image[22] = ObjectRecord::kShowHide | ObjectRecord::kFlash;
    image[24 + 26 + 6] = 200;
    return RecordAt<ObjectRecord>(image.data());
  };
  EXPECT_NE(record(116).ShowHide(), nullptr);
  EXPECT_EQ(record(116).Part<TextPart>().Text(), "") << "the text would reach past the record";
  EXPECT_EQ(StartOf(record(116).ValueTag()) - image.data(), 50);

  EXPECT_EQ(record(32).Flash(), nullptr);
  EXPECT_NE(record(32).ShowHide(), nullptr);
  EXPECT_EQ(record(32).ValueTag().number.Get(), 0);
  EXPECT_EQ(record(20).ShowHide(), nullptr);
  const ObjectRecord& cut = record(20);
  EXPECT_TRUE(cut.RunAfter<TextRange>(cut.Part<RegisterTextPart>()).empty());
}

TEST(ScreenRecord, EveryViewEndsWithTheRecord) {
  Image image(68 + 40, 0);
  ScreenRecord& screen = *reinterpret_cast<ScreenRecord*>(image.data());
  screen.length = 68 + 20 - 4;  // 20 bytes after the head.
  screen.associatedCount = 200;
  EXPECT_EQ(screen.AssociatedScreens().size(), 10u);
  screen.associatedCount = 1;
  screen.blockListLength = 0xFFFF;
  EXPECT_EQ(screen.BlockList().Limit() - image.data(), 88);
  EXPECT_EQ(screen.Objects().Limit(), screen.BlockList().Limit());
  screen.blockListLength = 4;
  screen.objectsLength = 6;
  screen.beforeTasksLength = 100;
  EXPECT_EQ(screen.BeforeShowingTasks().Limit() - image.data(), 88);
  EXPECT_TRUE(screen.AfterHidingTasks().empty());
  screen.beforeTasksLength = 0;
  screen.keysLength = 2;
  screen.keypadKeysLength = 8;
  EXPECT_TRUE(screen.TouchKeys().empty()) << "keypad keys longer than all keys";
  EXPECT_EQ(screen.KeypadKeys(true).Limit() - image.data(), 88);
}

}  // namespace
}  // namespace orvek::formats
