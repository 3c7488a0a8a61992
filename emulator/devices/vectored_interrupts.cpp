/*
 * Turns source levels into one IRQ line by comparing priorities as plain numbers: 0 to 15 for the
 * slots, 16 for a source without one, 17 for nothing, the lower the more urgent. SetSource and the
 * register writes change the state, and Update then drives the line anew. Reading the vector
 * register can push a priority onto the stack of those being served and writing it pops one, so
 * handlers nest.
 */
#include "emulator/devices/vectored_interrupts.h"

#include "formats/board_285.h"

namespace orvek::emulator {

namespace vic = formats::board285::vic;

void VectoredInterrupts::SetSource(unsigned source, bool active) {
  const std::uint32_t bit = 1u << (source & 31);
  raw_ = active ? raw_ | bit : raw_ & ~bit;
  Update();
}

void VectoredInterrupts::Reset() {
  // The source levels stay, since they belong to the devices; with no source enabled the line goes
  // inactive.
  enabled_ = 0;
  vectors_.fill(0);
  controls_.fill(0);
  defaultVector_ = 0;
  serving_.clear();
  Update();
}

unsigned VectoredInterrupts::Urgent() const {
  const std::uint32_t asking = raw_ & enabled_;
  if (!asking) return kNone;
  std::uint32_t vectored = 0;
  for (unsigned slot = 0; slot < kSlots; ++slot) {
    if (!(controls_[slot] & vic::kSlotEnabled)) continue;
    const std::uint32_t bit = 1u << (controls_[slot] & 31);
    if (asking & bit) return slot;
    vectored |= bit;
  }
  return asking & ~vectored ? kUnvectored : kNone;
}

// Equal priority does not interrupt: while slot 5 is being served, slot 2 raises the line and slot
// 5 does not.
void VectoredInterrupts::Update() { irq_(Urgent() < Serving()); }

bool VectoredInterrupts::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  if (offset >= vic::kSlotVector && offset < vic::kSlotVector + 4 * kSlots) {
    value = vectors_[(offset - vic::kSlotVector) / 4];
    return true;
  }
  if (offset >= vic::kSlotControl && offset < vic::kSlotControl + 4 * kSlots) {
    value = controls_[(offset - vic::kSlotControl) / 4];
    return true;
  }
  switch (offset) {
    case vic::kIrqStatus:
      value = raw_ & enabled_;
      return true;
    case vic::kRawStatus:
      value = raw_;
      return true;
    case vic::kEnable:
      value = enabled_;
      return true;
    case vic::kDefaultVector:
      value = defaultVector_;
      return true;
    case vic::kVectorAddress: {
      const unsigned urgent = Urgent();
      // Nothing more urgent asks, so the current vector is given again and nothing is pushed.
      if (urgent >= Serving()) {
        value = Serving() < kSlots ? vectors_[Serving()] : defaultVector_;
        return true;
      }
      value = urgent < kSlots ? vectors_[urgent] : defaultVector_;
      serving_.push_back(urgent);
      Update();
      return true;
    }
    default:
      return false;
  }
}

bool VectoredInterrupts::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  if (offset >= vic::kSlotVector && offset < vic::kSlotVector + 4 * kSlots) {
    vectors_[(offset - vic::kSlotVector) / 4] = value;
    return true;
  }
  if (offset >= vic::kSlotControl && offset < vic::kSlotControl + 4 * kSlots) {
    controls_[(offset - vic::kSlotControl) / 4] = value & 0x3F;
    Update();
    return true;
  }
  switch (offset) {
    case vic::kEnable:
      // Ones enable and zeros change nothing; disabling takes a write to kEnableClear.
      enabled_ |= value;
      break;
    case vic::kEnableClear:
      enabled_ &= ~value;
      break;
    case vic::kDefaultVector:
      defaultVector_ = value;
      // No Update is needed, as the default vector changes no priority.
      return true;
    case vic::kVectorAddress:
      if (!serving_.empty()) serving_.pop_back();
      break;
    default:
      return false;
  }
  Update();
  return true;
}

}  // namespace orvek::emulator
