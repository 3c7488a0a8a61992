/*
 * Links small objects with the generated linker scripts and checks where the symbols land and
 * which images are refused. LinkerScript turns a map, a script form, the kind of image and the
 * unit's data into a script; the fixture compiles the objects such a script names, and Link runs
 * the panel's linker and returns its failures, empty on success. Firmware and ladder are separate
 * images that must agree on the address of the shared registers. Overflow tests add an object that
 * is too large for one area and look for the linker's message. The last tests search the script
 * text alone and link nothing.
 */
#include "studio/build/linker_scripts.h"

#include <gmock/gmock.h>

#include <cstring>

#include "platform/os/text.h"
#include "studio/build/ladder_sources.h"
#include "studio/build/tool_runner.h"
#include "studio/fblocks/analog_section.h"
#include "studio/fblocks/analog_source.h"
#include "tests/studio/build/support/oki_ladder_image.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

using model::AnalogModuleConfig;
using test::CompileSource;
using test::Failures;
using test::PanelToolchain;
using test::SymbolAddress;

// Empty bodies are enough, because the images are linked and their symbols looked up, but not run.
constexpr const char* kFirstObject = R"(
void Reset_Handler(void) {}
void Tim2ir(void) {}
void Ser1IRQHandler(void) {}
void Ser2IRQHandler(void) {}
void Plc1ir(void) {}
void Plc2ir(void) {}
)";
// The section .iwram is the one that the scripts place in fast RAM.
constexpr const char* kSecondObject =
    "__attribute__((section(\".iwram\"))) int FastCode(int x) { return x + 1; }\n";
// One constant and one uninitialised variable, so that both read-only data and plain RAM get
// something to hold.
constexpr const char* kThirdObject = "const char Version[] = \"1\";\nint Counts;\n";
// Compiled into the firmware's Datareg.o and the ladder's LadderDatareg.o alike, since both images
// must see these arrays at one address. CounterRegister is the symbol by which the tests check it.
constexpr const char* kLadderRegisters =
    "unsigned char CounterRegister[712], Data_Reg_Arry[2000], Sys_Reg_Arry[256];\n"
    "unsigned char TimerRegister[256];\nunsigned int CurrentRateVal[5], PrevRateVal[5];\n";
constexpr const char* kLadderCoils =
    "unsigned char InternalCoil[626], OutputCoil[14], InputCoil[14], SystemCoil[14];\n"
    "volatile unsigned char SLV_REN;\n";

// One linker map with what its object names are made of: the model code in front and the suffix
// behind, as in UoneA.o for model U with suffix A.
struct MapCase {
  LinkerMap map;
  ProcessorFamily family;
  const char* suffix;
  const char* modelCode = "U";
};

// Rows of one family stand together, so CompileLogicFreeSources compiles at most three times while
// the test walks through them.
constexpr MapCase kMaps[] = {
    {LinkerMap::General, ProcessorFamily::Oki, ""},
    {LinkerMap::Mura, ProcessorFamily::Oki, "", "M"},
    {LinkerMap::AlternativeFirmware, ProcessorFamily::Oki, "A"},
    {LinkerMap::Small, ProcessorFamily::Oki, ""},
    {LinkerMap::AlternativeLadder, ProcessorFamily::Oki, ""},
    {LinkerMap::Sharp285, ProcessorFamily::Sharp, ""},
    {LinkerMap::EthernetModel, ProcessorFamily::Lh7a400, ""},
    {LinkerMap::Panel760, ProcessorFamily::Lh7a400, ""},
};

