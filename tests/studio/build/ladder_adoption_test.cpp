/*
 * Takes ladder blocks from a library on disk into an application and checks the used marks that
 * the library keeps for them. Adoption gives back a task that runs the block, adds tags for its
 * operands, marks the new block and unmarks the one that the task ran before. The cases share one
 * library and one application and run in sequence, so each starts from the marks that the previous
 * one left. Refused adoptions must leave those marks as they were. The second test covers blocks
 * run by the counters, not by a task.
 */
#include "studio/build/ladder_adoption.h"

#include <gtest/gtest.h>

#include "ladder/block/block_file.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

TEST(LadderAdoption, TakesACompiledBlockWithItsTagsAndMarks) {
  const test::TemporaryFolder folder;
  const ladder::LadderBlockLibrary library(folder / "TukLibrary.bin");
  ladder::LadderBlockStore contact;
  // One contact on X0003 and an End in the row below: the smallest ladder here that has an operand
  // to make a tag from.
  contact.PutElement(ladder::Code::NormallyOpen, 1, 0);
  contact.EditCell(1, 0).operand = "X0003";
  contact.PutElement(ladder::Code::End, ladder::kOutputColumn, 1);
  ladder::LadderLibraryEntry large{.name = "Large"};
  large.block.blockFile = ladder::WriteBlockFile(contact);
  // The length is 0x10000, so a size kept in 16 bits would make this compiled block look empty and
  // have it refused.
  large.block.capture.code = std::string(65536, ' ');  // Its low 16 bits of length are 0.
  // Has a ladder but no captured code, which is what makes it count as not compiled further down.
  ladder::LadderLibraryEntry draft{.name = "Draft"};
  draft.block.blockFile = ladder::WriteBlockFile({});
  ASSERT_OK(library.SaveBlockToLibrary(large));
  ASSERT_OK(library.SaveBlockToLibrary(draft));
  // Draft plays the block that the task ran before, so it needs a mark for the adoption of Large
  // to clear.
  ASSERT_OK(library.SetLibraryBlockUsedFlag("Draft", true));

  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  const auto task = AdoptLadderBlock(app, library, "Large", "Draft");
  ASSERT_TRUE(task) << task.Why().text;
  EXPECT_TRUE(task->Is(formats::TaskCode::RunLadderBlock, 0));
  EXPECT_EQ(task->text, "Large");
  EXPECT_TRUE(library.IsLibraryBlockUsed("Large"));
  EXPECT_FALSE(library.IsLibraryBlockUsed("Draft"));
  bool tagged = false;
  for (const model::Tag& tag : app.tags) tagged = tagged || tag.name == "X0003_Ladder";
  EXPECT_TRUE(tagged);
  // The tags come through the list of the block's operands, which stays beside the library.
  EXPECT_EQ(test::Must(os::ReadFile(folder / "tagFile.tuk")),
            (Bytes{0x01, 0x00, 'X', 0x03, 0x00, 0x00}));

  EXPECT_EQ(test::RefusalText(AdoptLadderBlock(app, library, "Draft", "Large")),
            "This logic block is not compiled, hence can not be added.");
  EXPECT_TRUE(library.IsLibraryBlockUsed("Large"));
  EXPECT_EQ(test::RefusalText(AdoptLadderBlock(app, library, "Absent", "")),
            "PLC logic block is not selected");

  // A block that can not be taken whole changes no used mark.
  ladder::LadderLibraryEntry cut{.name = "Cut"};
  // Only the first three bytes of a good block file are kept, so it can not be read. The code set
  // next is not empty, which gets the block past the check for being compiled and on to the
  // reading of its ladder.
  cut.block.blockFile = Bytes(large.block.blockFile.begin(), large.block.blockFile.begin() + 3);
  cut.block.capture.code = "\n";
  ASSERT_OK(library.SaveBlockToLibrary(cut));
  EXPECT_EQ(test::RefusalText(AdoptLadderBlock(app, library, "Cut", "Large")),
            "The ladder of this logic block can not be read, hence can not be added.");
  EXPECT_TRUE(library.IsLibraryBlockUsed("Large"));
  EXPECT_FALSE(library.IsLibraryBlockUsed("Cut"));
  // The block that the task ran before stays in use while another task runs it too.
  ASSERT_OK(library.SetLibraryBlockUsedFlag("Draft", true));
  for (const model::ApplicationList list :
       {model::ApplicationList::PowerOn, model::ApplicationList::Global}) {
    app.List(list).push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Draft"});
  }
  // The lists still hold the task that is being changed, so one task running Draft is that task
  // itself. Two are found here, so one other remains and the mark stays; with Global cleared only
  // one is left and the mark goes.
  ASSERT_TRUE(AdoptLadderBlock(app, library, "Large", "Draft"));
  EXPECT_TRUE(library.IsLibraryBlockUsed("Draft"));
  app.List(model::ApplicationList::Global).clear();
  ASSERT_TRUE(AdoptLadderBlock(app, library, "Large", "Draft"));
  EXPECT_FALSE(library.IsLibraryBlockUsed("Draft")) << "only the task being changed ran it";

  model::Application bare = app;
  bare.nodes = {};
  // The marks are set to the opposite of what a successful adoption would leave, so any change
  // made before the refusal would show.
  ASSERT_OK(library.SetLibraryBlockUsedFlag("Draft", true));
  ASSERT_OK(library.SetLibraryBlockUsedFlag("Large", false));
  EXPECT_EQ(test::RefusalText(AdoptLadderBlock(bare, library, "Large", "Draft")),
            "The application has no node of its own for the ladder tags.");
  EXPECT_TRUE(library.IsLibraryBlockUsed("Draft"));
  EXPECT_FALSE(library.IsLibraryBlockUsed("Large"));
}

TEST(LadderAdoption, ABlockThatTheCountersNoLongerRunIsUnmarkedUnlessATaskRunsIt) {
  const test::TemporaryFolder folder;
  const ladder::LadderBlockLibrary library(folder / "TukLibrary.bin");
  for (const char* name : {"Kept", "Dropped", "Tasked"}) {
    ladder::LadderLibraryEntry entry{.name = name};
    entry.block.blockFile = ladder::WriteBlockFile({});
    ASSERT_OK(library.SaveBlockToLibrary(entry));
    ASSERT_OK(library.SetLibraryBlockUsedFlag(name, true));
  }
  model::Application app =
      model::NewApplication(881, formats::Orientation::Horizontal, {2026, 12, 29}, "");
  model::Task task;
  task.code = formats::TaskCode::RunLadderBlock;
  task.text = "Tasked";
  app.List(model::ApplicationList::PowerOn).push_back(task);
  // The first list holds the blocks run before, the second those run now. Dropped is only in the
  // first and loses its mark; Tasked is too, but the power-on task keeps it marked.
  ASSERT_OK(MarkBlocksRun(app, library, {"Kept", "Dropped", "Tasked"}, {"Kept"}));
  EXPECT_TRUE(library.IsLibraryBlockUsed("Kept"));
  EXPECT_FALSE(library.IsLibraryBlockUsed("Dropped"));
  EXPECT_TRUE(library.IsLibraryBlockUsed("Tasked")) << "a task still runs it";
}

}  // namespace
}  // namespace orvek::build
