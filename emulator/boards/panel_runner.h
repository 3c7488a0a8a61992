// Runs a board in steps of panel time: flat out, or following the wall clock, with its
// pseudo-terminal links and its Ethernet link served between the steps.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "emulator/boards/board_host.h"
#include "emulator/boards/pty_link.h"
#include "emulator/boards/tap_link.h"
#include "emulator/boards/time_file.h"
#include "emulator/boards/usb_socket_link.h"

namespace orvek::emulator {

class PanelRunner {
 public:
  static constexpr PanelTime kStep = Milliseconds(1);

  PanelRunner(PanelBoard& board, std::vector<PtyLink*> links, bool followWallClock,
              TapLink* ethernet = nullptr, UsbSocketLink* usb = nullptr);

  /// Runs for `duration` of panel time; stops early when the board stops.
  const std::optional<BoardStop>& Run(PanelTime duration);

  /// While on, panel time runs flat out but waits, up to `patience` of wall time, for an answer
  /// from a link's peer (the tap's too) once the board has sent it something and fallen silent: a
  /// busy machine then slows the panel down but does not change what happens in it.
  void HoldUntilAnswered(bool on, std::chrono::milliseconds patience = std::chrono::seconds(30));

  /// From now on, after every step, the file holds the panel time that has passed since.
  void KeepTimeIn(TimeFile& file);

 private:
  void Serve();
  /// Waits for the wall clock to reach `due`, taking the network's frames meanwhile.
  void WaitUntil(std::chrono::steady_clock::time_point due);
  /// What the board has sent on its links: bytes and frames.
  std::uint64_t Sent() const;

  PanelBoard& board_;
  std::vector<PtyLink*> links_;
  TapLink* ethernet_;
  UsbSocketLink* usb_;
  TimeFile* timeFile_ = nullptr;
  PanelTime timeFileStart_ = 0;
  bool followWallClock_;
  bool hold_ = false;
  bool awaiting_ = false;
  std::chrono::milliseconds patience_{0};
  std::chrono::steady_clock::time_point wallStart_;
  PanelTime panelStart_ = 0;
};

}  // namespace orvek::emulator
