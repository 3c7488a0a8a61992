/*
 * Puts an emulated board at the far end of a serial or USB link and downloads a whole set of
 * images to it. The board's time is the PC's clock: reads and waits run the emulator, whose
 * callbacks fill the queue of received bytes. BlankBoard builds the images and powers the board
 * up; DownloadEverything then sends them all and works out the timing figures.
 */
#include "tests/studio/transfer/support/blank_board.h"

#include <stdexcept>

#include "formats/application_header.h"
#include "platform/os/files.h"
#include "studio/build/unit_build.h"
#include "studio/model/application.h"
#include "studio/pictures/panel_fonts.h"
#include "studio/transfer/usb_link.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/outcomes.h"

namespace orvek::transfer::test {

namespace {

double Seconds(os::Duration duration) { return std::chrono::duration<double>(duration).count(); }

// The header is the whole panel part, so the length it declares is its own size.
Bytes HeaderOnlyApplication(model::ProductId product) {
  formats::ApplicationHeader header;
  header.common.panelPartLength = sizeof header;
  header.common.productId = static_cast<std::uint16_t>(product);
  header.extension.orientation = formats::Orientation::Horizontal;
  return {formats::StartOf(header), formats::EndOf(header)};
}

}  // namespace

// Returns fewer than `count` bytes once the board's time passes the limit; bytes beyond `count`
// stay queued for the next read.
Bytes BoardLink::Read(std::size_t count, os::Duration timeout) {
  const os::Duration end = Now() + timeout;
  while (received_.size() < count && Now() < end) Run(std::chrono::microseconds(500));
  Bytes got;
  while (got.size() < count && !received_.empty()) {
    got.push_back(received_.front());
    received_.pop_front();
  }
  return got;
}

os::Duration BoardTime::Now() const {
  return std::chrono::microseconds(board_.Now() / emulator::Microseconds(1));
}

// Cuts the duration to whole microseconds. It must not be negative, as the count becomes unsigned.
void BoardTime::Run(os::Duration duration) {
  const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(duration);
  const auto& stop =
      board_.Run(emulator::Microseconds(static_cast<std::uint64_t>(microseconds.count())));
  if (stop) throw std::runtime_error("the board stopped: " + stop->Describe());
}

BoardUsbLink::BoardUsbLink(Board760& board)
    : BoardTime(board),
      host_(board.Usb(), board.Queue(), [&board] { return board.UsbPulledUp(); }) {
  // Clearing reading_ lets Read ask for the next packet. The callbacks hold `this`, so the link
  // must stay where it was built.
  host_.onIn = [this](const emulator::UsbHost::Packet& packet) {
    reading_ = false;
    received_.insert(received_.end(), packet.begin(), packet.end());
  };
  host_.onGone = [this] { ++gone; };
}

Status BoardUsbLink::Open() {
  ++opens;
  received_.clear();
  // A request left open by the last connection would otherwise keep Read from asking again.
  reading_ = false;
  host_.Attach();
  // Waits at most 5 s of board time, in steps of 10 ms.
  for (int ms = 0; ms < 5000 && !host_.Configured(); ms += 10) Run(std::chrono::milliseconds(10));
  if (host_.Configured()) return {};
  host_.Detach();
  return Failure(kUsbDeviceNotFound);
}

Status BoardUsbLink::Write(ByteView bytes) {
  if (!host_.Configured()) return Failure(kUsbDeviceNotFound);
  // The last packet takes what is left and may be short; a length that divides evenly gets no
  // empty packet after it.
  for (std::size_t at = 0; at < bytes.size(); at += formats::usb::kBulkPacket) {
    const std::size_t n = std::min<std::size_t>(formats::usb::kBulkPacket, bytes.size() - at);
    host_.Send({bytes.begin() + at, bytes.begin() + at + n});
    outPackets.push_back(n);
  }
  return {};
}

Bytes BoardUsbLink::Read(std::size_t count, os::Duration timeout) {
  const os::Duration end = Now() + timeout;
  while (received_.size() < count && Now() < end && host_.Configured()) {
    // Only one request is open at a time; one that outlasts a read's time-out still serves the
    // next read.
    if (!reading_) {
      reading_ = true;
      host_.RequestIn();
    }
    Run(std::chrono::microseconds(100));
  }
  // A device gone from the bus answers nothing, however long the read waits.
  if (!host_.Configured() && Now() < end) Run(end - Now());
  Bytes got;
  while (got.size() < count && !received_.empty()) {
    got.push_back(received_.front());
    received_.pop_front();
  }
  return got;
}

BlankBoard::BlankBoard(model::ProductId product, const char* boardModel)
    : product(product),
      board(*emulator::FindBoardModel(boardModel), emulator::StateFolder(state.Get())) {
  model::Application app;
  app.productId = product;
  std::vector<os::Notice> notices;
  // The build makes the object files that are read back below, so it must come first.
  orvek::test::Must(
      build::BuildUnitImages(app, home, build::test::PanelToolchain(), nullptr, notices));
  const std::string folder = "..\\Tuk\\Object\\" + std::string(model::GetModelCodeString(product));
  firmware = orvek::test::Must(os::ReadFile(home.Resolve(folder + "\\Firmware.abs")));
  ladder = orvek::test::Must(os::ReadFile(home.Resolve(folder + "\\Ladder.bin")));
  orvek::test::Must(pictures::BuildPanelFontFile(home.WorkingFolder(), false));
  fonts = orvek::test::Must(os::ReadFile(home.WorkingFolder() / "OrvekFont.bin"));
  application = HeaderOnlyApplication(product);
  board.PowerUp();
  link.Run(std::chrono::milliseconds(1500));
}

Status BlankBoard::DownloadEverything() {
  DownloadRequest request{.options = kApplicationPart | kFirmwarePart | kFontsPart | kLadderPart};
  request.application = PartImage{
      .kind = ImageKind::Application, .bytes = application, .panelLength = application.size()};
  request.firmware = PartImage{.kind = ImageKind::Firmware, .bytes = firmware};
  request.ladder = PartImage{.kind = ImageKind::Ladder, .bytes = ladder};
  request.fonts = PartImage{.kind = ImageKind::Fonts, .bytes = fonts};
  const DownloadTarget target{.product = product, .memoryCode = 24};
  const os::Duration start = link.Now();
  // The link's counters run on from one download to the next, so the figures are differences from
  // here.
  const std::size_t sent = link.sent;
  const std::size_t got = link.got;
  const os::Duration waited = link.waited;
  const os::Duration turnaround = link.turnaround;
  Status done = DownloadParts(session, target, request);
  figures.takenSeconds = Seconds(link.Now() - start);
  // A byte takes 10 bits on the line with its start and stop bits: 11,520 bytes last 1 s.
  figures.lineSeconds = static_cast<double>(link.sent - sent + link.got - got) * 10 / 115200;
  figures.waitSeconds = Seconds(link.waited - waited);
  figures.panelSeconds = Seconds(link.turnaround - turnaround);
  return done;
}

}  // namespace orvek::transfer::test
