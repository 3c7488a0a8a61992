/*
 * Makes the firmware and ladder images that tests load into an emulated panel, by two routes. One
 * runs the studio's own unit build on an application inside a temporary home. The other links the
 * prebuilt model objects directly in a given folder, with a stub in place of the code generated
 * for a project, and can add a probe program to the firmware. The direct route depends on its
 * order: the model folder is copied first, then the stub is compiled, then the link runs. Most
 * tool failures are reported as test failures while the code carries on, so a caller can receive
 * an empty image.
 */
#include "tests/firmware/760/support/panel_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/panel_builds.h"
#include "studio/build/ladder_sources.h"
#include "studio/build/linker_scripts.h"
#include "studio/build/unit_build.h"
#include "studio/model/application.h"
#include "studio/model/product.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware::test {
namespace {

using build::LinkedImage;
using build::LinkerMap;
using build::ScriptForm;
using build::test::Failures;
using build::test::PanelToolchain;
using orvek::test::Must;

// What the code generated for a project without function blocks provides.
constexpr const char* kEmptyProject = R"(
unsigned int NewTime;
void PRODUCT_NAME(void) {}
void AnalogTotaliser(void) {}
void Linearization(void) {}
void PWM_Call(void) {}
void PID_Main(void) {}
void ASCIICommunication_Call(void) {}
void Update_totaliser_values(void) {}
void PWM_Ramp_Time(void) {}
void PID_CALL(void) {}
)";

// A file that is missing or cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const Path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::string ModelCode(model::ProductId product) {
  return std::string(model::GetModelCodeString(product));
}

/// The products of the 800 x 600 boards link with the 760's map, the others with the Ethernet
/// models'.
LinkerMap MapOf(model::ProductId product) {
  return product >= 522 && product <= 525 ? LinkerMap::Panel760 : LinkerMap::EthernetModel;
}

// Files already in `folder` are replaced, so the objects start out as built even if an earlier run
// changed them. A missing model folder throws.
void CopyModelFolder(const Path& folder, model::ProductId product) {
  const Path objects = orvek::test::BuildFolder() / "share" / "orvek" / "Tuk" / "Object";
  for (const auto& entry : std::filesystem::directory_iterator(objects / ModelCode(product))) {
    std::filesystem::copy(entry.path(), folder / entry.path().filename(),
                          std::filesystem::copy_options::overwrite_existing);
  }
  // The driver objects lie outside the model folder, but LinkFirmware names them in its list and
  // expects them beside the others.
  for (const char* driver : {"77701a.o", "77702a.o", "77703a.o"}) {
    std::filesystem::copy(objects / "Drivers" / "LH7A400" / driver, folder / driver,
                          std::filesystem::copy_options::overwrite_existing);
  }
}

// Generates the ladder sources of an empty project, compiles them with the runtime and links the
// result. The folder must already hold the model's files, because LadderDatareg.o and
// LadderTukcoil.o are linked but not compiled here. A failed ASSERT only leaves this function; the
// caller goes on without a new ladder.bin.
void LinkLadder(const Path& folder) {
  const auto sources = build::GenerateLadderSources(
      {.kind = build::WriteKind::Download, .eepromFamily = build::ProcessorFamily::Lh7a400}, {});
  Must(build::WriteSourceSet(folder, sources));
  for (const char* name : {"ExecuteLogic.c", "Ladder.c", "tuktimerisr.c"}) {
    // The link below asks for "ladder.o" in lower case, which matters where file names are
    // case-sensitive; the other sources pass no object name.
    const std::string object = name == std::string("Ladder.c") ? "ladder.o" : "";
    ASSERT_EQ(Failures(PanelToolchain().Compile(folder, name, {}, object)), "");
  }
  const Path runtime = orvek::test::SourceFolder() / "firmware" / "ladder-runtime";
  for (const char* name : {"ImmediateIO.c", "MonitorFunctions.c"}) {
    // The runtime sources are copied in because Compile is given names relative to the folder.
    Must(os::CopyFile(runtime / name, folder / name));
    ASSERT_EQ(Failures(PanelToolchain().Compile(folder, name)), "");
  }
  Must(os::ReplaceFile(
      folder / "ladder_link.txt",
      build::LinkerScript(
          LinkerMap::Panel760, ScriptForm::Lh7a400, LinkedImage::Ladder,
          {.modelCode = "760", .libraryFolders = PanelToolchain().libraryFolders})));
  ASSERT_EQ(Failures(PanelToolchain().Link(
                folder, "ladder_link.txt", "LadderMap.txt",
                {"ExecuteLogic.o", "ladder.o", "tuktimerisr.o", "LadderDatareg.o",
                 "LadderTukcoil.o", "ImmediateIO.o", "MonitorFunctions.o", "-o", "ladder.elf"})),
            "");
  ASSERT_EQ(Failures(PanelToolchain().CopyToBinary(folder, "ladder.elf", "ladder.bin")), "");
}

}  // namespace

