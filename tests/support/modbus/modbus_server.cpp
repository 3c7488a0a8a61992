#include "tests/support/modbus/modbus_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace orvek::test {
namespace {

// How long the library waits for the next request, and for another node's answer: short, so that
// the server stops soon and stays in step with a panel that waits longer for a missing answer.
constexpr int kWaitMicroseconds = 50'000;

}  // namespace

ModbusServer::ModbusServer(const Path& port, int address, const Framing& framing, int room) {
  context_ = modbus_new_rtu(port.c_str(), framing.baudRate, framing.parity, framing.dataBits,
                            framing.stopBits);
  if (context_ == nullptr) throw std::runtime_error("no Modbus server on " + port.string());
  modbus_set_slave(context_, address);
  mapping_ = modbus_mapping_new(room, room, room, room);
  EXPECT_EQ(modbus_connect(context_), 0) << modbus_strerror(errno);
  modbus_set_indication_timeout(context_, 0, kWaitMicroseconds);
  // After a request for another node the library takes the next frame for that node's answer,
  // for as long as its answer time-out; a damaged frame makes it flush the line.
  modbus_set_response_timeout(context_, 0, kWaitMicroseconds);
  modbus_set_error_recovery(context_, MODBUS_ERROR_RECOVERY_PROTOCOL);
  thread_ = std::thread([this] { Serve(); });
}

ModbusServer::~ModbusServer() {
  stop_ = true;
  thread_.join();
  modbus_close(context_);
  modbus_mapping_free(mapping_);
  modbus_free(context_);
}

std::uint16_t ModbusServer::HoldingOf(int index) {
  const std::lock_guard lock(mutex_);
  return mapping_->tab_registers[index];
}

bool ModbusServer::CoilOf(int index) {
  const std::lock_guard lock(mutex_);
  return mapping_->tab_bits[index] != 0;
}

void ModbusServer::Serve() {
  std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
  std::uint8_t noise = 0x5A;
  while (!stop_) {
    const int length = modbus_receive(context_, request);
    if (length == 0) {
      // Another node's request: the library then takes what follows for that node's answer,
      // for its answer time-out, while the panel waits. The pair is one request dealt with.
      modbus_receive(context_, request);
      modbus_flush(context_);
      ++dealtWith_;
      continue;
    }
    if (length < 0) {
      if (errno != ETIMEDOUT) ++dealtWith_;  // A damaged request: no answer.
      continue;
    }
    // The line and the registers are read together, with the test's changes to either kept out.
    const std::lock_guard lock(mutex_);
    if (line_ == Line::Noise) {
      // As long as a good answer, and never one.
      std::uint8_t bytes[9];
      for (std::uint8_t& byte : bytes) byte = noise = static_cast<std::uint8_t>(noise * 5 + 17);
      EXPECT_EQ(write(modbus_get_socket(context_), bytes, sizeof bytes), 9);
    } else if (line_ == Line::Good) {
      modbus_reply(context_, request, length, mapping_);
      ++answered_;
    }
    ++dealtWith_;
  }
}

}  // namespace orvek::test
