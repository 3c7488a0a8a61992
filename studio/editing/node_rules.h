// What the node dialogs allow: the rules of each protocol, and the checks by which a node is
// added, changed or deleted and the panel's own addresses are set.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/os/installation.h"
#include "platform/os/status.h"
#include "studio/model/application.h"
#include "studio/model/plc_catalogue.h"

namespace orvek::editing {

using model::Port;

/// The dialog that "PLC specific settings" opens for a protocol's nodes. Outside the Modbus family,
/// a node whose driver declares special data opens that dialog instead.
enum class SpecificSettings : std::uint8_t {
  None,         ///< The button stays greyed.
  SpecialData,  ///< Only the special data, if the driver declares any.
  Modbus,
  DataFormat,
  MicroMaster,
  MelsecQ,
};

/// How a protocol's nodes differ from the common case.
struct ProtocolRule {
  std::uint8_t protocol = 0;
  bool onePerPort = false;       ///< No second node on the port.
  bool slave = false;            ///< The panel is the slave: no further node on its port at all.
  bool interFrameDelay = false;  ///< The inter-frame delay can be set.
  /// The first node of a port takes this address, and the panel the address typed; -1 for none.
  int firstNodeAddress = -1;
  bool addressFixed = false;  ///< The address field is not used.
  /// What closing the dialog notes when a node's address is not 0; null for nothing.
  const char* closingNote = nullptr;
  bool defaultPlcTags = false;
  SpecificSettings settings = SpecificSettings::None;
  /// Refused with this text when the other serial port has a node of the same protocol; null
  /// when both may.
  const char* singleSerialPort = nullptr;
  /// A node of it on either serial port keeps every protocol off the other one.
  bool excludesOtherSerialPort = false;
  bool modelChangeable = false;   ///< Change may give the node another model.
  bool popupScreens = false;      ///< Adding a node makes the alarm popup screen.
  bool withoutIpAddress = false;  ///< On port 3 it needs no IP address and PLC port.
};

/// The rule of a protocol; the common one for a protocol without a row.
const ProtocolRule& RuleOf(std::uint8_t protocol);

/// The highest address that a node of the protocol may have on the port.
int AddressLimit(const model::Application& app, Port port, std::uint8_t protocol, int model);
/// "[ 0 to 31 ]" and the like, as the dialog shows the range.
std::string AddressRangeText(const model::Application& app, Port port, std::uint8_t protocol);

/// What the user typed for a node.
struct NodeFields {
  Port port = Port::Com1;
  std::string address;
  std::string name;
  int modelIndex = 1;  ///< From 1.
  model::NodeTiming timing;
  std::array<std::uint8_t, 4> ipAddress = {};
  std::uint32_t tcpPort = 0;
};

/// The address and name proposed for the next node of a port once one is added: the port's
/// highest address + 1, and "ComP : NodeA" for port P and that address.
NodeFields ProposeNode(const model::Application& app, Port port);

/// Adds a node of a driver, or refuses with the message that the dialog shows. The panel's own
/// address on the port follows for the protocols whose first node takes a fixed address.
Result<model::NodeId> AddNode(model::Application& app, const os::Installation& installation,
                              const model::CatalogueEntry& driver, const NodeFields& fields);

/// Applies the fields to a node; its address and name must stay free on its own port.
Status ChangeNode(model::Application& app, const os::Installation& installation, model::NodeId node,
                  const NodeFields& fields);

/// The panel's own addresses on COM1, COM2 and port 3: all are checked before any is stored.
Status SetOwnAddresses(model::Application& app, const std::array<std::uint8_t, 3>& addresses);

// The older models, whose nodes have no port.

/// The most nodes, the panel's own included, that an older model's application holds.
inline constexpr std::size_t kMaxOlderNodes = 255;

/// Adds a node, or changes the one given, of the older node dialog.
Result<model::NodeId> SaveOlderNode(model::Application& app, const os::Installation& installation,
                                    const model::CatalogueEntry& driver, const NodeFields& fields,
                                    model::NodeId editing = {});

/// The notes that closing the dialog shows, in their order.
std::vector<std::string> ClosingNotes(const model::Application& app);

/// The four numbers of a dotted IP address; none unless there are four, each 0 to 255.
std::optional<std::array<std::uint8_t, 4>> ParseIpAddress(std::string_view text);

/// The dialog that "PLC specific settings" opens for the node.
SpecificSettings SpecificSettingsOf(const model::NetworkNode& node);

/// Whether the inter-frame delay, time-out and retry count of the protocol's nodes can be set.
struct TimingControls {
  bool interFrameDelay = false;
  bool timeoutAndRetries = true;
};
TimingControls TimingControlsOf(std::uint8_t protocol);

}  // namespace orvek::editing
