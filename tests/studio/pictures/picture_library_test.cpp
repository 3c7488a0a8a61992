/*
 * Exercises the picture library as a file of entries that is read, extended, marked, reduced and
 * cleared, and as the source of an application's picture section. New pictures arrive either as
 * images or through the new-picture file beside the library. Failing writes and damaged files test
 * the central rule: an operation that cannot finish reports it and leaves the library's bytes as
 * they were. Libraries of older models store plain rows under a shorter head and have append,
 * delete and count calls of their own.
 */
#include "studio/pictures/picture_library.h"

#include <gtest/gtest.h>

#include "formats/picture_entry.h"
#include "formats/picture_section.h"
#include "studio/pictures/old_picture.h"
#include "studio/pictures/picture_section.h"
#include "tests/support/failing_write.h"
#include "tests/support/folders.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::pictures {
namespace {

/// The users of a library whose picture 1 a keypad shows.
const PictureUser kKeypadOnOne = [](int index) {
  // Having no kind means that nothing shows the picture, so all pictures but number 1 count as
  // unused.
  return index == 1 ? std::optional(formats::ObjectTypeCode::Keypad) : std::nullopt;
};

// The even columns take the colour and the odd ones stay 26. Tests vary the width or the colour to
// get pictures with different pixels, since equal ones would be stored once.
raster::PixelImage Striped(int width, int height, raster::Colour colour) {
  raster::PixelImage image({width, height}, 26);
  for (int x = 0; x < width; x += 2) image.Fill({x, 0, x, height - 1}, colour);
  return image;
}

class Library : public ::testing::Test {
 protected:
  test::TemporaryFolder folder;
  // Declared after the folder because it is built from the folder's path, and members are
  // initialised in the order of their declaration.
  PictureLibrary library{folder.Get(), PictureLibraryKind::Colour};

