/*
 * Checks how much memory a unit offers an application, what the data logger takes from it, and how
 * usage is shown in the status rows. The product id selects the base amount, and on product 40 the
 * configured memory size does. The logger's share comes off only once a group has channels, and
 * both the size check and the status work against the unit's limit.
 */
#include "studio/model/memory_budget.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"
#include "tests/support/outcomes.h"

namespace orvek::model {
namespace {

TEST(MemoryBudget, TheUnitsMemoryByModel) {
  struct Case {
    ProductId id;
    std::size_t memory;
  };
  const Case cases[] = {{523, 26214400}, {522, 26214400}, {646, 2686976}, {721, 2686976},
                        {722, 2686976},  {521, 3145728},  {909, 194544},  {509, 122864}};
  for (const Case& c : cases) EXPECT_EQ(UnitMemory(sample::Bare(c.id)), c.memory) << c.id;

  Application older = sample::Bare(40);
  older.unit.memorySize = MemorySize::K25;
  // The byte counts are fixed amounts and not the named size times 1024: K25 gives 26000, while 25
  // times 1024 would be 25600.
  EXPECT_EQ(UnitMemory(older), 26000u);
  older.unit.memorySize = MemorySize::K64;
  EXPECT_EQ(UnitMemory(older), 65000u);
}

TEST(MemoryBudget, ALoggerWithChannelsTakesItsShare) {
  Application app = sample::Bare(523);
  app.logger.memoryIndex = 3;
  EXPECT_EQ(UnitMemory(app), 26214400u) << "no channels, no share";
  app.logger.groupCount = 1;
  app.logger.groups[0].channelCount = 1;
  EXPECT_EQ(LoggerMemoryText(app), "20 MB");
  Application smaller = sample::Bare(521);
  smaller.logger = app.logger;
  smaller.logger.memoryIndex = 0;
  // Index 0 on this product takes 262144 bytes, the 256 KB shown in the text.
  EXPECT_EQ(UnitMemory(smaller), 3145728u - 262144u);
  EXPECT_EQ(LoggerMemoryText(smaller), "256 KB");
}

TEST(MemoryBudget, OnThe760BoardsTheImageEndsWhereTheLoggersPagesBegin) {
  // The logger's first clear erases its whole area: no image may reach into it.
  struct Case {
    ProductId id;
    std::size_t memory[4];
  };
  // More comes off than the logger's nominal size. On 523 index 3 leaves 4980736 of 26214400,
  // which is 21233664 less: the 20 MB of the text and another 262144 bytes.
  const Case cases[] = {{523, {23855104, 20709376, 15466496, 4980736}},
                        {721, {2359296, 2097152, 1572864, 524288}},
                        {646, {2359296, 2097152, 1572864, 524288}}};
  for (const Case& c : cases) {
    Application app = sample::Bare(c.id);
    app.logger.groupCount = 1;
    app.logger.groups[0].channelCount = 1;
    for (std::uint8_t index = 0; index < 4; ++index) {
      app.logger.memoryIndex = index;
      EXPECT_EQ(UnitMemory(app), c.memory[index]) << c.id << " " << int{index};
    }
  }
}

TEST(MemoryBudget, AnImageAsLargeAsTheMemoryFits) {
  const Application app = sample::Bare(509);
  // The Oki board's area ends in its 16-byte trailer.
  EXPECT_OK(CheckApplicationMemoryFits(app, 122864));
  // The limit itself still fits, and a single byte more is refused.
  EXPECT_EQ(::orvek::test::RefusalText(CheckApplicationMemoryFits(app, 122865)),
            "Application size has become more than available memory size of the unit.\nHence can "
            "not download/save application. Delete some of the entities to avoid overflow.");
}

TEST(MemoryBudget, TheStatusInBytesKilobytesAndPercent) {
  Application app = sample::Bare(509);
  const MemoryStatus status = ComputeMemoryStatus(app, 12288, 4096);
  EXPECT_EQ(status.scaledHeading, "KB");
  // Figures are cut, not rounded: 122864 / 1024 is 119.98 and shows as 119. Likewise the free
  // share of 89.998 percent below shows as 89.99.
  EXPECT_EQ(status.available, (MemoryRow{"122864", "119", "100"}));
  EXPECT_EQ(status.used, (MemoryRow{"12288", "12.00", "10.00"}));
  EXPECT_EQ(status.free, (MemoryRow{"110576", "107.9", "89.99"}));
  ASSERT_TRUE(status.ladder);
  EXPECT_EQ(status.ladder->used.scaled, "0.000") << "no ladder block runs";
  EXPECT_EQ(status.ladder->free.bytes, "63472");
  // The ladder size given counts only once a task runs a ladder block. From then on 4096 comes off
  // 63472, leaving 59376.
  app.List(ApplicationList::Global).push_back(Task::Of(TaskCode::RunLadderBlock));
  EXPECT_EQ(ComputeMemoryStatus(app, 0, 4096).ladder->free.bytes, "59376");

  // Twice the available memory is in use here, and the free row stops at zero instead of going
  // negative.
  const MemoryStatus large = ComputeMemoryStatus(sample::Bare(523), 26214400 * 2, std::nullopt);
  EXPECT_EQ(large.scaledHeading, "  MB");
  EXPECT_EQ(large.available.scaled, "25.000");
  EXPECT_EQ(large.free.bytes, "0");
  EXPECT_EQ(large.free.percent, "0.000");
}

// An empty result means that the product has no ladder memory, which differs from having none
// left.
TEST(MemoryBudget, LadderMemory) {
  EXPECT_EQ(LadderMemory(sample::Bare(909)), std::nullopt);
  EXPECT_EQ(LadderMemory(sample::Bare(509)), 63472u);
  EXPECT_EQ(LadderMemory(sample::Bare(523)), 2097152u);
  EXPECT_EQ(LadderMemory(sample::Bare(686)), 524288u);
  EXPECT_EQ(LadderMemory(sample::Bare(521)), 131072u);
  EXPECT_EQ(LadderMemory(sample::Bare(40)), std::nullopt);
}

}  // namespace
}  // namespace orvek::model
