// The settings of a serial port, and the Modbus and drive settings of a node: what their dialogs
// check, and how they store what was chosen.
#pragma once

#include <array>
#include <cstdint>

#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::editing {

/// The index of COM1 or COM2 into the project's per-serial-port settings; COM1's for the others.
std::size_t SerialPortIndex(model::Port port);

/// Refuses a printer baud rate that the port cannot run (index into the printer rates).
Status CheckPrinterBaudRate(const model::Application& app, model::Port port, int baud);
/// Refuses a PLC port baud rate (0 4800 ... 6 187.5K) that the driver cannot run on this model.
Status CheckPlcBaudRate(const model::Application& app, int driver, int baud);

/// The protocols whose nodes have the Modbus settings.
bool HasModbusSettings(std::uint8_t protocol);

/// What the Modbus settings dialog shows of a node.
struct ModbusChoice {
  int registerType = 3;  ///< 0 coils ... 3 holding registers.
  int address = 1;
  bool broadcast = false;
  bool forceMultipleWrites = false;
  model::BroadcastSettings broadcastSettings;
  std::uint8_t floatOrder = 0;
  std::uint8_t integerOrder = 0;
  std::uint8_t byteOrder = 0;
  std::array<int, 4> driveWords = {};
};
ModbusChoice ModbusChoiceOf(const model::Application& app, const model::NetworkNode& node);
/// Checks the choice, and only then stores it in the node, its port and its tags.
Status StoreModbusChoice(model::Application& app, model::NodeId node, const ModbusChoice& choice);

/// The drive words of a protocol-158 node, each with its tag of the panel; all are checked
/// before any is stored.
Status StoreMicroMasterWords(model::Application& app, model::NodeId node,
                             const std::array<int, 5>& words);

}  // namespace orvek::editing
