// The PLC drivers that the installation knows, those that the user offers, those that can run on
// the current model and port, and where each driver's binaries, objects and firmware lie.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/installation.h"
#include "platform/os/status.h"
#include "studio/model/application.h"
#include "studio/model/node.h"
#include "studio/model/plc_definition.h"

namespace orvek::model {

inline constexpr std::string_view kAllDriversFile = "..\\plc\\orvk_all.PLC";
inline constexpr std::string_view kSelectedDriversFile = "..\\plc\\orvk_sel.PLC";
inline constexpr std::string_view kAvailableDriversFile = "..\\plc\\orvk_avl.PLC";

/// The two entries that the protocol lists of EV3 and later models have before the drivers.
inline constexpr std::string_view kPcLinkEntry = "IBM Communication";
inline constexpr std::string_view kSerialPrinterEntry = "Serial printer";

/// A line of a catalogue: "name|driver number|...".
struct CatalogueEntry {
  std::string name;  ///< Without trailing blanks.
  int driver = 0;
  std::string line;  ///< As read, for writing it on.
  bool operator==(const CatalogueEntry&) const = default;
};

/// The lines up to the first empty one; lines whose driver is not a number from 1 to 255 are
/// left out.
std::vector<CatalogueEntry> ParseCatalogue(std::string_view text);
Result<std::vector<CatalogueEntry>> ReadCatalogue(const os::Installation& installation,
                                                  std::string_view name);

/// The entries of a protocol list over the available drivers: on EV3 and later models the PC link
/// and the serial printer come first, so that a driver's position is its line's plus 2.
std::vector<std::string> ProtocolChoices(const std::vector<CatalogueEntry>& available,
                                         ProductId id);

/// The entry of a driver, or "PLC driver for selected Orvek model is not found."
Result<CatalogueEntry> FindDriver(const std::vector<CatalogueEntry>& catalogue, int driver);

/// Writes the offered drivers anew, as whole lines of the full catalogue, in the order given,
/// and rebuilds the available ones.
Status SavePlcSelection(const os::Installation& installation, const ProductId id,
                        const std::vector<std::string>& names);
/// Add is allowed while no selected name begins with the supported one, case-blind.
bool CanAddToSelection(const std::vector<std::string>& selected, std::string_view name);

/// Rebuilds the available drivers from the offered ones: all ports, or one.
Status BuildAvailablePLCDriverFile(const os::Installation& installation, ProductId id);
Status BuildPortDriverFile(const os::Installation& installation, ProductId id, Port port);

/// The folder of the processor family's driver objects: "Oki", "Sharp" or "LH7A400".
std::string_view DriverObjectFolder(ProductId id);
/// The model number in the names of the older models' driver binaries.
int DriverBinaryModelNumber(ProductId id);

bool DriverObjectExists(const os::Installation& installation, ProductId id, int driver, Port port);
bool DriverBinaryExists(const os::Installation& installation, ProductId id, int driver);

/// The newest driver binary of a node's protocol, "..\\drivers\\%03d%03d%s.abs".
std::optional<std::string> FindDriverBinaryPath(const os::Installation& installation, ProductId id,
                                                int driver);
/// The same with the older boot code's model numbers.
std::optional<std::string> FindDriverBinaryPathRev141(const os::Installation& installation,
                                                      ProductId id, int driver);
std::optional<std::string> FindDriverBinaryPathRev121(const os::Installation& installation,
                                                      ProductId id, int driver);
/// The file name of the newest driver object of a protocol and port, "%03d%02d%s.o".
std::optional<std::string> FindDriverObjectFile(const os::Installation& installation, ProductId id,
                                                int driver, Port port);

/// "..\\Tuk\\Object\\<model code>\\Firmware.abs", or the model's own image.
std::string GetFirmwareImagePath(const Application& app);
/// The image for a panel of hardware revision 1; none for other variants.
std::optional<std::string> GetAltFirmwareImagePath(ProductId id, int variant);

/// What a node of a driver takes from the newest definition: its file, models and node type.
struct DriverModels {
  std::string definitionFile;
  std::vector<std::string> modelNames;
  std::uint8_t nodeType = 1;
  PlcDefinition definition;
};
Result<DriverModels> ReadPlcModelList(const os::Installation& installation, int driver);

/// The register length digit of a model of the driver's newest definition; 0 when unreadable.
char GetRegisterLengthDigit(const os::Installation& installation, int driver, int model);

/// The node type that a driver's nodes have, 2 with special data and 1 without, and the defaults
/// of a model's special values (all 0 without special data); refused when unreadable.
struct SpecialDataDefaults {
  std::uint8_t nodeType = 1;
  std::array<std::uint8_t, 3> values = {};
};
Result<SpecialDataDefaults> ReadSpecialDataDefaults(const os::Installation& installation,
                                                    int driver, int model);

/// A PLC node of a driver as the node dialogs make it: the driver's name and definition, the
/// chosen model with its register length and special values, and the timing of the driver.
NetworkNode ConstructNetworkNode(const CatalogueEntry& driver, const DriverModels& models,
                                 Port port, std::uint8_t address, std::string name,
                                 std::uint8_t modelIndex);

/// The port settings that "DefCOM1.txt" or "DefCOM2.txt" give a driver: the last line that names
/// it, else 9600 baud, no parity, eight data bits and one stop bit. The power-on delay is 0.
Result<PortSettings> ReadDefaultPortSettings(const os::Installation& installation, int driver,
                                             Port port);
/// The same from a file's text.
PortSettings ParseDefaultPortSettings(std::string_view text, int driver);

}  // namespace orvek::model
