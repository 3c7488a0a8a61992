#include "firmware/common/serial_ports.h"

#include "firmware/common/application_area.h"
#include "firmware/common/ladder.h"
#include "formats/application_header.h"

namespace orvek::firmware {

extern "C" {
std::uint8_t Comm1Buff[kLineLimits.port1Buffer];
std::uint8_t Comm2Buff[256];
}

SerialPort serialPorts[2] = {{.buffer = Comm1Buff, .bufferSize = sizeof(Comm1Buff)},
                             {.buffer = Comm2Buff, .bufferSize = sizeof(Comm2Buff)}};
volatile std::uint8_t passThrough = 0;

void PassThroughReceived(int port, std::uint8_t byte) {
  SerialPort& source = serialPorts[port - 1];
  SerialPort& target = serialPorts[2 - port];
  source.buffer[source.counter] = byte;
  source.counter = static_cast<std::uint16_t>((source.counter + 1) % source.bufferSize);
  source.passThroughCountdown = kPassThroughSilence;
  source.passThroughTimedOut = 0;
  if (target.passThroughIdle && source.counter != target.sendCount) {
    target.passThroughIdle = 0;
    board::BeginFrame(3 - port);
    board::SetTransmitInterrupt(3 - port, true);
  }
  source.sendCount = 0;
  target.counter = 0;
}

void PassThroughTransmit(int port) {
  SerialPort& target = serialPorts[port - 1];
  const SerialPort& source = serialPorts[2 - port];
  if (target.sendCount != source.counter) {
    board::SendNow(port, source.buffer[target.sendCount]);
    target.sendCount = static_cast<std::uint16_t>((target.sendCount + 1) % source.bufferSize);
    target.passThroughIdle = 0;
  } else {
    target.passThroughIdle = 1;
    board::SetTransmitInterrupt(port, false);
    board::EndFrame(port);
  }
}

void CountPassThroughSilence() {
  for (SerialPort& port : serialPorts) {
    if (port.pcIsHere != 1) continue;
    port.passThroughCountdown = port.passThroughCountdown - 1;
    if (port.passThroughCountdown == 0) port.passThroughTimedOut = 1;
    return;
  }
}

namespace {

constexpr unsigned kRequestBytes[] = {224, 226};

/// The PC-link window of the PC's port during pass-through: open, and since when.
bool windowOpen = false;
std::uint32_t windowSince = 0;

}  // namespace

PassThroughEvent SupervisePassThrough() {
  if (passThrough == 0) return PassThroughEvent::None;
  const int pcPort = serialPorts[0].pcIsHere == 1 ? 1 : 2;
  SerialPort& pc = serialPorts[pcPort - 1];
  if (LadderMemory().Sys_Reg_Arry[kRequestBytes[pcPort - 1]] == 0) {
    passThrough = 0;
    windowOpen = false;
    // Each port goes back to what the application made it: a port without a PLC listens for the
    // PC link again.
    for (int port = 1; port <= 2; ++port) {
      SerialPort& state = serialPorts[port - 1];
      const formats::PortFunction function = hardwareSettings.ports[port - 1];
      state.pcIsHere = 0;
      state.counter = 0;
      state.sendCount = 0;
      state.protocol = static_cast<std::uint8_t>(function);
      if (function == formats::PortFunction::Plc) {
        board::OpenPort(port, state.line, false);
      } else {
        board::OpenForPcLink(port);
      }
    }
    return PassThroughEvent::Ended;
  }
  if (!windowOpen && pc.passThroughTimedOut) {
    windowOpen = true;
    windowSince = board::TenMilliseconds();
    board::OpenForPcLink(pcPort);
  } else if (windowOpen && board::TenMilliseconds() - windowSince >= kPassThroughWindow) {
    windowOpen = false;
    board::OpenPort(pcPort, serialPorts[2 - pcPort].line, false);
    for (SerialPort& state : serialPorts) {
      state.counter = 0;
      state.sendCount = 0;
      state.passThroughIdle = 1;
    }
    pc.passThroughCountdown = kPassThroughSilence;
    pc.passThroughTimedOut = 0;
  }
  return PassThroughEvent::Running;
}

void StartPassThrough() {
  if (passThrough != 0) return;
  const std::uint8_t* registers = LadderMemory().Sys_Reg_Arry;
  int pcPort = 0;
  for (int port = 1; port <= 2 && pcPort == 0; ++port) {
    if (registers[kRequestBytes[port - 1]] == 1) pcPort = port;
  }
  if (pcPort == 0) return;

  for (SerialPort& port : serialPorts) {
    port.protocol = static_cast<std::uint8_t>(formats::PortFunction::PassThrough);
    port.passThroughIdle = 1;
    port.counter = 0;
    port.sendCount = 0;
  }
  SerialPort& pc = serialPorts[pcPort - 1];
  pc.passThroughCountdown = kPassThroughSilence;
  pc.passThroughTimedOut = 0;
  pc.pcIsHere = 1;
  // The relay runs before the ports open: a transmitter that asks for a byte as soon as it is let
  // in is answered by the relay, which finds nothing to send and silences it. The driver of a port
  // without a PLC would leave it asking.
  passThrough = 1;
  const board::LineSettings line = serialPorts[2 - pcPort].line;
  board::OpenPort(1, line, false);
  board::OpenPort(2, line, false);
}

}  // namespace orvek::firmware