// Holds a folder of compiled objects that the link tests share. A fresh fixture is made for each
// test, so a test may overwrite an object or add its own without touching another test. If an
// assertion in SetUp fails, the test body does not run.
class LinkerScripts : public testing::Test {
 protected:
  void SetUp() override {
    // The board of the small units has no fast RAM.
    ASSERT_EQ(CompileSource(folder.Get(), "Mone.c", kFirstObject), "");
    ASSERT_EQ(CompileSource(folder.Get(), "Mtwo.c", "int Two(int x) { return x + 2; }\n"), "");
    ASSERT_EQ(CompileSource(folder.Get(), "Mthree.c", kThirdObject), "");
    // Both sets are needed: the names without a suffix for most maps, those with A for the
    // alternative firmware.
    for (const char* suffix : {"", "A"}) {
      for (const auto& [stem, text] :
           {std::pair{"one", kFirstObject}, {"two", kSecondObject}, {"three", kThirdObject}}) {
        ASSERT_EQ(CompileSource(folder.Get(), std::string("U") + stem + suffix + ".c", text), "");
      }
    }
    ASSERT_EQ(CompileSource(folder.Get(), "Datareg.c", kLadderRegisters), "");
    ASSERT_EQ(CompileSource(folder.Get(), "TUKCOIL.c", "unsigned char InternalCoil[626];\n"), "");
    // The linker loads every object that a script names, whether or not the command line does.
    for (const char* stub : {"ANA", "ANA_A", "AnalogIO", "OKI_FIQ", "OKI_IRQ"}) {
      ASSERT_EQ(CompileSource(folder.Get(), std::string(stub) + ".c", "typedef int Empty;\n"), "");
    }
    ASSERT_EQ(CompileSource(folder.Get(), "LadderDatareg.c", kLadderRegisters), "");
    // The ladder image needs all four coil arrays and SLV_REN of its own, while the firmware's
    // TUKCOIL.o gets by with InternalCoil.
    ASSERT_EQ(CompileSource(folder.Get(), "LadderTukcoil.c", kLadderCoils), "");
    // These two are the real runtime sources of the ladder image. They are copied because the
    // compiler works in the test's folder.
    const Path runtime = orvek::test::SourceFolder() / "firmware" / "ladder-runtime";
    for (const char* name : {"ImmediateIO.c", "MonitorFunctions.c"}) {
      ASSERT_OK(os::CopyFile(runtime / name, folder / name));
      ASSERT_EQ(Failures(PanelToolchain().Compile(folder.Get(), name)), "");
    }
  }

  /// Compiles the sources of a project without logic for the family, unless they are compiled.
  void CompileLogicFreeSources(ProcessorFamily family) {
    // The objects have the same names for all families, so a change of family overwrites them and
    // the images must be linked one family at a time.
    if (compiledFamily == family) return;
    // Set before the compilation, so a family that fails is reported once and not tried again. The
    // assertions below leave only this function, not the test that called it.
    compiledFamily = family;
    const LadderSourceSet sources =
        GenerateLadderSources({.kind = WriteKind::Download, .eepromFamily = family}, {});
    ASSERT_OK(WriteSourceSet(folder.Get(), sources));
    for (const char* name : {"ExecuteLogic.c", "Ladder.c", "tuktimerisr.c"}) {
      // The scripts' object is ladder.o in lower case, so this one source needs its object named;
      // an empty name leaves the choice to Compile. The comparison goes through std::string
      // because comparing two char pointers would compare addresses.
      const std::string object = name == std::string("Ladder.c") ? "ladder.o" : "";
      ASSERT_EQ(Failures(PanelToolchain().Compile(folder.Get(), name, {}, object)), "");
    }
  }

  // Writes the script into the folder and links with it. The result is empty on success and holds
  // the linker's messages otherwise, so callers can compare it with an empty string or search it.
  std::string Link(const std::string& script, const std::string& text,
                   const std::vector<std::string>& objects) {
    orvek::test::Must(os::ReplaceFile(folder / script, text));
    return Failures(PanelToolchain().Link(folder.Get(), script, script + ".map", objects));
  }

  orvek::test::TemporaryFolder folder;
  std::optional<ProcessorFamily> compiledFamily;
};

