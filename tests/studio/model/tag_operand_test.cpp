/*
 * Tests the translation between a tag and the operand stored for it, in both directions. A panel
 * tag is stored by its register number; a PLC tag is stored as an offset into the used blocks of
 * its port, with global blocks first and those of the screen after them. TagOperands needs the
 * application and an AddressBook of register types per node, and decoding needs the same block
 * lists that encoding worked from. The last test covers TagNumbering, which names a tag by its
 * port, node, block and position.
 */
#include "studio/model/tag_operand.h"

#include <gtest/gtest.h>

#include "studio/model/tag_numbering.h"
#include "tests/studio/model/fixtures.h"
#include "tests/studio/model/test_objects.h"

namespace orvek::model {
namespace {

using formats::OperandLetter;
using formats::TagReference;
using sample::AddBlock;
using sample::AddPlcNode;
using sample::AddScreen;
using sample::AddTag;
using sample::Place;
using sample::TwoTags;

RegisterType Holding() {
  RegisterType type;
  type.prefix = "4";
  type.parts.push_back({.radix = 'D', .digits = 5, .first = "00001", .last = "65535"});
  type.maxBlockSizeText = "61";
  return type;
}

// The last register differs between prefixes, so it is a parameter; the radix, four digits and
// first register are common to all.
RegisterType PanelType(std::string prefix, std::string last) {
  RegisterType type;
  type.prefix = prefix;
  type.parts.push_back({.radix = 'D', .digits = 4, .first = "0000", .last = std::move(last)});
  return type;
}

// Prepares a panel and a PLC node on Com1 with two blocks of 10 and 4 registers, without tags. The
// constructor body runs after all members are initialised, so it can use plc.id although the
// member is declared further down.
class Operands : public testing::Test {
 protected:
  Operands() {
    addresses.Set(plc.id, {Holding()});
    addresses.Set(app.nodes.FindOwnPanelNode()->id,
                  {PanelType("D", "0999"), PanelType("R", "1399"), PanelType("S", "0127")});
  }

  /// Encodes and decodes back in the same context.
  std::optional<TagId> RoundTrip(TagId tag, const Screen* screen) {
    TagOperands operands(app, addresses);
    const std::optional<TagReference> reference = operands.EncodeTagOperand(tag, screen);
    if (!reference) return std::nullopt;
    // Without a screen, the global list serves as both lists. With one, the screen's blocks are
    // passed separately, so that an offset beyond the global blocks can still be resolved.
    const BlockList global = GlobalUsedBlocks(app);
    const BlockList blocks = screen != nullptr ? ScreenUsedBlocks(app, *screen) : global;
    return operands.DecodeTagOperand(*reference, screen, blocks, global, formats::kFileRevision);
  }