  // Returns the index of the picture in the library, which is an existing one if the pixels are
  // already there, or -1 after a recorded failure.
  int Add(const raster::PixelImage& image,
          formats::ObjectTypeCode kind = formats::ObjectTypeCode::Bitmap) {
    Result<int> index = library.AddPicture(image, kind);
    EXPECT_TRUE(index);
    return index.ValueOr(-1);
  }
};

TEST_F(Library, AMissingLibraryIsEmptyAndAnAppendMakesIt) {
  EXPECT_EQ(library.CountLibraryPictures(), 0);
  EXPECT_FALSE(library.FindNewPictureInLibrary());
  EXPECT_EQ(Add(Striped(8, 4, 3)), 0);
  EXPECT_EQ(Add(Striped(9, 4, 3)), 1);
  EXPECT_EQ(library.CountLibraryPictures(), 2);
  EXPECT_EQ(library.GetLibraryPictureSize(1), (raster::Size{9, 4}));
}

TEST_F(Library, EqualPixelsAreOnePictureWhateverTheirUsersAndUse) {
  EXPECT_EQ(Add(Striped(8, 4, 3), formats::ObjectTypeCode::BitButton), 0);
  EXPECT_EQ(Add(Striped(8, 4, 5)), 1);
  // The kind plays no part in the comparison, so the picture first added for a button is found
  // again.
  EXPECT_EQ(Add(Striped(8, 4, 3), formats::ObjectTypeCode::Keypad), 0);
  EXPECT_EQ(library.CountLibraryPictures(), 2);
  // Only pictures of user kind 0 are offered to choose from.
  EXPECT_EQ(library.BuildSelectablePictureList(), (std::vector<int>{1}));
  EXPECT_EQ(library.GetSelectablePicturePosition(1), 0);
  // Positions count within the selectable list and indexes within the library. The list holds only
  // picture 1, at position 0, so there is nothing at position 1.
  EXPECT_EQ(library.GetSelectablePictureIndex(1), -1);
}

TEST_F(Library, OnlyTheBitmapsPicturesAreSelectable) {
  Add(Striped(4, 4, 1));
  Add(Striped(6, 4, 1), formats::ObjectTypeCode::Keypad);
  Add(Striped(8, 4, 1));
  EXPECT_EQ(library.CountLibraryPictures(), 3);
  EXPECT_EQ(library.CountSelectableLibraryPictures(), 2);
}

TEST_F(Library, DeletingKeepsTheOthersInOrderAndReindexingNumbersThem) {
  for (const int width : {4, 5, 6, 7}) Add(Striped(width, 3, 3));
  // Removes the picture of width 5; those behind it move up by one, so width 7 goes from index 3
  // to index 2.
  ASSERT_TRUE(library.DeleteLibraryPicture(1));
  ASSERT_TRUE(library.ReindexLibraryPictures());
  std::vector<int> widths;
  for (const LibraryEntry& entry : library.Entries()) widths.push_back(entry.width);
  EXPECT_EQ(widths, (std::vector<int>{4, 6, 7}));
  // The entry is labelled 9 and still found at 2: the search goes by the pixels and ignores the
  // label.
  ASSERT_TRUE(
      os::ReplaceFile(library.NewPictureFile(), MakePictureEntry(Striped(7, 3, 3), {9, {}})));
  EXPECT_EQ(library.FindNewPictureInLibrary(), 2);
}

TEST_F(Library, AFailedAppendOrDeleteSaysSoAndKeepsTheLibrary) {
  for (const int width : {4, 5}) Add(Striped(width, 3, 3));
  const Result<Bytes> before = os::ReadFile(library.File());
  ASSERT_TRUE(
      os::ReplaceFile(library.NewPictureFile(), MakePictureEntry(Striped(6, 3, 3), {2, {}})));
  for (int step = 0;; ++step) {
    test::FailingWrite failing(step);
    const Status appended = library.AppendNewPictureToLibrary();
    // The append has gone through without reaching the failing write, so the library now holds
    // three pictures.
    if (!failing.HasFailed()) break;
    EXPECT_FALSE(appended) << step;
    EXPECT_EQ(*os::ReadFile(library.File()), *before) << step;
  }
  for (int step = 0;; ++step) {
    // Read again in each round, because the content saved before the appends no longer matches the
    // library.
    const Bytes kept = *os::ReadFile(library.File());
    test::FailingWrite failing(step);
    const Status deleted = library.DeleteLibraryPicture(0);
    if (!failing.HasFailed()) break;
    EXPECT_FALSE(deleted) << step;
    EXPECT_EQ(*os::ReadFile(library.File()), kept) << step;
  }
  // No write is made to fail here. The append fails because there is no new picture to take.
  ASSERT_TRUE(os::RemoveFile(library.NewPictureFile()));
  EXPECT_FALSE(library.AppendNewPictureToLibrary());
}

TEST_F(Library, MarkingTheUsersSetsUseAndKindAndTheSectionCarriesTheUsedOnes) {
  for (const int width : {4, 5, 6}) Add(Striped(width, 3, 3));
  ASSERT_TRUE(library.MarkPictureUsersInLibrary(kKeypadOnOne));
  const std::vector<LibraryEntry> entries = library.Entries();
  EXPECT_FALSE(entries[0].used);
  EXPECT_TRUE(entries[1].used);
  EXPECT_EQ(entries[1].userKind, formats::ObjectTypeCode::Keypad);
  ByteWriter section;
  // The users are asked again through the callback, and only picture 1 has one, so a single
  // picture goes into the section.
  ASSERT_TRUE(WritePictureSection(section, library, kKeypadOnOne));
  EXPECT_EQ(section.Size(), GetPictureSectionSize(library, kKeypadOnOne));
  // In the section a picture has a PictureRecord in place of its library head; the rest of the
  // entry keeps its length.
  EXPECT_EQ(section.Size(), entries[1].size - sizeof(formats::PictureLibraryEntry) +
                                sizeof(formats::PictureRecord));
}

TEST_F(Library, ADamagedLibraryIsNeverMarkedAndItsSectionHoldsTheWholeEntriesItsUsersShow) {
  for (const int width : {4, 5}) Add(Striped(width, 3, 3));
  Bytes damaged = *os::ReadFile(library.File());
  const Bytes whole = damaged;
  // Two whole entries are followed by the first 20 bytes of another, so reading can reach both
  // before it meets the damage.
  damaged.insert(damaged.end(), whole.begin(), whole.begin() + 20);  // Ends inside an entry.
  ASSERT_TRUE(os::ReplaceFile(library.File(), damaged));
  ASSERT_FALSE(library.CheckLibrary());
  // Marking reports success on a damaged library but leaves the file alone, as the next line
  // checks.
  ASSERT_TRUE(library.MarkPictureUsersInLibrary(kKeypadOnOne));
  EXPECT_EQ(*os::ReadFile(library.File()), damaged);
  // The writer of the application reads the library afresh and takes the users as given.
  PictureLibrary writer(folder.Get(), PictureLibraryKind::Colour);
  const std::vector<LibraryEntry> entries = writer.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_FALSE(entries[1].used) << "the file keeps no marks";
  ByteWriter section;
  ASSERT_TRUE(WritePictureSection(section, writer, kKeypadOnOne));
  const Bytes written = section.Finish();
  ASSERT_EQ(written.size(), entries[1].size - sizeof(formats::PictureLibraryEntry) +
                                sizeof(formats::PictureRecord));
  EXPECT_EQ(written[2], static_cast<std::uint8_t>(formats::ObjectTypeCode::Keypad));
  // The pixel data must arrive unchanged. Entry 1 is the last in the undamaged copy, so its data
  // runs to the end of that copy.
  EXPECT_EQ(Bytes(written.begin() + sizeof(formats::PictureRecord), written.end()),
            Bytes(whole.begin() + static_cast<std::ptrdiff_t>(entries[1].offset +
                                                              sizeof(formats::PictureLibraryEntry)),
                  whole.end()));
  ASSERT_TRUE(writer.ResetPictureUsageMark());
  EXPECT_EQ(*os::ReadFile(library.File()), damaged);

  PictureLibrary older(folder.Get(), PictureLibraryKind::Older);
  // A whole entry of 10 bytes, 7 of head, 2 rows and the copied last byte, and then a second head
  // that stops one byte early.
  const Bytes cutOlder = {6, 0, 0, 8, 0, 2, 0, 0xAA, 0x55, 0x55, 6, 0, 0, 8, 0, 2};
  ASSERT_TRUE(os::ReplaceFile(older.File(), cutOlder));
  ASSERT_FALSE(older.CheckLibrary());
  ASSERT_TRUE(older.MarkPictureUsersInLibrary(
      [](int) { return std::optional(formats::ObjectTypeCode::Bitmap); }));
  EXPECT_EQ(*os::ReadFile(older.File()), cutOlder);
  ByteWriter olderSection;
  ASSERT_TRUE(WriteOldLibraryPicturesToApplication(
      olderSection, older, [](int) { return std::optional(formats::ObjectTypeCode::Bitmap); }));
  // The whole entry before the cut is still written.
  EXPECT_GT(olderSection.Size(), 0u);
}

TEST_F(Library, AnOlderEntryClosesWithACopyOfItsLastByte) {
  PictureLibrary older(folder.Get(), PictureLibraryKind::Older);
  const Bytes picture = {6, 0, 0, 8, 0, 2, 0, 0xAA, 0x55};  // 8 x 2 pixels.
  ASSERT_TRUE(os::ReplaceFile(older.NewPictureFile(), picture));
  ASSERT_TRUE(older.AppendPictureToOldLibrary());
  EXPECT_EQ(os::ReadFile(older.File())->size(), picture.size() + 1);
  EXPECT_EQ(older.FindPictureInOldLibrary(), 0);
  // This append does not look for an equal picture first, unlike AddPicture, so the same picture
  // is now stored twice.
  ASSERT_TRUE(older.AppendPictureToOldLibrary());
  EXPECT_EQ(older.CountOldLibraryPictures(), 2);
  ASSERT_TRUE(older.DeleteOldLibraryPicture(0));
  EXPECT_EQ(older.CountOldLibraryPictures(), 1);
}

TEST_F(Library, AColourPictureIsDrawnAtOneAndTwoTimesOnly) {
  Add(Striped(4, 2, 3));
  // The zoom is in tenths: 10 draws the 4 columns as 4 and 20 draws them as 8. At 15 nothing is
  // drawn, yet the call still succeeds.
  for (const auto& [zoom, drawn] : {std::pair{10, 4}, std::pair{20, 8}, std::pair{15, 0}}) {
    raster::PixelImage screen({20, 10}, 9);
    EXPECT_TRUE(library.DrawLibraryPicture(0, screen.MakeCanvas(), {1, 1}, zoom, true));
    int striped = 0;
    // The picture starts at (1, 1), so this row lies inside it at either size. Half of the drawn
    // columns have the stripe's colour: 2 of 4, or 4 of 8. The screen's own 9 cannot be mistaken
    // for it.
    for (int x = 0; x < 20; ++x) striped += screen.At(x, zoom / 10 + 1) == 3 ? 1 : 0;
    EXPECT_EQ(striped, drawn / 2) << zoom;
  }
  raster::PixelImage screen({4, 4});
  EXPECT_FALSE(library.DrawLibraryPicture(5, screen.MakeCanvas(), {}, 10, true));
}

TEST_F(Library, ClearingAsksFirstAndRemovesEveryLibrary) {
  Add(Striped(4, 2, 3));
  test::ScriptedPrompts prompts;
  // The answer has to be set before the call that asks for it.
  prompts.WillAnswer(os::Answer::No);
  ClearPictureLibrary(folder.Get(), prompts);
  EXPECT_EQ(library.CountLibraryPictures(), 1);
  prompts.WillAnswer(os::Answer::Yes);
  ClearPictureLibrary(folder.Get(), prompts);
  EXPECT_EQ(prompts.Last(), "Picture Library is cleared successfully.");
  EXPECT_FALSE(os::FileExists(library.File()));
  EXPECT_FALSE(os::FileExists(library.NewPictureFile()));
}

TEST(OlderLibrary, AnUnusedEntryOfAnySizesStillCountsAsAPicture) {
  test::TemporaryFolder folder;
  PictureLibrary library(folder.Get(), PictureLibraryKind::Older);
  // An unused entry whose sizes do not agree with its rows, then a used 8 x 2 picture.
  const Bytes file = {6, 0, 0,   0xF4, 1, 1, 0, 0xAA, 0xBB, 0xBB,
                      6, 0, 'd', 8,    0, 2, 0, 0x0F, 0xF0, 0xF0};
  ASSERT_TRUE(os::ReplaceFile(library.File(), file));
  const std::vector<OldPicture> pictures = OldPicturesIn(file);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[1].width, 8);
  EXPECT_EQ(pictures[1].offset, 10u);
  EXPECT_EQ(library.CountLibraryPictures(), 2);
  EXPECT_EQ(library.GetLibraryPictureSize(1), (raster::Size{8, 2}));
}

