/*
 * Decodes the management frames one clock edge at a time and answers them from a small register
 * file. Lines picks out the rising edges, RisingEdge steps the frame state machine, and a complete
 * head leads to Register or WriteRegister. Reset and SetLink both cancel a pending negotiation and
 * start a new one when a link is attached, so its outcome belongs to the current link.
 */
#include "emulator/devices/phy.h"

#include "formats/lan_controller.h"

namespace orvek::emulator {

namespace phy = formats::lan::phy;

namespace {
constexpr unsigned kPreambleBits = 32;
constexpr unsigned kHeadBits = 12;  // operation, PHY address, register
constexpr unsigned kDataBits = 16;
constexpr unsigned kRead = 2, kWrite = 1;
constexpr std::uint16_t kControlDefault = phy::kSpeed100 | phy::kNegotiate;
// 100 and 10 Mbit/s, full and half duplex, able to negotiate, with extended registers.
constexpr std::uint16_t kStatusDefault = 0x7809;
constexpr std::uint16_t kAdvertised = 0x01E1;
}  // namespace

Phy::Phy(EventQueue& queue)
    : queue_(queue), negotiation_([this] {
        negotiated_ = link_;
        registers_[phy::kPartnerAbilities] = link_ ? kPartnerAbilities : 0;
      }) {
  Reset();
}

// Leaves link_ and clock_ alone: a reset written by the driver negotiates again over the same link
// and does not make up a clock edge.
void Phy::Reset() {
  queue_.Cancel(negotiation_);
  registers_ = {};
  registers_[phy::kControl] = kControlDefault;
  registers_[4] = kAdvertised;
  negotiated_ = false;
  step_ = Step::Preamble;
  ones_ = 0;
  dataIn_ = true;
  if (link_) StartNegotiation();
}

void Phy::SetLink(bool attached) {
  link_ = attached;
  negotiated_ = false;
  registers_[phy::kPartnerAbilities] = 0;
  queue_.Cancel(negotiation_);
  if (link_) StartNegotiation();
}

void Phy::StartNegotiation() {
  // Looks at the control register, so Reset has to store its default before calling this.
  if (registers_[phy::kControl] & phy::kNegotiate) queue_.ScheduleIn(negotiation_, kNegotiation);
}

std::uint16_t Phy::Register(unsigned reg) const {
  if (reg >= registers_.size()) return 0;
  if (reg == phy::kStatus) {
    // Status is put together from the live flags on each read; the array's word for it is not
    // used.
    return kStatusDefault | (link_ ? phy::kLinkUp : 0) |
           (negotiated_ ? phy::kNegotiationComplete : 0);
  }
  return registers_[reg];
}

void Phy::WriteRegister(unsigned reg, std::uint16_t value) {
  if (reg >= registers_.size() || reg == phy::kStatus) return;
  if (reg == phy::kControl && (value & phy::kReset)) {
    Reset();
    return;
  }
  registers_[reg] = value;
  // Writing control again while a negotiation is pending or complete does not start the wait over.
  if (reg == phy::kControl && (value & phy::kNegotiate) && !negotiated_ &&
      !negotiation_.Pending() && link_) {
    StartNegotiation();
  }
}

void Phy::Lines(bool clock, bool drive, bool dataOut) {
  const bool rising = clock && !clock_;
  clock_ = clock;
  if (rising) RisingEdge(drive, dataOut);
}

// A frame: 32 ones, start 01, operation, PHY address and register (12 bits); a read then has one
// released turnaround bit, in which the PHY drives 0, and the 16 bits of the value; a write two
// turnaround bits and the 16 bits to write.
void Phy::RisingEdge(bool drive, bool dataOut) {
  const bool bit = drive ? dataOut : true;
  switch (step_) {
    case Step::Preamble:
      dataIn_ = true;
      if (bit) {
        // Extra ones are harmless: the first 0 after 32 or more is taken as the first start bit,
        // while an earlier 0 starts the count again.
        ++ones_;
      } else if (ones_ >= kPreambleBits) {
        step_ = Step::Start;
      } else {
        ones_ = 0;
      }
      return;
    case Step::Start:
      ones_ = 0;
      step_ = bit ? Step::Head : Step::Preamble;
      bits_ = 0;
      shift_ = 0;
      return;
    case Step::Head:
      shift_ = shift_ << 1 | bit;
      if (++bits_ < kHeadBits) return;
      // The bits 10 00001 00010 make shift_ 0x822: register 2, PHY address 1, operation 2, a read.
      reg_ = shift_ & 0x1F;
      forUs_ = ((shift_ >> 5) & 0x1F) == phy::kAddress;
      bits_ = 0;
      if ((shift_ >> 10) == kRead) {
        step_ = Step::ReadTurn;
      } else if ((shift_ >> 10) == kWrite) {
        step_ = Step::WriteTurn;
      } else {
        step_ = Step::Preamble;
      }
      shift_ = 0;
      return;
    case Step::ReadTurn:
      // A read for another address is still clocked through to its end, with the line left high,
      // so that the state machine stays in step.
      dataIn_ = !forUs_;
      shift_ = forUs_ ? Register(reg_) : 0xFFFF;
      step_ = Step::ReadData;
      return;
    case Step::ReadData:
      // Highest bit first: bits_ 0 puts out bit 15, bits_ 15 puts out bit 0.
      dataIn_ = (shift_ >> (kDataBits - 1 - bits_)) & 1;
      if (++bits_ == kDataBits) step_ = Step::Preamble;
      return;
    case Step::WriteTurn:
      if (++bits_ == 2) {
        bits_ = 0;
        step_ = Step::WriteData;
      }
      return;
    case Step::WriteData:
      shift_ = shift_ << 1 | bit;
      if (++bits_ < kDataBits) return;
      if (forUs_) WriteRegister(reg_, std::uint16_t(shift_));
      step_ = Step::Preamble;
      return;
  }
}

}  // namespace orvek::emulator
