#include "firmware/common/port_tables.h"

#include <gtest/gtest.h>

#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"

namespace orvek::firmware {
namespace {

using formats::DataKind;
using formats::Port;
using test::Block;
using test::Group;
using test::Node;
using test::Tag;

std::vector<std::uint32_t> Listed(int port) {
  const PortTables& tables = TablesOf(port);
  return {tables.memory.blockList.begin(), tables.memory.blockList.begin() + tables.blockCount};
}

class BlockLists : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    test::LoadImage({
        .nodes = test::Concat({
            Node(Port::Com1, 5, formats::kPlcModbusRtuMaster,
                 {Block("40001", 4, {Tag(DataKind::Register, "40001", 2)}), Block("40011", 2, {}),
                  Block("40021", 2, {})}),
            Node(Port::Com2, 1, formats::kPlcModbusRtuSlave, {Block("40001", 2, {})}),
        }),
        .blockList = Group(Port::Com1, 5, {0}),
        .screens = test::Concat({
            test::Screen({.number = 1,
                          .blockList = test::Concat(
                              {Group(Port::Com1, 5, {2, 1}), Group(Port::Com2, 1, {0})})}),
            test::Screen({.number = 2}),
        }),
    });
    InitPortTables();
  }
};

TEST_F(BlockLists, ListGlobalBlocksFirstThenTheScreensAndSkipSlavePorts) {
  UpdateBlockList(FindScreen(1));
  EXPECT_EQ(Listed(1), (std::vector<std::uint32_t>{5u << 16 | 0, 5u << 16 | 2, 5u << 16 | 1}));
  EXPECT_EQ(TablesOf(1).globalBlockCount, 1);
  EXPECT_TRUE(Listed(2).empty()) << "a slave port polls nothing";

  // The engine has not polled port 1; ports 2 (slave) and 3 (nothing to poll) wait for nobody.
  EXPECT_EQ(TablesOf(1).tagTableUpdated, 0);
  EXPECT_EQ(TablesOf(2).tagTableUpdated, 1);
  EXPECT_EQ(TablesOf(3).tagTableUpdated, 1);

  UpdateBlockList(FindScreen(2));
  EXPECT_EQ(Listed(1), (std::vector<std::uint32_t>{5u << 16 | 0}));
  EXPECT_EQ(UpdatingBlockList, 0);
}

TEST_F(BlockLists, StopAtTheRoomOfTheList) {
  test::Board().ports[0].blockList.resize(2);
  InitPortTables();
  UpdateBlockList(FindScreen(1));
  EXPECT_EQ(Listed(1), (std::vector<std::uint32_t>{5u << 16 | 0, 5u << 16 | 2}));
}

TEST_F(BlockLists, ReadNoSectionThatTheHeaderPutsPastTheImage) {
  ASSERT_NE(Nodes().begin(), Nodes().end());
  const std::uint32_t nodesEnd = ApplicationHeader().SectionOffset(formats::Section::Nodes) +
                                 ApplicationHeader().SectionLength(formats::Section::Nodes);
  const std::uint32_t at = formats::kLargeFlashMap.application.start +
                           offsetof(formats::ApplicationHeader, common) +
                           offsetof(formats::CommonHeader, panelPartLength);
  const std::uint32_t shorter = nodesEnd - 1;
  test::Board().Write(at,
                      {static_cast<std::uint8_t>(shorter), static_cast<std::uint8_t>(shorter >> 8),
                       static_cast<std::uint8_t>(shorter >> 16), 0});
  EXPECT_EQ(Nodes().begin(), Nodes().end());
  EXPECT_EQ(FindScreen(1), nullptr);
}

TEST_F(BlockLists, FindScreensAndTagsByTheirPlaceInTheImage) {
  ASSERT_NE(FindScreen(2), nullptr);
  EXPECT_EQ(FindScreen(3), nullptr);
  EXPECT_EQ(NextScreenRecord(*FindScreen(1)), FindScreen(2));
  EXPECT_EQ(NextScreenRecord(*FindScreen(2)), nullptr);

  const FoundTag tag = SearchTag({.port = Port::Com1, .nodeAddress = 5, .block = 0, .tag = 0});
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag.tag->Address(), "40001");
  EXPECT_FALSE(SearchTag({.port = Port::Com1, .nodeAddress = 5, .block = 1, .tag = 0}));
  EXPECT_FALSE(SearchTag({.port = Port::Com1, .nodeAddress = 6, .block = 0, .tag = 0}));
}

}  // namespace
}  // namespace orvek::firmware
