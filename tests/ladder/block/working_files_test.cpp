/*
 * Takes a block and its generated code through the working files of a folder, and does the same
 * for the address list and the operand list. Each test compares exact bytes or sizes, reads the
 * data back, and then shortens or removes a file to see what is refused. A missing address list
 * counts as empty, whereas a missing operand list is an error.
 */
#include "ladder/block/working_files.h"

#include <gtest/gtest.h>

#include "tests/ladder/block/support/drawn_block.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::ladder {
namespace {

using test::Must;

TEST(WorkingFiles, TheEditorsCodeAndCellsPassThroughTempFilesAndLadderCGoes) {
  const test::TemporaryFolder folder;
  const LadderBlockStore block = test::DrawnBlock({"X1 OUT(Y1)"});
  // Forty lines of 25 bytes, each ending in CR LF: 1,000 bytes that capture as 960.
  std::string code;
  for (int line = 0; line < 40; ++line) code += std::string(23, 'a' + line % 26) + "\r\n";
  ASSERT_OK(os::ReplaceFile(folder / kLadderCodeName, code));
  ASSERT_OK(WriteBlockFiles(folder.Get(), block));
  // WriteBlockFiles uses the code file up, so the second call below finds none.
  EXPECT_FALSE(os::FileExists(folder / kLadderCodeName));
  const Bytes capture = Must(os::ReadFile(folder / kCodeCaptureName));
  // Four bytes of length, low byte first, then the code without its 40 carriage returns, then six
  // zero bytes.
  ASSERT_EQ(capture.size(), 4U + 960U + 6U);
  EXPECT_EQ(Bytes(capture.begin(), capture.begin() + 4), (Bytes{0xC0, 0x03, 0, 0}));
  EXPECT_EQ(Bytes(capture.end() - 6, capture.end()), Bytes(6, 0));
  EXPECT_EQ(Must(os::ReadFile(folder / kBlockFileName)), WriteBlockFile(block));

  const StoredBlock stored = Must(ReadBlockFiles(folder.Get()));
  EXPECT_EQ(stored.blockFile, WriteBlockFile(block));
  EXPECT_EQ(stored.capture.code.size(), 960U);
  EXPECT_EQ(stored.capture.code.find('\r'), std::string::npos);

  // Without "Ladder.c" the capture is empty: ten zero bytes.
  ASSERT_OK(WriteBlockFiles(folder.Get(), block));
  EXPECT_EQ(Must(os::ReadFile(folder / kCodeCaptureName)), Bytes(10, 0));
  // The length promises nine bytes of code but one follows, so the pair of files is refused.
  ASSERT_OK(os::ReplaceFile(folder / kCodeCaptureName, Bytes{9, 0, 0, 0, 'a'}));
  EXPECT_FALSE(ReadBlockFiles(folder.Get()));
  ASSERT_OK(os::RemoveFile(folder / kBlockFileName));
  EXPECT_FALSE(ReadBlockFiles(folder.Get()));
}

TEST(WorkingFiles, TheTaskBlockListIsCountedAndACutOneIsRefused) {
  const test::TemporaryFolder folder;
  const Path file = folder / kAddressListName;
  EXPECT_EQ(CountLadderAddressEntries(file), 0U);
  EXPECT_TRUE(Must(ReadLadderAddressList(file)).empty());
  const std::vector<LadderAddressEntry> entries = {{"Pump", {120, 0, 0, 0}}, {"", {}}, {"Fill"}};
  const Bytes bytes = EncodeLadderAddressList(entries);
  // Each entry takes 17 bytes whatever the length of its name, and 8 more bytes belong to the list
  // as a whole.
  EXPECT_EQ(bytes.size(), 3 * 17U + 8U);
  ASSERT_OK(os::ReplaceFile(file, bytes));
  EXPECT_EQ(Must(ReadLadderAddressList(file)), entries);
  // The entry without a name is kept when the list is read but is not counted, so three entries
  // count as two.
  EXPECT_EQ(CountLadderAddressEntries(file), 2U);
  ASSERT_OK(os::ReplaceFile(file, Bytes(bytes.begin(), bytes.end() - 1)));
  EXPECT_FALSE(ReadLadderAddressList(file));
  // One missing byte makes the whole list count as 0, even though two entries are still complete.
  EXPECT_EQ(CountLadderAddressEntries(file), 0U);
}

TEST(WorkingFiles, TheOperandListHoldsALetterAndANumberForEachOperand) {
  const test::TemporaryFolder folder;
  const Path file = folder / kOperandListName;
  EXPECT_EQ(ReadLadderOperandList(file).Why().text, "Cannot open Ladder Tag file");
  const std::vector<Operand> operands = {{'X', 3}, {'@', 7}, {'C', 12}};
  ASSERT_OK(WriteLadderOperandList(file, operands));
  // A two-byte count comes first, then four bytes for each operand: its letter and its number, low
  // byte first.
  EXPECT_EQ(Must(os::ReadFile(file)), (Bytes{3, 0, 'X', 3, 0, 0, '@', 7, 0, 0, 'C', 12, 0, 0}));
  EXPECT_EQ(Must(ReadLadderOperandList(file)), operands);
  // The count says two operands and the bytes hold one, so nothing is returned.
  ASSERT_OK(os::ReplaceFile(file, Bytes{2, 0, 'X', 3, 0, 0}));
  EXPECT_FALSE(ReadLadderOperandList(file));
}

}  // namespace
}  // namespace orvek::ladder
