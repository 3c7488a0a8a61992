// The tags that defining a node brings: its status bit, and what some drivers need.
#pragma once

#include <array>
#include <string_view>

#include "platform/os/installation.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::model {

/// The node's status bit in the panel's system registers: "Status tag : Com%0d : Node address
/// %03d".
void AddNodeStatusTag(Application& app, Port port, std::uint8_t address);
/// Driver 101.
void AddFrequencyReferenceTag(Application& app, Port port);
/// Driver 112: the channels of a remote I/O module.
void AddIoModuleChannelTags(Application& app, Port port, int model, int n);
bool HasIoModuleChannelTags(const Application& app, Port port, int model, int n);
/// The same channels under the names of the panel's own, such as "Digital i/p 1" and "Analog i/p
/// 1", where no tag holds them: what a deleted module leaves behind.
void AddLocalIoChannelTags(Application& app, Port port, int model, int n);
/// Driver 109.
void AddDriveJogAndErrorTags(Application& app, Port port);
/// The communication tag of each Modbus-type node that has none: "PLC tag 400020 for Com %d Node
/// %02d" in a block of its node. `currentDriver` is the driver of the node that the node dialog
/// made current, if any: after one of driver 183, every second-model node reads it alone.
void AddDefaultPlcTagsForNodes(Application& app, std::uint8_t currentDriver = 0);
/// The communication tag that a node dialog sets: register type 1 to 4 and number.
void AddModbusAddressTag(Application& app, NodeId node, std::uint8_t registerType,
                         std::uint16_t number);
/// A drive's parameter register of the own node: "Tag %s " of the frequency inverter, called for
/// each of its five registers, or "%s for Com1 Node address %d " of the drive dialogs, with a
/// parameter name such as "Control Word", "Reference Value", "Status Word" or "Output frequency".
void AddMicroMasterTags(Application& app, int number, TagAccess access);
void AddDriveParameterTag(Application& app, int number, TagAccess access, std::string_view name,
                          Port port, std::uint8_t nodeAddress);
/// The four parameter registers of a drive that the Modbus data dialogs set, in this order: the
/// control word and the reference value, read and written, and the status word and the output
/// frequency, read only.
inline constexpr std::string_view kDriveParameterNames[] = {"Control Word", "Reference Value",
                                                            "Status Word", "Output frequency"};
void AddDriveParameterTags(Application& app, const std::array<int, 4>& numbers, Port port,
                           std::uint8_t nodeAddress);

/// The tags of a device file of the working folder: "DefRtp.txt" and "DefOrvekRtp.txt" take
/// address, name, bytes and kind; the gas analyser files take the node address first and are
/// read for that node only.
Status AddDefaultNodeTagsFromFile(Application& app, const os::Installation& installation,
                                  std::string_view file, NodeId node);
Status AddGasAnalyserTags(Application& app, const os::Installation& installation,
                          std::string_view file, NodeId node, std::uint8_t address);

}  // namespace orvek::model
