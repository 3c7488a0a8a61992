#include "firmware/h/unit_loop.h"

#include "firmware/common/alarms.h"
#include "firmware/common/application_area.h"
#include "firmware/common/board.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/plc_engine.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/serial_ports.h"
#include "firmware/h/handlers.h"
#include "firmware/h/time_base.h"
#include "firmware/h/units.h"

namespace orvek::firmware::boardh {
namespace {

constexpr unsigned kPlcStatusByte = 7;

}  // namespace

void RunBlocksAndPortServices(const unsigned (&calibrationCoils)[2]) {
  DigitalIo();
  if (AnaModel != 0 && SystemCoil(calibrationCoils[0]) && SystemCoil(calibrationCoils[1])) {
    CALIBRATION();
  }
  Linearization();
  AnalogTotaliser();
  PWM_Call();
  PID_Main();
  HSPWM();
  GetAsciiInfo();
  ReadBroadCastInfo();
  SendModbusSlaveResponses();
}

PlcStart StartApplicationTables() {
  CacheEnable();
  if (ModelTuk == 0xFF) {
    IOInit();
    InitTotaliser();
    InitHiSpeedCntrs();
  }
  if (AnaModel == 0xFF) RunLadder(formats::ExecuteLogicCommand::InitialiseAnalog);
  Read_HW_Specs();
  for (int port = 0; port < 2; ++port) {
    serialPorts[port].protocol = static_cast<std::uint8_t>(hardwareSettings.ports[port]);
  }
  InitPortTables();
  FillAlarmTables();
  PlcStart start;
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    start.ports[port - 1].master = IsPlcPort(port) && !TablesOf(port).slave;
  }
  return start;
}

LadderEntry LadderAt(std::uint32_t address) {
  return reinterpret_cast<LadderEntry>(reinterpret_cast<std::uintptr_t>(board::Flash(address)));
}

void RunLadder(formats::ExecuteLogicCommand command) {
  if (ExecuteLogic) ExecuteLogic(static_cast<std::uint32_t>(command), nullptr);
}

void PlcStatusBits() {
  std::uint8_t& status = LadderMemory().Sys_Reg_Arry[kPlcStatusByte];
  for (int port = 1; port <= kSerialPlcPorts; ++port) {
    const auto bit = static_cast<std::uint8_t>(1u << (5 + port));
    status = static_cast<std::uint8_t>(PlcPortOf(port).plcPresent ? status | bit : status & ~bit);
  }
}

void ReadInputs() {
  const std::uint16_t inputs = board::ReadDigitalInputs();
  if (board::DigitalInputs() == 0) return;
  LadderMemory().InputCoil[0] = static_cast<std::uint8_t>(inputs);
  // The h05 has its inputs in the first byte alone; the h10s read the second as 0xFF.
  if (ThisUnit().hardware.wiring != formats::oki::IoWiring::Tables)
    LadderMemory().InputCoil[1] = static_cast<std::uint8_t>(inputs >> 8);
}

void UpdateOutputs() {
  const formats::LadderMemoryMap& memory = LadderMemory();
  board::WriteDigitalOutputs(
      static_cast<std::uint16_t>(memory.OutputCoil[0] | memory.OutputCoil[1] << 8));
}

void DigitalIo() {
  if (ModelTuk == 0) return;
  ReadInputs();
  CheckReset();
  CalculateRate();
  UpdateOutputs();
}

}  // namespace orvek::firmware::boardh
