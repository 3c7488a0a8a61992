// The transfers against the emulated 760 board, on panel time.
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/flash_map.h"
#include "studio/transfer/receiver.h"
#include "studio/transfer/sender.h"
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

TEST(BoardTransfer, OverUsbABlankBoardTakesItsPartsInSixtyByteBlocksReconnectingBetweenThem) {
  test::BlankBoard blank(525, "760t");
  test::BoardUsbLink usb(blank.board);
  ASSERT_TRUE(orvek::test::IsOk(usb.Open())) << "the boot loader shows a blank board's device";
  orvek::test::RecordingView view;
  TransferSession session(usb, usb, view, LinkKind::Usb);
  DownloadRequest request{.options = kApplicationPart | kFirmwarePart, .eraseLogger = true};
  request.application = PartImage{.kind = ImageKind::Application,
                                  .bytes = blank.application,
                                  .panelLength = blank.application.size()};
  request.firmware = PartImage{.kind = ImageKind::Firmware, .bytes = blank.firmware};
  request.ladder = PartImage{.kind = ImageKind::Ladder, .bytes = blank.ladder};
  request.reopenUsb = [&usb]() -> Result<std::unique_ptr<Link>> {
    ORVEK_TRY(usb.Open());
    return std::unique_ptr<Link>(new test::BorrowedLink(usb));
  };
  blank.board.BatteryRam()[0x10000 + 5] = 0x77;
  const os::Duration start = usb.Now();
  ASSERT_TRUE(orvek::test::IsOk(DownloadParts(session, {.product = 525}, request))) << view.Last();
  EXPECT_EQ(view.Last(), "\nDownload is completed successfully.");

  const std::uint8_t* flash = blank.board.Flash().Contents().data();
  for (const auto* area :
       {&kLargeFlashMap.application, &kLargeFlashMap.firmware, &kLargeFlashMap.ladder}) {
    EXPECT_TRUE(formats::HoldsDownload(*area, flash + area->start));
  }
  // Each data frame but the last of a part carries 60 bytes: 64 with its head and check.
  const std::size_t full =
      blank.application.size() / 60 + blank.firmware.size() / 60 + blank.ladder.size() / 60;
  EXPECT_EQ(std::ranges::count(usb.outPackets, 64u), std::ptrdiff_t(full));
  EXPECT_TRUE(std::ranges::all_of(usb.outPackets, [](std::size_t n) { return n <= 64; }));
  // The ladder follows the firmware at once; the firmware waits 25 s for the panel's restart,
  // and the logger's erase 15 s, each on a device opened again.
  EXPECT_EQ(usb.opens, 3);
  EXPECT_GE(usb.Now() - start, std::chrono::seconds(40));

  // The running firmware took the erase: it cleared the logged data and restarted.
  blank.link.Run(std::chrono::milliseconds(3000));
  EXPECT_EQ(blank.board.BatteryRam()[0x10000 + 5], 0);
  EXPECT_GE(usb.gone, 2);

  // Once the firmware is up again, the application comes back, filled up to a whole packet.
  ASSERT_TRUE(orvek::test::IsOk(usb.Open()));
  const auto uploaded = UploadOverUsb(session, UploadKind::Application);
  ASSERT_TRUE(orvek::test::IsOk(uploaded)) << view.Last();
  EXPECT_EQ(uploaded->application.size(), (blank.application.size() + 63) / 64 * 64);
  EXPECT_TRUE(std::equal(blank.application.begin(), blank.application.end(),
                         uploaded->application.begin()));
}

// The boot loader, as the firmware, takes network settings over a serial port only.
TEST(BoardTransfer, OverUsbTheBootLoaderTakesNoNetworkSettings) {
  test::BlankBoard blank(525, "760t");
  test::BoardUsbLink usb(blank.board);
  ASSERT_TRUE(orvek::test::IsOk(usb.Open()));
  ASSERT_TRUE(orvek::test::IsOk(usb.Write(Bytes{0x44})));
  EXPECT_TRUE(usb.Read(1, std::chrono::milliseconds(2000)).empty());
  ASSERT_TRUE(orvek::test::IsOk(usb.Write(Bytes{0xEE})));
  EXPECT_EQ(usb.Read(1, std::chrono::milliseconds(2000)), Bytes{0xEE}) << "a command still is";
}

// A cable pulled in the middle of a part ends the download with the frame that went unanswered,
// once the acknowledgement's time-out has passed; the parts after it are not tried.
TEST(BoardTransfer, OverUsbACablePulledMidPartEndsWithTheUnansweredFrame) {
  test::BlankBoard blank(525, "760t");
  test::BoardUsbLink usb(blank.board);
  ASSERT_TRUE(orvek::test::IsOk(usb.Open()));
  /// Pulls the cable right after the 20th data frame has gone out.
  class Pulled : public test::BorrowedLink {
   public:
    explicit Pulled(test::BoardUsbLink& usb) : BorrowedLink(usb), usb_(usb) {}
    Status Write(ByteView bytes) override {
      Status written = BorrowedLink::Write(bytes);
      if (bytes.size() == 64 && ++frames_ == 20) {
        usb_.Close();
        pulledAt = usb_.Now();
      }
      return written;
    }
    os::Duration pulledAt{};

   private:
    test::BoardUsbLink& usb_;
    int frames_ = 0;
  } pulled(usb);
  orvek::test::RecordingView view;
  TransferSession session(pulled, usb, view, LinkKind::Usb);
  DownloadRequest request{.options = kFirmwarePart | kFontsPart};
  request.firmware = PartImage{.kind = ImageKind::Firmware, .bytes = blank.firmware};
  request.ladder = PartImage{.kind = ImageKind::Ladder, .bytes = blank.ladder};
  request.fonts = PartImage{.kind = ImageKind::Fonts, .bytes = blank.fonts};
  request.reopenUsb = [&usb]() -> Result<std::unique_ptr<Link>> {
    ORVEK_TRY(usb.Open());
    return std::unique_ptr<Link>(new test::BorrowedLink(usb));
  };
  ASSERT_GT(blank.firmware.size(), 20u * 60);
  EXPECT_FALSE(orvek::test::IsOk(DownloadParts(session, {.product = 525}, request)));
  EXPECT_EQ(view.Last(), "Incorrect response from unit for frame No: 20  ");
  EXPECT_LE(usb.Now() - pulled.pulledAt, std::chrono::seconds(11));
  EXPECT_EQ(usb.opens, 1) << "neither the ladder nor the fonts are tried";
}

}  // namespace
}  // namespace orvek::transfer
