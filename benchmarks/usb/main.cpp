// The USB link on panel time: how fast the panel's upload streams, and how close a download
// comes to the least time that the bus and the protocol's own waits (the 25-s gaps between
// parts among them) allow. A blank emulated 525 takes application, firmware, ladder and fonts
// over USB, then gives its application and logged data back.

#include <chrono>
#include <cstdio>

#include "benchmarks/figure.h"
#include "studio/transfer/receiver.h"
#include "tests/studio/transfer/support/blank_board.h"

namespace {

using namespace orvek;
using namespace orvek::transfer;

/// A full-speed bus carries 12 Mbit/s.
constexpr double kBusBytesPerSecond = 12'000'000.0 / 8;

double Seconds(os::Duration duration) { return std::chrono::duration<double>(duration).count(); }

}  // namespace

int main() {
  transfer::test::BlankBoard blank(525, "760t");
  transfer::test::BoardUsbLink usb(blank.board);
  if (!usb.Open()) {
    std::fprintf(stderr, "The blank board shows no USB device\n");
    return 1;
  }
  orvek::test::RecordingView view;
  TransferSession session(usb, usb, view, LinkKind::Usb);
  DownloadRequest request{.options = kApplicationPart | kFirmwarePart | kFontsPart};
  request.application = PartImage{.kind = ImageKind::Application,
                                  .bytes = blank.application,
                                  .panelLength = blank.application.size()};
  request.firmware = PartImage{.kind = ImageKind::Firmware, .bytes = blank.firmware};
  request.ladder = PartImage{.kind = ImageKind::Ladder, .bytes = blank.ladder};
  request.fonts = PartImage{.kind = ImageKind::Fonts, .bytes = blank.fonts};
  request.reopenUsb = [&usb]() -> Result<std::unique_ptr<Link>> {
    ORVEK_TRY(usb.Open());
    return std::unique_ptr<Link>(new transfer::test::BorrowedLink(usb));
  };
  const os::Duration start = usb.Now();
  const os::Duration waitedBefore = usb.waited;
  const Status done = DownloadParts(session, {.product = 525}, request);
  if (!done) {
    std::fprintf(stderr, "The download failed: %s\n", done.Why().text.c_str());
    return 1;
  }
  const double taken = Seconds(usb.Now() - start);
  const double waits = Seconds(usb.waited - waitedBefore);
  std::size_t sent = 0;
  for (const std::size_t packet : usb.outPackets) sent += packet;
  const double bus = double(sent) / kBusBytesPerSecond;
  std::fprintf(stderr, "download: %zu bytes, bus %.3f s, waits %.2f s, taken %.2f s\n", sent, bus,
               waits, taken);
  orvek::bench::PrintFigure("usb.efficiency", (bus + waits) / taken, "ratio");

  // The firmware starts, and once its device is on the bus again it uploads.
  blank.link.Run(std::chrono::seconds(20));
  if (!usb.Open()) {
    std::fprintf(stderr, "The running panel shows no USB device\n");
    return 1;
  }
  const os::Duration upStart = usb.Now();
  const auto uploaded = UploadOverUsb(session, UploadKind::ApplicationWithLoggedData);
  if (!uploaded || !uploaded->loggedData) {
    std::fprintf(stderr, "The upload failed: %s\n", view.Last().c_str());
    return 1;
  }
  const double upTaken = Seconds(usb.Now() - upStart);
  const std::size_t bytes = uploaded->application.size() + uploaded->loggedData->size();
  std::fprintf(stderr, "upload: %zu bytes in %.2f s of panel time\n", bytes, upTaken);
  orvek::bench::PrintFigure("usb.upload_kBps", double(bytes) / 1000 / upTaken, "kB/s");
  return 0;
}
