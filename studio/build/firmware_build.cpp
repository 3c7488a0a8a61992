/*
 * Turns a product id into linker scripts and a plan of compiles, links and copies, and runs that
 * plan in the model's folder. `BuildFirmware` leads: `ScriptJobs` chooses the scripts,
 * `FirmwareToolPlan` lays out the stages, and `InstalledInputs` derives from both which files must
 * already be there. Only when those are present are sources and scripts written, the tools run and
 * the written files removed again. The script names in `Links` and `ScriptJobs` are separate lists
 * that must agree for each product, as must the objects that `Compiles` makes and
 * `FirmwareObjects` links.
 */
#include "studio/build/firmware_build.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/os/text.h"

namespace orvek::build {
namespace {

using model::ProductId;

bool In(ProductId id, std::initializer_list<ProductId> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
// Both ends belong to the range: 641 and 644 count as far variants, 640 and 645 do not.
bool Between(ProductId id, ProductId first, ProductId last) { return id >= first && id <= last; }

/// The 285 family's variants whose interrupt code runs from far away.
bool HasFarInterruptCode(ProductId id) { return Between(id, 641, 644) || Between(id, 681, 684); }

// `Links` reads `FirmwarelinkA.txt` for a product that passes here, so `ScriptJobs` has to write
// that script for it.
bool HasSecondFirmware(ProductId id) {
  return (model::IsModel10Family(id) && id != 826) || id == 845;
}

// The same tie holds for `ladder_linkA.txt`, which `ScriptJobs` writes for the base ids 505, 508
// and 509 and for 821.
bool HasSecondLadder(ProductId id) {
  return model::IsModel05Family(id) || model::IsModel140Family(id) || model::IsModel50Family(id) ||
         id == 821;
}

// One link together with the copy that turns its output into an image. `output` has to match the
// script, because the copy step reads the file by that name.
struct LinkStep {
  std::string title;
  std::string script;
  std::string map;
  // The objects given on the command line. A script can name further ones itself, which
  // `InstalledInputs` finds in the script's text.
  std::vector<std::string> objects;
  std::string output;  ///< What the script's OUTPUT names.
  std::string image;
  /// The Oki units' ladder images leave out the sections that their entry does not reach: their
  /// areas are small (909's holds 8 KB), and the helpers and library code that every block could
  /// call do not fit beside a project's blocks.
  bool dropUnreached = false;
};

// Lists what the firmware links take on the command line. An object named here that no compile
// step makes becomes a file the installation must hold.
std::vector<std::string> FirmwareObjects(const FirmwareBuildSettings& settings,
                                         const Path& driverFolder) {
  const ProductId id = settings.product;
  const ProcessorFamily family = FamilyOf(id);
  std::vector<std::string> objects;
  if (family == ProcessorFamily::Lh7a400) {
    objects.push_back("ExIntr.o");
  } else if (!HasFarInterruptCode(id)) {
    // The far variants add none of these three here, though `Compiles` still builds them, with
    // long calls.
    objects.insert(objects.end(), {"Ext_Int_Handler.o", "ExIntr.o", "ExIntr_HSC.o"});
  }
  objects.insert(objects.end(), {"Cntr.o", "PID.o", "Channel16.o", "TimePropPWM.o", "ASCIIComm.o",
                                 "HSFreqPulseOut.o"});
  // These ids do without the product information and logger printing objects; they are also the
  // ones `ScriptJobs` gives the small memory map.
  const bool small = id == 511 || id == 514;
  if (!small) objects.push_back("Product_Info.o");
  objects.push_back("TotalizerInfo.o");
  // Added only when the model folder has it: naming it regardless would make `CheckInstalled`
  // refuse the models that lack it.
  if (settings.functionBlockData) objects.push_back(kFunctionBlockData);
  if (!small)
    objects.push_back(settings.loggerPrints ? "loggerprinting.o" : "Emptyloggerprinting.o");
  if (family == ProcessorFamily::Sharp) {
    // One object of the pair is linked either way and the setting only chooses which, so only the
    // chosen one has to be installed. The event logger below works the same way.
    objects.push_back(settings.dh485 ? "DH485Fun2.o" : "EmptyDH485Fun2.o");
  }
  if (family == ProcessorFamily::Sharp || family == ProcessorFamily::Lh7a400) {
    objects.push_back(settings.eventLogger ? "Eventlogger.o" : "EmptyEventlogger.o");
  }
  // `drivers` has three entries, so the port count must not go above 3. The folder in front of
  // each name also keeps drivers out of `InstalledInputs`, which takes linked objects only when
  // they hold no slash.
  const int ports = family == ProcessorFamily::Lh7a400 ? 3 : 2;
  for (int port = 0; port < ports; ++port) {
    objects.push_back((driverFolder / settings.drivers[port]).string());
  }
  return objects;
}

// No step here needs the output of another, so they can share one stage.
std::vector<ToolStep> Compiles(const FirmwareBuildSettings& settings, const Toolchain& toolchain,
                               const Path& folder) {
  const ProductId id = settings.product;
  const bool lh7a400 = FamilyOf(id) == ProcessorFamily::Lh7a400;
  std::vector<ToolStep> steps;
  // An empty object name leaves the naming to the toolchain; only the ladder source passes one.
  const auto compile = [&](const std::string& source, CompileOptions options = {},
                           const std::string& object = "") {
    steps.push_back({"Compiling " + source, toolchain.Compile(folder, source, options, object)});
  };
  // The ladder image's own sources: its link leaves out what the logic does not reach, so that a
  // small ladder area holds the helpers and library code that a project's blocks use, not all.
  constexpr CompileOptions kLadderImage{.ownSections = true};
  // The logic is compiled on every build: no earlier object can stand in for it.
  compile("Ladder.c", kLadderImage, "ladder.o");
  compile("tuktimerisr.c", kLadderImage);
  compile("ExecuteLogic.c", kLadderImage);
  // Code placed far from what it calls cannot reach it with an ordinary branch, so the interrupt
  // sources of those variants are compiled with long calls. For other products this equals the
  // default options.
  const CompileOptions far{.longCalls = HasFarInterruptCode(id)};
  compile("ExIntr.c", far);
  // Lh7a400 links `ExIntr.o` alone of the interrupt objects, so the other two are not built for
  // it.
  if (!lh7a400) {
    compile("ExIntr_HSC.c", far);
    compile("Ext_Int_Handler.s", far);
  }
  // Each of these has its object in `FirmwareObjects`; a source added here must be added there
  // too, or its code is compiled but not passed to the link.
  for (const char* source : {"Cntr.c", "PID.c", "Channel16.c", "TimePropPWM.c", "TotalizerInfo.c",
                             "ASCIIComm.c", "HSFreqPulseOut.c"}) {
    compile(source);
  }
  // Where neither branch applies but the link names `Product_Info.o`, the object has to come
  // installed, and `InstalledInputs` asks for it.
  if (model::IsTukFamilyModel(id) || id == 504 || id == 507) {
    compile("AnalogIO.c", kLadderImage);
    compile("Product_Info.c", {.longCalls = true});
  } else if (lh7a400) {
    compile("Product_Info.c", {.longCalls = true});
  }
  compile("MonitorFunctions.c", kLadderImage);
  return steps;
}

std::vector<LinkStep> Links(const FirmwareBuildSettings& settings, const Path& driverFolder) {
  const ProductId id = settings.product;
  // Both firmware links take this same list; they differ in script, map, output and image.
  const std::vector<std::string> firmware = FirmwareObjects(settings, driverFolder);
  const bool smallLadderArea = FamilyOf(id) == ProcessorFamily::Oki;
  std::vector<LinkStep> links;
  // 513 and 521 get no `link.txt` from `ScriptJobs`, so a firmware link for them would have no
  // script to read.
  if (!TakesStandardFirmware(id)) {
    links.push_back(
        {"Linking the firmware", "link.txt", "map.txt", firmware, "obj545.o", kFirmwareImage});
  }
  if (HasSecondFirmware(id)) {
    links.push_back({"Linking the second firmware", "FirmwarelinkA.txt", "mapA.txt", firmware,
                     "obj545A.o", kSecondFirmwareImage});
  }
  links.push_back({"Linking the ladder image",
                   "ladder_link.txt",
                   "LadderMap.txt",
                   {"ImmediateIO.o", "MonitorFunctions.o"},
                   "MainLadder.o",
                   kLadderImage,
                   smallLadderArea});
  // The second image has its own script and output, so the two ladder links do not overwrite each
  // other. 821 also swaps in its own immediate I/O object; the others reuse the first image's.
  if (HasSecondLadder(id)) {
    links.push_back({"Linking the second ladder image",
                     "ladder_linkA.txt",
                     "LadderMapA.txt",
                     {id == 821 ? "ImmediateIOA.o" : "ImmediateIO.o", "MonitorFunctions.o"},
                     "MainLadderA.o",
                     kSecondLadderImage,
                     smallLadderArea});
  }
  return links;
}

// Names everything `BuildFirmware` writes before the tools run, so that its cleanup covers sources
// and scripts alike.
std::vector<std::string> GeneratedFileNames(const std::vector<GeneratedFile>& sources,
                                            const std::vector<ScriptJob>& scripts) {
  std::vector<std::string> names;
  for (const GeneratedFile& file : sources) names.push_back(file.name);
  for (const ScriptJob& job : scripts) names.push_back(job.file);
  return names;
}

/// Every installed file the plan's commands and the scripts read: the sources compiled that the
/// build does not write, and the objects linked that no step makes. Driver objects lie elsewhere.
std::vector<std::string> InstalledInputs(const ToolPlan& plan,
                                         const std::vector<std::string>& scripts,
                                         const std::vector<GeneratedFile>& sources,
                                         const Toolchain& toolchain) {
  // The scripts need no entry here, because no test below collects a script's name.
  std::vector<std::string> generated;
  for (const GeneratedFile& file : sources) generated.push_back(file.name);
  std::vector<std::string> made;
  std::vector<std::string> read;
  for (const std::vector<ToolStep>& stage : plan.stages) {
    for (const ToolStep& step : stage) {
      const std::vector<std::string>& arguments = step.command.arguments;
      for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An argument's role is told by the one before it: `-c PID.c -o PID.o` reads `PID.c` and
        // makes `PID.o`. The first argument has none before it and gets an empty string.
        const std::string before = i > 0 ? arguments[i - 1] : "";
        // Tested first, so that an output ending in `.o` is not taken for an input. The later `.o`
        // test is limited to the linker because copy steps take linked outputs such as `obj545.o`,
        // which no installation has to hold.
        if (before == "-o") {
          made.push_back(argument);
        } else if (before == "-c" ||
                   (step.command.program == toolchain.linker && argument.ends_with(".o") &&
                    argument.find('/') == std::string::npos)) {
          read.push_back(argument);
        }
      }
    }
  }
  // A script names the objects whose sections it places, as "Datareg.o(.bss)".
  for (const std::string& script : scripts) {
    // In `Datareg.o(.bss)` the match is at 7, the walk back ends at 0, and `substr(0, 9)` gives
    // `Datareg.o`.
    for (std::size_t at = script.find(".o("); at != std::string::npos;
         at = script.find(".o(", at + 1)) {
      std::size_t first = at;
      // The cast matters: `std::isalnum` is undefined for a negative `char`.
      while (first > 0 && (std::isalnum(static_cast<unsigned char>(script[first - 1])) != 0 ||
                           script[first - 1] == '_')) {
        --first;
      }
      // A pattern such as `*.o(.text)` has no name character before the dot, so it names no file
      // and is skipped.
      if (first < at) read.push_back(script.substr(first, at + 2 - first));
    }
  }
  std::vector<std::string> needed;
  for (const std::string& name : read) {
    const auto has = [&](const std::vector<std::string>& names) {
      return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Filtering waits until all stages and scripts are read, so it does not matter whether a file
    // is made before or after the step that names it. Each name is kept once, in the order of
    // first use.
    if (!has(made) && !has(generated) && !has(needed)) needed.push_back(name);
  }
  return needed;
}

// Stops at the first missing file and names it in the message; an empty list passes.
Status CheckInstalled(const std::string& code, const std::vector<std::string>& needed,
                      const Path& folder) {
  for (const std::string& name : needed) {
    if (!os::FileExists(folder / name)) {
      return Failure(
          os::Format("The firmware of model %s is not installed: %s is missing from "
                     "%s, so no firmware can be built for it.",
                     code.c_str(), name.c_str(), folder.c_str()));
    }
  }
  return {};
}

}  // namespace

// The three mappings run in turn, each on the result of the one before, so their order can matter.
ProductId FamilyBaseModelId(ProductId product) {
  ProductId id = product;
  for (auto base : {model::GetGraphicFamilyBaseProductId, model::GetIOFamilyBaseProductId,
                    model::GetZetaBaseProductId}) {
    // A mapping answers 0 when it has no base for the id, and the id then stays as it was.
    if (const ProductId mapped = base(id); mapped != 0) id = mapped;
  }
  return id;
}

// 845 and 821 are kept from the mapping because `ScriptJobs` tests for them by their own ids.
ProductId EffectiveModelId(ProductId product) {
  if (product == 845 || product == 821) return product;
  return FamilyBaseModelId(product);
}

// The Lh7a400 tests come first, so a 320x240 product with an Ethernet port is Lh7a400 and not
// Sharp. Whatever matches nothing is Oki. The product's own id is used here, not the family's
// base.
ProcessorFamily FamilyOf(ProductId product) {
  using model::DisplayClass;
  const DisplayClass display = model::GetDisplayClass(product);
  if (display == DisplayClass::Graphic800x600 || model::ModelHasEthernetPort(product) ||
      product == 721 || product == 722) {
    return ProcessorFamily::Lh7a400;
  }
  return display == DisplayClass::Graphic320x240 ? ProcessorFamily::Sharp : ProcessorFamily::Oki;
}

ScriptForm ScriptFormOf(ProductId product) {
  return FamilyOf(product) == ProcessorFamily::Lh7a400 ? ScriptForm::Lh7a400 : ScriptForm::Later;
}

// `ScriptJobs` tests the same two ids on its own; a product added here needs its ladder-only entry
// there as well.
bool TakesStandardFirmware(ProductId product) { return product == 513 || product == 521; }

bool HasReadyMadeFirmware(ProductId product) {
  return product == 703 || product == 704 || model::IsLaterMuraModel(product);
}

// The choice goes by the effective id, so variants share their family's maps, except where a test
// names `product` itself. File names must be those that `Links` and the 701 plan pass to the
// linker.
std::vector<ScriptJob> ScriptJobs(ProductId product) {
  constexpr auto kFirmware = LinkedImage::Firmware;
  constexpr auto kLadder = LinkedImage::Ladder;
  const auto pair = [](LinkerMap map) {
    return std::vector<ScriptJob>{{"link.txt", map, kFirmware}, {"ladder_link.txt", map, kLadder}};
  };
  const ProductId id = EffectiveModelId(product);
  const ScriptJob secondLadder = {"ladder_linkA.txt", LinkerMap::AlternativeLadder, kLadder};
  const std::vector<ScriptJob> tenFamily = {
      {"link.txt", LinkerMap::General, kFirmware},
      {"FirmwarelinkA.txt", LinkerMap::AlternativeFirmware, kFirmware},
      {"ladder_link.txt", LinkerMap::General, kLadder}};
  if (id == 501 || id == 845) return tenFamily;
  if (id == 821) {
    // 821 needs both extras: its own second ladder script, then the three of the 10 family, four
    // scripts in all.
    std::vector<ScriptJob> jobs = {secondLadder};
    jobs.insert(jobs.end(), tenFamily.begin(), tenFamily.end());
    return jobs;
  }
  if (In(id, {505, 508, 509})) {
    std::vector<ScriptJob> jobs = pair(LinkerMap::General);
    // Inserted at the front, which gives `ladder_linkA.txt`, `link.txt`, `ladder_link.txt`.
    jobs.insert(jobs.begin(), secondLadder);
    return jobs;
  }
  if (In(id, {502, 503, 504, 507, 512, 921})) return pair(LinkerMap::General);
  if (In(id, {511, 514})) return pair(LinkerMap::Small);
  // The products without I/O of their own take the ready-made standard build, and link only
  // their ladder.
  if (In(product, {513, 521})) return {{"ladder_link.txt", LinkerMap::Sharp285Standard, kLadder}};
  // Only variants with these bases get this far, since 513 and 521 themselves returned just above.
  // With the tests swapped, those two would get a firmware script that nothing links.
  if (In(id, {513, 521})) return pair(LinkerMap::Sharp285);
  if (Between(id, 522, 525)) return pair(LinkerMap::Panel760);
  if (model::IsBigGraphicBase(id)) return pair(LinkerMap::EthernetModel);
  // 701 has no ladder image, which matches its own branch in `FirmwareToolPlan`.
  if (id == 701) return {{"link.txt", LinkerMap::Mura, kFirmware}};
  // An empty list means there is no memory map, and `BuildFirmware` refuses the product.
  return {};
}

// Compiles, links and copies are separate stages because each needs the files of the one before.
ToolPlan FirmwareToolPlan(const FirmwareBuildSettings& settings, const Toolchain& toolchain,
                          const Path& folder, const Path& driverFolder) {
  ToolPlan plan;
  std::vector<ToolStep> links;
  std::vector<ToolStep> copies;
  if (settings.product == 701) {
    plan.stages.push_back({{"Compiling AnalogIO.c", toolchain.Compile(folder, "AnalogIO.c")}});
    std::vector<std::string> objects;
    // Without logger printing the command line names no objects, and the link relies on what its
    // script brings in.
    if (settings.loggerPrints) objects = FirmwareObjects(settings, driverFolder);
    links.push_back(
        {"Linking the firmware", toolchain.Link(folder, "link.txt", "map.txt", objects)});
    copies.push_back({"Making " + std::string(kFirmwareImage),
                      toolchain.CopyToBinary(folder, "obj545.o", kFirmwareImage)});
    plan.results.push_back(folder / kFirmwareImage);
  } else {
    plan.stages.push_back(Compiles(settings, toolchain, folder));
    for (const LinkStep& link : Links(settings, driverFolder)) {
      std::vector<std::string> objects = link.objects;
      ToolStep step{link.title,
                    toolchain.Link(folder, link.script, link.map, objects, link.dropUnreached)};
      // Only a ladder link gets this message, as its size depends on the user's blocks. The text
      // holds one `%u`, for the number of bytes over.
      if (link.image == kLadderImage || link.image == kSecondLadderImage) {
        step.tooLarge =
            "The ladder image is %u bytes larger than the unit's ladder area. Use fewer or "
            "smaller ladder blocks.";
        step.map = link.map;
      }
      links.push_back(std::move(step));
      copies.push_back(
          {"Making " + link.image, toolchain.CopyToBinary(folder, link.output, link.image)});
      plan.results.push_back(folder / link.image);
    }
  }
  plan.stages.push_back(std::move(links));
  plan.stages.push_back(std::move(copies));
  // No build of this model leaves these; an earlier one may have.
  for (const char* image :
       {kFirmwareImage, kSecondFirmwareImage, kLadderImage, kSecondLadderImage}) {
    const Path path = folder / image;
    // Whatever the model, the list ends up with all four image paths: 701 starts with
    // `Firmware.abs` and gains the other three here.
    if (std::find(plan.results.begin(), plan.results.end(), path) == plan.results.end()) {
      plan.results.push_back(path);
    }
  }
  return plan;
}

Status BuildFirmware(const FirmwareBuildSettings& settings,
                     const std::vector<GeneratedFile>& sources, const Toolchain& toolchain,
                     const Path& folder, const Path& driverFolder, BuildProgress* progress) {
  // Counts as success without touching the folder. It comes before the script test because a
  // product that builds nothing needs no memory map.
  if (HasReadyMadeFirmware(settings.product)) return {};
  const std::vector<ScriptJob> scripts = ScriptJobs(settings.product);
  if (scripts.empty()) {
    return Failure(os::Format("No firmware can be built for product %u: it has no memory map.",
                              static_cast<unsigned>(settings.product)));
  }
  const LinkerScriptInputs inputs{.modelCode = settings.modelCode,
                                  .vertical = settings.vertical,
                                  .productId = static_cast<int>(settings.product),
                                  .libraryFolders = toolchain.libraryFolders};
  // `texts[i]` belongs to `scripts[i]`; the write loop below relies on the two lists running in
  // step.
  std::vector<std::string> texts;
  for (const ScriptJob& job : scripts) {
    texts.push_back(LinkerScript(job.map, ScriptFormOf(settings.product), job.image, inputs));
  }
  const ToolPlan plan = FirmwareToolPlan(settings, toolchain, folder, driverFolder);
  // The check needs the finished script texts, since they name objects too. It runs before the
  // first write, so a refusal here leaves nothing to clean up.
  ORVEK_TRY(
      CheckInstalled(settings.modelCode, InstalledInputs(plan, texts, sources, toolchain), folder));
  // From here on a failure is kept in `outcome` instead of returned, so that the removal at the
  // end is reached in every case.
  Status outcome = WriteSourceSet(folder, {.files = sources});
  for (std::size_t i = 0; i < scripts.size() && outcome; ++i) {
    outcome = os::ReplaceFile(folder / scripts[i].file, texts[i]);
  }
  if (outcome) {
    // `hardware_concurrency` may return 0 when the count is unknown; the clamp makes that 1, and
    // turns 16 into 4.
    const unsigned parallel = std::clamp(std::thread::hardware_concurrency(), 1U, 4U);
    outcome = RunToolPlan(plan, progress, parallel);
  }
  // The generated sources and scripts are the project's, not the installation's.
  for (const std::string& name : GeneratedFileNames(sources, scripts)) {
    (void)os::RemoveFile(folder / name);
  }
  // The results of the removals are dropped, so the caller gets the outcome of the writes and the
  // build.
  return outcome;
}

}  // namespace orvek::build
