/*
 * Runs DownloadParts from end to end against a scripted panel and checks the bytes put on the
 * line, the images the panel took and the text the user sees last. Bytes written to a FakeLink
 * reach its onByte hook, through which FakeDownloadPanel gives its answers, so a panel must be set
 * up on the link before a test wraps that hook. Link, session and tests share one manual clock, by
 * which pauses and time-outs are measured. Tests of faults build a link, panel and session of
 * their own for each case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "formats/pc_link.h"
#include "studio/transfer/link.h"
#include "studio/transfer/sender.h"
#include "tests/studio/transfer/fake_panel.h"
#include "tests/support/outcomes.h"

namespace orvek::transfer {
namespace {

using test::FakeDownloadPanel;
using test::FakeLink;
using test::RefusalText;

constexpr model::ProductId k760 = 523;

// Bytes run upward from `first` and wrap from 255 to 0, so 519 bytes hold 1 to 255, then 0, 1 and
// so on. A lost or shifted byte shows in a comparison, but full frames of 256 bytes are alike, so
// two of them changing places would not.
Bytes Counting(std::size_t size, std::uint8_t first = 1) {
  Bytes bytes(size);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

class DownloadTest : public testing::Test {
 protected:
  test::ManualClock clock;
  FakeLink link{clock};
  FakeDownloadPanel panel{link};
  test::RecordingView view;
  TransferSession session{link, clock, view};
  DownloadTarget target{.product = k760, .memoryCode = 24};
};

TEST_F(DownloadTest, ShortApplicationGoesOutAsWrittenByHand) {
  // With the boot loader answering instead of the firmware, the command goes out without the word
  // counted in `tevoWords`; the expected bytes therefore begin with 0xEE.
  panel.runningFirmware = false;
  DownloadRequest request{.options = kApplicationPart};
  // An odd panel part takes the next byte of the file with it; what follows stays behind.
  request.application = PartImage{
      .kind = ImageKind::Application, .bytes = {1, 2, 3, 4, 5, 6, 0xEE}, .panelLength = 5};

  ASSERT_TRUE(test::IsOk(DownloadParts(session, target, request)));

  // Multi-byte values go low byte first: 523 is 0x020B, sent as 0B 02. The 0x07 after the data is
  // the exclusive-or of the six bytes: 1^2^3 is 0 and 4^5^6 is 7. With a single frame, the end
  // frame repeats that value.
  const Bytes expected = {
      0xEE,                                            // command, answered by the boot loader
      0x14, 0x0B, 0x02, 0x18, 0x00, 0, 0, 0, 0, 0,     // setup: product 523, memory 24
      0x06, 0x00, 0x00, 0x00, 0,    0, 0, 0, 0, 0,     // six bytes follow
      0x06, 0x00, 0x00, 1,    2,    3, 4, 5, 6, 0x07,  // the one data frame
      0xCC, 0x07,                                      // the end frame
      0x55,                                            // the trailer
  };
  EXPECT_EQ(link.written, expected);
  EXPECT_EQ(view.Last(), "\nDownload is completed successfully.");
}

TEST_F(DownloadTest, FirmwareTakesTheWordOnceAndTheLadderFollows) {
  DownloadRequest request{.options = kFirmwarePart};
  // 519 bytes make two full frames of 256 and a last one of 7, while the ladder's 256 bytes end
  // exactly on a frame boundary.
  request.firmware = PartImage{.kind = ImageKind::Firmware, .bytes = Counting(512 + 7)};
  request.ladder = PartImage{.kind = ImageKind::Ladder, .bytes = Counting(256)};

  ASSERT_TRUE(test::IsOk(DownloadParts(session, target, request)));

  ASSERT_EQ(panel.parts.size(), 2u);
  EXPECT_EQ(panel.tevoWords, 2);  // once for each part, both answered by the running firmware
  EXPECT_EQ(panel.parts[0].command, 0x99);
  EXPECT_EQ(panel.parts[0].image, request.firmware->bytes);
  EXPECT_TRUE(panel.parts[0].endAccepted);
  EXPECT_EQ(panel.parts[1].command, 0x77);
  EXPECT_EQ(panel.parts[1].image, request.ladder->bytes);  // one full frame, no empty one
  EXPECT_EQ(view.lastTotal, 1u);
}

TEST_F(DownloadTest, RevisionOneBootLoaderGetsTheOtherLadder) {
  // A reported 3 makes the download choose `revision1` where the image carries one, so the panel
  // gets {9, 8, 7} and not the ten counted bytes.
  panel.revision = 3;
  DownloadRequest request{.options = kFirmwarePart};
  request.firmware = PartImage{.kind = ImageKind::Firmware, .bytes = Counting(10)};
  request.ladder =
      PartImage{.kind = ImageKind::Ladder, .bytes = Counting(10), .revision1 = Bytes{9, 8, 7}};

  ASSERT_TRUE(test::IsOk(DownloadParts(session, target, request)));
  ASSERT_EQ(panel.parts.size(), 2u);
  EXPECT_EQ(panel.parts[0].image, request.firmware->bytes);  // the 760 has one firmware
  EXPECT_EQ(panel.parts[1].image, *request.ladder->revision1);
}

// The panel is given a second after an answer that is taken whatever it is: the setup frame's,
// and the echo of a firmware check byte of 0.
TEST_F(DownloadTest, AnswersTakenAsTheyComeAreFollowedByAPause) {
  panel.runningFirmware = false;
  std::vector<os::Duration> sent;
  // The wrapper notes the time before the panel answers, then passes the byte on; without that
  // call the panel would see nothing and the download would fail. `inner` is a copy taken before
  // the assignment replaces the hook.
  link.onByte = [&, inner = link.onByte](std::uint8_t byte) {
    sent.push_back(clock.Now());
    inner(byte);
  };
  DownloadRequest request{.options = kFirmwarePart};
  request.firmware = PartImage{.kind = ImageKind::Firmware, .bytes = {1, 2, 3}};
  request.ladder = PartImage{.kind = ImageKind::Ladder, .bytes = {4}};
  ASSERT_TRUE(test::IsOk(DownloadParts(session, target, request)));
  // The command, the setup frame, the check byte, the data frame.
  ASSERT_GT(sent.size(), 22u);
  // Index 0 is the command, 1 to 20 are the setup frame, 21 is the check byte and 22 the first
  // byte of the data frame, which is why at least 23 entries are required.
  EXPECT_GE(sent[21] - sent[20], std::chrono::milliseconds(1000 + 100)) << "after the setup";
  EXPECT_GE(sent[22] - sent[21], std::chrono::milliseconds(1000)) << "after the echo";
}

TEST_F(DownloadTest, EveryFaultEndsWithItsTextAndTheNextDownloadWorks) {
  struct Case {
    const char* name;
    std::function<void(FakeDownloadPanel&, TransferSession&)> spoil;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"wrong model", [](auto& p, auto&) { p.setupAnswer = 0x81; },
       "Selected model is not matching with unit connected on IBM port."},
      {"memory", [](auto& p, auto&) { p.setupAnswer = 0x52; },
       "Application memory mismatch error.Application memory settings defined in 'Orvek "
       "Settings' screen does not matches with the orvek unit."},
      {"silent panel", [](auto& p, auto&) { p.silent = true; }, "\nOrvek is not responding."},
      {"damaged frame", [](auto& p, auto&) { p.refuseFrame = 2; },
       "Incorrect response from unit for frame No: 2  "},
      {"abort",
       [](auto& p, auto& s) {
         // The abort has to come while DownloadParts is running, so it is raised from the panel's
         // frame callback. The application's 600 bytes make three frames (256, 256, 88), which
         // leaves two outstanding after the first.
         p.onFrame = [&s](unsigned frame) {
           if (frame == 1) s.RequestAbort();
         };
       },
       "\nDownloading Aborted."},
      // The image's check byte is 0, and silence must not pass for its echo.
      {"check byte not echoed", [](auto& p, auto&) { p.echoCheck = false; },
       "Incorrect response from unit for firmware CRC byte."},
  };
  // Both parts are requested because the check byte is exchanged for the firmware; the other
  // faults strike earlier, in the application, which goes first.
  DownloadRequest request{.options = kApplicationPart | kFirmwarePart};
  request.application =
      PartImage{.kind = ImageKind::Application, .bytes = Counting(600), .panelLength = 600};
  request.firmware = PartImage{.kind = ImageKind::Firmware, .bytes = {1, 2, 3}};
  request.ladder = PartImage{.kind = ImageKind::Ladder, .bytes = {4}};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLink faultyLink(clock);
    FakeDownloadPanel faulty(faultyLink);
    TransferSession faultySession(faultyLink, clock, view);
    c.spoil(faulty, faultySession);
    const Status status = DownloadParts(faultySession, target, request);
    EXPECT_EQ(RefusalText(status), c.text);
    EXPECT_EQ(view.Last(), c.text);
    EXPECT_NE(view.Last(), "\nDownload is completed successfully.");
    // A download that fails still ends with the trailer, even where the panel gave no answer at
    // all.
    EXPECT_EQ(faultyLink.written.back(), formats::kEndOfSession);

    // The same session, mended, downloads: no abort is left over.
    FakeDownloadPanel mended(faultyLink);
    // The new panel takes over the answering on the same link, while the session is the one that
    // just failed, so an abort or other state left in it would show here.
    EXPECT_TRUE(test::IsOk(DownloadParts(faultySession, target, request)));
    EXPECT_EQ(view.Last(), "\nDownload is completed successfully.");
  }
}

TEST_F(DownloadTest, AnOkiFirmwareMustLeaveItsAreasTrailerAlone) {
  // 241,648 bytes of the 0x3B000 from 0x8000, on every Oki product.
  constexpr std::size_t capacity = 0x3AFF0;
  for (const model::ProductId product : {509u, 909u}) {
    SCOPED_TRACE(product);
    const DownloadTarget oki{.product = product, .memoryCode = 24};
    // One byte above the limit must be refused and the limit itself accepted, which pins the
    // boundary from both sides.
    for (const std::size_t size : {capacity + 1, capacity}) {
      DownloadRequest request{.options = kFirmwarePart};
      request.firmware = PartImage{.kind = ImageKind::Firmware, .bytes = Counting(size)};
      // A firmware download also sends the ladder, so a small one is supplied to keep it from
      // being the reason for a refusal.
      request.ladder = PartImage{.kind = ImageKind::Ladder, .bytes = {4}};
      FakeLink line(clock);
      FakeDownloadPanel unit(line);
      TransferSession download(line, clock, view);
      const Status sent = DownloadParts(download, oki, request);
      if (size > capacity) {
        EXPECT_THAT(RefusalText(sent),
                    testing::StartsWith("Firmware size has exceeded the limit."));
        EXPECT_TRUE(unit.parts.empty());
      } else {
        EXPECT_TRUE(test::IsOk(sent));
        ASSERT_FALSE(unit.parts.empty());
        EXPECT_EQ(unit.parts[0].image.size(), capacity);
      }
    }
  }
}

TEST_F(DownloadTest, AnOkiLadderMustLeaveItsAreasTrailerAlone) {
  // The area's last 16 bytes are its trailer: 63,472 bytes of 0xF800, 8,176 of 909's 0x2000.
  for (const auto& [product, capacity] : {std::pair{509u, 63472u}, std::pair{909u, 8176u}}) {
    SCOPED_TRACE(product);
    const DownloadTarget oki{.product = product, .memoryCode = 24};
    DownloadRequest request{.options = kFirmwarePart};
    request.firmware = PartImage{.kind = ImageKind::Firmware, .bytes = {1, 2, 3}};
    for (const std::size_t size : {capacity + 1, capacity}) {
      request.ladder = PartImage{.kind = ImageKind::Ladder, .bytes = Counting(size)};
      FakeLink line(clock);
      FakeDownloadPanel unit(line);
      TransferSession download(line, clock, view);
      const Status sent = DownloadParts(download, oki, request);
      if (size > capacity) {
        EXPECT_EQ(RefusalText(sent),
                  "Ladder size has exceeded the max limit of 62k.\nHowever you can reduce the "
                  "ladder size by optimizing ladder logic.");
      } else {
        EXPECT_TRUE(test::IsOk(sent));
        ASSERT_EQ(unit.parts.size(), 2u);
        EXPECT_EQ(unit.parts[1].image.size(), capacity);
      }
    }
  }
}

TEST_F(DownloadTest, MissingPortIsRefusedWithItsText) {
  const auto opened = OpenDownloadPort("/nonexistent/COM7", k760);
  EXPECT_EQ(RefusalText(opened),
            "\nCan not open selected communication port, this port is either busy or not "
            "available.");
}

TEST_F(DownloadTest, FailedLoggerEraseIsNotReportedAsSuccess) {
  DownloadRequest request{.options = kApplicationPart};
  request.application =
      PartImage{.kind = ImageKind::Application, .bytes = Counting(4), .panelLength = 4};
  request.eraseLogger = true;
  // The panel takes the image and then falls silent.
  link.onByte = [this, inner = link.onByte](std::uint8_t byte) {
    // `endAccepted` turns true once the panel has taken the end frame; from then on bytes are
    // swallowed, so the erase command goes unanswered although the application itself arrived
    // whole.
    if (!panel.parts.empty() && panel.parts.back().endAccepted) return;
    inner(byte);
  };
  const Status status = DownloadParts(session, target, request);
  EXPECT_EQ(RefusalText(status),
            "No response for logger erasing start signal. Logger memory erasing failed.");
  EXPECT_EQ(view.Last(), RefusalText(status));
}

// Neither the pause between parts nor the logger erase holds an abort up, nor leaves it behind.
TEST_F(DownloadTest, AbortBetweenPartsOrDuringTheLoggerEraseEndsSoonAndTheNextDownloadWorks) {
  // Two parts are needed for a pause between them. Their bytes are 1 to 4, so the trailer byte
  // 0x55 that triggers the first case can not come from image data.
  DownloadRequest request{.options = kApplicationPart | kFontsPart};
  request.application =
      PartImage{.kind = ImageKind::Application, .bytes = Counting(4), .panelLength = 4};
  request.fonts = PartImage{.kind = ImageKind::Fonts, .bytes = Counting(4)};
  request.eraseLogger = true;
  const struct {
    const char* name;
    std::uint8_t after;  ///< The abort comes when the PC has sent this.
    std::string text;
  } cases[] = {
      {"between parts", formats::kEndOfSession, "\nDownloading Aborted."},
      {"logger erase", std::uint8_t(formats::PcLinkCommand::EraseLogger),
       "No response for logger erasing start signal. Logger memory erasing failed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLink faultyLink(clock);
    FakeDownloadPanel faulty(faultyLink);
    TransferSession faultySession(faultyLink, clock, view);
    std::optional<os::Duration> aborted;
    faultyLink.onByte = [&, inner = faultyLink.onByte](std::uint8_t byte) {
      inner(byte);
      // Just the first match counts: the trailer can go out again when the session ends, and a
      // later one would move the start of the measured time.
      if (byte == c.after && !aborted) {
        aborted = clock.Now();
        faultySession.RequestAbort();
      }
    };
    EXPECT_EQ(RefusalText(DownloadParts(faultySession, target, request)), c.text);
    ASSERT_TRUE(aborted);
    EXPECT_LT(clock.Now() - *aborted, std::chrono::milliseconds(1000));

    FakeDownloadPanel mended(faultyLink);
    EXPECT_TRUE(test::IsOk(DownloadParts(faultySession, target, request)));
  }
}

TEST_F(DownloadTest, LoggerEraseAfterTheParts) {
  DownloadRequest request{.options = kFontsPart};
  request.fonts = PartImage{.kind = ImageKind::Fonts, .bytes = Counting(300)};
  request.eraseLogger = true;
  ASSERT_TRUE(test::IsOk(DownloadParts(session, target, request)));
  // With the erase requested, the last byte on the line is the end of kTevoWord and not the
  // trailer, unlike after a download of parts alone.
  EXPECT_EQ(link.written.back(), formats::kTevoWord.back());
  EXPECT_EQ(view.Last(), "\nDownload is completed successfully.");
}

TEST_F(DownloadTest, ChosenPartThatCouldNotBeReadFailsAtItsTurn) {
  DownloadRequest request{.options = kApplicationPart | kFirmwarePart};
  request.application =
      PartImage{.kind = ImageKind::Application, .bytes = Counting(4), .panelLength = 4};
  // The firmware part is chosen but `request.firmware` holds nothing. That is reported when its
  // turn comes, after the application has already been sent.
  const Status status = DownloadParts(session, target, request);
  EXPECT_EQ(RefusalText(status), "\nFirmware file not found for selected model.\nCan not proceed.");
  EXPECT_EQ(view.Last(), RefusalText(status));
  ASSERT_EQ(panel.parts.size(), 1u);  // the application went, nothing of the firmware
  EXPECT_EQ(link.written.back(), formats::kEndOfSession);

  // Without its image file the application is not silently skipped.
  FakeLink otherLink(clock);
  FakeDownloadPanel other(otherLink);
  TransferSession otherSession(otherLink, clock, view);
  const DownloadRequest unread{.options = kApplicationPart};
  EXPECT_EQ(RefusalText(DownloadParts(otherSession, target, unread)),
            "\nError in opening application downloadable file.");
  EXPECT_EQ(view.Last(), "\nError in opening application downloadable file.");
  EXPECT_TRUE(other.parts.empty());
}

TEST(ProductCode, FamiliesSendTheirBase) {
  EXPECT_EQ(BuildProductCode(523), 523);
  EXPECT_EQ(BuildProductCode(909), 909);
}

}  // namespace
}  // namespace orvek::transfer
