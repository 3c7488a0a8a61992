// The synchronous serial port of the 285/545 boards: each byte written goes out to the attached
// device bit by bit at the port's clock, and the byte that comes back lands in the receive FIFO.
// The port is busy while a byte is on its way.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"

namespace orvek::emulator {

class SpiPort : public BusDevice {
 public:
  /// The device on the port: takes a byte and gives one back.
  using Exchange = std::function<std::uint8_t(std::uint8_t)>;

  SpiPort(EventQueue& queue, Exchange exchange);

  void Reset();
  PanelTime ByteTime() const;

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  static constexpr std::size_t kFifoDepth = 8;

  void Shifted();

  EventQueue& queue_;
  Exchange exchange_;
  std::uint32_t control0_ = 0;
  std::uint32_t control1_ = 0;
  std::uint32_t prescale_ = 0;
  std::deque<std::uint8_t> transmit_;
  std::deque<std::uint8_t> receive_;
  Event shifted_;
};

}  // namespace orvek::emulator