TEST_F(LinkerScripts, EveryMapLinksAndSharesItsRegistersWithItsLadderImage) {
  for (const MapCase& mapCase : kMaps) {
    for (const ScriptForm form : {ScriptForm::Lh7a400, ScriptForm::Later}) {
      SCOPED_TRACE(testing::Message() << "map " << int(mapCase.map) << ", form " << int(form));
      const LinkerScriptInputs inputs{.modelCode = mapCase.modelCode,
                                      .libraryFolders = PanelToolchain().libraryFolders};
      // Zero means that the map has no register block shared with a ladder image; the check for an
      // empty ladder script below relies on that.
      const unsigned shared = SharedRegisterAddress(mapCase.map);
      const std::string firmware = LinkerScript(mapCase.map, form, LinkedImage::Firmware, inputs);
      // An empty script means that this map has no firmware in this form, so there is nothing to
      // link.
      if (!firmware.empty()) {
        const std::string stem = mapCase.modelCode;
        const std::string suffix = mapCase.suffix;
        ASSERT_EQ(
            Link("link.txt", firmware,
                 {stem + "one" + suffix + ".o", stem + "two" + suffix + ".o",
                  stem + "three" + suffix + ".o", "Datareg.o", "TUKCOIL.o", "-o", "firmware.elf"}),
            "");
        const Path image = folder / "firmware.elf";
        EXPECT_TRUE(SymbolAddress(image, "Reset_Handler"));
        if (shared != 0) {
          EXPECT_EQ(SymbolAddress(image, "CounterRegister"), shared);
        }
      }
      const std::string ladder = LinkerScript(mapCase.map, form, LinkedImage::Ladder, inputs);
      if (ladder.empty()) {
        // A map without a ladder script must not claim a shared address either.
        EXPECT_EQ(shared, 0U);
        continue;
      }
      // Done only for maps that have a ladder image, and after the firmware link, which does not
      // use these objects.
      CompileLogicFreeSources(mapCase.family);
      ASSERT_EQ(
          Link("ladder_link.txt", ladder,
               {"ExecuteLogic.o", "ladder.o", "tuktimerisr.o", "LadderDatareg.o", "LadderTukcoil.o",
                "ImmediateIO.o", "MonitorFunctions.o", "-o", "ladder.elf"}),
          "");
      const Path image = folder / "ladder.elf";
      EXPECT_EQ(SymbolAddress(image, "CounterRegister"), shared);
      // The entry is the image's first byte, and its own data stay clear of the shared registers.
      const auto entry = SymbolAddress(image, "ExecuteLogic");
      const auto start = SymbolAddress(image, "_bstart");
      const auto end = SymbolAddress(image, "_edata");
      // The addresses are optional values that are dereferenced next, so a missing symbol has to
      // end the test here.
      ASSERT_TRUE(entry && start && end);
      // Holds because no product number is given, as for the Oki area at 0x70000. The area of
      // product 909 at 0x7D800 would not pass this check.
      EXPECT_EQ(*entry & 0xFFFF, 0U);
      // Data that start below the shared block must end at or before it. Data that start above it
      // grow away from it and need no check.
      if (*start < shared) {
        EXPECT_LE(*end, shared);
      }
    }
  }
}

