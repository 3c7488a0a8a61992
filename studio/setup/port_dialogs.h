// The settings of a serial port, and the Modbus settings of a node.
#pragma once

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/model/application.h"

class QWidget;

namespace orvek::setup {

/// Refuses a printer baud rate that the port cannot run (index into the printer rates).
Status CheckPrinterBaudRate(const model::Application& app, model::Port port, int baud);
/// Refuses a PLC port baud rate (0 4800 ... 6 187.5K) that the driver cannot run on this model.
Status CheckPlcBaudRate(const model::Application& app, int driver, int baud);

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

/// "SERIAL_DATA", "PLC_DATA" and "Modbus_Plc_Data".
void RunSerialPrinterDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                            model::Port port);
void RunPlcPortSettingsDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                              model::Port port, int driver);
void RunModbusPlcDataDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                            model::NodeId node);

/// The drive words of a protocol-158 node, each with its tag of the panel; all are checked
/// before any is stored.
Status StoreMicroMasterWords(model::Application& app, model::NodeId node,
                             const std::array<int, 5>& words);

/// "PLC_DATA_FORMAT", "MICRO_MASTER" and "MITS_QSERIES".
void RunPlcDataFormatDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                            model::Port port);
void RunMicroMasterDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                          model::NodeId node);
void RunMelsecQSeriesDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                            model::NodeId node);

/// "spl_plc_data": the special values that the node's driver definition declares. The EV3 form
/// keeps the first two of a protocol-7 node.
void RunSpecialPlcDataDialog(QWidget* parent, os::Prompts& prompts,
                             const os::Installation& installation, model::Application& app,
                             model::NodeId node, bool ev3Form);

/// The protocols whose nodes have the Modbus settings.
bool HasModbusSettings(std::uint8_t protocol);

}  // namespace orvek::setup
