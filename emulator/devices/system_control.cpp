/*
 * Serves the reset status, halt, scratch and USB reset registers by their distance from the reset
 * status register, so the device's offset 0 must be that address. Reset records the cause, which
 * the guest reads and clears through separate registers.
 */
#include "emulator/devices/system_control.h"

#include "formats/board_760.h"

namespace orvek::emulator {

namespace board = formats::board760;

namespace {
constexpr std::uint32_t Offset(std::uint32_t address) { return address - board::kResetStatus; }
}  // namespace

void SystemControl::Reset(std::uint32_t cause, bool powerUp) {
  // Without a power-up the causes add up until the guest clears them.
  resetStatus_ = powerUp ? cause : resetStatus_ | cause;
  if (powerUp) scratch_[0] = scratch_[1] = 0;
  usbReset_ = 0;
}

bool SystemControl::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case Offset(board::kResetStatus):
      // The clock bit is asked for on each read and never stored; without a callback it reads as
      // 0.
      value = resetStatus_ | (usbClock_ && usbClock_() ? board::kUsbClockReady : 0);
      return true;
    case Offset(board::kHalt):
      // It is the read that halts; the value is set before the callback runs.
      value = 0;
      halt_();
      return true;
    case Offset(board::kScratch0):
    case Offset(board::kScratch1):
      value = scratch_[(offset - Offset(board::kScratch0)) / 4];
      return true;
    case Offset(board::kUsbReset):
      value = usbReset_;
      return true;
    default:
      return false;
  }
}

bool SystemControl::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case Offset(board::kResetStatusClear):
      // Bits 0 and 1 each clear one cause: writing 3 clears both, 0 neither.
      if (value & 1) resetStatus_ &= ~board::kResetStatusPowerOn;
      if (value & 2) resetStatus_ &= ~board::kResetStatusWatchdog;
      return true;
    case Offset(board::kScratch0):
    case Offset(board::kScratch1):
      scratch_[(offset - Offset(board::kScratch0)) / 4] = value;
      return true;
    case Offset(board::kUsbReset):
      usbReset_ = value;
      return true;
    default:
      return false;
  }
}

}  // namespace orvek::emulator