TEST_F(LinkerScripts, AnOkiImageThatPassesItsAreaFailsToLinkWithTheLinkersMessage) {
  // 63,472 bytes of 0x70000's area, 2,480 of the ladder's own data up to the shared block, and
  // the firmware up to its trailer below the power-down sector at 0x43000.
  CompileLogicFreeSources(ProcessorFamily::Oki);
  // Each source fills one section, so that a failure can be traced to one limit. Code.s is a
  // single byte over 63,472 and Data.s a single byte over 2,480, which is 0x50001000 - 0x50000650.
  // Few.s is small enough to link and serves as the counter-check.
  for (const auto& [name, text] : {std::pair{"Code.s", ".text\n.space 63473\n"},
                                   {"Data.s", ".bss\n.space 2481\n"},
                                   {"Firmware.s", ".text\n.space 0x3AFF1\n"},
                                   {"Few.s", ".bss\n.space 100\n"},
                                   {"Loaded.s", ".text\n.space 60600\n.data\n.space 600\n"}}) {
    ASSERT_EQ(CompileSource(folder.Get(), name, text), "") << name;
  }
  const LinkerScriptInputs inputs{
      .modelCode = "U", .productId = 901, .libraryFolders = PanelToolchain().libraryFolders};
  const std::vector<std::string> ladder = {"ExecuteLogic.o",    "ladder.o",        "tuktimerisr.o",
                                           "LadderDatareg.o",   "LadderTukcoil.o", "ImmediateIO.o",
                                           "MonitorFunctions.o"};
  // Links the ladder with one more object, or with none if extra is null. The unit's data are a
  // parameter because the product number decides which area the script uses.
  const auto linkLadder = [&](const LinkerScriptInputs& unit, const char* extra) {
    std::vector<std::string> objects = ladder;
    if (extra != nullptr) objects.push_back(extra);
    objects.insert(objects.end(), {"-o", "ladder.elf"});
    return Link("ladder_link.txt",
                LinkerScript(LinkerMap::General, ScriptForm::Later, LinkedImage::Ladder, unit),
                objects);
  };
  EXPECT_THAT(linkLadder(inputs, "Code.o"), testing::HasSubstr("region `rom'"));
  EXPECT_THAT(linkLadder(inputs, "Data.o"), testing::HasSubstr("region `ram'"));
  // The initialised data's copy lies behind the code, where the linker checks no region.
  EXPECT_THAT(linkLadder(inputs, "Loaded.o"),
              testing::HasSubstr("the initialised data pass the end of the image's area"));
  EXPECT_EQ(linkLadder(inputs, "Few.o"), "");
  const std::string firmware =
      LinkerScript(LinkerMap::General, ScriptForm::Later, LinkedImage::Firmware, inputs);
  const auto linkFirmware = [&](const char* extra) {
    return Link(
        "link.txt", firmware,
        {"Uone.o", "Utwo.o", "Uthree.o", "Datareg.o", "TUKCOIL.o", extra, "-o", "firmware.elf"});
  };
  EXPECT_THAT(linkFirmware("Firmware.o"), testing::HasSubstr("region `rom'"));
  // The firmware's data leave the user stack 2 KB below its top at 0x50007BCC; the interrupt
  // entries that stay in internal RAM end before the ladder image's data at 0x50000650.
  ASSERT_EQ(CompileSource(folder.Get(), "Data.s", ".bss\n.space 0x5000\n"), "");
  EXPECT_EQ(linkFirmware("Data.o"), "");
  ASSERT_EQ(CompileSource(folder.Get(), "Data.s", ".bss\n.space 0x5800\n"), "");
  EXPECT_THAT(linkFirmware("Data.o"), testing::HasSubstr("region `ram2'"));
  // Replaces the empty stub of the same name. The object list does not mention it, but the script
  // does, so the linker takes it in. It stays in the folder, so firmware links that should succeed
  // have to come before it.
  ASSERT_EQ(CompileSource(folder.Get(), "OKI_FIQ.s", ".section .iwram,\"ax\"\n.space 0x54\n"), "");
  EXPECT_THAT(linkFirmware("Few.o"),
              testing::HasSubstr("the interrupt entries reach the ladder image's data"));

  // 909's ladder area is 0x7D800's 8,176 bytes, where a project without blocks fits.
  LinkerScriptInputs h140 = inputs;
  h140.productId = 909;
  EXPECT_EQ(linkLadder(h140, nullptr), "");
  EXPECT_EQ(SymbolAddress(folder / "ladder.elf", "ExecuteLogic"), 0x7D800U);
  EXPECT_THAT(linkLadder(h140, "Code.o"), testing::HasSubstr("region `rom'"));
}

