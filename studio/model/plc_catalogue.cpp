#include "studio/model/plc_catalogue.h"

#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/text.h"

namespace orvek::model {

namespace {

constexpr int kHighestDriver = 255;

std::string TrimmedRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

/// The greatest of the version texts that follow `prefixLength` characters of the names, `width`
/// characters long (the rest of the stem when 0).
std::optional<std::string> NewestVersion(const std::vector<Path>& files, std::size_t prefixLength,
                                         std::size_t width) {
  std::optional<std::string> newest;
  for (const Path& file : files) {
    const std::string stem = file.stem().string();
    if (stem.size() < prefixLength) continue;
    std::string version = stem.substr(prefixLength, width == 0 ? std::string::npos : width);
    if (!newest || version > *newest) newest = std::move(version);
  }
  return newest;
}

std::optional<std::string> FindBinary(const os::Installation& installation, int model, int driver) {
  const std::vector<Path> files =
      installation.Find(os::Format("..\\drivers\\%03d%03d*.abs", model, driver));
  const std::string prefix = os::Format("%03d%03d", model, driver);
  const std::optional<std::string> version = NewestVersion(files, prefix.size(), 2);
  if (!version) return std::nullopt;
  return os::Format("..\\drivers\\%s%s.abs", prefix.c_str(), version->c_str());
}

}  // namespace

std::vector<CatalogueEntry> ParseCatalogue(std::string_view text) {
  std::vector<CatalogueEntry> entries;
  for (const std::string_view line : os::Lines(text)) {
    if (line.empty()) break;
    const std::vector<std::string_view> fields = os::Split(line, '|');
    if (fields.size() < 2) continue;
    const std::optional<std::int64_t> driver = os::ParseInteger(fields[1]);
    if (!driver || *driver < 1 || *driver > kHighestDriver) continue;
    entries.push_back({TrimmedRight(fields[0]), static_cast<int>(*driver), std::string(line)});
  }
  return entries;
}

Result<std::vector<CatalogueEntry>> ReadCatalogue(const os::Installation& installation,
                                                  std::string_view name) {
  const Result<std::string> text = os::ReadTextFile(installation.Resolve(name));
  if (!text) return CannotOpenPlcFile();
  return ParseCatalogue(*text);
}

std::vector<std::string> ProtocolChoices(const std::vector<CatalogueEntry>& available,
                                         ProductId id) {
  std::vector<std::string> choices;
  if (IsEV3OrLaterModel(id)) {
    choices.emplace_back(kPcLinkEntry);
    choices.emplace_back(kSerialPrinterEntry);
  }
  for (const CatalogueEntry& entry : available) choices.push_back(entry.name);
  return choices;
}

Result<CatalogueEntry> FindDriver(const std::vector<CatalogueEntry>& catalogue, int driver) {
  for (const CatalogueEntry& entry : catalogue) {
    if (entry.driver == driver) return entry;
  }
  return Refusal{"PLC driver for selected Orvek model is not found."};
}

bool CanAddToSelection(const std::vector<std::string>& selected, std::string_view name) {
  return std::none_of(selected.begin(), selected.end(), [&](const std::string& entry) {
    return entry.size() >= name.size() &&
           os::EqualsIgnoringCase(entry.substr(0, name.size()), name);
  });
}

namespace {

Status WriteAvailable(const os::Installation& installation, ProductId id,
                      const std::vector<Port>& ports) {
  const Result<std::vector<CatalogueEntry>> selected =
      ReadCatalogue(installation, kSelectedDriversFile);
  if (!selected) return selected.Why();
  std::string text;
  for (const CatalogueEntry& entry : *selected) {
    bool runs = false;
    if (IsEV3OrLaterModel(id)) {
      for (const Port port : ports)
        runs = runs || DriverObjectExists(installation, id, entry.driver, port);
    } else {
      runs = DriverBinaryExists(installation, id, entry.driver);
    }
    if (runs) text += entry.line + "\n";
  }
  if (!os::ReplaceFile(installation.Resolve(kAvailableDriversFile), text)) {
    return Failure("Failed to create 'orvk_avl.PLC' file.");
  }
  return {};
}

}  // namespace

Status BuildAvailablePLCDriverFile(const os::Installation& installation, ProductId id) {
  return WriteAvailable(installation, id, {Port::Com1, Port::Com2, Port::Ethernet});
}

Status BuildPortDriverFile(const os::Installation& installation, ProductId id, Port port) {
  return WriteAvailable(installation, id, {port});
}

Status SavePlcSelection(const os::Installation& installation, ProductId id,
                        const std::vector<std::string>& names) {
  const Result<std::vector<CatalogueEntry>> all = ReadCatalogue(installation, kAllDriversFile);
  if (!all) return all.Why();
  std::string text;
  for (const std::string& name : names) {
    const auto found = std::find_if(
        all->begin(), all->end(), [&](const CatalogueEntry& entry) { return entry.name == name; });
    if (found != all->end()) text += found->line + "\n";
  }
  ORVEK_TRY(os::ReplaceFile(installation.Resolve(kSelectedDriversFile), text));
  if (!BuildAvailablePLCDriverFile(installation, id)) {
    return Failure("Failed to create 'orvk_avl.PLC' file.");
  }
  return {};
}

std::string_view DriverObjectFolder(ProductId id) {
  const DisplayClass display = GetDisplayClass(id);
  // 722 is built on the processor of 721 and of the models with an Ethernet port.
  if (display == DisplayClass::Graphic800x600 || ModelHasEthernetPort(id) || id == 721 ||
      id == 722) {
    return display == DisplayClass::Graphic128x64 ? "Oki" : "LH7A400";
  }
  return display == DisplayClass::Graphic320x240 ? "Sharp" : "Oki";
}

int DriverBinaryModelNumber(ProductId id) {
  switch (id) {
    case 30:
      return 40;
    case 40:
      return 50;
    case 41:
      return 80;
    case 480:
      return 120;
    case 500:
    case 509:
      return 140;
    case 501:
      return 11;
    case 505:
      return 51;
    case 508:
      return 5;
    case 510:
      return 280;
    case 511:
      return 210;
    case 512:
      return 230;
    case 513:
      return 285;
    case 514:
      return 232;
    case 520:
      return 540;
    case 521:
      return 545;
    case 522:
    case 523:
    case 524:
    case 525:
      return 760;
    case 921:
    case 922:
    case 923:
    case 924:
      return 1612;
    case 931:
    case 932:
      return 808;
    default:
      return static_cast<int>(id);
  }
}

namespace {

ProductId BaseForBinaries(ProductId id) {
  for (const ProductId base : {GetIOFamilyBaseProductId(id), GetGraphicFamilyBaseProductId(id),
                               GetZetaBaseProductId(id)}) {
    if (base != 0) id = base;
  }
  return id;
}

int OldBootModelNumber(ProductId id, bool rev121) {
  switch (id) {
    case 30:
      return 40;
    case 40:
      return 50;
    case 41:
      return 80;
    case 480:
      return rev121 ? 121 : 120;
    case 500:
      return 141;
    case 510:
      return 200;
    case 520:
      return 300;
    default:
      return static_cast<int>(id);
  }
}

}  // namespace

bool DriverObjectExists(const os::Installation& installation, ProductId id, int driver, Port port) {
  return FindDriverObjectFile(installation, id, driver, port).has_value();
}

bool DriverBinaryExists(const os::Installation& installation, ProductId id, int driver) {
  const int model = DriverBinaryModelNumber(BaseForBinaries(id));
  if (FindBinary(installation, model, driver)) return true;
  if (model == 140) return FindBinary(installation, 141, driver).has_value();
  if (model == 120) return FindBinary(installation, 121, driver).has_value();
  return false;
}

std::optional<std::string> FindDriverBinaryPath(const os::Installation& installation, ProductId id,
                                                int driver) {
  const ProductId base = GetIOFamilyBaseProductId(id);
  ProductId mapped = base != 0 ? base : id;
  // Of the ZETA 1612 modules only 922 goes by the family's number here.
  if (mapped == 921 || mapped == 923 || mapped == 924) {
    return FindBinary(installation, static_cast<int>(mapped), driver);
  }
  return FindBinary(installation, DriverBinaryModelNumber(mapped), driver);
}

std::optional<std::string> FindDriverBinaryPathRev141(const os::Installation& installation,
                                                      ProductId id, int driver) {
  return FindBinary(installation, OldBootModelNumber(id, false), driver);
}

std::optional<std::string> FindDriverBinaryPathRev121(const os::Installation& installation,
                                                      ProductId id, int driver) {
  return FindBinary(installation, OldBootModelNumber(id, true), driver);
}

std::optional<std::string> FindDriverObjectFile(const os::Installation& installation, ProductId id,
                                                int driver, Port port) {
  const std::string prefix = os::Format("%03d%02d", driver, static_cast<int>(port));
  const std::vector<Path> files =
      installation.Find(os::Format("..\\Tuk\\Object\\Drivers\\%s\\%s*.o",
                                   std::string(DriverObjectFolder(id)).c_str(), prefix.c_str()));
  const std::optional<std::string> version = NewestVersion(files, prefix.size(), 1);
  if (!version) return std::nullopt;
  return prefix + *version + ".o";
}

std::string GetFirmwareImagePath(const Application& app) {
  const std::string code(GetModelCodeString(app.productId));
  if (app.productId == 845) return "..\\Tuk\\Object\\" + code + "\\FirmwareA.abs";
  if (app.productId >= 703 && app.productId <= 710) {
    // Each board of the family has its image; the calibration build lets the unit be calibrated.
    const bool calibration = app.functionBlocks.analog.inputs.calibration != 0;
    return os::Format("..\\Tuk\\Object\\%s\\Firmware%u%s.abs", code.c_str(), app.productId,
                      calibration ? "Cal" : "");
  }
  // The 285 and 545 without I/O of their own take the standard build of their model and
  // orientation, which the installation ships ready-made.
  if (app.productId == 513 || app.productId == 521) {
    const bool upright = app.orientation == formats::Orientation::Vertical;
    return os::Format("..\\Tuk\\Object\\Drivers\\Sharp\\fw%s%s.bin", code.c_str(),
                      upright ? "" : "m");
  }
  return "..\\Tuk\\Object\\" + code + "\\Firmware.abs";
}

std::optional<std::string> GetAltFirmwareImagePath(ProductId id, int variant) {
  if (variant != 1) return std::nullopt;
  return "..\\Tuk\\Object\\" + std::string(GetModelCodeString(id)) + "\\FirmwareA.abs";
}

Result<DriverModels> ReadPlcModelList(const os::Installation& installation, int driver) {
  const Result<std::string> path = FindNewestDefinitionFile(installation, driver);
  if (!path) return path.Why();
  Result<PlcDefinition> definition = ReadPlcDefinition(installation, *path);
  if (!definition) return definition.Why();
  DriverModels models{.definitionFile = *path, .nodeType = definition->NodeType()};
  for (const PlcModel& model : definition->models) models.modelNames.push_back(model.name);
  models.definition = *std::move(definition);
  return models;
}

char GetRegisterLengthDigit(const os::Installation& installation, int driver, int model) {
  const Result<DriverModels> models = ReadPlcModelList(installation, driver);
  if (!models) return 0;
  const PlcModel* found = models->definition.Model(model);
  return found == nullptr ? 0 : found->registerLength;
}

Result<SpecialDataDefaults> ReadSpecialDataDefaults(const os::Installation& installation,
                                                    int driver, int model) {
  Result<DriverModels> models = ReadPlcModelList(installation, driver);
  if (!models) return models.Why();
  SpecialDataDefaults defaults{.nodeType = models->nodeType};
  const PlcModel* found = models->definition.Model(model);
  if (models->definition.specialDataFlag != '0' && found != nullptr) {
    defaults.values = found->SpecialDefaults();
  }
  return defaults;
}

NetworkNode ConstructNetworkNode(const CatalogueEntry& driver, const DriverModels& models,
                                 Port port, std::uint8_t address, std::string name,
                                 std::uint8_t modelIndex) {
  NetworkNode node;
  node.type = models.nodeType == 2 ? NodeType::PlcWithSpecialData : NodeType::Plc;
  node.address = address;
  node.name = std::move(name).substr(0, kMaxNodeNameLength);
  node.protocol = static_cast<std::uint8_t>(driver.driver);
  node.plcName = driver.name;
  node.definitionFile = models.definitionFile;
  node.modelNames = models.modelNames;
  node.modelIndex = modelIndex;
  node.port = port;
  node.timing = DefaultNodeTiming(node.protocol);
  if (const PlcModel* model = models.definition.Model(modelIndex)) {
    node.registerLength = model->registerLength;
    if (models.definition.specialDataFlag != '0') node.special = model->SpecialDefaults();
  }
  return node;
}

PortSettings ParseDefaultPortSettings(std::string_view text, int driver) {
  std::optional<PortSettings> found;
  for (const std::string_view line : os::Lines(text)) {
    const std::vector<std::string_view> fields = os::Split(line, '|');
    if (fields.size() < 5 || os::LeadingInteger(fields[0]) != driver) continue;
    // A line whose values are no choices of the port settings is damaged: it is passed over.
    constexpr std::int64_t kHighest[] = {0, 6, 2, 1, 1};
    std::array<std::uint8_t, 5> values = {};
    bool valid = true;
    for (std::size_t i = 1; i < 5; ++i) {
      const std::optional<std::int64_t> value = os::ParseInteger(fields[i]);
      valid = valid && value && *value >= 0 && *value <= kHighest[i];
      if (valid) values[i] = static_cast<std::uint8_t>(*value);
    }
    if (valid) found = PortSettings{values[1], values[2], values[3], values[4], 0};
  }
  return found.value_or(PortSettings::Standard());
}

Result<PortSettings> ReadDefaultPortSettings(const os::Installation& installation, int driver,
                                             Port port) {
  if (port != Port::Com1 && port != Port::Com2) return PortSettings::Standard();
  const Result<std::string> text =
      os::ReadTextFile(installation.Resolve(port == Port::Com1 ? "DefCOM1.txt" : "DefCOM2.txt"));
  if (!text) return Failure("Error in opening file 'DefCom.txt'");
  return ParseDefaultPortSettings(*text, driver);
}

}  // namespace orvek::model