/// A library as a user's folder may hold it, from the fixtures beside these tests.
Bytes Fixture(std::string_view name) {
  // A fixture that cannot be read gives no bytes, so a test has to check for that before it goes
  // on.
  return os::ReadFile(Path(ORVEK_PICTURE_FIXTURES) / name).ValueOr(Bytes{});
}

TEST(DamagedLibrary, IsReadUpToTheDamageSaysWhatIsWrongAndIsNeverChanged) {
  struct Case {
    const char* fixture;
    PictureLibraryKind kind;
    // The number of pictures that can be read before the damage.
    int whole;
    const char* damage;
  };
  for (const Case test : {
           Case{"huge_entry.ovp", PictureLibraryKind::Colour, 0,
                "picture 0 is 65535 x 65535 pixels, larger than the panels' largest screen"},
           Case{"cut_library.ovp", PictureLibraryKind::Colour, 1, "it ends inside picture 1"},
           Case{"cut_older_library.ovp", PictureLibraryKind::Older, 1, "it ends inside picture 1"},
       }) {
    SCOPED_TRACE(test.fixture);
    test::TemporaryFolder folder;
    PictureLibrary library(folder.Get(), test.kind);
    const Bytes damaged = Fixture(test.fixture);
    ASSERT_FALSE(damaged.empty());
    ASSERT_TRUE(os::ReplaceFile(library.File(), damaged));

    EXPECT_EQ(library.CountLibraryPictures(), test.whole);
    const Status checked = library.CheckLibrary();
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.Why().text.find(test.damage), std::string::npos) << checked.Why().text;
    EXPECT_NE(checked.Why().text.find(LibraryFileName(test.kind)), std::string::npos);

    // Whatever would add, remove or renumber is refused with the same words.
    const Bytes newPicture = test.kind == PictureLibraryKind::Older
                                 ? Bytes{6, 0, 0, 8, 0, 2, 0, 0xFF, 0x00}
                                 : MakePictureEntry(Striped(8, 2, 3), {});
    ASSERT_TRUE(os::ReplaceFile(library.NewPictureFile(), newPicture));
    const Status appended = library.AppendNewPictureToLibrary();
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.Why().text, checked.Why().text);
    // The entry offered is the library's own first picture, or a single byte where that one cannot
    // be read.
    EXPECT_FALSE(library.AddPictureEntries({library.EntryBytes(0).ValueOr(Bytes{1})}));
    EXPECT_FALSE(library.DeleteLibraryPicture(0));
    EXPECT_FALSE(library.OverwriteLibraryPicture(0));
    EXPECT_EQ(os::ReadFile(library.File()).ValueOr(Bytes{}), damaged) << "left as it is";
  }
}

