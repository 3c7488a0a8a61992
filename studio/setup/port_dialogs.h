// The dialogs of a serial port's settings and of a node's protocol settings. What they check and
// store is in studio/editing/port_rules.h.
#pragma once

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/model/application.h"

class QWidget;

namespace orvek::setup {

/// "SERIAL_DATA", "PLC_DATA" and "Modbus_Plc_Data".
void RunSerialPrinterDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                            model::Port port);
void RunPlcPortSettingsDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                              model::Port port, int driver);
void RunModbusPlcDataDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                            model::NodeId node);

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

}  // namespace orvek::setup
