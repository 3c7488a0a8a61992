// Runs a board in steps of panel time: flat out, or following the wall clock, with its
// pseudo-terminal links served between the steps.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "emulator/boards/board_host.h"
#include "emulator/boards/pty_link.h"

namespace orvek::emulator {

class PanelRunner {
 public:
  static constexpr PanelTime kStep = Milliseconds(1);

  PanelRunner(PanelBoard& board, std::vector<PtyLink*> links, bool followWallClock);

  /// Runs for `duration` of panel time; stops early when the board stops.
  const std::optional<BoardStop>& Run(PanelTime duration);

  /// While on, panel time runs flat out but waits, up to `patience` of wall time, for an answer
  /// from a link's peer once the board has sent it something and fallen silent: a busy machine
  /// then slows the panel down but does not change what happens in it.
  void HoldUntilAnswered(bool on, std::chrono::milliseconds patience = std::chrono::seconds(30));

 private:
  void Serve();

  PanelBoard& board_;
  std::vector<PtyLink*> links_;
  bool followWallClock_;
  bool hold_ = false;
  bool awaiting_ = false;
  std::chrono::milliseconds patience_{0};
  std::chrono::steady_clock::time_point wallStart_;
  PanelTime panelStart_ = 0;
};

}  // namespace orvek::emulator
