#include "tests/studio/transfer/support/blank_board.h"

#include <stdexcept>

#include "formats/application_header.h"
#include "platform/os/files.h"
#include "studio/build/unit_build.h"
#include "studio/model/application.h"
#include "studio/pictures/panel_fonts.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/outcomes.h"

namespace orvek::transfer::test {

namespace {

double Seconds(os::Duration duration) { return std::chrono::duration<double>(duration).count(); }

Bytes HeaderOnlyApplication() {
  formats::ApplicationHeader header;
  header.common.panelPartLength = sizeof header;
  header.common.productId = 523;
  header.extension.orientation = formats::Orientation::Horizontal;
  return {formats::StartOf(header), formats::EndOf(header)};
}

}  // namespace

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

os::Duration BoardLink::Now() const {
  return std::chrono::microseconds(board_.Now() / emulator::Microseconds(1));
}

void BoardLink::Run(os::Duration duration) {
  const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(duration);
  const auto& stop =
      board_.Run(emulator::Microseconds(static_cast<std::uint64_t>(microseconds.count())));
  if (stop) throw std::runtime_error("the board stopped: " + stop->Describe());
}

BlankBoard::BlankBoard()
    : board(*emulator::FindBoardModel("760tx"), emulator::StateFolder(state.Get())) {
  model::Application app;
  app.productId = 523;
  std::vector<os::Notice> notices;
  orvek::test::Must(
      build::BuildUnitImages(app, home, build::test::PanelToolchain(), nullptr, notices));
  firmware = orvek::test::Must(os::ReadFile(home.Resolve("..\\Tuk\\Object\\760\\Firmware.abs")));
  ladder = orvek::test::Must(os::ReadFile(home.Resolve("..\\Tuk\\Object\\760\\Ladder.bin")));
  orvek::test::Must(pictures::BuildPanelFontFile(home.WorkingFolder(), false));
  fonts = orvek::test::Must(os::ReadFile(home.WorkingFolder() / "OrvekFont.bin"));
  application = HeaderOnlyApplication();
  board.PowerUp();
  link.Run(std::chrono::milliseconds(1500));
}

Status BlankBoard::DownloadEverything() {
  DownloadRequest request;
  request.application = PartImage{
      .kind = ImageKind::Application, .bytes = application, .panelLength = application.size()};
  request.firmware = PartImage{.kind = ImageKind::Firmware, .bytes = firmware};
  request.ladder = PartImage{.kind = ImageKind::Ladder, .bytes = ladder};
  request.fonts = PartImage{.kind = ImageKind::Fonts, .bytes = fonts};
  const DownloadTarget target{.product = 523, .memoryCode = 24};
  const os::Duration start = link.Now();
  const std::size_t sent = link.sent;
  const std::size_t got = link.got;
  const os::Duration waited = link.waited;
  const os::Duration turnaround = link.turnaround;
  Status done = DownloadParts(session, target, request);
  figures.takenSeconds = Seconds(link.Now() - start);
  figures.lineSeconds = static_cast<double>(link.sent - sent + link.got - got) * 10 / 115200;
  figures.waitSeconds = Seconds(link.waited - waited);
  figures.panelSeconds = Seconds(link.turnaround - turnaround);
  return done;
}

}  // namespace orvek::transfer::test
