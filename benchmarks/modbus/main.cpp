// What the panel adds to a Modbus exchange as master, in panel time: a node that answers at once
// on port 1 at 19200 baud, polled for one register, leaves the frames, the 3.5-character gap and
// the configured delay; the rest of each cycle is the panel's own.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "benchmarks/figure.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/flash_map.h"
#include "tests/firmware/760/support/plc_application.h"

namespace orvek::bench {
namespace {

using emulator::PanelTime;

constexpr std::size_t kRequestBytes = 8;
constexpr std::size_t kAnswerBytes = 7;  // One register.

std::uint16_t Crc(const std::vector<std::uint8_t>& bytes) {
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

/// A node that answers every read of one register the moment the request has left the panel,
/// and notes when each request began.
class PromptNode : public emulator::SerialPeer {
 public:
  explicit PromptNode(emulator::Board760& board) : board_(board) { board.Uart1().Connect(this); }

  void Transmitted(std::uint8_t byte, const emulator::SerialFrame& frame) override {
    characterTime_ = emulator::Microseconds(1'000'000) * frame.Bits() / frame.baud;
    if (request_.empty()) starts.push_back(board_.Now() - characterTime_);
    request_.push_back(byte);
    if (request_.size() < kRequestBytes) return;
    if (request_[1] == 3 && request_[5] == 1) {
      std::vector<std::uint8_t> answer = {request_[0], 3, 2, 0x12, 0x34};
      const std::uint16_t crc = Crc(answer);
      answer.push_back(static_cast<std::uint8_t>(crc));
      answer.push_back(static_cast<std::uint8_t>(crc >> 8));
      for (const std::uint8_t out : answer) board_.Uart1().Receive(out);
    }
    request_.clear();
  }

  PanelTime CharacterTime() const { return characterTime_; }
  std::vector<PanelTime> starts;

 private:
  emulator::Board760& board_;
  std::vector<std::uint8_t> request_;
  PanelTime characterTime_ = 0;
};

double OverheadMilliseconds() {
  orvek::test::TemporaryHome home;
  const firmware::test::ApplicationImages images = firmware::test::BuildApplicationImages(
      home, firmware::test::MakeApplication(
                {.shown = {{.address = "400001", .rect = {100, 100, 199, 119}}}}));
  if (images.panel.firmware.empty() || images.application.empty()) {
    std::fprintf(stderr, "the panel's images could not be built\n");
    return -1;
  }
  orvek::test::TemporaryFolder state;
  emulator::Board760 board(*emulator::FindBoardModel("760tx"), emulator::StateFolder(state.Get()));
  emulator::BootLoader loader(board);
  const formats::FlashMap& flash = formats::kLargeFlashMap;
  emulator::InstallImage(board.Flash(), flash.firmware, images.panel.firmware);
  emulator::InstallImage(board.Flash(), flash.ladder, images.panel.ladder);
  emulator::InstallImage(board.Flash(), flash.application, images.application);
  PromptNode node(board);
  board.PowerUp();
  board.Run(emulator::Milliseconds(8000));
  if (const auto& stop = board.Stopped()) {
    std::fprintf(stderr, "the panel stopped: %s\n", stop->Describe().c_str());
    return -1;
  }
  node.starts.clear();
  board.Run(emulator::Milliseconds(2000));
  std::vector<PanelTime> cycles;
  for (std::size_t i = 1; i < node.starts.size(); ++i) {
    cycles.push_back(node.starts[i] - node.starts[i - 1]);
  }
  if (cycles.empty()) return -1;
  std::ranges::sort(cycles);
  const double character = static_cast<double>(node.CharacterTime());
  // The frames, and the 3.5-character gap that stands for a configured delay of 0.
  const double expected = character * (kRequestBytes + kAnswerBytes + 3.5);
  const double median = static_cast<double>(cycles[cycles.size() / 2]);
  return (median - expected) / static_cast<double>(emulator::Milliseconds(1));
}

}  // namespace
}  // namespace orvek::bench

int main() {
  orvek::bench::PrintFigure("modbus.overhead_ms", orvek::bench::OverheadMilliseconds(), "ms");
}
