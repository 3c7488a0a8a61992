// An Oki board whose processor stays held, so that a test drives its registers as the firmware
// would and lets panel time pass; or runs a few instructions of its own in internal RAM.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>

#include "emulator/boards/oki/board_oki.h"
#include "tests/support/folders.h"

namespace orvek::emulator::oki::test {

class HeldHost : public BoardHost {
 public:
  void Enter() override { ++entries; }
  int entries = 0;
};

/// Collects what a port sends, with the panel time at which each byte had left.
class RecordingPeer : public SerialPeer {
 public:
  explicit RecordingPeer(const EventQueue& queue) : queue_(queue) {}
  void Transmitted(std::uint8_t byte, const SerialFrame& frame) override {
    bytes.push_back(byte);
    times.push_back(queue_.Now());
    last = frame;
  }
  std::deque<std::uint8_t> bytes;
  std::deque<PanelTime> times;
  SerialFrame last;

 private:
  const EventQueue& queue_;
};

/// An endless loop, as an ARM instruction.
inline constexpr std::uint32_t kLoop = 0xEAFFFFFE;

class OkiBoardTest : public ::testing::Test {
 protected:
  OkiBoardTest() { Make("h140img"); }

  void Make(std::string_view model) {
    board_.reset();
    board_ = std::make_unique<BoardOki>(*FindOkiModel(model), StateFolder(folder_.Get()));
    board_->SetHost(&host_);
    board_->PowerUp();
    Run(1);
  }

  BoardOki& Board() { return *board_; }
  std::uint32_t Read(std::uint32_t address) { return board_->Bus().Read32(address); }
  void Write(std::uint32_t address, std::uint32_t value) { board_->Bus().Write32(address, value); }
  void Run(PanelTime time) { ASSERT_FALSE(board_->Run(time)) << board_->Stopped()->Describe(); }
  void PutFlashWord(std::uint32_t address, std::uint32_t word) {
    std::memcpy(&board_->Flash().Contents()[address], &word, 4);
  }

  orvek::test::TemporaryFolder folder_;
  HeldHost host_;
  std::unique_ptr<BoardOki> board_;
};

}  // namespace orvek::emulator::oki::test
