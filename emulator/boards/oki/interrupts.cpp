/*
 * Gathers device levels in active_ and external requests in latched_, and works out from both, the
 * level registers and the stack of served levels whether the IRQ line is up. Whatever changes one
 * of these calls Update, which asks Pending again and passes the answer to the line's callback.
 * The firmware takes a source by reading one register and ends its service by writing another, so
 * the stack nests as the interrupts do.
 */
#include "emulator/boards/oki/interrupts.h"

#include "formats/board_oki.h"

namespace orvek::emulator::oki {

namespace irq = formats::oki::interrupts;

namespace {
constexpr std::uint32_t Offset(std::uint32_t address) { return address - irq::kBase; }
constexpr std::uint32_t ExtendedOffset(std::uint32_t address) {
  return address - irq::kExtendedBase;
}
}  // namespace

Interrupts::Interrupts(Line irq) : irq_(std::move(irq)) {}

void Interrupts::Reset() {
  active_ = latched_ = 0;
  levels0_ = levels1_ = extendedLevels_ = detection_ = fiqEnable_ = 0;
  externalHigh_ = {true, true, true, true};
  serving_.clear();
  Update();
}

void Interrupts::SetSource(std::uint32_t source, bool active) {
  const std::uint32_t bit = 1u << source;
  active_ = active ? active_ | bit : active_ & ~bit;
  Update();
}

void Interrupts::ExternalInput(unsigned n, bool high, bool pinGiven) {
  const bool before = externalHigh_[n];
  // The level is noted even when the pin is not the interrupt's, so that a later call compares
  // with the true state of the line.
  externalHigh_[n] = high;
  if (!pinGiven || before == high) return;
  const std::uint32_t mode = detection_ >> irq::kDetectionShift[n];
  // Bit 0 selects edges and bit 1 the rising one: mode 3 latches when the input goes high, mode 1
  // when it goes low.
  const bool edge = mode & 1, rising = mode & 2;
  if (!edge || rising == high) {
    latched_ |= 1u << irq::kExternalSources[n];
    Update();
  }
}

unsigned Interrupts::LevelOf(std::uint32_t source) const {
  const std::uint32_t reg = irq::LevelRegister(source);
  const std::uint32_t levels = reg == irq::kLevels0   ? levels0_
                               : reg == irq::kLevels1 ? levels1_
                                                      : extendedLevels_;
  // Each level is four bits wide, so a shift of 8 on 0x00000500 gives level 5.
  return (levels >> irq::LevelShift(source)) & 0xF;
}

// The source of the highest level above the one being served, or kSources.
std::uint32_t Interrupts::Pending() const {
  const std::uint32_t requests = active_ | latched_;
  std::uint32_t best = irq::kSources;
  unsigned bestLevel = Serving();
  for (std::uint32_t source = 0; source < irq::kSources; ++source) {
    if (!((requests >> source) & 1)) continue;
    const unsigned level = LevelOf(source);
    // The strict comparison keeps out level 0, lets the lowest number win among equals and holds
    // back a source at the level being served. While level 3 is served, a request at 3 waits and
    // one at 5 gets through.
    if (level > bestLevel) {
      best = source;
      bestLevel = level;
    }
  }
  return best;
}

void Interrupts::Update() { irq_(Pending() != irq::kSources); }

bool Interrupts::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case Offset(irq::kFiqEnable):
      value = fiqEnable_;
      return true;
    case Offset(irq::kPendingSource): {
      const std::uint32_t source = Pending();
      value = source == irq::kSources ? 0 : source;
      // This read has a side effect. It pushes a level even when nothing is pending, repeating the
      // current one, so that the level-clear write that follows pops this entry and not that of an
      // outer interrupt.
      serving_.push_back(source == irq::kSources ? Serving() : LevelOf(source));
      Update();
      return true;
    }
    case Offset(irq::kLevels0):
      value = levels0_;
      return true;
    case Offset(irq::kLevels1):
      value = levels1_;
      return true;
    default:
      return false;
  }
}

bool Interrupts::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case Offset(irq::kFiqEnable):
      fiqEnable_ = value & 1;
      // Pending doesn't depend on this bit, so the observer is told and Update is not needed.
      if (onFiqEnable_) onFiqEnable_();
      return true;
    case Offset(irq::kLevels0):
      levels0_ = value;
      break;
    case Offset(irq::kLevels1):
      levels1_ = value;
      break;
    case Offset(irq::kLevelClear):
      // The value written doesn't matter, and with nothing being served the write changes no
      // level.
      if (!serving_.empty()) serving_.pop_back();
      break;
    default:
      return false;
  }
  Update();
  return true;
}

bool Interrupts::ExtendedBlock::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case ExtendedOffset(irq::kDetection):
      value = owner_.detection_;
      return true;
    case ExtendedOffset(irq::kExtendedLevels):
      value = owner_.extendedLevels_;
      return true;
    default:
      return false;
  }
}

bool Interrupts::ExtendedBlock::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case ExtendedOffset(irq::kExternalClear):
      // The value is a source number, not a mask: writing 5 clears bit 5. The check keeps the
      // shift within the sources.
      if (value < irq::kSources) owner_.latched_ &= ~(1u << value);
      break;
    case ExtendedOffset(irq::kDetection):
      owner_.detection_ = value;
      break;
    case ExtendedOffset(irq::kExtendedLevels):
      owner_.extendedLevels_ = value;
      break;
    default:
      return false;
  }
  owner_.Update();
  return true;
}

}  // namespace orvek::emulator::oki
