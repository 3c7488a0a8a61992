// A PLC for the panel to talk to: a Modbus RTU server of an independent library.
#pragma once

#include <modbus/modbus.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/os/files.h"

namespace orvek::test {

/// How a serial line is set up; 19,200 baud 8N1 unless said otherwise.
struct Framing {
  int baudRate = 19200;
  char parity = 'N';
  int dataBits = 8;
  int stopBits = 1;
};

/// A Modbus RTU server at one address on a serial line, such as an emulated panel's port, in a
/// thread of its own. It has `room` of each kind of data, 64 unless said otherwise, counted from
/// 0: holding register 400001 is holding 0. It can fall silent, as a cut line does, or answer with
/// noise.
class ModbusServer {
 public:
  enum class Line : std::uint8_t { Good, Cut, Noise };
  /// Room for every address that the panel's own memory has.
  static constexpr int kWholeMap = 65536;
  ModbusServer(const Path& port, int address, const Framing& framing = {}, int room = 64);
  ModbusServer(const ModbusServer&) = delete;
  ~ModbusServer();

  void Holding(int index, std::uint16_t value) { Set(mapping_->tab_registers[index], value); }
  void Input(int index, std::uint16_t value) { Set(mapping_->tab_input_registers[index], value); }
  void Coil(int index, bool on) { Set(mapping_->tab_bits[index], on ? 1 : 0); }
  void Discrete(int index, bool on) { Set(mapping_->tab_input_bits[index], on ? 1 : 0); }
  std::uint16_t HoldingOf(int index);
  bool CoilOf(int index);

  /// Waits for an answer under way, which keeps the line that it began on; every later request
  /// meets the new line.
  void SetLine(Line line) { Set(line_, line); }
  /// The requests it has answered well.
  int Answered() const { return answered_; }
  /// The requests it has read, answered or not; a frame for another node counts too.
  std::uint64_t DealtWith() const { return dealtWith_; }

 private:
  template <typename T, typename V>
  void Set(T& slot, V value) {
    const std::lock_guard lock(mutex_);
    slot = static_cast<T>(value);
  }
  void Serve();

  modbus_t* context_ = nullptr;
  modbus_mapping_t* mapping_ = nullptr;
  std::mutex mutex_;
  std::thread thread_;
  std::atomic<bool> stop_ = false;
  Line line_ = Line::Good;
  std::atomic<int> answered_ = 0;
  std::atomic<std::uint64_t> dealtWith_ = 0;
};

}  // namespace orvek::test
