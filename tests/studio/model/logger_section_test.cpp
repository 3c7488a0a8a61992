/*
 * Writes the data logger's configuration to bytes and reads it back, for the current file revision
 * and for revision 7. Tags are stored by node, block and position and not by id, so reading
 * depends on the tags of the project being read into. The fixture's Write and Read rebuild the tag
 * numbering on every call, which lets a test change the project between them. Tests also cover
 * missing tags, shortened data and damaged bytes.
 */
#include "studio/model/logger_section.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"
#include "tests/support/outcomes.h"

namespace orvek::model {
namespace {

using ::orvek::test::RefusalText;
using sample::AddBlock;
using sample::AddPlcNode;
using sample::AddTag;

// The address book needs an entry for both nodes that carry tags. Under prefix 4 the PLC takes
// five decimal digits, so 400001 reads as 4 and 00001; the panel's D registers take four digits.
// The constructor body may use plc and app because the member initializers have already run.
class LoggerSection : public testing::Test {
 protected:
  LoggerSection() {
    RegisterType holding;
    holding.prefix = "4";
    holding.parts.push_back({.radix = 'D', .digits = 5, .first = "00001", .last = "65535"});
    addresses.Set(plc.id, {holding});
    RegisterType data;
    data.prefix = "D";
    data.parts.push_back({.radix = 'D', .digits = 4, .first = "0000", .last = "0999"});
    addresses.Set(app.nodes.FindOwnPanelNode()->id, {data});
  }

  // The bytes come back even when writing fails, so a test that expects success should pass a
  // status and check it.
  Bytes Write(Status* status = nullptr) {
    const TagNumbering numbering(app);
    TagOperands operands(app, addresses);
    ByteWriter out;
    const Status written = WriteLoggerSection(app, numbering, operands, out);
    if (status != nullptr) *status = written;
    return out.Finish();
  }

  // Numbering, operands and global blocks come from the project being filled, not from the
  // fixture's app. That lets a test remove a tag from a copy and see the stored position fail.
  Status Read(Application& into, ByteView bytes, std::uint8_t revision = formats::kFileRevision) {
    const TagNumbering numbering(into);
    TagOperands operands(into, addresses);
    const BlockList global = GlobalUsedBlocks(into);
    return ReadLoggerSection(into, numbering, operands, global, revision, bytes);
  }

