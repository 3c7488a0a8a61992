// The universal serial driver's settings below its pages: operands repaired as they are left and
// stepped by the arrows, framing byte counts and bytes, the checksum lists of the wizard file, the
// ladder blocks of a port, and the entry point that hands the record back only on OK.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/serialtalk/block_link.h"
#include "plugins/serialtalk/checksum_methods.h"
#include "plugins/serialtalk/frame_bytes.h"
#include "plugins/serialtalk/operand_fields.h"
#include "plugins/serialtalk/port_sheet.h"
#include "tests/support/folders.h"

namespace orvek::serialtalk {
namespace {

// The ranges are returned by value, so they outlast the temporary home, which goes when this
// function returns.
OperandRanges ShippedRanges() {
  const test::TemporaryHome home;
  return ReadOperandRanges(home.Resolve("..\\Config\\ProductList.inf"));
}

TEST(SerialtalkOperands, ALeftFieldIsRepairedAsItsKindAndRangeSay) {
  const OperandRanges ranges = ShippedRanges();
  // The cases below are worked out from these limits, so the test stops here if the file gives
  // others.
  ASSERT_EQ(ranges.dataRegister, 999);
  ASSERT_EQ(ranges.internalCoil, 4999);
  ASSERT_EQ(ranges.constant, 999);
  struct Case {
    OperandKind kind;
    OperandText typed;
    OperandText shown;
  };
  for (const Case& c : {
           Case{OperandKind::Word, {"D", "1000"}, {"D", "0100"}},  // last digit dropped
           Case{OperandKind::Word, {"K", "1000"}, {"K", "0100"}},
           Case{OperandKind::Word, {"@", "7"}, {"@", "0007"}},
           Case{OperandKind::Bit, {"D", "4999"}, {"B", "4999"}},  // then the coils' range
           Case{OperandKind::Bit, {"B", "12a"}, {"B", "0012"}},
           Case{OperandKind::Address, {"K", ""}, {"D", "0000"}},
           Case{OperandKind::Address, {"", "0999"}, {"D", "0999"}},
       }) {
    OperandText field = c.typed;
    // The letter is settled before the number, since it decides the limit: D with 4999 as a Bit
    // becomes B and keeps 4999, though a data register ends at 999. For a Word, D with 1000 is
    // over the limit, loses its last digit and is padded to 0100.
    NormalizeOperand(c.kind, field, ranges);
    EXPECT_EQ(field, c.shown) << c.typed.letter << c.typed.number;
  }
  // Without the range file every number shrinks by a digit a pass.
  OperandText field{"D", "123"};
  // One call takes off just one digit, even if the rest is still over the limit: 123 becomes 12,
  // not 0.
  NormalizeOperand(OperandKind::Word, field, {});
  EXPECT_EQ(field.number, "0012");
}

// Stepping up from the limit gives 0 and stepping down from 0 gives the limit, which is 999 for K
// and 4999 for B.
TEST(SerialtalkOperands, TheArrowsWrapAroundTheRange) {
  const OperandRanges ranges = ShippedRanges();
  OperandText field{"K", "0999"};
  StepOperand(OperandKind::Word, field, ranges, +1);
  EXPECT_EQ(field.number, "0000");
  StepOperand(OperandKind::Word, field, ranges, -1);
  EXPECT_EQ(field.number, "0999");
  field = {"B", "0"};
  StepOperand(OperandKind::Bit, field, ranges, -1);
  EXPECT_EQ(field, (OperandText{"B", "4999"}));
  // The code stored for a letter depends on the operand's kind: "@" is 2 for a Word but 1 for an
  // Address.
  EXPECT_EQ(OperandDevice(OperandKind::Word, "@"), 2);
  EXPECT_EQ(OperandDevice(OperandKind::Address, "@"), 1);
  // The unknown device 7 is shown as D. The number is not padded on loading; NormalizeOperand does
  // that later.
  EXPECT_EQ(LoadOperand(OperandKind::Word, 7, 12), (OperandText{"D", "12"}));
}

TEST(SerialtalkFrames, TheCountStaysWithinOneToTenAndTheBytesAreHexadecimalPairs) {
  const test::TemporaryHome home;
  const Path info = home.Resolve("..\\Config\\ASCIIWizardInfo.inf");
  for (const Frame frame :
       {Frame::TransmitStart, Frame::TransmitEnd, Frame::ReceiveStart, Frame::ReceiveEnd}) {
    // Bounds are read for each frame separately, so all four are tried. A count over 10 loses its
    // last digit, which turns 12 into 1 and 99 into 9; an empty or zero count becomes 1.
    const FrameCountBounds bounds = ReadFrameCountBounds(info, frame);
    EXPECT_EQ(RepairFrameCount("12", bounds), "1");
    EXPECT_EQ(RepairFrameCount("10", bounds), "10");
    EXPECT_EQ(RepairFrameCount("99", bounds), "9");
    EXPECT_EQ(RepairFrameCount("", bounds), "1");
    EXPECT_EQ(RepairFrameCount("0", bounds), "1");
  }
  // Without the file's bounds the count still settles.
  const FrameCountBounds none =
      ReadFrameCountBounds(home.Resolve("missing.inf"), Frame::TransmitStart);
  // An empty count gets two passes here, since without bounds only the settled result is promised.
  EXPECT_EQ(RepairFrameCount(RepairFrameCount("", none), none), "1");
  EXPECT_EQ(RepairFrameCount("12", none), "1");

  EXPECT_EQ(ShownFrameBytes("10"), 10);
  EXPECT_EQ(ShownFrameBytes("3"), 3);
  for (const auto& [typed, shown] :
       {std::pair{"", "00"}, std::pair{"A", "A0"}, std::pair{"g1", "01"}, std::pair{"ab", "AB"}}) {
    // A character that is no hexadecimal digit becomes 0 where it stands, so "g1" gives "01",
    // while a missing one is filled in on the right, so "A" gives "A0". Letters become capitals.
    EXPECT_EQ(RepairFrameByte(typed), shown) << typed;
  }

  AsciiPortRecord record;
  FrameEdit edit = LoadFrame(record, Frame::TransmitStart);
  EXPECT_EQ(edit.count, "0");
  EXPECT_EQ(edit.bytes[9], "00");
  edit.count = "1";
  edit.bytes[0] = "02";
  StoreFrame(record, Frame::TransmitStart, edit);
  EXPECT_EQ(record.txStxLength, 1);
  // All ten pairs are written, the unused ones as zeros; only the length says that one byte
  // counts.
  EXPECT_EQ(std::string(record.txStxText.data(), 20), "02" + std::string(18, '0'));
}

TEST(SerialtalkChecksums, TheListsComeFromTheWizardFileAndStorePositions) {
  const test::TemporaryHome home;
  const std::vector<ChecksumMethod> methods =
      ReadChecksumMethods(home.Resolve("..\\Config\\ASCIIWizardInfo.inf"));
  // Later lines index both methods, so a shorter list has to end the test here.
  ASSERT_EQ(methods.size(), 2u);
  EXPECT_EQ(methods[0].variants.size(), 4u);
  EXPECT_EQ(methods[1].variants.size(), 1u);
  // The trailing underscore is needed because xor is an operator name in C++.
  const ChecksumChoice xor_ = ChosenChecksum(methods, 0, methods[0].name, methods[0].variants[1]);
  EXPECT_EQ(xor_.method, 0);
  EXPECT_EQ(xor_.variant, 1);
  const ChecksumChoice crc = ChosenChecksum(methods, 1, methods[1].name, methods[1].variants[0]);
  EXPECT_EQ(crc.method, 1);
  // What the file does not confirm is stored as 0.
  const ChecksumChoice unknown = ChosenChecksum(methods, 1, "other", "");
  EXPECT_EQ(unknown.method, 0);
  EXPECT_EQ(ChosenChecksum(methods, 0, methods[0].name, "").variant, 0);
  EXPECT_TRUE(ReadChecksumMethods(home.Resolve("missing.inf")).empty());

  // Numbers too long for the counts stop at their bound, and the lists at theirs.
  EXPECT_EQ(LeadingNumber("99999999999"), 1'000'000'000);
  // This is one more than a 32-bit int can hold. Stopping at a thousand million keeps the result
  // clear of overflow, and 999999999 is the largest number that stays below the bound.
  EXPECT_EQ(LeadingNumber("2147483648"), 1'000'000'000);
  EXPECT_EQ(LeadingNumber("1000000000"), 1'000'000'000);
  EXPECT_EQ(LeadingNumber("999999999x"), 999'999'999);
  // The file promises far more methods than it describes; the list must stop at 32 instead of
  // following the count.
  home.Write("..\\Config\\Huge.inf", "[TransmitInfo]\r\nChecksumCnt=99999999999\r\n");
  EXPECT_LE(ReadChecksumMethods(home.Resolve("..\\Config\\Huge.inf")).size(), 32u);
}

TEST(SerialtalkBlocks, TheChosenBlocksFillTheFirstSlotsAndTheRestKeepTheirBytes) {
  AsciiPortRecord record;
  std::vector<std::string> chosen;
  // AddBlock returns a message when it refuses and nothing when it adds, so a false result means
  // success.
  for (const char* name : {"Alpha", "Beta", "Gamma"}) EXPECT_FALSE(AddBlock(chosen, name));
  EXPECT_EQ(AddBlock(chosen, "Beta"), std::string_view(kBlockAlreadyPresent));
  EXPECT_FALSE(AddBlock(chosen, "beta")) << "names are compared byte for byte";
  // "beta" was accepted as a fourth name, so it is taken off again before the list is stored.
  chosen.pop_back();
  StoreBlockList(record, chosen);
  EXPECT_EQ(LoadBlockList(record), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));

  chosen.erase(chosen.begin() + 1);  // "Delete" of the middle one.
  StoreBlockList(record, chosen);
  // Gamma moves from slot 2 to slot 1, and the count of 2 is what keeps its old copy in slot 2
  // from being loaded.
  EXPECT_EQ(record.rxBlockCount, 2);
  EXPECT_STREQ(record.rxBlockName[1].data(), "Gamma");
  EXPECT_STREQ(record.rxBlockName[2].data(), "Gamma") << "slot 2 keeps its old bytes";

  chosen.clear();
  for (int i = 0; i < kBlockSlots; ++i) EXPECT_FALSE(AddBlock(chosen, "B" + std::to_string(i)));
  // Names B0 to B49 have filled all 50 slots; the next is refused and the list stays as it was.
  EXPECT_EQ(AddBlock(chosen, "One more"), std::string_view(kTooManyBlocks));
  EXPECT_EQ(chosen.size(), 50u);

  const test::TemporaryHome home;
  EXPECT_FALSE(LaunchLadderEditor(home, -1)) << "no block is chosen: nothing starts";
  EXPECT_FALSE(home.Has("Comm.tuk"));
}

TEST(SerialtalkEntry, OnlyOkHandsEveryByteBack) {
  AsciiPortRecord record;
  // These fields get distinct values that the callbacks never touch, so a record rebuilt from the
  // edited fields alone would be noticed after OK.
  record.unused1 = {1, 2, 3};
  record.unused2 = {4, 5, 6};
  record.rxEnableBitNumber = 77;
  const AsciiPortRecord before = record;
  EXPECT_EQ(Display_ASCIICommunication(&record,
                                       [](AsciiPortRecord& working) {
                                         working.txCountNumber = 2;
                                         return false;
                                       }),
            0);
  // Comparing raw bytes covers the whole record, including fields that are not named in this test.
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  EXPECT_EQ(Display_ASCIICommunication(&record,
                                       [](AsciiPortRecord& working) {
                                         working.txCountNumber = 2;
                                         return true;
                                       }),
            1);
  EXPECT_EQ(record.txCountNumber, 2);
  EXPECT_EQ(record.unused1, before.unused1);
  EXPECT_EQ(record.unused2, before.unused2);
  EXPECT_EQ(record.rxEnableBitNumber, 77);
}

}  // namespace
}  // namespace orvek::serialtalk
