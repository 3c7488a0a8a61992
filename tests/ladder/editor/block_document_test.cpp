/*
 * Runs BlockDocument's New, Compile and Save against a temporary folder, with scripted answers in
 * place of message boxes. DrawRung puts a small valid program into the shared editor, and the
 * document turns it into Ladder.c, working files and a library entry. The tests then look at the
 * files, the prompts shown and the editor's block.
 */
#include "ladder/editor/block_document.h"

#include <gmock/gmock.h>

#include "ladder/block/working_files.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;
using testing::ElementsAre;

class BlockDocumentTest : public testing::Test {
 protected:
  // The code file's path is a parameter so that a test can point it at a place where writing
  // fails.
  BlockDocument Document(Path ladderCode) {
    return BlockDocument(editor, {folder / "TukLibrary.bin", folder / "Block_Name.inf", ladderCode},
                         prompts, {});
  }

  void DrawRung() {
    LadderBlockStore& block = editor.Block();
    ASSERT_TRUE(PlaceElement(block, NormallyOpen, 1, 0, PlacementRoute::Tool).Placed());
    block.EditCell(1, 0).operand = "X0001";
    ASSERT_TRUE(PlaceElement(block, Output, 2, 0, PlacementRoute::Tool).Placed());
    // The coil asked for at column 2 stands in column 11, so its operand goes there.
    block.EditCell(11, 0).operand = "Y0001";
    ASSERT_TRUE(PlaceElement(block, End, 1, 1, PlacementRoute::Tool).Placed());
    block.lines[0].rungComment = "Pump";
    // The operands and comment are written straight into the store, so the block is marked changed
    // by hand; that is what makes New ask.
    editor.MarkChanged();
  }

  test::TemporaryFolder folder;
  test::ScriptedPrompts prompts;
  LadderEditor editor;
};

TEST_F(BlockDocumentTest, NewAsksBeforeDroppingAChangedBlockAndStartsWithoutItsComments) {
  BlockDocument document = Document(folder / "Ladder.c");
  ASSERT_TRUE(document.New());
  DrawRung();
  // The first New had nothing to ask, so the single text expected below belongs to the second.
  prompts.WillAnswer(os::Answer::No);
  ASSERT_TRUE(document.New());
  EXPECT_THAT(prompts.TakeShown(), ElementsAre(std::string(kSaveOnCloseText)));
  EXPECT_TRUE(editor.Block() == LadderBlockStore{});
}

TEST_F(BlockDocumentTest, AFailedCheckOrWriteLeavesNoCode) {
  BlockDocument document = Document(folder / "Ladder.c");
  ASSERT_TRUE(document.New());
  DrawRung();
  EXPECT_FALSE(document.Compile().code.empty());
  EXPECT_TRUE(os::FileExists(folder / "Ladder.c"));

  // Without an operand the contact fails the check. The Ladder.c of the good compile must
  // disappear as well, or old code would pass for that of the present block.
  editor.Block().EditCell(1, 0).operand.clear();
  EXPECT_TRUE(document.Compile().code.empty());
  EXPECT_FALSE(os::FileExists(folder / "Ladder.c"));

  // The folder "missing" is not created, so the file can't be opened there.
  BlockDocument unwritable = Document(folder / "missing" / "Ladder.c");
  std::string shownFailure;
  unwritable.reported = [&](const CompileReport&, std::string_view failure) {
    // Copied into a string, because a view need not outlast the callback.
    shownFailure = failure;
  };
  // The operand is put back so that the check passes and the write is what fails.
  editor.Block().EditCell(1, 0).operand = "X0001";
  const CompiledBlock compiled = unwritable.Compile();
  EXPECT_TRUE(compiled.code.empty());
  EXPECT_THAT(prompts.Last(), testing::HasSubstr("can not be written"));
  EXPECT_THAT(shownFailure, testing::HasSubstr("can not be written")) << "the pane shows it too";
}

TEST_F(BlockDocumentTest, SavingStoresTheBlockByWayOfItsWorkingFiles) {
  BlockDocument document = Document(folder / "Ladder.c");
  document.SetDialogs({.saveAs = [](const BlockName&) { return BlockName{"Pump", "Fills"}; }});
  ASSERT_TRUE(document.New());
  DrawRung();
  ASSERT_TRUE(document.Save());
  EXPECT_FALSE(os::FileExists(folder / "Ladder.c")) << "its code went into the capture";
  // The block read back from the working files is the reference: it must match the editor's block,
  // and the library must hold the same one.
  const StoredBlock passed = test::Must(ReadBlockFiles(folder.Get()));
  EXPECT_EQ(passed.blockFile, WriteBlockFile(editor.Block()));
  EXPECT_FALSE(passed.capture.code.empty());
  const LibraryBlocks blocks = test::Must(LadderBlockLibrary(folder / "TukLibrary.bin").Read());
  ASSERT_EQ(blocks.size(), 1U);
  EXPECT_EQ(blocks[0].block, passed);
}

}  // namespace
}  // namespace orvek::ladder