// A ladder whose code fits but whose initialised data's copy behind it does not is told by how
// many bytes, as one whose code passes the area is.
TEST_F(LinkerScripts, ALadderWhoseInitialisedDataPassItsAreaIsRefusedWithTheBytesTooMany) {
  CompileLogicFreeSources(ProcessorFamily::Oki);
  const LinkerScriptInputs inputs{
      .modelCode = "U", .productId = 901, .libraryFolders = PanelToolchain().libraryFolders};
  // The script does not depend on the size of the data, so one copy serves both links.
  ASSERT_OK(os::ReplaceFile(
      folder / "ladder_link.txt",
      LinkerScript(LinkerMap::General, ScriptForm::Later, LinkedImage::Ladder, inputs)));
  // Builds the oversized object, links it as a step of a tool plan and returns the plan's refusal.
  // An unexpected success gives an empty text, which then fails the comparisons on the result.
  const auto refusal = [&](unsigned data) {
    const std::string source = os::Format(".text\n.space 60600\n.data\n.space %u\n", data);
    EXPECT_EQ(CompileSource(folder.Get(), "Loaded.s", source), "");
    // The last text is the message for an image that is too large; its %u takes the number of
    // bytes.
    ToolStep step{"Linking the ladder",
                  PanelToolchain().Link(folder.Get(), "ladder_link.txt", "ladder_map.txt",
                                        {"ExecuteLogic.o", "ladder.o", "tuktimerisr.o",
                                         "LadderDatareg.o", "LadderTukcoil.o", "ImmediateIO.o",
                                         "MonitorFunctions.o", "Loaded.o", "-o", "ladder.elf"}),
                  "The ladder image is %u bytes larger than its area."};
    // Must be the same map file that Link was given above.
    step.map = "ladder_map.txt";
    const Status linked = RunToolPlan({.stages = {{step}}}, nullptr, 1);
    EXPECT_FALSE(linked);
    return linked ? std::string() : linked.Why().text;
  };
  const std::string over600 = refusal(600), over700 = refusal(700);
  EXPECT_THAT(over600, testing::StartsWith("The ladder image is "));
  EXPECT_THAT(over600, testing::HasSubstr(kDataPastAreaMessage)) << "and the linker's lines";
  // Reads the number behind the fixed opening words, which the check above has confirmed for the
  // first text.
  const auto excess = [](const std::string& text) {
    return os::LeadingInteger(std::string_view(text).substr(std::strlen("The ladder image is ")));
  };
  EXPECT_GT(excess(over600), 0);
  // The exact excess depends on the size of the ladder's own code, so the test compares two links
  // instead: 100 bytes more data must give a number larger by 100. Both sizes are multiples of 4,
  // so word alignment does not disturb the difference.
  EXPECT_EQ(excess(over700) - excess(over600), 100) << over600 << "\n" << over700;
}

TEST(OkiLadderImage, LinksItsAnalogSourceWithTheAnalogBoardOfItsModelFolder) {
  // A 140 with thermocouples, an RTD and two calibrated current outputs: the generated analog
  // source, the analog board and the unit's immediate I/O in the ladder area and its own RAM.
  AnalogModuleConfig config;
  fblocks::SetDefaultAnalogChannels(config, 901, 4, 4, 1);
  config.inputs.calibration = 1;
  config.outputs.calibration = 1;
  // Gives the four inputs the same letter but the different ranges 0 to 3, so that the generated
  // source has to deal with several ranges at once.
  for (int i = 0; i < 4; ++i) {
    config.inputs.letters[i] = 'T';
    config.inputs.ranges[i] = i;
  }
  const orvek::test::TemporaryHome home;
  const orvek::test::TemporaryFolder folder;
  const test::OkiLadderImage ladder =
      test::LinkOkiLadderImage(PanelToolchain(), home, folder.Get(), 901, config);
  ASSERT_EQ(ladder.failures, "");
  // MainLadder.o is the linked ladder image, in spite of its object suffix.
  const Path image = folder / "MainLadder.o";
  EXPECT_EQ(SymbolAddress(image, "ExecuteLogic"), 0x70000U);
  // Both symbols show that the analog code is really part of the image and was not merely accepted
  // on the command line.
  EXPECT_TRUE(SymbolAddress(image, "LINEARIZE"));
  EXPECT_TRUE(SymbolAddress(image, "ADC_WORD"));
  EXPECT_EQ(SymbolAddress(image, "CounterRegister"), 0x50001000U);
  // The image's own data must stop where the shared registers begin.
  EXPECT_LE(*SymbolAddress(image, "_edata"), 0x50001000U);
}