  // The order of these members matters: they are initialized from top to bottom, and the later
  // ones use app, plc and block.
  Application app = sample::Bare(523);
  NetworkNode& plc = AddPlcNode(app, Port::Com1, 1, 9);
  PlcBlock& block = AddBlock(plc, "400001", 16, "4");
  TagId speed = AddTag(app, plc, block, "400001", "Speed").id;
  TagId level = AddTag(app, plc, block, "400002", "Level").id;
  TagId event =
      AddTag(app, plc, block, "400003", "Event", DataKind::RegisterBit, 0, TagAccess::ReadWrite, 4)
          .id;
  PlcBlock& own = AddBlock(app.nodes.front(), "D0000", 1, "D");
  TagId first = AddTag(app, app.nodes.front(), own, "D0000", "First").id;
  AddressBook addresses;
};

// The length depends on the product: 14 zero bytes on 523 and 13 on 500. A chosen memory index
// adds nothing while there are no channels.
TEST_F(LoggerSection, WithoutChannelsItIsItsZeros) {
  EXPECT_EQ(Write(), Bytes(14, 0));
  EXPECT_EQ(ComputeLoggerSectionSize(app), 14u);
  app.productId = 500;
  EXPECT_EQ(Write(), Bytes(13, 0));
  app.logger.memoryIndex = 3;
  EXPECT_EQ(ComputeLoggerSectionSize(app), 13u);
}

TEST_F(LoggerSection, AConfigurationComesBackAsItWas) {
  LoggerConfiguration& logger = app.logger;
  logger.groupCount = 3;
  logger.memoryIndex = 2;
  logger.whenFull = 1;
  logger.valueKind = LoggedValueKind::Real32;
  logger.closingByte = 7;
  LoggerGroup& timed = logger.groups[0];
  timed.mode = LoggingMode::BetweenTimes;
  timed.interval = {5, 4, 3};
  timed.start = {0, 30, 8};
  timed.stop = {0, 0, 17};
  timed.channelCount = 2;
  timed.channels[0] = speed;
  timed.channels[1] = level;
  timed.printTexts[0] = "Header";
  // This text is longer than the format keeps, so it is expected back cut to kMaxLoggerTextLength.
  timed.printTexts[10] = std::string(120, 'x');
  timed.printTags.push_back({.tag = level, .label = "Level", .width = 8, .format = {'5', '1'}});
  LoggerGroup& interval = logger.groups[1];
  interval.mode = LoggingMode::IntervalFromTag;
  interval.intervalTag = level;
  interval.tagOption = 1;
  interval.channelCount = 1;
  interval.channels[0] = speed;
  LoggerGroup& onEvent = logger.groups[2];
  onEvent.mode = LoggingMode::OnEventBit;
  onEvent.eventTag = event;
  onEvent.tagOption = 1;
  logger.furtherTags[0] = first;
  logger.furtherTags[5] = level;
  // The interval tag must be read by the panel to be decoded again.
  app.alarms = AlarmTable::For(app.productId);
  app.alarms->groupTags[0] = level;

  Status written;
  const Bytes bytes = Write(&written);
  ASSERT_OK(written);
  EXPECT_EQ(bytes.size(), ComputeLoggerSectionSize(app));

  // Copying the project keeps the tag ids, so the decoded configuration can be compared with the
  // original directly. Only the logger is cleared, to make sure that its contents come from the
  // bytes.
  Application back = app;
  back.logger = {};
  ASSERT_OK(Read(back, bytes));
  LoggerConfiguration expected = logger;
  expected.groups[0].printTexts[10].resize(kMaxLoggerTextLength);
  EXPECT_EQ(back.logger, expected);
}

TEST_F(LoggerSection, AMissingTagRefusesTheWriteAndTheRead) {
  // The group claims one channel, but the channel's tag id is left empty.
  app.logger.groupCount = 1;
  app.logger.groups[0].channelCount = 1;
  Status written;
  Write(&written);
  EXPECT_EQ(RefusalText(written), "Invalid logger tag");
  // With a valid channel the first check passes, and the write gets as far as the missing event
  // tag.
  app.logger.groups[0].channels[0] = speed;
  app.logger.groups[0].mode = LoggingMode::OnEventBit;
  Write(&written);
  EXPECT_EQ(RefusalText(written), "Invalid Event Bit Tag");

  // A position that no tag holds any more: the last of its block.
  app.logger.groups[0].mode = LoggingMode::Continuous;
  app.logger.groups[0].channels[0] = event;
  const Bytes bytes = Write(&written);
  ASSERT_OK(written);
  Application without = app;
  // Event is the third tag of its block, so its position is vacant after the erase. Erasing an
  // earlier tag would move the others up, and the position would still find one.
  ASSERT_TRUE(without.tags.Erase(event));
  EXPECT_EQ(RefusalText(Read(without, bytes)), "Invalid logger tag");
}

TEST_F(LoggerSection, ACutOrDamagedSectionIsRefusedOrRead) {
  app.logger.groupCount = 1;
  app.logger.groups[0].channelCount = 1;
  app.logger.groups[0].channels[0] = speed;
  app.logger.groups[0].printTags.push_back({.tag = speed, .label = "Speed"});
  Status written;
  const Bytes bytes = Write(&written);
  ASSERT_OK(written);
  // The loop starts at 15 because 14 bytes are the length of a complete section without channels.
  for (std::size_t length = 15; length < bytes.size(); ++length) {
    Application back = app;
    EXPECT_FALSE(Read(back, ByteView(bytes).first(length))) << length;
  }
  for (std::size_t at = 14; at < bytes.size(); ++at) {
    Bytes damaged = bytes;
    // XOR with a nonzero value changes the byte in every case. The result of the read is ignored,
    // since a changed label or number may still decode; reading must simply come to an end.
    damaged[at] ^= 0xA5;
    Application back = app;
    (void)Read(back, damaged);
  }
}

TEST_F(LoggerSection, OlderFilesHoldOnlyTheGroupsAndTheirChannels) {
  // Revision 7: head, a group's settings, its count and eight bytes a channel.
  const Bytes older = {0, 0, 0, 0,  0,    0, 0, 0, 0, 0, 0, 0, 0, 0,  // zeros
                       1, 0, 1, 5,                                    // head
                       0, 0, 0, 10, 0,    0, 0, 0, 0, 0, 0, 0,        // continuous, every 10 s
                       1, 0,                                          // one channel
                       0, 0, 0, 0,  0x41, 0, 0, 1};  // node 1 on COM1, block 0, tag 1
  Application back = app;
  // Positions count from zero, so tag 1 of block 0 is the block's second tag, Level.
  ASSERT_OK(Read(back, older, 7));
  EXPECT_EQ(back.logger.groupCount, 1);
  EXPECT_EQ(back.logger.groups[0].channels[0], level);
  EXPECT_EQ(back.logger.groups[0].interval.seconds, 10);

  // Both port bits name no port, though a node of port 2 has a tag at that place.
  NetworkNode& other = AddPlcNode(back, Port::Com2, 1, 9);
  PlcBlock& its = AddBlock(other, "400001", 16, "4");
  AddTag(back, other, its, "400001", "Other");
  AddTag(back, other, its, "400002", "Other too");
  Bytes both = older;
  // The fourth byte from the end is 0x41, the port bit 0x40 with node address 1. 0xC1 sets the
  // second port bit as well. The new node has two tags so that position 1 exists there, and the
  // refusal can only come from the port bits.
  both[both.size() - 4] = 0xC1;
  EXPECT_EQ(RefusalText(Read(back, both, 7)), "Invalid logger tag");
}

}  // namespace
}  // namespace orvek::model
