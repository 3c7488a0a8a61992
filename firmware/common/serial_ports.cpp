#include "firmware/common/serial_ports.h"

#include "firmware/common/ladder.h"
#include "formats/application_header.h"

namespace orvek::firmware {

extern "C" {
std::uint8_t Comm1Buff[1500];
std::uint8_t Comm2Buff[256];
}

SerialPort serialPorts[2] = {{.buffer = Comm1Buff, .bufferSize = sizeof(Comm1Buff)},
                             {.buffer = Comm2Buff, .bufferSize = sizeof(Comm2Buff)}};
volatile std::uint8_t passThrough = 0;

void PassThroughReceived(int port) {
  SerialPort& source = serialPorts[port - 1];
  SerialPort& target = serialPorts[2 - port];
  source.passThroughCountdown = kPassThroughSilence;
  source.passThroughTimedOut = 0;
  if (target.passThroughIdle && source.counter > target.sendCount) {
    target.passThroughIdle = 0;
    board::SetTransmitInterrupt(3 - port, true);
  }
  source.sendCount = 0;
  target.counter = 0;
}

void PassThroughTransmit(int port) {
  SerialPort& target = serialPorts[port - 1];
  const SerialPort& source = serialPorts[2 - port];
  if (target.sendCount < source.counter) {
    board::SendNow(port, source.buffer[target.sendCount]);
    target.sendCount = static_cast<std::uint16_t>(target.sendCount + 1);
    target.passThroughIdle = 0;
  } else {
    target.passThroughIdle = 1;
    board::SetTransmitInterrupt(port, false);
  }
}

void StartPassThrough() {
  if (passThrough != 0) return;
  constexpr unsigned kRequestBytes[] = {224, 226};
  const std::uint8_t* registers = LadderMemory().Sys_Reg_Arry;
  int pcPort = 0;
  for (int port = 1; port <= 2 && pcPort == 0; ++port) {
    if (registers[kRequestBytes[port - 1]] == 1) pcPort = port;
  }
  if (pcPort == 0) return;

  const board::LineSettings line = serialPorts[2 - pcPort].line;
  board::OpenPort(1, line, false);
  board::OpenPort(2, line, false);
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
  passThrough = 1;
}

}  // namespace orvek::firmware
