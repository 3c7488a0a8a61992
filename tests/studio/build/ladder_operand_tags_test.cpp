/*
 * Follows the device operands of a ladder block into the application's tags. LadderOperands picks
 * them out of the cells, WriteLadderOperandList stores those of a library block in a file beside
 * the library, and AddLadderOperandTags turns that file into tags. The order counts: without the
 * file the last step is refused.
 */
#include "studio/build/ladder_operand_tags.h"

#include <gtest/gtest.h>

#include "ladder/block/block_file.h"
#include "ladder/block/working_files.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

using ladder::Code;

/// A rung of one contact and a move into a pointer's register, and a second of a hexadecimal
/// constant moved into a counter.
ladder::LadderBlockStore Block() {
  ladder::LadderBlockStore block;
  // Places an element, then hands out its operands from its column rightwards, over two lines in
  // each column. Cells that take no operand or already hold one are passed over, so elements
  // placed earlier keep theirs.
  const auto put = [&block](Code code, int column, int line,
                            std::initializer_list<const char*> operands) {
    block.PutElement(code, column, line);
    int part = 0;
    for (int c = column; c < ladder::kColumnCount && part < static_cast<int>(operands.size());
         ++c) {
      for (int l = line; l < line + 2; ++l) {
        ladder::LadderCell& cell = block.EditCell(c, l);
        if (cell.TakesOperand() && cell.operand.empty() &&
            part < static_cast<int>(operands.size())) {
          cell.operand = operands.begin()[part++];
        }
      }
    }
  };
  put(Code::NormallyOpen, 1, 0, {"X0003"});
  put(Code::MoveWord, 9, 0, {"K0005", "@0007"});
  put(Code::MoveWord, 9, 3, {"B000H", "C0012"});
  block.PutElement(Code::End, ladder::kOutputColumn, 6);
  return block;
}

TEST(LadderOperandTags, GiveEachDeviceOperandOneTagOfTheOwnNodeThroughTheTagFile) {
  const std::vector<ladder::Operand> operands = LadderOperands(Block());
  std::string letters;
  for (const ladder::Operand& operand : operands) letters += operand.letter;
  // The constants K0005 and B000H are no devices and drop out.
  EXPECT_EQ(letters, "X@C");

  const test::TemporaryFolder folder;
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  EXPECT_EQ(test::RefusalText(AddLadderOperandTags(app, folder.Get())),
            "Cannot open Ladder Tag file");
  const ladder::LadderBlockLibrary library(folder / ladder::kLibraryFileName);
  ASSERT_OK(library.SaveBlockToLibrary(
      {.name = "Moves", .block = {ladder::WriteBlockFile(Block()), {"\n"}}}));
  ASSERT_OK(WriteLadderOperandList(library, "Moves"));
  // A two-byte count comes first, then four bytes for each operand, beginning with its letter and
  // number: 2 + 3 * 4 = 14 bytes.
  EXPECT_EQ(test::Must(os::ReadFile(folder / ladder::kOperandListName)),
            (Bytes{3, 0, 'X', 3, 0, 0, '@', 7, 0, 0, 'C', 12, 0, 0}));
  const std::size_t before = app.tags.size();
  ASSERT_OK(AddLadderOperandTags(app, folder.Get()));
  // The second call must add nothing, so the count below grows by 3 and not by 6.
  ASSERT_OK(AddLadderOperandTags(app, folder.Get()));
  EXPECT_EQ(app.tags.size(), before + 3);
  // The pointer @0007 is tagged as D0007, the register that holds it.
  for (const auto& [name, bytes] :
       {std::pair{"X0003_Ladder", 0}, {"D0007_Ladder", 2}, {"C0012_Ladder", 4}}) {
    const model::Tag* tag = nullptr;
    for (const model::Tag& candidate : app.tags) {
      if (candidate.name == name) tag = &candidate;
    }
    ASSERT_NE(tag, nullptr) << name;
    EXPECT_EQ(tag->byteCount, bytes) << name;
  }
}

}  // namespace
}  // namespace orvek::build
