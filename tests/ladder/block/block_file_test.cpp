/*
 * Sends ladder blocks through WriteBlockFile and ReadBlockFile and compares the result with the
 * original, with expected byte runs, or with the reader's refusal. CommentedBlock supplies one
 * sample with operands, tag comments, a timer family and a rung comment, which the round trip,
 * byte and damage tests share. The last test needs no file: it looks at which operands
 * AddOperandTag lists.
 */
#include "ladder/block/block_file.h"

#include <gmock/gmock.h>

#include "tests/ladder/block/support/drawn_block.h"
#include "tests/support/outcomes.h"

namespace orvek::ladder {
namespace {

using namespace std::string_literals;
using test::DrawnBlock;
using test::Must;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

std::string FileText(const LadderBlockStore& block) {
  return std::string(AsText(WriteBlockFile(block)));
}

LadderBlockStore CommentedBlock() {
  LadderBlockStore block = DrawnBlock({
      "X0001 |TON-R(D0010,T0031) ADD-W(K0001,D0010,S0003)",
      "/B0002 |. X12",
      "X0001 UP(D0010,C0005) MOV-W(B000H,D0001)",
      "X0002",
      "X0001 UP/DN(S0003,K0000000007,C0006) SKIP()",
      "X0002",
      "X0003",
  });
  block.EditCell(2, 0).timerFamily = 1;
  block.lines[2].rungComment = "Counts the bottles";
  // Tags must be listed before the lines below, which dereference what FindOperandTag returns for
  // D0010 and C0005.
  for (const LadderLine& line : block.lines) {
    for (const LadderCell& cell : line.cells) block.AddOperandTag(cell.operand);
  }
  block.FindOperandTag("D0010")->comments = {"Filling", "time", "", "in 1/10"};
  block.FindOperandTag("D0010")->synonyms = {"T_FILL", "", "x"};
  block.FindOperandTag("C0005")->comments[0] = "Bottles";
  return block;
}

TEST(BlockFile, KeepsCellsAndCommentsAsTheyWere) {
  const LadderBlockStore block = CommentedBlock();
  EXPECT_TRUE(Must(ReadBlockFile(WriteBlockFile(block))) == block);
}

TEST(BlockFile, HasTheStatedBytes) {
  const std::string onlyEnd = FileText(DrawnBlock({}));
  // The two headers checked next take 14 and 15 bytes, 29 together. Twelve records of 11 bytes
  // follow, the size of the closing record, so the file has 161 bytes.
  EXPECT_EQ(onlyEnd.size(), 29u + 12 * 11);
  EXPECT_THAT(onlyEnd, StartsWith("\1ProgComment\0|\1BlockComment\0|"s));
  EXPECT_THAT(onlyEnd, EndsWith("\x15\0\1\0\0\0\0\0\0\0$"s));

  const std::string text = FileText(CommentedBlock());
  // The byte 7 gives the width of all four comments: "Filling" fills it, "time" gets three zeros
  // and the empty comment seven, hence ten zeros before "in 1/10". The s suffix keeps the literal
  // from ending at its first zero byte.
  EXPECT_THAT(
      text, HasSubstr("\5\x65\3\1\1\0\5D0010\7Fillingtime\0\0\0\0\0\0\0\0\0\0in 1/10\7T_FILL\0"s));
  EXPECT_THAT(text, HasSubstr("\0\0\0\0\0\22Counts the bottles\0\0\0\0|"s));
  EXPECT_THAT(text, HasSubstr("\30\1\6\0\0\0\5S0003\0\0\0|"s));
  EXPECT_THAT(text, HasSubstr("\30\3\6\0\0\0\13K0000000007\0\0\0|"s));
}

TEST(BlockFile, HoldsAllLinesOfABlockWithoutEnd) {
  LadderBlockStore block;
  // DrawnBlock would add END, so the store is filled directly. A contact on the very last line
  // fails the comparison if any line is dropped.
  block.PutElement(Code::NormallyOpen, 3, kLineCount - 1);
  block.lines[300].rungComment = "Far down";
  EXPECT_TRUE(Must(ReadBlockFile(WriteBlockFile(block))) == block);
}

TEST(BlockFile, DamageIsRefusedOrHarmless) {
  const Bytes file = WriteBlockFile(CommentedBlock());
  for (std::size_t at = 0; at < file.size(); at += 3) {
    EXPECT_FALSE(ReadBlockFile(ByteView(file).first(at))) << "cut at " << at;

    Bytes damaged = file;
    damaged[at] = 0xF3;
    // A changed byte may still give a readable block, so acceptance is allowed, but what was
    // accepted must survive another write and read.
    if (const auto block = ReadBlockFile(damaged)) {
      EXPECT_OK(ReadBlockFile(WriteBlockFile(*block)));
    }
  }
}

TEST(TagComments, ListEachDeviceOperandOnce) {
  LadderBlockStore block;
  for (const char* operand :
       {"s0001", "S0001", "      S0001", "K0005", "B000H", "b0007", "     "}) {
    block.AddOperandTag(operand);
  }
  // Case separates s0001 from S0001, while leading blanks do not make a new operand. The other
  // four inputs leave no tag.
  EXPECT_THAT(block.tagComments, ElementsAre(TagComment{"s0001"}, TagComment{"S0001"}));
}

}  // namespace
}  // namespace orvek::ladder