TEST(OldPictureSection, ColumnsComeBackAsRowsAndAnOversizedPictureIsRefused) {
  // A 10 x 9 picture: two bands a column.
  Bytes columns;
  for (int x = 0; x < 10; ++x) {
    // The first byte of a column holds rows 0 to 7 and the second row 8, with the top row in bit
    // 0. Even columns have rows 0 to 8 set, odd ones only rows 0 and 8.
    columns.push_back(x % 2 == 0 ? 0xFF : 0x01);
    columns.push_back(0x01);
  }
  ByteReader in(columns);
  const Result<Bytes> rows = ReadOldPictureFromApplication(in, 10, 9);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->size(), 2u * 9u);
  EXPECT_EQ((*rows)[0], 0xFF);  // Row 0 is set in every column.
  // A row takes 2 bytes, so row 1 starts at index 2. Its even columns are set, from the highest
  // bit down: 10101010, or 0xAA.
  EXPECT_EQ((*rows)[2], 0xAA);  // Row 1 only in the even ones.
  // A side of 193 is refused in either direction, and so is a width of 0.
  for (const auto& [width, height] : {std::pair{193, 8}, std::pair{8, 193}, std::pair{0, 8}}) {
    ByteReader big(columns);
    EXPECT_FALSE(ReadOldPictureFromApplication(big, width, height)) << width << " " << height;
  }
}

}  // namespace
}  // namespace orvek::pictures
