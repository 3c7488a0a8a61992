/*
 * Runs LadderBlockLibrary against a real file in a temporary folder and checks its bytes, its
 * entries and its refusals. Save and Block build small records whose block file is just the
 * block's name, which keeps the expected bytes readable but means such a block cannot be decoded.
 * Later tests damage the file or make single writes fail, and require that the stored library is
 * then left as it was.
 */
#include "ladder/block/library.h"

#include <gmock/gmock.h>

#include "tests/ladder/block/support/drawn_block.h"
#include "tests/support/failing_write.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::ladder {
namespace {

using namespace std::string_literals;
using test::Must;
using test::RefusalText;
using testing::ElementsAre;
using testing::IsEmpty;

class Library : public testing::Test {
 protected:
  static StoredBlock Block(std::string file, std::string code = "c") {
    return {Bytes(file.begin(), file.end()), {std::move(code)}};
  }

  void Save(std::string name, std::string description = "") {
    Must(library.SaveBlockToLibrary(
        {.name = name, .description = description, .block = Block(name)}));
  }

  std::string Contents() const { return Must(os::ReadTextFile(file)); }

  test::TemporaryFolder folder;
  Path file = folder / kLibraryFileName;
  // Members are built in this order: the folder, the path in it, then the library on that path.
  LadderBlockLibrary library{file};
};

TEST_F(Library, HasTheStatedBytesAfterCreatingAppendingAndDeleting) {
  const std::string preamble = "\2\0\0\0\0\0\0\0\0\0"s;
  const std::string emptySections = "\0\0\0\0\0\0"s;
  // The first save stores "Pump" twelve bytes wide, octal 14, filled up with zeros. The appended
  // "Fan" below keeps its own length of 3.
  const std::string first = "\1\0\0\2AB\14Pump\0\0\0\0\0\0\0\0"s;
  const std::string firstRecord = "\1\0\2\0\0\0AB\1\0\0\0c"s + emptySections;

  Save("AB", "Pump");
  // The entry takes 27 bytes: 19 shown in first and two four-byte offsets. With 10 bytes of
  // preamble, a two-byte count and a four-byte size, the record starts at 43, or 0x2B. Its code
  // part follows 8 bytes later at 0x33. The size field holds 27 + 10 = 37, or 0x25.
  EXPECT_EQ(Contents(),
            preamble + "\1\0\x25\0\0\0"s + first + "\x2B\0\0\0\x33\0\0\0"s + firstRecord);

  Save("Z", "Fan");
  EXPECT_EQ(Contents(), preamble + "\2\0\x36\0\0\0"s + first + "\x3C\0\0\0\x44\0\0\0"s +
                            "\2\0\0\1Z\3Fan\x4F\0\0\0\x56\0\0\0"s + firstRecord +
                            "\2\0\1\0\0\0Z\1\0\0\0c"s + emptySections);

  ASSERT_OK(library.DeleteLibraryBlock("AB"));
  // The remaining entry is renumbered from 2 to 1 and its offsets move down to 0x21 and 0x28. The
  // size field now holds the entry's 17 bytes alone, 0x11.
  EXPECT_EQ(Contents(), preamble + "\1\0\x11\0\0\0\1\0\0\1Z\3Fan\x21\0\0\0\x28\0\0\0"s +
                            "\1\0\1\0\0\0Z\1\0\0\0c"s + emptySections);

  ASSERT_OK(library.DeleteLibraryBlock("Z"));
  // Deleting the last block removes the file instead of leaving an empty library.
  EXPECT_FALSE(os::FileExists(file));
}

TEST_F(Library, ReadsAndKeepsAShortHeaderAndForeignFlags) {
  const std::string rest = "\1A\0\x15\0\0\0\x1B\0\0\0\1\0"s + std::string(14, '\0');
  // With a first byte of 0 the count follows at once, without the ten-byte preamble, so the record
  // starts at 1 + 2 + 4 + 14 = 21, or 0x15.
  Must(os::ReplaceFile(file, "\0\1\0\x0E\0\0\0\1\0\x41"s + rest));

  ASSERT_OK(library.SetLibraryBlockUsedFlag("A", true));
  // Only the bit 0x10 is added: 0x41 becomes 0x51 and the other flag bits and the header form
  // stay.
  EXPECT_EQ(Contents(), "\0\1\0\x0E\0\0\0\1\0\x51"s + rest);
  EXPECT_FALSE(Must(library.Read()).front().IsCompiled());
}

TEST_F(Library, AnOverwrittenBlockComesLastAndStaysUsed) {
  Save("Main", "Longer than twelve characters");
  EXPECT_EQ(Must(library.Read()).front().description, "Longer than twelve characters");
  Save("main");
  Save("Mai");
  // Names without a block, such as "Gone", are passed over. "main" and "Mai" check that names
  // match in case and in full.
  ASSERT_OK(library.SetUsedBlocks({"Main", "Gone"}));

  ASSERT_OK(library.ImportBlock("Main", Block("new")));
  EXPECT_THAT(library.BlockNames(), ElementsAre("main", "Mai", "Main"));
  // The import replaces the description by "BlockComment" but carries over the used flag set
  // above.
  EXPECT_EQ(Must(library.Read()).back(),
            (LadderLibraryEntry{"Main", "BlockComment", true, false, Block("new")}));
  EXPECT_FALSE(library.IsLibraryBlockUsed("main"));

  EXPECT_EQ(
      RefusalText(library.SaveBlockToLibrary({.name = "Main", .hasErrors = true})),
      "The current block is used in the application.\nHence cannot save the block with errors.");
  ASSERT_OK(library.SetUsedBlocks({}));
  EXPECT_OK(library.SaveBlockToLibrary({.name = "Main", .hasErrors = true}));
  EXPECT_TRUE(Must(library.Read()).back().hasErrors);
}

TEST_F(Library, ComparesAndExtractsBlocks) {
  const LadderBlockStore block = test::DrawnBlock({"- SKIP()"});
  const LadderBlockFile blockFile = WriteBlockFile(block);
  EXPECT_EQ(library.CompareBlockWithLibrary("A", blockFile), LibraryMatch::Absent);
  // Extracting an absent block succeeds with an empty store; only a block whose bytes cannot be
  // decoded, like "B" below, is refused.
  EXPECT_TRUE(Must(library.ExtractLibraryBlock("A")) == LadderBlockStore());

  Must(library.ImportBlock("A", {blockFile}));
  Save("B");
  EXPECT_EQ(library.CompareBlockWithLibrary("A", blockFile), LibraryMatch::Identical);
  EXPECT_EQ(library.CompareBlockWithLibrary("B", blockFile), LibraryMatch::Different);
  EXPECT_TRUE(Must(library.ExtractLibraryBlock("A")) == block);
  EXPECT_EQ(Must(os::ReadFile(folder / "temp.tuk")), blockFile);
  EXPECT_FALSE(library.ExtractLibraryBlock("B"));
  EXPECT_TRUE(Must(library.ExtractLibraryBlock("C")) == LadderBlockStore());
  // Extracting an absent block still rewrites the temporary file, so nothing of an earlier
  // extraction stays in it.
  EXPECT_TRUE(Must(os::ReadFile(folder / "temp.tuk")).empty());
}

TEST_F(Library, ADamagedFileIsRefusedAndNeverOverwritten) {
  Save("First");
  Save("Second");
  const std::string whole = Contents();
  for (std::size_t at = 1; at < whole.size(); ++at) {
    std::string changed = whole;
    changed[at] = '\xFE';
    Must(os::ReplaceFile(file, changed));
    // A changed byte may go unnoticed, for instance within a name, but a file that is accepted
    // must still list both blocks. A cut file must be refused at every length.
    if (const auto blocks = library.Read()) {
      EXPECT_EQ(blocks->size(), 2u);
    }

    Must(os::ReplaceFile(file, whole.substr(0, at)));
    EXPECT_THAT(library.BlockNames(), IsEmpty());
    EXPECT_EQ(RefusalText(library.ImportBlock("Third", {})), "Cannot read from Library file.");
    EXPECT_EQ(Contents(), whole.substr(0, at));
  }
}

TEST_F(Library, StaysAsItWasWhicheverWriteFails) {
  Save("Only");
  const std::string before = Contents();
  // Each pass lets a later write fail, until the save succeeds or no write has failed. A save
  // refused for another reason also ends the loop, and the check after it then fails.
  for (int step = 0;; ++step) {
    const test::FailingWrite failing(step);
    const Status saved = library.SaveBlockToLibrary({.name = "Only", .block = Block("new")});
    if (!failing.HasFailed() || saved) break;
    ASSERT_EQ(Contents(), before) << "step " << step;
  }
  EXPECT_EQ(Must(library.Read()).front().block, Block("new"));
}

}  // namespace
}  // namespace orvek::ladder
