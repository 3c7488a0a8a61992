/*
 * Runs uploads from fake panels over the serial line and over USB, and checks the bytes kept, the
 * totals shown, the texts of failures and the way a session is closed. Serial uploads from a panel
 * go through Upload, whose opener lends the test's link to the transfer and notes the rates tried
 * and the pause before each answer. The USB tests hand a session of their own to UploadOverUsb.
 * Links and sessions share one manual clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "formats/flash_map.h"
#include "formats/pc_link.h"
#include "studio/transfer/receiver.h"
#include "tests/studio/transfer/fake_panel.h"
#include "tests/support/outcomes.h"

namespace orvek::transfer {
namespace {

using test::FakeLink;
using test::FakeUploadPanel;
using test::RefusalText;

constexpr model::ProductId k760 = 523;

/// An application area whose image is `length` bytes long, with more bytes after it.
Bytes ApplicationArea(std::uint32_t length, model::ProductId product = k760) {
  // The 2000 spare bytes let a panel fill its last frame: an image of 2500 is read as 3000.
  Bytes area(length + 2000);
  std::iota(area.begin(), area.end(), std::uint8_t{7});
  // Length and product go over the pattern low byte first: 2500 gives C4 09 00 00, and 523 gives
  // 0B 02.
  area[0] = length & 0xFF;
  area[1] = length >> 8 & 0xFF;
  area[2] = length >> 16 & 0xFF;
  area[3] = length >> 24 & 0xFF;
  area[4] = product & 0xFF;
  area[5] = product >> 8 & 0xFF;
  return area;
}

class UploadTest : public testing::Test {
 protected:
  // Each opening gives the transfer a new Borrowed to own, while the link beneath it stays with
  // the test, to be examined or used again.
  Result<UploadedImage> Upload(FakeLink& link, UploadKind kind = UploadKind::Application) {
    PortOpener open = [this, &link](int baudRate) -> Result<std::unique_ptr<Link>> {
      rates.push_back(baudRate);
      return std::unique_ptr<Link>(new Borrowed(link, *this));
    };
    return UploadFromPanel(session, kind, open, k760);
  }

  /// Lets the upload own a link that the test keeps, and notes how long after each write the
  /// answer is first read.
  struct Borrowed : Link {
    Borrowed(Link& link, UploadTest& test) : link(link), test(test) {}
    Status Write(ByteView bytes) override {
      test.lastWrite = test.clock.Now();
      test.answerRead = false;
      return link.Write(bytes);
    }
    Bytes Read(std::size_t count, os::Duration timeout) override {
      // Only the first read after a write is timed; later reads of the same answer add no gap.
      if (!test.answerRead) test.answerGaps.push_back(test.clock.Now() - test.lastWrite);
      test.answerRead = true;
      return link.Read(count, timeout);
    }
    void DiscardInput() override { link.DiscardInput(); }
    Link& link;
    UploadTest& test;
  };

  test::ManualClock clock;
  FakeLink link{clock};
  test::RecordingView view;
  TransferSession session{link, clock, view};
  std::vector<int> rates;
  os::Duration lastWrite{};
  // True at the start, so that a read before any write is not timed.
  bool answerRead = true;
  std::vector<os::Duration> answerGaps;
};

TEST_F(UploadTest, ApplicationComesInWholeFrames) {
  FakeUploadPanel panel(link, ApplicationArea(2500));
  link.chunk = 97;  // a slow line: each frame comes in many pieces
  const auto uploaded = Upload(link);
  ASSERT_TRUE(test::IsOk(uploaded));
  // Frames hold 1000 bytes, so 2500 take three, and what follows the image in the area fills up
  // the last.
  EXPECT_EQ(uploaded->application,
            Bytes(panel.application.begin(), panel.application.begin() + 3000));
  EXPECT_FALSE(uploaded->loggedData);
  EXPECT_EQ(view.lastTotal, 3u);
  EXPECT_TRUE(view.lastUpload);
  EXPECT_TRUE(panel.released);
  EXPECT_EQ(link.written.back(), formats::kEndOfSession);
  EXPECT_EQ(panel.hellos, 1);
}

TEST_F(UploadTest, LoggedDataHaveTheLengthOfThePanelsTable) {
  const std::size_t length = formats::kLoggerRamSize + formats::kLargeFlashMap.loggerSizes[0];
  Bytes logged(length);
  std::iota(logged.begin(), logged.end(), std::uint8_t{3});
  FakeUploadPanel panel(link, ApplicationArea(1200), logged);
  const auto uploaded = Upload(link, UploadKind::ApplicationWithLoggedData);
  ASSERT_TRUE(test::IsOk(uploaded));
  EXPECT_EQ(uploaded->application.size(), 2000u);
  ASSERT_TRUE(uploaded->loggedData);
  EXPECT_EQ(*uploaded->loggedData, logged);
  EXPECT_EQ(view.lastTotal, 288u);
}

TEST_F(UploadTest, LoggedDataHaveThePanelsLengthForEachBoardAndSizeCode) {
  struct Case {
    model::ProductId product;
    std::uint8_t sizeCode;
    std::size_t length;
    unsigned frames;
  };
  // An 800 x 600 board of the largest area, and a 320 x 240 board of the smallest.
  for (const Case c : {Case{523, 3, 21233664, 2592}, Case{721, 0, 524288, 64}}) {
    FakeUploadPanel panel(link, ApplicationArea(1200, c.product), Bytes(c.length, 9));
    panel.sizeCode = c.sizeCode;
    const auto uploaded = Upload(link, UploadKind::ApplicationWithLoggedData);
    ASSERT_TRUE(test::IsOk(uploaded)) << c.product;
    ASSERT_TRUE(uploaded->loggedData);
    EXPECT_EQ(uploaded->loggedData->size(), c.length) << c.product;
    // The total counts the frames of the logged data alone, 8192 bytes each: 21,233,664 / 8192 =
    // 2592 and 524,288 / 8192 = 64. The panel's own product sets the length, as Upload names 523
    // both times.
    EXPECT_EQ(view.lastTotal, c.frames) << c.product;
  }
}

// A slow panel answers some time after each byte: the end pairs and the logged data's start too.
TEST_F(UploadTest, EveryAnswerIsReadOnlyAfterThePacingPause) {
  const std::size_t length = formats::kLoggerRamSize + formats::kLargeFlashMap.loggerSizes[0];
  FakeUploadPanel panel(link, ApplicationArea(1200), Bytes(length, 5));
  ASSERT_TRUE(test::IsOk(Upload(link, UploadKind::ApplicationWithLoggedData)));
  // An empty list would let the loop below pass with nothing checked.
  ASSERT_FALSE(answerGaps.empty());
  for (std::size_t i = 0; i < answerGaps.size(); ++i) {
    EXPECT_GE(answerGaps[i], std::chrono::milliseconds(150)) << "answer " << i;
  }
}

TEST_F(UploadTest, SpoiltWordIsMendedByAWholeNewHello) {
  FakeUploadPanel panel(link, ApplicationArea(10));
  panel.wordsToIgnore = 1;
  ASSERT_TRUE(test::IsOk(Upload(link)));
  // The ignored word is not merely repeated: the PC begins again from its hello, so the panel
  // counts two.
  EXPECT_EQ(panel.hellos, 2);
}

TEST_F(UploadTest, EveryFaultEndsWithItsTextAndTheNextUploadWorks) {
  struct Case {
    const char* name;
    std::function<void(FakeUploadPanel&, TransferSession&)> spoil;
    std::uint32_t length;
    std::string text;
  };
  // Each entry spoils a fresh panel before its upload. The text for a damaged frame depends on its
  // number: the second ends like a silent panel, the third is named.
  const std::vector<Case> cases = {
      {"silent panel", [](auto& p, auto&) { p.silent = true; }, 2500, "\nOrvek is not responding."},
      {"damaged second frame", [](auto& p, auto&) { p.damageFrame = 2; }, 2500,
       "\nOrvek is not responding."},
      {"damaged third frame", [](auto& p, auto&) { p.damageFrame = 3; }, 2500,
       "\nComputer has not received the right frame of number 3"},
      {"frame that never comes", [](auto& p, auto&) { p.lastFrameSent = 1; }, 2500,
       "\nUpload is not completed succesfully."},
      {"empty panel", [](auto&, auto&) {}, 0xFFFFFFFF, "\nUpload is not completed succesfully."},
      {"abort",
       [](auto& p, auto& s) {
         p.onFrame = [&s](unsigned frame) {
           if (frame == 2) s.RequestAbort();
         };
       },
       2500, "\nUploading Aborted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLink faultyLink(clock);
    // The length 0xFFFFFFFF marks the empty panel. Its area is built from 100 and the first four
    // bytes are then set to 0xFF, since adding 2000 to that length in 32 bits would wrap to 1999.
    Bytes area = ApplicationArea(c.length == 0xFFFFFFFF ? 100 : c.length);
    if (c.length == 0xFFFFFFFF) std::fill_n(area.begin(), 4, 0xFF);
    FakeUploadPanel faulty(faultyLink, area);
    c.spoil(faulty, session);
    const auto uploaded = Upload(faultyLink);
    EXPECT_EQ(RefusalText(uploaded), c.text);
    EXPECT_EQ(view.Last(), c.text);
    if (c.length == 0xFFFFFFFF) {
      // Refused as soon as the first frame names the length: no frame is asked for.
      EXPECT_EQ(faultyLink.written.back(), formats::kFrameRefused);
      EXPECT_EQ(std::ranges::count(faultyLink.written, formats::kFrameAccepted), 0);
      EXPECT_TRUE(faulty.released);
    }

    // The same link and session serve again, so an abort or a fault of the first upload must not
    // linger.
    FakeUploadPanel mended(faultyLink, ApplicationArea(2500));
    EXPECT_TRUE(test::IsOk(Upload(faultyLink)));
  }
}

TEST_F(UploadTest, LoggedDataOnlyFromLargeScreenModels) {
  // The panel reports product 250, and that decides although Upload names 523. The session has
  // begun by then, so the panel must still be released.
  FakeUploadPanel panel(link, ApplicationArea(100, 250));
  const auto uploaded = Upload(link, UploadKind::ApplicationWithLoggedData);
  EXPECT_EQ(RefusalText(uploaded), "Data logging is not supported for this model.");
  EXPECT_TRUE(panel.released);
}

TEST_F(UploadTest, MissingPortIsRefusedWithItsText) {
  PortOpener open = [](int baudRate) { return OpenUploadPort("/nonexistent/COM3", baudRate); };
  const auto uploaded = UploadFromPanel(session, UploadKind::Application, open);
  EXPECT_EQ(RefusalText(uploaded),
            "\nCan not open selected communication port, this port is either busy or not "
            "available.");
}

TEST_F(UploadTest, SilentPanelIsAskedAtTheOtherRatesToo) {
  FakeUploadPanel panel(link, ApplicationArea(100));
  panel.silent = true;
  (void)Upload(link);
  // The port is opened anew for each rate, in this order; 57600 joins only when logged data is
  // asked for.
  EXPECT_EQ(rates, (std::vector<int>{115200, 9600}));
  rates.clear();
  (void)Upload(link, UploadKind::ApplicationWithLoggedData);
  EXPECT_EQ(rates, (std::vector<int>{115200, 9600, 57600}));
}

/// The running firmware's side of an upload over USB: the length, then whole packets of 64.
struct FakeUsbUploadPanel {
  // Gathers bytes until they form a whole message, answers it and starts afresh. The callback
  // holds `this`, so the panel must stay in place while the link is in use.
  FakeUsbUploadPanel(FakeLink& link, Bytes area, std::uint32_t length) : link(link), area(area) {
    link.onByte = [this, length](std::uint8_t byte) {
      pending.push_back(byte);
      if (pending == Bytes{0xBB}) {
        // `this->` is needed because the constructor's parameters hide the fields and are not
        // captured.
        this->link.Answer(0xBD);
      } else if (std::equal(pending.begin(), pending.end(), formats::kTevoWord.begin(),
                            formats::kTevoWord.end())) {
        this->link.Answer(0xBB);
      } else if (pending == Bytes{formats::kFrameAccepted}) {
        const std::uint8_t size[4] = {std::uint8_t(length), std::uint8_t(length >> 8),
                                      std::uint8_t(length >> 16), std::uint8_t(length >> 24)};
        this->link.Answer(ByteView(size));
        // Rounds up to whole packets: 130 gives (130 + 63) / 64 = 3, so 192 bytes, while 128 stays
        // 128.
        this->link.Answer(ByteView(this->area).first((length + 63) / 64 * 64));
      } else if (pending == Bytes{formats::kEndOfSession}) {
        ended = true;
      } else {
        // An unfinished message stays in pending until its other bytes come.
        return;
      }
      pending.clear();
    };
  }
  FakeLink& link;
  Bytes area;
  Bytes pending;
  bool ended = false;
};

TEST_F(UploadTest, OverUsbTheApplicationComesInWholePackets) {
  const struct {
    std::uint32_t length;
    unsigned packets;
  } cases[] = {{130, 3}, {128, 2}, {64, 1}};
  for (const auto& c : cases) {
    FakeLink usb(clock);
    const Bytes area = ApplicationArea(c.length);
    FakeUsbUploadPanel panel(usb, area, c.length);
    TransferSession over(usb, clock, view, LinkKind::Usb);
    const auto uploaded = UploadOverUsb(over, UploadKind::Application);
    ASSERT_TRUE(orvek::test::IsOk(uploaded)) << c.length;
    EXPECT_EQ(uploaded->application.size(), c.packets * 64u) << c.length;
    EXPECT_TRUE(
        std::equal(uploaded->application.begin(), uploaded->application.end(), area.begin()));
    EXPECT_EQ(view.lastTotal, c.packets);
    EXPECT_TRUE(panel.ended) << "released with 'U'";
  }
}

TEST_F(UploadTest, OverUsbAShortPacketOrASilentPanelEndsWithItsText) {
  FakeLink usb(clock);
  TransferSession over(usb, clock, view, LinkKind::Usb);
  EXPECT_EQ(RefusalText(UploadOverUsb(over, UploadKind::Application)),
            "\nOrvek is not responding.");
  usb.failWrites = true;
  EXPECT_EQ(RefusalText(UploadOverUsb(over, UploadKind::Application)),
            "Error in sending  upload start signal ");
  usb.failWrites = false;

  FakeUsbUploadPanel panel(usb, ApplicationArea(130), 130);
  // `inner` takes the panel's own handler before this one replaces it, and runs first so that the
  // answer is there to cut. What remains is the four length bytes, two whole packets and 10 bytes
  // of the third.
  usb.onByte = [&usb, inner = usb.onByte](std::uint8_t byte) {
    inner(byte);
    // The third packet comes short.
    if (byte == formats::kFrameAccepted) usb.answers.resize(4 + 2 * 64 + 10);
  };
  EXPECT_EQ(RefusalText(UploadOverUsb(over, UploadKind::Application)),
            "Incorrect bytes recieved for frame number :3");
}

}  // namespace
}  // namespace orvek::transfer
