/*
 * Links the ladder image of an Oki unit step by step in a folder given by the test. Sources are
 * generated and written, the model folder's ready objects are copied beside them, the C files are
 * compiled, and the link and the conversion to a raw binary follow. Each step reads files that
 * earlier ones left in the folder, so the order is fixed. The first step that reports a failure
 * ends the work, and its message is returned in place of an image.
 */
#include "tests/studio/build/support/oki_ladder_image.h"

#include "platform/os/files.h"
#include "studio/build/ladder_sources.h"
#include "studio/build/linker_scripts.h"
#include "studio/fblocks/analog_section.h"
#include "studio/fblocks/analog_source.h"

namespace orvek::build::test {

namespace {

// Folds two kinds of failure into one text: the reason why the program could not be run, or the
// tool's own output when it ran and ended with an exit code other than 0.
std::string Run(const os::Command& command) {
  const auto outcome = os::RunProgram(command);
  if (!outcome) return outcome.Why().text;
  return outcome->exitCode == 0 ? "" : outcome->output;
}

}  // namespace

model::AnalogModuleConfig CurrentLoopConfig(model::ProductId product) {
  model::AnalogModuleConfig config;
  // The defaults come first so that the settings of input 0 below stand over them.
  fblocks::SetDefaultAnalogChannels(config, product, 4, 4, 1);
  config.inputs.enabled = 1;
  config.inputs.count = 4;
  config.inputs.letters[0] = 'A';
  config.inputs.ranges[0] = 1;
  config.inputs.numbers[0] = 0;
  config.inputs.enables[0] = 1;
  return config;
}

OkiLadderImage LinkOkiLadderImage(const Toolchain& toolchain,
                                  const orvek::test::TemporaryHome& home, const Path& folder,
                                  model::ProductId product,
                                  const model::AnalogModuleConfig& analog) {
  const std::string code(model::GetModelCodeString(product));
  const Path models = home.Resolve("..\\Tuk\\Object\\" + code);
  // The empty second argument means that no blocks are given, so the sources hold a ladder without
  // any project logic.
  const LadderSourceSet sources = GenerateLadderSources(
      {.kind = WriteKind::Download, .eepromFamily = ProcessorFamily::Oki, .builtInAnalog = true},
      {});
  if (const Status written = WriteSourceSet(folder, sources); !written) return {written.Why().text};
  if (const Status written =
          os::ReplaceFile(folder / "AnalogIO.c", fblocks::GenerateAnalogIOSource(analog, product));
      !written) {
    return {written.Why().text};
  }
  // Four of these are finished objects. MonitorFunctions.c is a source and must be in the folder
  // before the compile loop below reaches it.
  for (const char* name :
       {"ANA.o", "ImmediateIO.o", "LadderDatareg.o", "LadderTukcoil.o", "MonitorFunctions.c"}) {
    if (const Status copied = os::CopyFile(models / name, folder / name); !copied) {
      return {copied.Why().text};
    }
  }
  for (const char* source :
       {"ExecuteLogic.c", "Ladder.c", "tuktimerisr.c", "AnalogIO.c", "MonitorFunctions.c"}) {
    const std::string object = source == std::string("Ladder.c") ? "ladder.o" : "";
    // Sections of their own let the linker drop single functions, since it discards whole sections
    // only. The link below relies on this to keep just what the entry reaches.
    if (std::string failures =
            Run(toolchain.Compile(folder, source, {.ownSections = true}, object));
        !failures.empty()) {
      return {std::move(failures)};
    }
  }
  const LinkerScriptInputs inputs{.modelCode = code,
                                  .productId = static_cast<int>(product),
                                  .libraryFolders = toolchain.libraryFolders};
  // The link command names this script, so it has to be written before the link runs.
  if (const Status written = os::ReplaceFile(
          folder / "ladder_link.txt",
          LinkerScript(LinkerMap::General, ScriptForm::Later, LinkedImage::Ladder, inputs));
      !written) {
    return {written.Why().text};
  }
  // As the firmware build links the Oki units' ladder images: what the entry reaches.
  for (const os::Command& step : {toolchain.Link(folder, "ladder_link.txt", "LadderMap.txt",
                                                 {"ImmediateIO.o", "MonitorFunctions.o"}, true),
                                  toolchain.CopyToBinary(folder, "MainLadder.o", "Ladder.bin")}) {
    // The conversion reads the MainLadder.o that the link has just made, so a failed link must
    // return before it.
    if (std::string failures = Run(step); !failures.empty()) return {std::move(failures)};
  }
  auto image = os::ReadFile(folder / "Ladder.bin");
  if (!image) return {image.Why().text};
  return {"", std::move(*image)};
}

}  // namespace orvek::build::test
