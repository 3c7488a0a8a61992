// The panel's own turnaround as a Modbus RTU slave, in panel time: from the last byte of a
// master's request to the first byte of the panel's answer, less the 3.5-character silence by
// which a slave knows that a request has ended. Port 1 at 19200 baud, one register read.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "benchmarks/figure.h"
#include "emulator/bootloader/boot_loader.h"
#include "tests/firmware/760/support/plc_application.h"

namespace orvek::bench {
namespace {

using emulator::PanelTime;

constexpr std::uint8_t kSlave = 1;
constexpr int kRequests = 21;

/// A master on the panel's line that notes when each answer began to leave the panel.
class Master : public emulator::SerialPeer {
 public:
  explicit Master(emulator::Board760& board) : board_(board) { board.Uart1().Connect(this); }
  ~Master() override { board_.Uart1().Connect(nullptr); }

  /// Puts a read of holding register 1 on the line; gives when its last byte has arrived.
  PanelTime Ask() {
    const std::vector<std::uint8_t> request =
        firmware::test::RawLine::WithCrc({kSlave, 3, 0, 0, 0, 1});
    answered_ = false;
    for (const std::uint8_t byte : request) board_.Uart1().Receive(byte);
    return board_.Now() + request.size() * board_.Uart1().ByteTime();
  }

  void Transmitted(std::uint8_t, const emulator::SerialFrame&) override {
    if (answered_) return;
    answered_ = true;
    answers.push_back(board_.Now() - board_.Uart1().ByteTime());
  }

  std::vector<PanelTime> answers;

 private:
  emulator::Board760& board_;
  bool answered_ = true;
};

double OverheadMilliseconds() {
  orvek::test::TemporaryHome home;
  const firmware::test::ApplicationImages images = firmware::test::BuildApplicationImages(
      home, firmware::test::MakeApplication({.slaveAddress = kSlave}));
  if (images.panel.firmware.empty() || images.application.empty()) {
    std::fprintf(stderr, "the panel's images could not be built\n");
    return -1;
  }
  orvek::test::TemporaryFolder state;
  emulator::Board760 board(*emulator::FindBoardModel("760tx"), emulator::StateFolder(state.Get()));
  emulator::BootLoader loader(board);
  firmware::test::InstallApplicationImages(board, images);
  Master master(board);
  board.PowerUp();
  board.Run(emulator::Milliseconds(5000));
  std::vector<PanelTime> turnarounds;
  for (int request = 0; request < kRequests && !board.Stopped(); ++request) {
    const PanelTime asked = master.Ask();
    const std::size_t before = master.answers.size();
    board.Run(emulator::Milliseconds(50));
    if (master.answers.size() > before) turnarounds.push_back(master.answers.back() - asked);
  }
  if (const auto& stop = board.Stopped()) {
    std::fprintf(stderr, "the panel stopped: %s\n", stop->Describe().c_str());
    return -1;
  }
  if (turnarounds.size() < kRequests / 2) {
    std::fprintf(stderr, "the panel answered %zu of %d requests\n", turnarounds.size(), kRequests);
    return -1;
  }
  std::ranges::sort(turnarounds);
  const double gap = 3.5 * static_cast<double>(board.Uart1().ByteTime());
  const double median = static_cast<double>(turnarounds[turnarounds.size() / 2]);
  const double milliseconds = (median - gap) / static_cast<double>(emulator::Milliseconds(1));
  return std::round(milliseconds * 100) / 100;
}

}  // namespace
}  // namespace orvek::bench

int main() {
  orvek::bench::PrintFigure("modbus.overhead_ms", orvek::bench::OverheadMilliseconds(), "ms");
}
