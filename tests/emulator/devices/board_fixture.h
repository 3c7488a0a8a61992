// A board whose processor stays held, so that a test drives its registers as the firmware would
// and lets panel time pass.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "emulator/boards/board_760.h"
#include "tests/support/folders.h"

namespace orvek::emulator::test {

class HeldHost : public BoardHost {
 public:
  void Enter() override { ++entries; }
  int entries = 0;
};

/// Collects what a UART sends, with the panel time at which each byte had left.
class RecordingPeer : public SerialPeer {
 public:
  explicit RecordingPeer(const EventQueue& queue) : queue_(queue) {}
  void Transmitted(std::uint8_t byte, const SerialFrame&) override {
    bytes.push_back(byte);
    times.push_back(queue_.Now());
  }
  std::deque<std::uint8_t> bytes;
  std::deque<PanelTime> times;

 private:
  const EventQueue& queue_;
};

class BoardTest : public ::testing::Test {
 protected:
  explicit BoardTest(std::string_view model = "760t") { Make(model); }

  void Make(std::string_view model) {
    board_.reset();
    board_ = std::make_unique<Board760>(*FindBoardModel(model), StateFolder(folder_.Get()));
    board_->SetHost(&host_);
    board_->PowerUp();
    Run(1);
  }

  Board760& Board() { return *board_; }
  std::uint32_t Read(std::uint32_t address) { return board_->Bus().Read32(address); }
  void Write(std::uint32_t address, std::uint32_t value) { board_->Bus().Write32(address, value); }
  void Write16(std::uint32_t address, std::uint32_t value) {
    board_->Bus().Write16(address, value);
  }
  void Run(PanelTime time) { ASSERT_FALSE(board_->Run(time)) << board_->Stopped()->Describe(); }

  orvek::test::TemporaryFolder folder_;
  HeldHost host_;
  std::unique_ptr<Board760> board_;
};

}  // namespace orvek::emulator::test