  Application app = sample::Bare(523);
  NetworkNode& plc = AddPlcNode(app, Port::Com1, 1, 9);
  PlcBlock& a = AddBlock(plc, "400001", 10, "4");
  PlcBlock& b = AddBlock(plc, "400101", 4, "4");
  AddressBook addresses;
};

TEST_F(Operands, PanelTagsNameTheirRegister) {
  NetworkNode& own = *app.nodes.FindOwnPanelNode();
  PlcBlock& s = AddBlock(own, "S0005", 1, "S");
  PlcBlock& d = AddBlock(own, "D0010", 1, "D");
  PlcBlock& r = AddBlock(own, "R0020", 1, "R");
  const Tag& s5 = AddTag(app, own, s, "S0005", "S5");
  // The lower-case s marks a coil, while the capital S above marks a system register. The letter
  // of the operand keeps the two apart.
  const Tag& coil = AddTag(app, own, s, "s0003", "Pulse", DataKind::Coil, 0);
  Tag& high = AddTag(app, own, d, "D0010", "High", DataKind::Register, 1);
  // The tag is one byte wide, so a selector must say which byte of D0010 it means. It returns as
  // the selector of the DataByte operand.
  high.byteSelect = 1;
  const Tag& word = AddTag(app, own, r, "R0020", "Word");
  const Tag& dword = AddTag(app, own, r, "R0020", "DWord", DataKind::Register, 4);

  TagOperands operands(app, addresses);
  const TagReference rs = *operands.EncodeTagOperand(s5.id, nullptr);
  EXPECT_EQ(rs.letter, OperandLetter::SystemRegister);
  EXPECT_EQ(rs.number, 5);
  EXPECT_EQ(rs.location, Port::Own);
  const TagReference rc = *operands.EncodeTagOperand(coil.id, nullptr);
  EXPECT_EQ(rc.letter, OperandLetter::SystemCoil);
  EXPECT_EQ(rc.number, 3);
  const TagReference rh = *operands.EncodeTagOperand(high.id, nullptr);
  EXPECT_EQ(rh.letter, OperandLetter::DataByte);
  EXPECT_EQ(rh.selector, 1);
  EXPECT_EQ(operands.Listing(), "") << "panel tags write no line";

  EXPECT_EQ(RoundTrip(high.id, nullptr), high.id);
  EXPECT_EQ(RoundTrip(s5.id, nullptr), s5.id);
  // A word of the retentive memory reopens on the word, not on the double word before it.
  EXPECT_EQ(RoundTrip(word.id, nullptr), word.id);
  EXPECT_EQ(RoundTrip(dword.id, nullptr), dword.id);
}

TEST_F(Operands, APlcTagIsItsOffsetInThePortsUsedBlocks) {
  const TagId inA = AddTag(app, plc, a, "400003", "InA").id;
  const TagId inB = AddTag(app, plc, b, "400103", "InB").id;
  // A block counts as used only through a reference such as this task. Both blocks need one for
  // the offsets below.
  app.List(ApplicationList::Global).push_back(TwoTags(TaskCode::Copy, inA, inB));
  TagOperands operands(app, addresses);
  const TagReference reference = *operands.EncodeTagOperand(inB, nullptr);
  EXPECT_EQ(reference.letter, OperandLetter::PlcWord);
  // Block a takes offsets 0 to 9, so b begins at 10. 400103 is the third register of b: 10 + 2
  // gives 12.
  EXPECT_EQ(reference.number, 12);
  EXPECT_EQ(reference.location, Port::Com1);
  // Encoding a PLC tag adds a listing line with its address, letter and offset, unlike a panel
  // tag.
  EXPECT_EQ(operands.Listing(), "00000 001    400103 w 012 000 000\n");
  EXPECT_EQ(RoundTrip(inB, nullptr), inB);
  EXPECT_EQ(RoundTrip(inA, nullptr), inA);
}

TEST_F(Operands, AScreensBlocksLieBehindTheGlobalOnes) {
  PlcBlock& c = AddBlock(plc, "400201", 20, "4");
  const TagId global = AddTag(app, plc, c, "400201", "Global").id;
  const TagId local = AddTag(app, plc, a, "400004", "Local").id;
  app.List(ApplicationList::Global).push_back(TwoTags(TaskCode::Wait, global));
  Screen& screen = AddScreen(app, 1);
  // Only the screen uses block a, while the global task above uses block c.
  Place(screen, ObjectTypeCode::RegisterDisplay).valueTag = local;
  TagOperands operands(app, addresses);
  // Block c fills offsets 0 to 19, so a begins at 20 although it was added first. 400004 is its
  // fourth register: 20 + 3 gives 23.
  EXPECT_EQ(operands.EncodeTagOperand(local, &screen)->number, 23);
  EXPECT_EQ(RoundTrip(local, &screen), local);
}

TEST_F(Operands, OlderFilesCarryThePortInTheLetter) {
  const TagId inA = AddTag(app, plc, a, "400001", "InA").id;
  NetworkNode& two = AddPlcNode(app, Port::Com2, 1, 9);
  addresses.Set(two.id, {Holding()});
  PlcBlock& onTwo = AddBlock(two, "400001", 4, "4");
  const TagId second = AddTag(app, two, onTwo, "400001", "Two").id;
  app.List(ApplicationList::Global).push_back(TwoTags(TaskCode::Copy, inA, second));
  TagOperands operands(app, addresses);
  TagReference old;
  // The high bit of the letter stands for the second port. Both tags lie at offset 0 of their own
  // port, so this bit alone tells them apart.
  old.letter = static_cast<OperandLetter>('w' | 0x80);
  old.number = 0;
  const BlockList global = GlobalUsedBlocks(app);
  // Revision 7 selects the old reading of the letter; the other tests pass the current file
  // revision.
  EXPECT_EQ(operands.DecodeTagOperand(old, nullptr, global, global, 7), second);
}

TEST_F(Operands, ASlaveNodeNamesTheRegisterItself) {
  Application slaveApp = sample::Bare(523);
  NetworkNode& slave = AddPlcNode(slaveApp, Port::Com1, 1, formats::kPlcModbusTcpSlave);
  PlcBlock& block = AddBlock(slave, "400001", 61, "4");
  const TagId tag = AddTag(slaveApp, slave, block, "400020", "Slave").id;
  AddressBook book;
  book.Set(slave.id, {Holding()});
  TagOperands operands(slaveApp, book);
  const TagReference reference = *operands.EncodeTagOperand(tag, nullptr);
  EXPECT_EQ(reference.letter, OperandLetter::PlcWord);
  // The operand holds the register number of 400020, which is 20, and not 19, its offset in the
  // block. Decoding therefore works with empty block lists.
  EXPECT_EQ(reference.number, 20);
  EXPECT_EQ(operands.DecodeTagOperand(reference, nullptr, {}, {}, formats::kFileRevision), tag);
}

// Driver 29 gives one offset to all bits used from the same register. If each tag had its own, the
// word would land at 2 instead of 1.
TEST_F(Operands, ADriverThatCountsTagsGivesTheBitsOfAWordOneOffset) {
  Application counted = sample::Bare(523);
  NetworkNode& node = AddPlcNode(counted, Port::Com1, 1, 29);
  PlcBlock& first = AddBlock(node, "400001", 1, "4");
  PlcBlock& second = AddBlock(node, "400002", 1, "4");
  const TagId bit0 = AddTag(counted, node, first, "400001", "B0", DataKind::RegisterBit, 0,
                            TagAccess::ReadWrite, 0)
                         .id;
  const TagId bit1 = AddTag(counted, node, first, "400001", "B1", DataKind::RegisterBit, 0,
                            TagAccess::ReadWrite, 1)
                         .id;
  const TagId word = AddTag(counted, node, second, "400002", "W").id;
  Screen& screen = AddScreen(counted, 1);
  // All three tags are placed on the screen, since the offsets are counted over what the screen
  // uses.
  for (const TagId tag : {bit0, bit1, word}) {
    Place(screen, ObjectTypeCode::RegisterDisplay).valueTag = tag;
  }
  AddressBook book;
  book.Set(node.id, {Holding()});
  TagOperands operands(counted, book);
  EXPECT_EQ(operands.EncodeTagOperand(bit0, &screen)->number, 0);
  EXPECT_EQ(operands.EncodeTagOperand(bit1, &screen)->number, 0);
  EXPECT_EQ(operands.EncodeTagOperand(word, &screen)->number, 1);
  EXPECT_EQ(operands.EncodeTagOperand(word, &screen)->letter, OperandLetter::PlcWord);
}

// Three kinds of failure give none: an empty tag id, an offset that no block covers, and a letter
// that is not known.
TEST_F(Operands, NothingMatchesGivesNone) {
  TagOperands operands(app, addresses);
  EXPECT_EQ(operands.EncodeTagOperand({}, nullptr), std::nullopt);
  TagReference nowhere;
  nowhere.letter = OperandLetter::PlcWord;
  nowhere.number = 500;
  nowhere.location = Port::Com1;
  EXPECT_EQ(operands.DecodeTagOperand(nowhere, nullptr, {}, {}, formats::kFileRevision),
            std::nullopt);
  TagReference unknown;
  unknown.letter = static_cast<OperandLetter>('?');
  EXPECT_EQ(operands.DecodeTagOperand(unknown, nullptr, {}, {}, formats::kFileRevision),
            std::nullopt);
}

TEST(TagNumbering, PositionsAndTheReferencesThatNameThem) {
  Application app = sample::Bare(523);
  NetworkNode& plc = AddPlcNode(app, Port::Com2, 5, 9);
  PlcBlock& first = AddBlock(plc, "400001", 4, "4");
  PlcBlock& second = AddBlock(plc, "400101", 4, "4");
  // The second block gets its tags before the first, so the expected position cannot come from the
  // order of adding. B2 is at block 1, tag 1, both counted from 0 and the tag within its block.
  AddTag(app, plc, second, "400101", "B1");
  const TagId b2 = AddTag(app, plc, second, "400102", "B2").id;
  AddTag(app, plc, first, "400001", "A1");
  const TagNumbering numbering(app);
  EXPECT_EQ(numbering.PositionOf(b2), (TagPosition{1, 1}));
  const formats::StoredTagReference stored = *numbering.MakeTagReference(b2);
  EXPECT_EQ(stored.port, Port::Com2);
  EXPECT_EQ(stored.nodeAddress, 5);
  EXPECT_EQ(stored.block, 1);
  EXPECT_EQ(stored.tag, 1);
  EXPECT_EQ(numbering.FindTagByReference(Port::Com2, 5, 1, 1), b2);
  // The byte joins port and node address: 0x85 is the Com2 bit 0x80 plus address 5. 0xC5 also has
  // 0x40 set, which would name two ports at once, so it finds nothing.
  EXPECT_EQ(numbering.FindTagByFileReference(0x85, 1, 1), b2);
  EXPECT_EQ(numbering.FindTagByFileReference(0xC5, 1, 1), std::nullopt) << "both port bits";
  EXPECT_EQ(numbering.FindTagByReference(Port::Com2, 5, 1, 2), std::nullopt)
      << "a missing tag is none, never the first of the list";
  // The node address, block and tag all exist, but on Com2; the port must match as well.
  EXPECT_EQ(numbering.FindTagByReference(Port::Com1, 5, 1, 1), std::nullopt);
}

}  // namespace
}  // namespace orvek::model
