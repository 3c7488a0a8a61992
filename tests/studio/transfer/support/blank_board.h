// A blank emulated 760 board on the far end of a link, on panel time, that takes a whole download:
// for the tests and the benchmark of the transfers.
#pragma once

#include <chrono>
#include <deque>
#include <memory>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "platform/os/bytes.h"
#include "studio/transfer/link.h"
#include "studio/transfer/sender.h"
#include "studio/transfer/session.h"
#include "tests/studio/transfer/fake_panel.h"
#include "tests/support/folders.h"

namespace orvek::transfer::test {

using emulator::Board760;

/// A serial port of the board, port 1 unless another is named, and the board's time as the PC's
/// clock: the PC's waits let the board run, and the line carries 115200 baud.
class BoardLink : public Link, public emulator::SerialPeer, public os::Clock {
 public:
  explicit BoardLink(emulator::PanelBoard& board, int port = 1)
      : board_(board), port_(board.Serial(port)) {
    port_.Connect(this);
  }
  ~BoardLink() override { port_.Connect(nullptr); }

  Status Write(ByteView bytes) override {
    for (const std::uint8_t byte : bytes) port_.Receive(byte);
    sent += bytes.size();
    lineFree_ =
        std::max(lineFree_, Now()) + std::chrono::microseconds(bytes.size() * 10'000'000 / 115200);
    awaiting_ = true;
    return {};
  }
  Bytes Read(std::size_t count, os::Duration timeout) override;
  void DiscardInput() override { received_.clear(); }
  void Transmitted(std::uint8_t byte, const emulator::SerialFrame&) override {
    received_.push_back(byte);
    ++got;
    if (awaiting_ && Now() > lineFree_) turnaround += Now() - lineFree_;
    awaiting_ = false;
  }

  os::Duration Now() const override;
  void Sleep(os::Duration duration) override {
    waited += duration;
    Run(duration);
  }
  os::DateTime LocalTime() const override { return {}; }

  /// Runs the board; a board that stops ends the work with its reason.
  void Run(os::Duration duration);

  std::size_t sent = 0;
  std::size_t got = 0;
  os::Duration waited{};
  /// From the end of the PC's bytes on the line to the panel's first answer.
  os::Duration turnaround{};

 private:
  emulator::PanelBoard& board_;
  emulator::SerialPort& port_;
  std::deque<std::uint8_t> received_;
  os::Duration lineFree_{};
  bool awaiting_ = false;
};

/// Lets a transfer own a link that someone else keeps.
class BorrowedLink : public Link {
 public:
  explicit BorrowedLink(Link& link) : link_(link) {}
  Status Write(ByteView bytes) override { return link_.Write(bytes); }
  Bytes Read(std::size_t count, os::Duration timeout) override {
    return link_.Read(count, timeout);
  }
  void DiscardInput() override { link_.DiscardInput(); }

 private:
  Link& link_;
};

/// The figures of one download.
struct DownloadFigures {
  double lineSeconds = 0;   ///< Every byte of both directions at 115200 baud.
  double waitSeconds = 0;   ///< The protocol's own waits.
  double panelSeconds = 0;  ///< From the end of the PC's bytes to the panel's answer.
  double takenSeconds = 0;

  /// The least time that the line and the waits allow, over the time taken.
  double Efficiency() const { return (lineSeconds + waitSeconds) / takenSeconds; }
};

/// A blank 760 board, and the images of an empty project built for it: application, firmware,
/// ladder and fonts.
class BlankBoard {
 public:
  BlankBoard();

  /// Downloads all four parts in one download.
  Status DownloadEverything();

  orvek::test::TemporaryHome home;
  Bytes application;
  Bytes firmware;
  Bytes ladder;
  Bytes fonts;

  orvek::test::TemporaryFolder state;
  Board760 board;
  emulator::BootLoader loader{board};
  BoardLink link{board};
  orvek::test::RecordingView view;
  TransferSession session{link, link, view};
  DownloadFigures figures;
};

}  // namespace orvek::transfer::test
