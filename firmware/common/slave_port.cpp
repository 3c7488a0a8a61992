#include "firmware/common/slave_port.h"

#include "firmware/common/application_reader.h"
#include "firmware/common/board.h"
#include "firmware/common/plc_engine.h"

namespace orvek::firmware {

SlavePort slavePorts[2] = {{.number = 1}, {.number = 2}};

namespace {

void StartAnswer(SlavePort& port, std::uint16_t length) {
  if (length == 0) return;
  port.sendLength = length;
  port.sendIndex = 1;
  board::SendNow(port.number, port.frame[0]);
  board::SetTransmitInterrupt(port.number, true);
}

}  // namespace

void StartSlave(SlavePort& port) {
  SetDriverTexts(port.number, port.number == 2 ? "MODBUS PLC on port2" : "MODBUS PLC on port1",
                 "Driver Version 39.00B");
  board::LineSettings line;
  for (const formats::NodeRecord& record : Nodes()) {
    if (record.type == formats::NodeType::Own) {
      port.self =
          port.number == 2 ? record.plc.special1 : static_cast<std::uint8_t>(record.address.Get());
    } else if (static_cast<int>(record.port) == port.number) {
      line = LineOf(record.serial);
    }
  }
  const std::uint8_t gap = modbus::ThreeAndHalfCharacters(line.baudCode);
  if (gap != 0) port.gapTicks = gap;
  port.received = 0;
  port.sendLength = 0;
  port.eepromPending = 0;
  board::OpenPort(port.number, line, false);
}

void SlaveByteReceived(SlavePort& port, std::uint8_t byte, bool error) {
  // What comes while the panel answers, or while the main loop holds a request, is no request.
  if (port.sendLength != 0 || port.eepromPending != 0) return;
  if (error) port.damaged = 1;
  if (port.received < sizeof(port.frame)) {
    port.frame[port.received] = byte;
  } else {
    port.damaged = 1;
  }
  if (port.received < 0xFFFF) port.received = static_cast<std::uint16_t>(port.received + 1);
  port.silenceTicks = port.gapTicks;
}

void SlaveTick(SlavePort& port) {
  if (port.silenceTicks == 0) return;
  port.silenceTicks = static_cast<std::uint16_t>(port.silenceTicks - 1);
  if (port.silenceTicks != 0) return;
  const std::uint16_t length = port.received;
  const bool damaged = port.damaged != 0;
  port.received = 0;
  port.damaged = 0;
  if (damaged) return;
  const modbus::SlaveOutcome outcome = modbus::ServeRequest(port.frame, length, port.self);
  switch (outcome.kind) {
    case modbus::SlaveOutcome::Answered:
      StartAnswer(port, outcome.length);
      break;
    case modbus::SlaveOutcome::ForMainLoop:
      port.eeprom = outcome.eeprom;
      port.eepromPending = 1;
      break;
    case modbus::SlaveOutcome::Ignored:
    case modbus::SlaveOutcome::Silent:
      break;
  }
}

void SlaveTransmitEmpty(SlavePort& port) {
  if (port.sendIndex < port.sendLength) {
    const std::uint16_t index = port.sendIndex;
    port.sendIndex = static_cast<std::uint16_t>(index + 1);
    board::SendNow(port.number, port.frame[index]);
    return;
  }
  board::SetTransmitInterrupt(port.number, false);
  port.sendLength = 0;
  port.sendIndex = 0;
}

void ServeSlaveFromMainLoop(SlavePort& port) {
  if (port.eepromPending == 0) return;
  const std::uint16_t length = modbus::AnswerEepromRequest(port.frame, port.eeprom);
  const bool broadcast = port.frame[0] == modbus::kBroadcast;
  if (!broadcast) StartAnswer(port, length);
  port.eepromPending = 0;
}

}  // namespace orvek::firmware
