/*
 * Prepares an off-line simulation in two steps that meet only through the paths of
 * SimulationFiles. BuildSimulation clears the earlier files, builds the unit's images and copies
 * them into the simulation folder with the application and fonts. SimulationCommand then composes
 * the emulator's command line from the same paths without starting anything, so it must follow a
 * successful BuildSimulation. SimulationBoard serves both, as the test for a supported model and
 * as the board's name.
 */
#include "studio/build/simulation.h"

#include <unistd.h>

#include <string>

#include "formats/panel_builds.h"
#include "platform/os/files.h"
#include "platform/os/instance.h"
#include "studio/build/firmware_build.h"
#include "studio/build/unit_build.h"

namespace orvek::build {
namespace {

constexpr const char* kFontImage = "OrvekFont.bin";

/// The linked image beside a binary, from which the emulator names the function where it stops.
Path ElfBeside(const Path& binary) { return Path(binary).replace_extension(".elf"); }

/// The panel part of an application file: the header and its sections, without the PC's trailer.
ByteView PanelPart(ByteView image) {
  // The image's first number is the panel part's length, counted from the image's start. With 4000
  // there, a 5000-byte image yields its first 4000 bytes; with 6000, or with too few bytes to read
  // the number, the whole image is returned. The result is a view and needs the image's bytes to
  // stay alive.
  ByteReader in(image);
  const std::uint32_t length = in.U32();
  if (!in.Ok() || length > image.size()) return image;
  return image.first(length);
}

}  // namespace

// The other paths are built from folder, which works because the struct declares folder first and
// members are initialised in that order.
SimulationFiles::SimulationFiles(const os::Installation& installation)
    : folder(installation.WorkingFolder() / "Simulation"),
      firmware(folder / kFirmwareImage),
      ladder(folder / kLadderImage),
      application(folder / "Simulation.ovk"),
      fonts(folder / "SimulationFont.bin") {}

std::optional<std::string> SimulationBoard(const model::Application& app) {
  const formats::PanelBuild* row = formats::FindPanelBuild(app.productId);
  if (row == nullptr) return std::nullopt;
  // A vertical project whose row names no vertical board falls back to the horizontal one.
  const bool vertical = app.orientation == formats::Orientation::Vertical && !row->vertical.empty();
  return std::string(formats::PanelBuild::Board(vertical ? row->vertical : row->horizontal));
}

Status BuildSimulation(const model::Application& app, ByteView image,
                       const os::Installation& installation, const Toolchain& toolchain,
                       BuildProgress* progress, std::vector<os::Notice>& notices) {
  const SimulationFiles files(installation);
  // Done before the model check and the build, since either can return early and would otherwise
  // leave the last simulation's files to be run.
  for (const Path& file : {files.firmware, files.ladder, files.application, files.fonts,
                           ElfBeside(files.firmware), ElfBeside(files.ladder)}) {
    (void)os::RemoveFile(file);
  }
  if (!SimulationBoard(app)) {
    return Failure(
        "Off Line Simulation runs the applications of the 760 models and of the 285 and 545 models "
        "with I/O of their own only.");
  }
  ORVEK_TRY(BuildUnitImages(app, installation, toolchain, progress, notices, PortDrivers::Empty));
  const Path built = LadderObjectDirectory(installation, app);
  ORVEK_TRY(os::MakeFolder(files.folder));
  // The two linked objects are copied under the names of the binaries with the extension .elf,
  // where ElfBeside places them.
  const std::pair<Path, Path> copies[] = {{built / kFirmwareImage, files.firmware},
                                          {built / kLadderImage, files.ladder},
                                          {built / "obj545.o", ElfBeside(files.firmware)},
                                          {built / "MainLadder.o", ElfBeside(files.ladder)}};
  for (const auto& [from, to] : copies) ORVEK_TRY(os::CopyFile(from, to));
  ORVEK_TRY(os::ReplaceFile(files.application, PanelPart(image)));
  const Path fonts = installation.WorkingFolder() / kFontImage;
  // The fonts are optional. Without a font image none remains from an earlier run either, as it
  // was removed above, and SimulationCommand then leaves out "--fonts".
  if (os::FileExists(fonts)) ORVEK_TRY(os::CopyFile(fonts, files.fonts));
  return {};
}

os::Command SimulationCommand(const model::Application& app, const os::Installation& installation,
                              const Path& emulator) {
  const SimulationFiles files(installation);
  // The fallback only keeps the command well formed; BuildSimulation has already refused a model
  // without a board.
  const std::string board = SimulationBoard(app).value_or("760tx");
  os::Command command{.program = emulator,
                      .arguments = {"--model", board},
                      .workingFolder = installation.WorkingFolder()};
  // This follows the project's orientation alone, even where the board's name is the horizontal
  // one.
  if (app.orientation == formats::Orientation::Vertical) command.arguments.push_back("--vertical");
  command.arguments.insert(
      command.arguments.end(),
      {"--state", (files.folder / board).string(), "--firmware", files.firmware.string(),
       "--ladder", files.ladder.string(), "--application", files.application.string()});
  if (os::FileExists(files.fonts)) {
    command.arguments.insert(command.arguments.end(), {"--fonts", files.fonts.string()});
  }
  // The panel ends with this program, however this program ends.
  command.arguments.insert(command.arguments.end(),
                           {"--listen", os::CloseRequestName(installation, kSimulationTitle),
                            "--owner", std::to_string(getpid())});
  return command;
}

}  // namespace orvek::build
