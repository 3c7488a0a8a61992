#include "firmware/common/slave_port.h"

#include <algorithm>
#include <atomic>
#include <iterator>

#include "firmware/common/application_reader.h"
#include "firmware/common/board.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_engine.h"
#include "formats/pc_link.h"

namespace orvek::firmware {

SlavePort slavePorts[2] = {{.number = 1}, {.number = 2}};

namespace {

/// The nodes that a slave port counts as attached whatever its table holds.
constexpr unsigned kFirstNodesAttached = 32;

/// The commands with which a PC starts a transfer on a slave's line.
bool IsDownloadStart(std::uint8_t byte) {
  return formats::IsDownloadCommand(byte) ||
         formats::PcLinkCommand{byte} == formats::PcLinkCommand::Upload;
}

void StartAnswer(SlavePort& port, std::uint16_t length) {
  if (length == 0) return;
  port.sendLength = length;
  port.sendIndex = 1;
  board::BeginFrame(port.number);
  board::SendNow(port.number, port.frame[0]);
  board::SetTransmitInterrupt(port.number, true);
}

}  // namespace

void StartSlave(SlavePort& port) {
  SetDriverTexts(port.number, port.number == 2 ? "MODBUS PLC on port2" : "MODBUS PLC on port1",
                 "Driver Version 39.00B");
  for (const formats::NodeRecord& record : Nodes()) {
    if (record.type == formats::NodeType::Own) {
      port.self =
          port.number == 2 ? record.plc.special1 : static_cast<std::uint8_t>(record.address.Get());
    }
  }
  // The port's masters count as attached, nodes 0 to 31 and those of its table, and the port as
  // answered.
  PlcPort& nodes = PlcPortOf(port.number);
  board::LineSettings line;
  LoadNodes(nodes, line);
  std::fill_n(nodes.NodeAttached, kFirstNodesAttached / 8, 0xFF);
  for (unsigned i = 0; i < nodes.nodeCount; ++i) {
    const std::uint8_t address = nodes.nodes[i].address;
    nodes.NodeAttached[address / 8] =
        static_cast<std::uint8_t>(nodes.NodeAttached[address / 8] | 1u << address % 8);
  }
  nodes.plcPresent = 1;
  const std::uint8_t gap = modbus::ThreeAndHalfCharacters(line.baudCode);
  if (gap != 0) port.gapTicks = gap;
  port.received = 0;
  port.sendLength = 0;
  port.eepromPending = 0;
  board::OpenPort(port.number, line, false);
}

namespace {

// A byte comes at any moment of a tick's period, so the first tick after it may come at once:
// one tick more makes the silence last the whole gap.
std::uint16_t SilenceAfterAByte(const SlavePort& port) {
  return static_cast<std::uint16_t>(port.gapTicks + 1);
}

}  // namespace

void SlaveByteReceived(SlavePort& port, std::uint8_t byte, bool error) {
  if (port.pcBytes < std::size(port.pcFirst)) port.pcFirst[port.pcBytes] = byte;
  if (port.pcBytes < 0xFFFF) port.pcBytes = static_cast<std::uint16_t>(port.pcBytes + 1);
  port.pcSilence = kPcSilenceSteps;
  // What comes while the panel answers, or while the main loop holds a request, is no request.
  // What comes while the tick serves one is a request that has lost its start: its silence ends
  // it, and the next request starts afresh.
  if (port.serving != 0) {
    port.damaged = 1;
    port.silenceTicks = SilenceAfterAByte(port);
    return;
  }
  if (port.sendLength != 0 || port.eepromPending != 0) return;
  if (error) port.damaged = 1;
  if (port.received < sizeof(port.frame)) {
    port.frame[port.received] = byte;
  } else {
    port.damaged = 1;
  }
  if (port.received < 0xFFFF) port.received = static_cast<std::uint16_t>(port.received + 1);
  port.silenceTicks = SilenceAfterAByte(port);
}

void SlaveTick(SlavePort& port) {
  std::uint16_t length = 0;
  {
    // The request is taken whole; while it is served, the receive interrupt leaves it alone.
    const board::InterruptsHeld held;
    if (port.silenceTicks == 0) return;
    port.silenceTicks = static_cast<std::uint16_t>(port.silenceTicks - 1);
    if (port.silenceTicks != 0) return;
    length = port.received;
    const bool damaged = port.damaged != 0;
    port.received = 0;
    port.damaged = 0;
    if (damaged) return;
    port.serving = 1;
  }
  const modbus::SlaveOutcome outcome =
      modbus::ServeRequest(port.frame, length, port.self, SlaveImageOf(port.number));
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
  port.serving = 0;
}

void SlaveTenMilliseconds(SlavePort& port) {
  const board::InterruptsHeld held;
  if (port.pcSilence > 1) {
    port.pcSilence = static_cast<std::uint16_t>(port.pcSilence - 1);
    return;
  }
  port.pcSilence = kPcSilenceSteps;
  const std::uint16_t count = port.pcBytes;
  port.pcBytes = 0;
  if (count == 1 && IsDownloadStart(port.pcFirst[0])) {
    port.pcCommand = port.pcFirst[0];
    board::SetTransmitInterrupt(port.number, false);
    port.sendLength = 0;
    port.sendIndex = 0;
    board::OpenForPcLink(port.number);
    board::SendAndDrain(port.number, formats::AnswerTo(formats::PcLinkCommand{port.pcCommand},
                                                       formats::Speaker::Firmware));
    board::OpenPort(port.number, board::LineSettings{}, false);
    return;
  }
  if (port.pcCommand == 0) return;
  if (count == formats::kTevoWord.size() &&
      std::equal(formats::kTevoWord.begin(), formats::kTevoWord.end(), port.pcFirst)) {
    volatile pclink::Handshake& handshake = pclink::handshakes[port.number - 1];
    for (std::size_t i = 0; i < formats::kTevoWord.size(); ++i) {
      handshake.characters[i] = formats::kTevoWord[i];
    }
    handshake.command = port.pcCommand;
    handshake.count = static_cast<std::uint8_t>(formats::kTevoWord.size());
    return;
  }
  port.pcCommand = 0;
}

void SlaveTransmitEmpty(SlavePort& port) {
  if (port.sendIndex < port.sendLength) {
    const std::uint16_t index = port.sendIndex;
    port.sendIndex = static_cast<std::uint16_t>(index + 1);
    board::SendNow(port.number, port.frame[index]);
    return;
  }
  board::SetTransmitInterrupt(port.number, false);
  board::EndFrame(port.number);
  port.sendLength = 0;
  port.sendIndex = 0;
}

void ServeSlaveFromMainLoop(SlavePort& port) {
  if (port.eepromPending == 0) return;
  std::atomic_signal_fence(std::memory_order_acquire);
  // With the interrupts on: the EEPROM is slow, and the receive interrupt and the tick leave
  // `frame` and `eeprom` alone while the request is pending.
  const std::uint16_t length = modbus::AnswerEepromRequest(port.frame, port.eeprom);
  const bool broadcast = port.frame[0] == modbus::kBroadcast;
  const board::InterruptsHeld held;
  if (!broadcast) StartAnswer(port, length);
  port.eepromPending = 0;
}

}  // namespace orvek::firmware
