// The Oki board's analog side: the processor's own converter, and the I/O units' analog board
// with its converter of eight channels and its four outputs. Both converters sample the board's
// analog inputs, which a test or the window sets, when a conversion starts, and hold their busy
// bit until its result is in.
#pragma once

#include <array>
#include <cstdint>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"
#include "formats/board_oki.h"

namespace orvek::emulator::oki {

class AnalogBoard {
 public:
  explicit AnalogBoard(EventQueue& queue);

  /// What a reset clears: conversions under way, results and outputs. The inputs stay.
  void Reset();

  /// Input `channel` at `microvolts` at the converters; a current input is the voltage across
  /// its shunt (`formats::oki::analog::CurrentMicrovolts`).
  void SetInput(unsigned channel, std::int32_t microvolts);
  /// The cold junction's sensor, on the analog board's last channel.
  void SetColdJunction(double celsius);
  /// The count last latched into output `n`.
  std::uint16_t Output(unsigned n) const { return n < outputs_.size() ? outputs_[n] : 0; }

  BusDevice& OwnConverter() { return own_; }
  BusDevice& Board() { return board_; }

 private:
  class OwnRegisters : public BusDevice {
   public:
    explicit OwnRegisters(AnalogBoard& analog);
    void Reset();
    bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
    bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

   private:
    AnalogBoard& analog_;
    Event done_;
    std::uint32_t control_ = 0, mode_ = 0;
    unsigned channel_ = 0;  ///< The channel being converted.
    std::uint16_t sample_ = 0;
    std::array<std::uint16_t, formats::oki::converter::kChannels> results_{};
  };

  class BoardRegisters : public BusDevice {
   public:
    explicit BoardRegisters(AnalogBoard& analog);
    void Reset();
    bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
    bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

   private:
    AnalogBoard& analog_;
    Event done_;
    bool busy_ = false;
    std::uint16_t sample_ = 0, result_ = 0;
  };

  EventQueue& queue_;
  std::array<std::int32_t, formats::oki::analog::kChannels> inputs_{};
  std::uint16_t coldJunction_ = 0;
  std::array<std::uint16_t, formats::oki::analog::kOutputCount> outputs_{};
  OwnRegisters own_{*this};
  BoardRegisters board_{*this};
};

}  // namespace orvek::emulator::oki