namespace {

/// The stem of a build's three objects in its model folder.
std::string Stem(model::ProductId product, bool vertical) {
  // A product without an entry among the panel builds falls back to its model code; the vertical
  // objects add a "V" to either.
  const formats::PanelBuild* build = formats::FindPanelBuild(product);
  return (build != nullptr ? std::string(build->stem) : ModelCode(product)) + (vertical ? "V" : "");
}

// Returns the tools' failure text, empty on success. EmptyProject.o must have been compiled in the
// folder before, and the binary is made only when the link succeeded.
std::string LinkFirmware(const Path& folder, bool vertical,
                         const std::vector<std::string>& extraObjects,
                         model::ProductId product = 523) {
  const build::LinkerScriptInputs inputs{.modelCode = ModelCode(product),
                                         .vertical = vertical,
                                         .productId = static_cast<int>(product),
                                         .libraryFolders = PanelToolchain().libraryFolders};
  Must(os::ReplaceFile(folder / "link.txt", build::LinkerScript(MapOf(product), ScriptForm::Lh7a400,
                                                                LinkedImage::Firmware, inputs)));
  const std::string stem = Stem(product, vertical);
  std::vector<std::string> objects = {
      stem + "one.o",       stem + "two.o",   stem + "three.o",   "Datareg.o",
      "TUKCOIL.o",          "EmptyProject.o", "FunctionBlocks.o", "Emptyloggerprinting.o",
      "EmptyEventlogger.o", "77701a.o",       "77702a.o",         "77703a.o"};
  // Extra objects go in before "-o", which has to stay directly in front of its file name.
  objects.insert(objects.end(), extraObjects.begin(), extraObjects.end());
  objects.insert(objects.end(), {"-o", "firmware.elf"});
  std::string failures = Failures(PanelToolchain().Link(folder, "link.txt", "map.txt", objects));
  if (failures.empty()) {
    failures = Failures(PanelToolchain().CopyToBinary(folder, "firmware.elf", "Firmware.abs"));
  }
  return failures;
}

}  // namespace

// Links `source` into the model's firmware as a further object. The steps only expect success, so
// after a failed one the test is marked as failed and the later ones still run.
std::vector<std::uint8_t> LinkProbe(const Path& folder, const std::string& source,
                                    model::ProductId product, bool vertical) {
  CopyModelFolder(folder, product);
  Must(os::ReplaceFile(folder / "EmptyProject.c", kEmptyProject));
  EXPECT_EQ(Failures(PanelToolchain().Compile(folder, "EmptyProject.c")), "");
  // Makes `main` weak in the folder's copy of the first object, so that a `main` defined by the
  // probe takes its place. With two strong definitions the link would stop on a duplicate symbol.
  EXPECT_EQ(Failures({.program = "arm-none-eabi-objcopy",
                      .arguments = {"--weaken-symbol=main", Stem(product, vertical) + "one.o"},
                      .workingFolder = folder}),
            "");
  Must(os::ReplaceFile(folder / "probe.cpp", source));
  // The include path is the source folder, so a probe can include the project's headers by their
  // full path, as the files here do.
  EXPECT_EQ(Failures({.program = PanelToolchain().compiler,
                      .arguments = {"-mcpu=arm7tdmi", "-marm", "-Os", "-std=gnu++20",
                                    "-ffreestanding", "-fno-exceptions", "-fno-rtti",
                                    "-I" + orvek::test::SourceFolder().string(), "-c", "probe.cpp",
                                    "-o", "probe.o"},
                      .workingFolder = folder}),
            "");
  // Folded into the sections that the script names, as the model objects are.
  const Path fold = orvek::test::SourceFolder() / "cmake" / "arm_prelink.ld";
  // A relocatable link normally keeps section groups as they are, so the probe's inline and
  // template functions would stay in sections of their own; the flag lets the script place them
  // like ordinary ones.
  EXPECT_EQ(Failures({.program = PanelToolchain().linker,
                      .arguments = {"-r", "--force-group-allocation", "-T", fold.string(), "-o",
                                    "probe_folded.o", "probe.o"},
                      .workingFolder = folder}),
            "");
  EXPECT_EQ(LinkFirmware(folder, vertical, {"probe_folded.o"}, product), "");
  return ReadBytes(folder / "Firmware.abs");
}

