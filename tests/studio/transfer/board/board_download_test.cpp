// The transfers against the emulated 760 board, on panel time.
#include <gtest/gtest.h>

#include "formats/flash_map.h"
#include "studio/transfer/receiver.h"
#include "tests/studio/transfer/support/blank_board.h"
#include "tests/support/outcomes.h"

namespace orvek::transfer {
namespace {

using formats::kLargeFlashMap;

TEST(BoardTransfer, BlankBoardTakesEveryPartInOneDownloadAndUploadsTheApplication) {
  test::BlankBoard blank;
  ASSERT_TRUE(orvek::test::IsOk(blank.DownloadEverything()));
  EXPECT_EQ(blank.view.Last(), "\nDownload is completed successfully.");

  const std::uint8_t* flash = blank.board.Flash().Contents().data();
  for (const auto* area : {&kLargeFlashMap.application, &kLargeFlashMap.firmware,
                           &kLargeFlashMap.ladder, &kLargeFlashMap.fonts}) {
    EXPECT_TRUE(formats::HoldsDownload(*area, flash + area->start));
  }
  EXPECT_TRUE(
      std::equal(blank.fonts.begin(), blank.fonts.end(), flash + kLargeFlashMap.fonts.start));

  // The firmware starts; an upload gives the application back, filled up to a whole frame.
  blank.link.Run(std::chrono::milliseconds(3000));
  PortOpener open = [&blank](int) -> Result<std::unique_ptr<Link>> {
    return std::unique_ptr<Link>(new test::BorrowedLink(blank.link));
  };
  const auto uploaded = UploadFromPanel(blank.session, UploadKind::Application, open, 523);
  ASSERT_TRUE(orvek::test::IsOk(uploaded));
  ASSERT_EQ(uploaded->application.size(), 1000u);
  EXPECT_TRUE(std::equal(blank.application.begin(), blank.application.end(),
                         uploaded->application.begin()));
  EXPECT_TRUE(std::equal(uploaded->application.begin(), uploaded->application.end(),
                         flash + kLargeFlashMap.application.start));

  // And the next download, to the running firmware, works as well.
  EXPECT_TRUE(orvek::test::IsOk(blank.DownloadEverything()));
}

}  // namespace
}  // namespace orvek::transfer
