/*
 * Gathers what the firmware build of one unit needs and starts it. BuildUnitImages leads: it
 * removes the old images, checks the model, compiles the project's ladder blocks, chooses a driver
 * for each port, generates the sources and hands everything to BuildFirmware. The first failure on
 * this path returns at once, so the order decides which message the user sees. Notices are
 * appended to the caller's list along the way, and those added before a failure stay there. The
 * model's folder serves both as a source of ready files and as the place of the images.
 */
#include "studio/build/unit_build.h"

#include "formats/board_oki.h"
#include "platform/os/text.h"
#include "studio/build/block_code.h"
#include "studio/build/counter_sources.h"
#include "studio/build/project_sources.h"
#include "studio/build/range_profile.h"
#include "studio/fblocks/analog_source.h"
#include "studio/fblocks/ascii_section.h"
#include "studio/fblocks/block_sources.h"
#include "studio/fblocks/product_texts.h"
#include "studio/fblocks/pulse_output_source.h"

namespace orvek::build {
namespace {

using model::Application;

// The names are parts of paths under Drivers, so they must match the installed folders. Every
// family other than the two named shares the Oki folder.
const char* FamilyFolder(ProcessorFamily family) {
  switch (family) {
    case ProcessorFamily::Lh7a400:
      return "LH7A400";
    case ProcessorFamily::Sharp:
      return "Sharp";
    default:
      return "Oki";
  }
}

Path DriverFolder(const os::Installation& installation, model::ProductId product) {
  return installation.Resolve(std::string("..\\Tuk\\Object\\Drivers\\") +
                              FamilyFolder(FamilyOf(product)));
}

// One group with a print tag is enough. FirmwareSettingsFor uses the answer twice: as a setting of
// its own, and to decide whether a port without a PLC gets the printer driver.
bool LoggerPrints(const Application& app) {
  for (const model::LoggerGroup& group : app.logger.groups) {
    if (!group.printTags.empty()) return true;
  }
  return false;
}

bool LoggerOnEvents(const Application& app) {
  for (const model::LoggerGroup& group : app.logger.groups) {
    if (group.mode == model::LoggingMode::OnEventBit) return true;
  }
  return false;
}

/// The newest object of a node's driver for its port: driver number, port and a version.
Result<std::string> DriverObject(const os::Installation& installation, model::ProductId product,
                                 const model::NetworkNode& node, int port) {
  // The protocol is padded to three digits and the port to two: protocol 7 on port 1 searches for
  // "00701*.o", where the star stands for the version.
  const std::string pattern = os::Format("..\\Tuk\\Object\\Drivers\\%s\\%03u%02d*.o",
                                         FamilyFolder(FamilyOf(product)), node.protocol, port);
  const std::vector<Path> found = installation.Find(pattern);
  if (found.empty()) {
    return Failure(
        os::Format("The driver of node %s on port %d (%03u%02d...o) is not installed, "
                   "so no firmware can be built.",
                   node.name.c_str(), port, node.protocol, port));
  }
  // The last match counts as the newest, which relies on Find returning the names in ascending
  // order. Only the file name is returned, because BuildFirmware gets the driver folder
  // separately.
  return found.back().filename().string();
}

/// The model folder's code of the hardware counters, which the build compiles where the board has
/// them.
constexpr std::string_view kCounterTemplate = "ExIntr_HSC";

constexpr const char* kNoFastInputs =
    "This unit has no fast inputs of its own: the high-speed counters and interrupts of the "
    "application are built into its firmware but do not run.";

// A channel counts as used when either its interrupt or its counter is enabled.
bool AnyChannelInUse(const model::HscChannelTable& table) {
  for (const model::HscChannel& channel : table.channels) {
    if (channel.interruptEnabled || channel.counterEnabled) return true;
  }
  return false;
}

/// What the tables of the 230 line's and the I/O units' port engine hold on each port.
namespace tables = formats::oki::port_tables;
// The limits are brought to int so that they compare with the signed counts below without mixed
// signs; the braces make a narrowing of the constant a compile error.
constexpr int kUnitNodes = int{tables::kNodes};
constexpr int kUnitHighestAddress = int{tables::kHighestNodeAddress};
constexpr int kUnitTags = int{tables::kTags};
constexpr int kUnitBlocks = int{tables::kBlocks};

/// A port of these products serves no more than its engine's tables hold: a larger application
/// would run with nodes, tags or blocks past their ends.
Status CheckUnitPortTables(const Application& app) {
  // Each port is counted from zero, as the limits hold per port and not for the whole application.
  for (const model::Port port : {model::Port::Com1, model::Port::Com2}) {
    const int number = static_cast<int>(port);
    int nodes = 0, tags = 0, blocks = 0;
    for (const model::NetworkNode& node : app.nodes) {
      // The unit's own node is no partner on the port, so it takes no place in the tables.
      if (node.IsOwn() || node.port != port) continue;
      ++nodes;
      // Addresses are checked while counting, so on a given port a node with too high an address
      // is reported before any excess of nodes, tags or blocks. The highest address itself is
      // accepted.
      if (node.address > kUnitHighestAddress) {
        return Failure(os::Format(
            "Node %s on port %d has the address %u: the firmware of this model serves the "
            "addresses 0 to %d only.",
            node.name.c_str(), number, static_cast<unsigned>(node.address), kUnitHighestAddress));
      }
      blocks += static_cast<int>(node.blocks.size());
      // Tags are matched by node id, so a tag counts only towards the port of its own node.
      for (const model::Tag& tag : app.tags) tags += tag.node == node.id ? 1 : 0;
    }
    const auto refuse = [number](int count, const char* what, int limit) {
      return Failure(
          os::Format("Port %d has %d %s: the firmware of this model serves at most %d on a port.",
                     number, count, what, limit));
    };
    // The limits are inclusive: a port that holds exactly the limit passes. With several excesses,
    // only the first in the order nodes, tags, blocks is reported.
    if (nodes > kUnitNodes) return refuse(nodes, "nodes", kUnitNodes);
    if (tags > kUnitTags) return refuse(tags, "tags", kUnitTags);
    if (blocks > kUnitBlocks) return refuse(blocks, "read blocks", kUnitBlocks);
  }
  return {};
}

/// The 760 and 285/545 lines' firmware objects are installed, and those of the Oki products that
/// have a build; the others' not yet.
Status CheckFirmwareCanBeBuilt(const Application& app) {
  // Only the Oki family is tested here; other families pass at once. Both BuildUnitImages and
  // FirmwareSources call this check, so sources requested without a build are refused for the same
  // reasons.
  if (FamilyOf(app.productId) == ProcessorFamily::Oki) {
    if (HasOkiFirmwareObjects(app.productId)) return CheckUnitPortTables(app);
    return Failure("The firmware of this model can not be built yet.");
  }
  return {};
}

/// The model folder's entries of the fast inputs, which the new toolchain's builds assemble.
constexpr std::string_view kInterruptTemplate = "Ext_Int_Handler";

}  // namespace

bool HasOkiFirmwareObjects(model::ProductId id) {
  return model::IsModel230Family(id) || id == 504 || model::IsModel05Family(id) ||
         model::IsModel140Family(id) || model::IsModel50Family(id) ||
         (model::IsModel10Family(id) && id != 826);
}

Path LadderObjectDirectory(const os::Installation& installation, const Application& app) {
  return installation.Resolve("..\\Tuk\\Object\\" +
                              std::string(model::GetModelCodeString(app.productId)));
}

// Only the first missing driver is reported, because the loop returns at the first failure. The
// function block data flag is not decided here; BuildUnitImages sets it later on a copy.
Result<FirmwareBuildSettings> FirmwareSettingsFor(const Application& app,
                                                  const os::Installation& installation,
                                                  PortDrivers drivers) {
  FirmwareBuildSettings settings{.product = app.productId,
                                 .modelCode = std::string(model::GetModelCodeString(app.productId)),
                                 .vertical = app.orientation == formats::Orientation::Vertical,
                                 .loggerPrints = LoggerPrints(app),
                                 .eventLogger = LoggerOnEvents(app),
                                 .dh485 = model::HasDH485Node(app)};
  // Ports are numbered from 1 and the drivers indexed from 0, hence the port - 1 below.
  for (int port = 1; port <= 3; ++port) {
    const model::NetworkNode* node = drivers == PortDrivers::OfTheNodes
                                         ? PlcNodeOnPort(app, static_cast<formats::Port>(port))
                                         : nullptr;
    // A PLC node comes first, then the printer, then the empty driver. Port 2 without a node gets
    // "13902a.o" when the logger prints and the port is set to a printer, otherwise "77702a.o".
    // Port 3 has no printer case, and with PortDrivers::Empty every port takes the 777 object.
    // Only a node's driver is looked up in the installation here.
    if (node) {
      const auto driver = DriverObject(installation, app.productId, *node, port);
      ORVEK_TRY(driver);
      settings.drivers[port - 1] = *driver;
    } else if (drivers == PortDrivers::OfTheNodes && port <= 2 && settings.loggerPrints &&
               app.unit.portFunctions[port - 1] == formats::PortFunction::Printer) {
      // The logger prints through the serial printer driver of a port that has no PLC.
      settings.drivers[port - 1] = os::Format("139%02da.o", port);
    } else {
      settings.drivers[port - 1] = os::Format("777%02da.o", port);
    }
  }
  return settings;
}

Result<std::vector<GeneratedFile>> FirmwareSources(const Application& app,
                                                   const os::Installation& installation,
                                                   const ladder::LibraryBlocks& library,
                                                   std::vector<os::Notice>& notices) {
  // The checks that need no generated text come first, so an unsupported model or a bad port
  // set-up is refused before any source is made.
  ORVEK_TRY(CheckFirmwareCanBeBuilt(app));
  const model::FunctionBlocks& blocks = app.functionBlocks;
  ORVEK_TRY(fblocks::CheckAsciiPorts(blocks.asciiPorts));
  // These inputs are needed before the ladder sources, because noAnalogIO sets the number of
  // immediate lines, and again at the end for Product_Info.c.
  const fblocks::ProductInfoInputs product =
      fblocks::ProductInfoInputsFor(app, installation, notices);
  LadderSourceSettings ladderSettings = LadderSettingsFor(app, WriteKind::Download);
  // The h05's analog channels take the last two of its digital lines, in both images.
  if (model::IsModel05Family(app.productId))
    ladderSettings.immediateLines = product.noAnalogIO ? 8 : 6;
  const LadderSourceSet ladder = GenerateLadderSources(ladderSettings, library);
  // A missing block refuses the whole build, and the message names only the first one.
  if (!ladder.missingBlocks.empty()) {
    return Failure(
        os::Format("The ladder block %s is not in the library, so the firmware can "
                   "not be built.",
                   ladder.missingBlocks.front().c_str()));
  }
  std::vector<GeneratedFile> files = ladder.files;
  const auto counters = GenerateCounterSources(blocks.highSpeedCounters, app.productId);
  ORVEK_TRY(counters);
  files.insert(files.end(), counters->begin(), counters->end());
  if (HasCounterSources(app.productId)) {
    for (GeneratedFile& header :
         GenerateCounterConfigHeaders(blocks.highSpeedCounters, app.productId)) {
      files.push_back(std::move(header));
    }
    // The hardware counters' code is the model's own, set up by the headers.
    const Path folder = LadderObjectDirectory(installation, app);
    // The counter code is optional: without the template the build goes on with the headers alone.
    // A template that exists but cannot be read is still a failure. It is stored without an
    // extension and gets ".c" so that it is compiled as C.
    if (os::FileExists(folder / kCounterTemplate)) {
      const auto code = os::ReadTextFile(folder / kCounterTemplate);
      ORVEK_TRY(code);
      files.push_back({std::string(kCounterTemplate) + ".c", *code});
    }
  }
  if (FamilyOf(app.productId) != ProcessorFamily::Lh7a400) {
    const Path folder = LadderObjectDirectory(installation, app);
    // Unlike the counter template, this one is required: there is no test for its existence, and a
    // failed read ends the generation. The ".s" makes the compiler driver assemble it.
    const auto entries = os::ReadTextFile(folder / kInterruptTemplate);
    ORVEK_TRY(entries);
    files.push_back({std::string(kInterruptTemplate) + ".s", *entries});
  }
  // This is a notice and not a refusal: the project still builds, and the user learns that these
  // channels will stay idle.
  if (AnyChannelInUse(blocks.highSpeedCounters) && model::IsModelWithoutBuiltInIO(app.productId)) {
    os::Notice notice;
    notice.text = kNoFastInputs;
    notices.push_back(std::move(notice));
  }
  const std::string pid = fblocks::GeneratePidSource(blocks.pid);
  const std::string pwm = fblocks::GenerateTimePropPwmSource(blocks.timeProportionalPwm);
  // The Oki boards' firmware keeps the totalizer's time base in its tick.
  const std::string totals = fblocks::GenerateTotalizerSource(
      blocks.totalizers, FamilyOf(app.productId) == ProcessorFamily::Oki,
      fblocks::KeepsCountersAsWords(app.productId));
  // This generator can refuse its input, unlike the other function block generators around it, so
  // its result is tested before use.
  const auto ascii = fblocks::GenerateAsciiCommSource(AsciiInputsFor(app));
  ORVEK_TRY(ascii);
  files.push_back({"PID.c", pid});
  files.push_back({"Channel16.c", fblocks::GenerateLinearizationSource(blocks.linearization)});
  files.push_back({"TimePropPWM.c", pwm});
  files.push_back({"TotalizerInfo.c", totals});
  files.push_back({"ASCIIComm.c", *ascii});
  files.push_back({"HSFreqPulseOut.c", fblocks::GeneratePulseOutputSource(blocks.pulseOutputs)});
  // The MURA board's analog source is its own; 514 has none.
  if (app.productId == 701) {
    files.push_back({"AnalogIO.c", fblocks::GenerateMuraAnalogIOSource(blocks.analog)});
  } else if (app.productId != 514) {
    files.push_back({"AnalogIO.c", fblocks::GenerateAnalogIOSource(blocks.analog, app.productId)});
  }
  files.push_back({"Product_Info.c", fblocks::GenerateProductInfoSource(product, false)});
  return files;
}

Status RemoveUnitImages(const Application& app, const os::Installation& installation) {
  // Models outside this build return success with their folder untouched, so the images of a model
  // with ready-made firmware are never deleted here.
  if (!app.IsEv3() || HasReadyMadeFirmware(app.productId)) return {};
  const Path folder = LadderObjectDirectory(installation, app);
  for (const char* image :
       {kFirmwareImage, kSecondFirmwareImage, kLadderImage, kSecondLadderImage}) {
    ORVEK_TRY(os::RemoveFile(folder / image));
  }
  return {};
}

Status BuildUnitImages(const Application& app, const os::Installation& installation,
                       const Toolchain& toolchain, BuildProgress* progress,
                       std::vector<os::Notice>& notices, PortDrivers drivers) {
  // The same condition as in RemoveUnitImages: for these models success means that nothing was
  // built.
  if (!app.IsEv3() || HasReadyMadeFirmware(app.productId)) return {};
  // Whatever step fails, no image of an earlier build is left to pass for this one.
  ORVEK_TRY(RemoveUnitImages(app, installation));
  // Before the nodes' drivers are looked for in a folder that this model does not have yet.
  ORVEK_TRY(CheckFirmwareCanBeBuilt(app));
  // A project that runs no block does not depend on the library, whatever state it is in.
  Result<CompiledLibrary> library = CompiledLibrary();
  const LadderSourceSettings ladder = LadderSettingsFor(app, WriteKind::Download);
  // When no ladder code is needed, the library keeps its empty default, and FirmwareSources below
  // receives an empty set of blocks instead of a failed result.
  if (ladder.NeedsLadderCode()) {
    const auto stored =
        ladder::LadderBlockLibrary(installation.WorkingFolder() / ladder::kLibraryFileName).Read();
    ORVEK_TRY(stored);
    // Only the blocks that the ladder settings name are compiled, for the profile of this product.
    library =
        CompileProjectBlocks(*stored, LadderBlockNames(ladder), ProfileProductOf(app.productId));
    ORVEK_TRY(library);
    // A replaced block does not stop the build; each one gives the user its own notice.
    for (const std::string& block : library->replaced) {
      notices.push_back({ReplacedCodeNotice(block), "Ladder"});
    }
  }
  const auto settings = FirmwareSettingsFor(app, installation, drivers);
  ORVEK_TRY(settings);
  const auto sources = FirmwareSources(app, installation, library->blocks, notices);
  ORVEK_TRY(sources);
  // The settings are held const, so the flag is set on a copy. It depends on whether the data file
  // lies in the model's folder at the time of the build.
  FirmwareBuildSettings withData = *settings;
  withData.functionBlockData =
      os::FileExists(LadderObjectDirectory(installation, app) / kFunctionBlockData);
  // The driver names in the settings carry no folder; they belong to the folder passed here, the
  // same one that DriverObject searched.
  return BuildFirmware(withData, *sources, toolchain, LadderObjectDirectory(installation, app),
                       DriverFolder(installation, app.productId), progress);
}

}  // namespace orvek::build