// Wraps the product and orientation in an otherwise default application and leaves the build to
// the overload below.
PanelImages BuildPanelImages(const orvek::test::TemporaryHome& home, bool vertical,
                             model::ProductId product) {
  model::Application app;
  app.productId = product;
  app.orientation = vertical ? formats::Orientation::Vertical : formats::Orientation::Horizontal;
  return BuildPanelImages(home, app);
}

PanelImages BuildPanelImages(const orvek::test::TemporaryHome& home,
                             const model::Application& app) {
  std::vector<os::Notice> notices;
  EXPECT_OK(build::BuildUnitImages(app, home, PanelToolchain(), nullptr, notices));
  // A notice fails the test even when the build itself succeeded.
  EXPECT_TRUE(notices.empty());
  // The folder is written in the project's backslash form and resolved inside the home. The linked
  // image is taken from obj545.o whatever the product, and the ladder is "Ladder.bin" here but
  // "ladder.bin" in LinkPanelImages.
  const std::string folder =
      "..\\Tuk\\Object\\" + std::string(model::GetModelCodeString(app.productId)) + "\\";
  return {.firmware = ReadBytes(home.Resolve(folder + "Firmware.abs")),
          .ladder = ReadBytes(home.Resolve(folder + "Ladder.bin")),
          .firmwareElf = home.Resolve(folder + "obj545.o")};
}

formats::NetworkSettingsBlock TestNetworkSettings(formats::AddressMode mode) {
  formats::NetworkSettingsBlock block;
  // These addresses come from a range reserved for documentation, so they belong to no real host.
  // Fields not set below keep the block's defaults.
  const std::uint8_t address[] = {192, 0, 2, 10}, mask[] = {255, 255, 255, 0},
                     gateway[] = {192, 0, 2, 1};
  std::copy(std::begin(address), std::end(address), block.address);
  std::copy(std::begin(mask), std::end(mask), block.subnetMask);
  std::copy(std::begin(gateway), std::end(gateway), block.gateway);
  block.downloadPort = 5000;
  block.addressMode = std::uint8_t(mode);
  return block;
}

// Serves product 523 only: the folder copied here has to match the default product of
// LinkFirmware, whose object names start with that product's stem. LinkLadder comes after the copy
// because it links two objects from the model folder.
PanelImages LinkPanelImages(const Path& folder, bool vertical) {
  CopyModelFolder(folder, 523);
  Must(os::ReplaceFile(folder / "EmptyProject.c", kEmptyProject));
  EXPECT_EQ(Failures(PanelToolchain().Compile(folder, "EmptyProject.c")), "");
  EXPECT_EQ(LinkFirmware(folder, vertical, {}), "");
  LinkLadder(folder);
  return {.firmware = ReadBytes(folder / "Firmware.abs"),
          .ladder = ReadBytes(folder / "ladder.bin"),
          .firmwareElf = folder / "firmware.elf"};
}

}  // namespace orvek::firmware::test
