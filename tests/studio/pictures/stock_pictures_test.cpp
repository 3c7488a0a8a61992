/*
 * Takes each of the three library kinds in a temporary home and checks that its file equals, byte
 * for byte, what MakeStockLibrary builds. The pictures from DrawStockPictures must all be
 * selectable and at most 64 high, and those of the Colour and Grey kinds must also read back from
 * their entries unchanged.
 */
#include "studio/pictures/stock_pictures.h"

#include <gtest/gtest.h>

#include "studio/pictures/picture_library.h"
#include "tests/support/folders.h"

namespace orvek::pictures {
namespace {

TEST(StockPictures, EachKindOfLibraryOffersThemAllAndTheInstallationShipsThem) {
  const test::TemporaryHome home;
  for (const PictureLibraryKind kind :
       {PictureLibraryKind::Colour, PictureLibraryKind::Grey, PictureLibraryKind::Older}) {
    SCOPED_TRACE(LibraryFileName(kind));
    const PictureLibrary shipped(home.WorkingFolder(), kind);
    EXPECT_EQ(os::ReadFile(shipped.File()).ValueOr(Bytes{}), MakeStockLibrary(kind));
    EXPECT_TRUE(shipped.CheckLibrary());

    const std::vector<StockPicture> drawn = DrawStockPictures(kind);
    EXPECT_GE(drawn.size(), 40u);
    // Fatal, because the loop uses positions in drawn as library indexes.
    ASSERT_EQ(shipped.CountSelectableLibraryPictures(), static_cast<int>(drawn.size()))
        << "each is offered to a bitmap";
    for (int i = 0; i < static_cast<int>(drawn.size()); ++i) {
      const raster::PixelImage& image = drawn[static_cast<std::size_t>(i)].image;
      // The smallest graphic display is 128 x 64.
      EXPECT_LE(image.Extent().height, 64) << drawn[static_cast<std::size_t>(i)].name;
      // Older libraries get the height check only; their order and entries are not compared.
      if (kind == PictureLibraryKind::Older) continue;
      EXPECT_EQ(shipped.GetSelectablePictureIndex(i), i);
      // What the library gives back is what was drawn.
      const Result<RunPicture> read =
          ReadPictureEntry(shipped.EntryBytes(i).ValueOr(Bytes{}), ColourModelOf(kind));
      ASSERT_TRUE(read);
      EXPECT_TRUE(read->image == image) << drawn[static_cast<std::size_t>(i)].name;
    }
  }
}

}  // namespace
}  // namespace orvek::pictures