// The 285/545 board keeps the firmware's length word at 0x4FFF0, the ladder's at 0x3A0000 and the
// logger's pages from RAM 0x04018000; its stacks lie under the hand-over cells, from 0x60006000.
// An image that would reach one of them fails its link instead of running into it, by the scripts
// that Orvek32 writes and by those of the project's own build of the line's firmware, in both of
// its places.
TEST_F(LinkerScripts, A285ImageThatPassesItsAreaFailsItsLink) {
  struct Case {
    const char* what;
    const char* stem;
    const char* two;
    const char* three;
    bool fits;
  };
  // From the origin 0x00010000 to the length word at 0x4FFF0 there are 0x3FFF0 bytes: a table of
  // 0x3E000 leaves 0x1FF0 for all other code, and one of 0x40000 can not fit. The first case
  // brings code, fast code and data near their limits together; each other case passes a single
  // limit. Data has no initialiser, so it takes up RAM without lengthening the image.
  const Case cases[] = {
      {"everything at its largest", "F",
       "__attribute__((section(\".iwram\"))) char Fast[0x1F00] = {1};\n",
       "const char Table[0x3E000] = {1};\nchar Data[0x15000];\n", true},
      {"code past 0x4FFF0", "R", kSecondObject, "const char Table[0x40000] = {1};\n", false},
      {"fast code into the stacks", "I",
       "__attribute__((section(\".iwram\"))) char Fast[0x2001] = {1};\n", kThirdObject, false},
      {"data into the logger's pages", "D", kSecondObject, "char Data[0x16000];\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stem serves as the model code, so each case gets objects of its own and the script asks
    // for exactly those.
    const std::string stem = c.stem;
    ASSERT_EQ(CompileSource(folder.Get(), stem + "one.c", kFirstObject), "");
    ASSERT_EQ(CompileSource(folder.Get(), stem + "two.c", c.two), "");
    ASSERT_EQ(CompileSource(folder.Get(), stem + "three.c", c.three), "");
    // Both forms must draw the same limits, so one expected result serves for both.
    for (const ScriptForm form : {ScriptForm::Lh7a400, ScriptForm::Later}) {
      const std::string script =
          LinkerScript(LinkerMap::Sharp285, form, LinkedImage::Firmware,
                       {.modelCode = stem, .libraryFolders = PanelToolchain().libraryFolders});
      const std::string failures = Link("link.txt", script,
                                        {stem + "one.o", stem + "two.o", stem + "three.o",
                                         "Datareg.o", "TUKCOIL.o", "-o", "firmware.elf"});
      EXPECT_EQ(failures.empty(), c.fits) << failures;
    }
    for (const char* origin : {"0x00010000", "0x00380000"}) {
      SCOPED_TRACE(origin);
      // The project's own scripts are read from its source folder and linked unchanged, with the
      // same objects and the same expected result as the generated ones.
      const std::vector<std::uint8_t> shipped = orvek::test::Must(
          os::ReadFile(Path(ORVEK_285_SCRIPTS) / (std::string("fw285_") + origin + ".ld")));
      const std::string failures = Link("fw285.ld", {shipped.begin(), shipped.end()},
                                        {stem + "one.o", stem + "two.o", stem + "three.o",
                                         "Datareg.o", "TUKCOIL.o", "-o", "firmware.elf"});
      EXPECT_EQ(failures.empty(), c.fits) << failures;
    }
  }

  CompileLogicFreeSources(ProcessorFamily::Sharp);
  // Brackets the end of the ladder's area: a table of 0x1C000 bytes, 114,688, still fits beside
  // the ladder's own code, and one of 0x20000, 131,072, does not.
  for (const auto& [size, fits] : {std::pair{"0x1C000", true}, {"0x20000", false}}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(CompileSource(folder.Get(), "Table.c",
                            std::string("const char Table[") + size + "] = {1};\n"),
              "");
    const std::string script =
        LinkerScript(LinkerMap::Sharp285, ScriptForm::Later, LinkedImage::Ladder,
                     {.libraryFolders = PanelToolchain().libraryFolders});
    const std::string failures =
        Link("ladder_link.txt", script,
             {"ExecuteLogic.o", "ladder.o", "tuktimerisr.o", "LadderDatareg.o", "LadderTukcoil.o",
              "ImmediateIO.o", "MonitorFunctions.o", "Table.o", "-o", "ladder.elf"});
    EXPECT_EQ(failures.empty(), fits) << failures;
  }
}

TEST(LinkerScriptNames, VerticalUnitsGetTheirOwnObjectsWhereTheMapKnowsThem) {
  const LinkerScriptInputs vertical{
      .modelCode = "140", .vertical = true, .libraryFolders = {"/lib/arm"}};
  const std::string later =
      LinkerScript(LinkerMap::General, ScriptForm::Later, LinkedImage::Firmware, vertical);
  EXPECT_TRUE(later.starts_with("SEARCH_DIR(\"/lib/arm\")\n"));
  EXPECT_NE(later.find("140Vone.o(.text)"), std::string::npos);
  EXPECT_NE(later.find("140Vthree.o(.text)"), std::string::npos);
  // The library folders are written as SEARCH_DIR lines in the later form only.
  EXPECT_EQ(LinkerScript(LinkerMap::General, ScriptForm::Lh7a400, LinkedImage::Firmware, vertical)
                .find("SEARCH_DIR"),
            std::string::npos);
  EXPECT_NE(LinkerScript(LinkerMap::Small, ScriptForm::Later, LinkedImage::Firmware, vertical)
                .find("140one.o(.text)"),
            std::string::npos);
  EXPECT_NE(LinkerScript(LinkerMap::AlternativeFirmware, ScriptForm::Lh7a400, LinkedImage::Firmware,
                         vertical)
                .find("140oneA.o(.text)"),
            std::string::npos);
}

// Both products have the model code 720, so the product number alone has to choose between the
// stems 720 and 720K.
TEST(LinkerScriptNames, TheKeypadPanelOfTheTwo720ModelsTakesItsOwnFirmwareObjects) {
  for (const auto& [product, stem] : {std::pair{721, "720"}, std::pair{722, "720K"}}) {
    const std::string script =
        LinkerScript(LinkerMap::EthernetModel, ScriptForm::Lh7a400, LinkedImage::Firmware,
                     {.modelCode = "720", .productId = product});
    for (const char* object : {"one", "two", "three"}) {
      EXPECT_NE(script.find(std::string(stem) + object + ".o("), std::string::npos)
          << product << " " << object;
    }
    // Checked in both directions: 722 must name the K objects and 721 must not.
    EXPECT_EQ(script.find("720Kone") != std::string::npos, product == 722);
  }
}

// The name ANA.o is no part of ANA_A.o, so each search can match only the object meant for its
// product.
TEST(LinkerScriptNames, TheSecondLadderImageTakesTheAnalogObjectOfItsProduct) {
  for (const auto& [product, object] : {std::pair{821, "ANA.o(.text"}, {505, "ANA_A.o(.text"}}) {
    const std::string script = LinkerScript(LinkerMap::AlternativeLadder, ScriptForm::Later,
                                            LinkedImage::Ladder, {.productId = product});
    EXPECT_NE(script.find(object), std::string::npos) << product;
    EXPECT_NE(script.find("OUTPUT (MainLadderA.o)"), std::string::npos);
  }
  // For product 641 the later form puts the interrupt code of ExIntr_HSC.o into fast RAM; the
  // other form must not mention that object at all.
  const std::string fast = LinkerScript(LinkerMap::Sharp285, ScriptForm::Later,
                                        LinkedImage::Firmware, {.productId = 641});
  EXPECT_NE(fast.find("ExIntr_HSC.o(.iwram)"), std::string::npos);
  EXPECT_EQ(LinkerScript(LinkerMap::Sharp285, ScriptForm::Lh7a400, LinkedImage::Firmware,
                         {.productId = 641})
                .find("ExIntr_HSC.o"),
            std::string::npos);
}

}  // namespace
}  // namespace orvek::build
