// The Oki board's two pulse outputs. A running channel counts its clock up from its counter
// register to 0xFFFF and starts again there; its output is on up to and with the compare value.
// A channel run counted interrupts at the end of every period, its status bit holding its source
// active until the firmware writes 1 to it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "emulator/boards/oki/interrupts.h"
#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"

namespace orvek::emulator::oki {

class PulseOutputs : public BusDevice {
 public:
  PulseOutputs(EventQueue& queue, Interrupts& interrupts);

  void Reset();
  bool Running(unsigned channel) const;
  /// The channel's registers, for tests and the window.
  std::uint16_t Counter(unsigned channel) const { return channels_[channel - 1]->counter; }
  std::uint16_t Compare(unsigned channel) const { return channels_[channel - 1]->compare; }
  /// Periods that have ended since the channel was started.
  std::uint64_t Periods(unsigned channel) const { return channels_[channel - 1]->periods; }
  /// Periods that have ended since the board was reset, over every start of the channel.
  std::uint64_t Sent(unsigned channel) const { return channels_[channel - 1]->sent; }
  /// How often the channel was started since the board was reset.
  std::uint64_t Starts(unsigned channel) const { return channels_[channel - 1]->starts; }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  struct Channel {
    explicit Channel(std::function<void()> end) : periodEnd(std::move(end)) {}
    std::uint16_t counter = 0;
    std::uint16_t compare = 0;
    std::uint32_t control = 0;
    std::uint64_t periods = 0;
    std::uint64_t sent = 0;
    std::uint64_t starts = 0;
    Event periodEnd;
  };

  PanelTime Period(const Channel& channel) const;
  void EndOfPeriod(unsigned index);
  void Update();

  EventQueue& queue_;
  Interrupts& interrupts_;
  std::array<std::unique_ptr<Channel>, 2> channels_;
  std::uint32_t status_ = 0;
};

}  // namespace orvek::emulator::oki
