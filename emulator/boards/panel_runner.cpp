/*
 * Alternates short board steps with servicing the links, so outside data enters only between
 * steps. After each step it notes whether the board has sent anything, updates the time file and
 * polls the links. It then either waits for the wall clock or, when holding, lets Serve() block
 * until a peer answers.
 */
#include "emulator/boards/panel_runner.h"

#include <poll.h>

#include <thread>

namespace orvek::emulator {

PanelRunner::PanelRunner(PanelBoard& board, std::vector<PtyLink*> links, bool followWallClock,
                         TapLink* ethernet, UsbSocketLink* usb)
    : board_(board),
      links_(std::move(links)),
      ethernet_(ethernet),
      usb_(usb),
      followWallClock_(followWallClock),
      wallStart_(std::chrono::steady_clock::now()),
      panelStart_(board.Now()) {}

void PanelRunner::HoldUntilAnswered(bool on, std::chrono::milliseconds patience) {
  hold_ = on;
  patience_ = patience;
}

void PanelRunner::KeepTimeIn(TimeFile& file) {
  timeFile_ = &file;
  timeFileStart_ = board_.Now();
  file.Write(0);
}

// Only changes in this sum matter; Run() compares it before and after a step.
std::uint64_t PanelRunner::Sent() const {
  return board_.Serial(1).Sent() + board_.Serial(2).Sent() +
         (ethernet_ ? ethernet_->FramesSent() : 0) + (usb_ ? usb_->PacketsSent() : 0);
}

// After the board has sent something and fallen silent, a held runner waits for the answer.
void PanelRunner::Serve() {
  const bool silent = board_.Serial(1).TransmitterIdle() && board_.Serial(2).TransmitterIdle();
  std::vector<pollfd> descriptors;
  for (PtyLink* link : links_) {
    // Only links that a program has open are waited on, so an unopened port cannot hold the panel.
    if (link->Heard()) descriptors.push_back({link->Descriptor(), POLLIN, 0});
  }
  if (ethernet_) descriptors.push_back({ethernet_->Descriptor(), POLLIN, 0});
  if (usb_ && usb_->Connected()) descriptors.push_back({usb_->Descriptor(), POLLIN, 0});
  if (hold_ && awaiting_ && silent && !descriptors.empty()) {
    poll(descriptors.data(), descriptors.size(), int(patience_.count()));
    // Cleared even when the patience runs out, so one silence costs at most one wait until the
    // board sends again.
    awaiting_ = false;
  }
  std::size_t received = 0;
  for (PtyLink* link : links_) received += link->Poll();
  if (ethernet_) received += ethernet_->Poll();
  if (usb_) received += usb_->Poll();
  if (received) awaiting_ = false;
}

// A frame from the network is taken as it arrives, so that the next step sees it: an answer
// that comes while the panel waits for the wall clock costs no step of its own.
void PanelRunner::WaitUntil(std::chrono::steady_clock::time_point due) {
  if (!ethernet_) return std::this_thread::sleep_until(due);
  pollfd tap{ethernet_->Descriptor(), POLLIN, 0};
  for (;;) {
    const auto left = due - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout{.tv_sec = nanoseconds / 1'000'000'000,
                           .tv_nsec = nanoseconds % 1'000'000'000};
    // A timeout or an interrupting signal goes back to the check of the time left, which ends the
    // loop once it is due.
    if (ppoll(&tap, 1, &timeout, nullptr) <= 0) continue;
    // An error state on the tap would make each ppoll return at once, so the rest of the wait is a
    // plain sleep.
    if (tap.revents != POLLIN) return std::this_thread::sleep_until(due);
    ethernet_->Poll();
  }
}

const std::optional<BoardStop>& PanelRunner::Run(PanelTime duration) {
  const PanelTime end = board_.Now() + duration;
  while (board_.Now() < end && !board_.Stopped()) {
    const std::uint64_t sentBefore = Sent();
    board_.Run(std::min(kStep, end - board_.Now()));
    if (Sent() != sentBefore) awaiting_ = true;
    if (timeFile_) timeFile_->Write(board_.Now() - timeFileStart_);
    Serve();
    if (followWallClock_ && !hold_) {
      // One unit of panel time is 40 ns, so 25,000 units make 1 ms. Measuring from construction,
      // not from the last step, lets a late step be caught up instead of adding drift.
      WaitUntil(wallStart_ + std::chrono::nanoseconds((board_.Now() - panelStart_) * 40));
    }
  }
  return board_.Stopped();
}

}  // namespace orvek::emulator
