// The PHY inside the Ethernet controller, reached by management frames that the driver clocks
// out bit by bit. It negotiates with a link partner only while a link is attached: then it
// reports the partner's abilities, 100 Mbit/s and 10 Mbit/s, full and half duplex.
#pragma once

#include <array>
#include <cstdint>

#include "emulator/devices/event_queue.h"

namespace orvek::emulator {

class Phy {
 public:
  /// What a partner that offers every speed and duplex reports in its abilities.
  static constexpr std::uint16_t kPartnerAbilities = 0x01E1;
  static constexpr PanelTime kNegotiation = Milliseconds(300);

  explicit Phy(EventQueue& queue);

  void Reset();
  void SetLink(bool attached);
  bool LinkAttached() const { return link_; }

  /// The management lines, sampled whenever the driver writes them: the PHY acts on each
  /// rising edge of the clock. `drive` tells whether the driver drives the data line.
  void Lines(bool clock, bool drive, bool dataOut);
  /// The level that the PHY, or the line's pull-up, puts on the data line.
  bool DataIn() const { return dataIn_; }

  std::uint16_t Register(unsigned reg) const;
  void WriteRegister(unsigned reg, std::uint16_t value);

 private:
  enum class Step : std::uint8_t {
    Preamble,
    Start,
    Head,
    ReadTurn,
    ReadData,
    WriteTurn,
    WriteData
  };

  void RisingEdge(bool drive, bool dataOut);
  void StartNegotiation();

  EventQueue& queue_;
  std::array<std::uint16_t, 32> registers_{};
  bool link_ = false;
  bool negotiated_ = false;
  Event negotiation_;

  bool clock_ = false;
  bool dataIn_ = true;
  Step step_ = Step::Preamble;
  unsigned ones_ = 0;
  unsigned bits_ = 0;
  std::uint32_t shift_ = 0;
  unsigned reg_ = 0;
  bool forUs_ = false;
};

}  // namespace orvek::emulator
