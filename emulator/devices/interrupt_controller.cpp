/*
 * Keeps one word of source levels and one of enables, and drives the IRQ line with whether the two
 * overlap. Devices change the levels through SetSource, the firmware changes the enables through
 * Write, and both paths end in Update, which tells the line its level again even when it has not
 * moved.
 */
#include "emulator/devices/interrupt_controller.h"

#include "formats/board_760.h"

namespace orvek::emulator {

namespace board = formats::board760;

namespace {
constexpr std::uint32_t kStatus = board::kInterruptStatus - board::kInterruptStatus;
constexpr std::uint32_t kRawStatus = board::kInterruptRawStatus - board::kInterruptStatus;
constexpr std::uint32_t kEnableSet = board::kInterruptEnableSet - board::kInterruptStatus;
constexpr std::uint32_t kEnableClear = board::kInterruptEnableClear - board::kInterruptStatus;
}  // namespace

void InterruptController::SetSource(std::uint32_t source, bool active) {
  active_ = active ? active_ | source : active_ & ~source;
  Update();
}

// Clears the enables alone: the source levels belong to the devices that raise them and stay as
// they are.
void InterruptController::Reset() {
  enabled_ = 0;
  Update();
}

void InterruptController::Update() { irq_((active_ & enabled_) != 0); }

bool InterruptController::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case kStatus:
      value = active_ & enabled_;
      return true;
    case kRawStatus:
      value = active_;
      return true;
    case kEnableSet:
      value = enabled_;
      return true;
    default:
      return false;
  }
}

bool InterruptController::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case kEnableSet:
      enabled_ |= value;
      break;
    case kEnableClear:
      // With 0x7 enabled, writing 0x2 leaves 0x5; zero bits in the value change nothing.
      enabled_ &= ~value;
      break;
    default:
      return false;
  }
  Update();
  return true;
}

}  // namespace orvek::emulator
