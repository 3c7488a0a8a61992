#include "studio/build/linker_scripts.h"

#include <optional>
#include <span>

#include "formats/flash_map.h"
#include "formats/panel_builds.h"
#include "platform/os/text.h"

namespace orvek::build {
namespace {

struct Region {
  const char* name = nullptr;  ///< Null for a region that the map lacks.
  const char* access = "";
  unsigned origin = 0;
  const char* length = "";
  unsigned bytes = 0;  ///< The length in bytes, where the map gives no text for it.
};

struct FirmwareLayout {
  const char* output;
  Region rom, ram, second;
  /// The code run from fast RAM, copied there from after the first text section; 0 for none, when
  /// the second object's code stays in the first text section.
  unsigned fastRamAddress;
  const char* fastRamRegion;
  /// The third object's code has a text section of its own, here or, when 0, right after the fast
  /// RAM code; false when it follows the first object in the first text section.
  bool separateThirdText;
  unsigned thirdTextAddress;
  /// The interrupt entries that the 285/545 start-up code takes from the script.
  bool interruptSymbols;
  /// The map names the arrays that the ladder image shares.
  bool sharedRegisters;
  unsigned bssAddress;
  const char* bssRegion;
};

struct LadderLayout {
  Region rom, ram, second;
  const char* textSection;
  /// The analog objects come before the shared register objects in the text.
  bool analogFirst;
  unsigned bss1Address;
  const char* bss1Region;
  /// Its zeroed data start where the firmware's do, so that both use one set of registers.
  unsigned bss2Address;
};

struct MapRow {
  LinkerMap map;
  std::optional<FirmwareLayout> firmware;
  std::optional<LadderLayout> ladder;
  /// Firmware and ladder images; the alternative maps make the second of a model.
  const char* ladderOutput = "MainLadder.o";
  const char* objectSuffix = "";
  bool verticalNames = false;
  /// The later form: only then are the firmware objects named vertically.
  bool verticalNamesLaterOnly = false;
  /// The later form of the general maps gives the interrupt entry code its own 4k of RAM.
  bool splitRam = false;
};

// The Oki boards: each image's region ends where its area does, its trailer left out, so that
// an image too large fails to link with the linker's message. The firmware's data end the user
// stack's room below its top, under the other modes' stacks at the top of internal RAM. The
// ladder image's own data lie below the shared block, over the firmware's internal-RAM routines,
// which are copied there again before each run; only the interrupt entries stay, below them.
constexpr unsigned kOkiSharedBlock = 0x50001000;
constexpr unsigned kOkiLadderData = 0x50000650;
constexpr Region kGeneralRom = {"rom", "rx", formats::kOkiFlashMap.firmware.start, "",
                                formats::kOkiFlashMap.firmware.Capacity()};
constexpr Region kGeneralRam = {"ram", "wi", 0x50000000, "", kOkiFirmwareDataEnd - 0x50000000};
constexpr Region kLadderRom = {"rom", "rx", formats::kOkiFlashMap.ladder.start, "",
                               formats::kOkiFlashMap.ladder.Capacity()};
/// 909's h140 build has the larger application and the smaller ladder.
constexpr Region kSmallLadderRom = {"rom", "rx", formats::kOkiLargeApplicationFlashMap.ladder.start,
                                    "", formats::kOkiLargeApplicationFlashMap.ladder.Capacity()};
constexpr Region kLadderRam = {"ram", "wi", kOkiLadderData, "", kOkiSharedBlock - kOkiLadderData};
static_assert(kOkiSharedBlock - kOkiLadderData == 2480);

constexpr FirmwareLayout kGeneralFirmware = {.output = "obj545.o",
                                             .rom = kGeneralRom,
                                             .ram = kGeneralRam,
                                             .fastRamAddress = 0x50000600,
                                             .fastRamRegion = "ram",
                                             .separateThirdText = true,
                                             .sharedRegisters = true,
                                             .bssAddress = 0x50001000,
                                             .bssRegion = "ram"};

constexpr LadderLayout kGeneralLadder = {.rom = kLadderRom,
                                         .ram = kLadderRam,
                                         .textSection = ".text",
                                         .bss1Address = 0x50000650,
                                         .bss1Region = "ram",
                                         .bss2Address = 0x50001000};

constexpr FirmwareLayout WithOutput(FirmwareLayout layout, const char* output) {
  layout.output = output;
  return layout;
}

constexpr FirmwareLayout kOnChipRamFirmware(const char* output, Region rom, Region ram,
                                            unsigned bss) {
  return {.output = output,
          .rom = rom,
          .ram = ram,
          .second = {"rom2", "rx", 0xB0001000, "2k"},
          .fastRamAddress = 0xB0001000,
          .fastRamRegion = "rom2",
          .sharedRegisters = true,
          .bssAddress = bss,
          .bssRegion = "ram"};
}

const MapRow kMaps[] = {
    {.map = LinkerMap::General,
     .firmware = kGeneralFirmware,
     .ladder = kGeneralLadder,
     .verticalNames = true,
     .splitRam = true},
    {.map = LinkerMap::Mura,
     .firmware = FirmwareLayout{.output = "obj545.o",
                                .rom = {"rom", "rx", 0x00002000, "54k"},
                                .ram = {"ram", "wi", 0x00011000, "4k"},
                                .separateThirdText = true,
                                .thirdTextAddress = 0x0000A000,
                                .bssAddress = 0x00011000,
                                .bssRegion = "ram"}},
    {.map = LinkerMap::AlternativeFirmware,
     .firmware = WithOutput(kGeneralFirmware, "obj545A.o"),
     .objectSuffix = "A",
     .verticalNamesLaterOnly = true,
     .splitRam = true},
    {.map = LinkerMap::Small,
     .firmware = kGeneralFirmware,
     .ladder =
         LadderLayout{kLadderRom, kLadderRam, {}, ".text", false, 0x50000650, "ram", 0x50001000}},
    {.map = LinkerMap::AlternativeLadder,
     .ladder = kGeneralLadder,
     .ladderOutput = "MainLadderA.o"},
    // The regions end where the board's areas do, so that an image too large for its place
    // fails the link: the firmware's code below its length word at 0x4FFF0, the ladder's below
    // 0x3A0000, both images' data below the logger's pages at 0x04018000, the fast-RAM code below
    // the stacks under the hand-over cells at 0x60007000.
    {.map = LinkerMap::Sharp285,
     .firmware = FirmwareLayout{.output = "obj545.o",
                                .rom = {"rom", "rx", 0x00010000, "0x3FFF0"},
                                .ram = {"ram", "wi", 0x04000000, "96k"},
                                .second = {"rom2", "rx", 0x60000000, "24k"},
                                .fastRamAddress = 0x60004000,
                                .fastRamRegion = "rom2",
                                .separateThirdText = true,
                                .interruptSymbols = true,
                                .sharedRegisters = true,
                                .bssAddress = 0x04002000,
                                .bssRegion = "ram"},
     .ladder = LadderLayout{{"rom", "rx", 0x00380000, "128k"},
                            {"ram", "wi", 0x04000000, "96k"},
                            {},
                            ".text",
                            true,
                            0x04000010,
                            "ram",
                            0x04002000},
     .verticalNames = true},
    // The standard layout of the products without I/O of their own: the ladder below its length
    // word at 0x4FFF0; the ready-made firmware lies at 0x380000.
    {.map = LinkerMap::Sharp285Standard,
     .ladder = LadderLayout{{"rom", "rx", 0x00010000, "0x3FFF0"},
                            {"ram", "wi", 0x04000000, "96k"},
                            {},
                            ".text",
                            true,
                            0x04000010,
                            "ram",
                            0x04002000}},
    {.map = LinkerMap::EthernetModel,
     .firmware = kOnChipRamFirmware("obj545.o", {"rom", "rx", 0x000B0000, "700k"},
                                    {"ram", "wi", 0xC0200000, "700k"}, 0xC0200000),
     .ladder = LadderLayout{{"rom", "rx", 0x00030000, "512k"},
                            {"ram", "wi", 0xC0200000, "1024k"},
                            {"ram2", "wi", 0xC0100000, "100k"},
                            "Ladder",
                            false,
                            0xC0100000,
                            "ram2",
                            0xC0200000},
     .verticalNames = true},
    {.map = LinkerMap::Panel760,
     .firmware = kOnChipRamFirmware("obj545.o", {"rom", "rx", 0x00100000, "2048k"},
                                    {"ram", "wi", 0xC0000000, "2048k"}, 0xC0000000),
     .ladder = LadderLayout{{"rom", "rx", 0x00400000, "2048k"},
                            {"ram", "wi", 0xC0000000, "1024k"},
                            {"ram2", "wi", 0xC0400000, "1024k"},
                            "Ladder",
                            false,
                            0xC0400000,
                            "ram2",
                            0xC0000000},
     .verticalNames = true},
};

const MapRow& RowOf(LinkerMap map) {
  for (const MapRow& row : kMaps) {
    if (row.map == map) return row;
  }
  return kMaps[0];
}

class ScriptText {
 public:
  void Line(const std::string& line) { text_ += line + "\n"; }
  void Lines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) Line(line);
  }
  void Memory(std::initializer_list<Region> regions) {
    Lines({"MEMORY", "{"});
    for (const Region& region : regions) {
      if (region.name) {
        const std::string length =
            region.bytes != 0 ? os::Format("0x%X", region.bytes) : std::string(region.length);
        Line(os::Format("%s(%s) : org = 0x%08X, l = %s", region.name, region.access, region.origin,
                        length.c_str()));
      }
    }
    Line("}");
  }
  /// The initialised data, loaded after the code, and the constants after them. The linker checks
  /// no region for a load address given by `AT`, so the data's copy is held to the area by hand.
  void DataAndConstants(const char* dataRegion, const char* data = "*(.data)") {
    Lines({".data _bend : AT(end)", "{", "_data = . ;", data, "_edata = . ;"});
    Line(os::Format("}>%s", dataRegion));
    // Between output sections the linker takes no semicolon after an `ASSERT`.
    Line(os::Format("ASSERT(end + SIZEOF(.data) <= ORIGIN(rom) + LENGTH(rom), \"%s\")",
                    kDataPastAreaMessage));
    Lines({". = (end + SIZEOF(.data)) ;", ".rodata . :", "{", "*(.rodata*);", "}>rom", "}"});
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

struct ObjectNames {
  std::string one, two, three;
};

ObjectNames FirmwareObjects(const MapRow& row, ScriptForm form, const LinkerScriptInputs& inputs) {
  const bool later = form == ScriptForm::Later;
  const bool vertical =
      inputs.vertical && (row.verticalNames || (row.verticalNamesLaterOnly && later));
  // A product may name its build's objects by a stem of its own in its model folder: the keypad
  // panel 722 shares the folder of the model code "720" with 721.
  const formats::PanelBuild* build = formats::FindPanelBuild(inputs.productId);
  const std::string model = build != nullptr && build->folder == inputs.modelCode
                                ? std::string(build->stem)
                                : inputs.modelCode;
  const std::string stem = model + (vertical ? "V" : "");
  return {stem + "one" + row.objectSuffix + ".o", stem + "two" + row.objectSuffix + ".o",
          stem + "three" + row.objectSuffix + ".o"};
}

bool HasInterruptObjectsInFastRam(int productId) {
  return (productId >= 641 && productId <= 644) || (productId >= 681 && productId <= 684);
}

std::string FirmwareScript(const MapRow& row, ScriptForm form, const LinkerScriptInputs& inputs) {
  const FirmwareLayout& layout = *row.firmware;
  const bool later = form == ScriptForm::Later;
  const bool split = later && row.splitRam;
  const ObjectNames objects = FirmwareObjects(row, form, inputs);
  const unsigned origin = layout.rom.origin;

  ScriptText script;
  script.Line(os::Format("OUTPUT (%s)", layout.output));
  script.Line("ENTRY(Reset_Handler)");
  const Region ram = split ? Region{"ram", "wi", layout.ram.origin, "4k"} : layout.ram;
  const Region ram2 = split ? Region{"ram2", "wi", layout.bssAddress, "",
                                     layout.ram.origin + layout.ram.bytes - layout.bssAddress}
                            : Region{};
  script.Memory({layout.rom, ram, ram2, layout.second});
  const char* bssRegion = split ? "ram2" : layout.bssRegion;

  script.Lines({"SECTIONS", "{"});
  script.Line(os::Format(". = 0x%08X ;", origin));
  script.Lines({".text1 :", "{"});
  script.Line(objects.one + "(.text)");
  if (layout.interruptSymbols) {
    script.Lines({"_timer = Tim2ir;", "_ser1 = Ser1IRQHandler;", "_ser2 = Ser2IRQHandler;",
                  "_plc1 = Plc1ir;", "_plc2 = Plc2ir;"});
  }
  if (layout.sharedRegisters) script.Lines({"_Coil = InternalCoil;", "_DataReg = Data_Reg_Arry;"});
  if (layout.fastRamAddress == 0)
    script.Lines({(objects.two + "(.text)").c_str(), "AnalogIO.o(.text)"});
  const auto thirdText = [&] {
    script.Line(objects.three + "(.text)");
    if (layout.sharedRegisters) script.Lines({"Datareg.o(.text)", "TUKCOIL.o(.text)"});
    script.Line("*(.text)");
  };
  if (!layout.separateThirdText) {
    thirdText();
    script.Line("_etext = . ;");
  }
  script.Line("}>rom");

  if (layout.fastRamAddress != 0) {
    script.Line(os::Format(". = 0x%08X + SIZEOF(.text1);", origin));
    script.Line("_source = . ;");
    script.Line(
        os::Format(".iwram 0x%08X : AT (0x%08X + SIZEOF(.text1))", layout.fastRamAddress, origin));
    script.Lines({"{", "_deststart = .;"});
    if (split) {
      script.Lines({"OKI_FIQ.o(.iwram)", "OKI_IRQ.o(.iwram)"});
      script.Line(os::Format(
          "ASSERT(ABSOLUTE(.) <= 0x%08X, \"the interrupt entries reach the ladder image's data\");",
          kOkiLadderData));
    }
    if (later && layout.interruptSymbols && HasInterruptObjectsInFastRam(inputs.productId)) {
      script.Lines({"Ext_Int_Handler.o(.iwram)", "ExIntr.o(.iwram)", "ExIntr_HSC.o(.iwram)"});
    }
    script.Line(objects.two + "(.iwram)");
    script.Line("_destend = .;");
    script.Line(os::Format("}>%s", layout.fastRamRegion));
    script.Line(os::Format(". = 0x%08X + SIZEOF(.text1) + SIZEOF(.iwram);", origin));
  } else {
    script.Line(os::Format(". = 0x%08X ;", layout.thirdTextAddress));
  }
  if (layout.separateThirdText) {
    script.Lines({".text2 . :", "{"});
    thirdText();
    script.Lines({"end = . ;", "PROVIDE (end = .);", "_etext = . ;", "}>rom"});
  } else {
    script.Lines({"end = . ;", "PROVIDE (end = .);"});
  }

  script.Line(os::Format(".bss 0x%08X :", layout.bssAddress));
  script.Lines({"{", "_bstart = . ;"});
  if (layout.sharedRegisters) {
    script.Lines({"Datareg.o(COMMON)", "TUKCOIL.o(COMMON)", "Datareg.o(.bss)", "TUKCOIL.o(.bss)"});
  }
  script.Lines({"*(COMMON) *(.bss) ;", "_bend = . ;"});
  script.Line(os::Format("}>%s", bssRegion));
  script.DataAndConstants(bssRegion);
  return script.Take();
}

std::string LadderScript(const MapRow& row, const LinkerScriptInputs& inputs) {
  LadderLayout layout = *row.ladder;
  if (inputs.productId == 909 && layout.rom.origin == kLadderRom.origin)
    layout.rom = kSmallLadderRom;
  std::vector<std::string> own = {"ExecuteLogic.o", "ladder.o", "tuktimerisr.o"};
  std::vector<std::string> analog;
  if (row.map == LinkerMap::AlternativeLadder) {
    analog = {inputs.productId == 821 ? "ANA.o" : "ANA_A.o", "AnalogIO.o"};
  } else if (layout.textSection == std::string_view(".text") && row.map != LinkerMap::Small) {
    analog = {"ANA.o", "AnalogIO.o"};
  }
  const std::vector<std::string> shared = {"LadderDatareg.o", "LadderTukcoil.o"};
  // The image's sources give each function and datum a section of their own, and the link drops
  // those that the entry does not reach; the shared registers are kept whole, since the firmware
  // reaches them member by member at the addresses of its own copy.
  const auto sections = [](const std::string& object, const char* kind) {
    return os::Format("%s(%s %s.*)", object.c_str(), kind, kind);
  };

  ScriptText script;
  script.Line(os::Format("OUTPUT (%s)", row.ladderOutput));
  script.Line("ENTRY(ExecuteLogic)");
  script.Memory({layout.rom, layout.ram, layout.second});
  script.Lines({"SECTIONS", "{"});
  script.Line(os::Format(". = 0x%08X ;", layout.rom.origin));
  script.Line(os::Format("%s :", layout.textSection));
  script.Lines({"{", "_Coil = InternalCoil;", "_DataReg = Data_Reg_Arry;"});
  std::vector<std::string> text = own;
  const auto append = [&text](const std::vector<std::string>& names) {
    text.insert(text.end(), names.begin(), names.end());
  };
  append(layout.analogFirst ? analog : shared);
  append(layout.analogFirst ? shared : analog);
  for (const std::string& name : text) script.Line(sections(name, ".text"));
  script.Lines({"*(.text .text.*)", "end = . ;", "PROVIDE (end = .);", "_etext = . ;", "}>rom"});

  // The shared registers come first: the zeroed data of the libraries, which the next section
  // takes whatever their object, must not claim them.
  script.Line(os::Format(".bss2 0x%08X :", layout.bss2Address));
  script.Lines({"{", "KEEP(LadderDatareg.o(COMMON))", "KEEP(LadderTukcoil.o(COMMON))",
                "KEEP(LadderDatareg.o(.bss .bss.*))", "KEEP(LadderTukcoil.o(.bss .bss.*))", "}"});
  std::vector<std::string> zeroed = own;
  zeroed.insert(zeroed.end(), analog.begin(), analog.end());
  script.Line(os::Format(".bss1 0x%08X :", layout.bss1Address));
  script.Lines({"{", "_bstart = . ;"});
  for (const std::string& name : zeroed) script.Line(sections(name, ".bss"));
  for (const std::string& name : zeroed) script.Line(name + "(COMMON)");
  script.Lines({"*(COMMON) *(.bss .bss.*) ;", "_bend = . ;"});
  script.Line(os::Format("}>%s", layout.bss1Region));

  script.DataAndConstants(layout.bss1Region, "*(.data .data.*)");
  return script.Take();
}

}  // namespace

std::string LinkerScript(LinkerMap map, ScriptForm form, LinkedImage image,
                         const LinkerScriptInputs& inputs) {
  const MapRow& row = RowOf(map);
  const bool firmware = image == LinkedImage::Firmware;
  if (firmware ? !row.firmware : !row.ladder) return "";
  std::string text;
  if (form == ScriptForm::Later) {
    for (const Path& folder : inputs.libraryFolders) {
      text += os::Format("SEARCH_DIR(\"%s\")\n", folder.c_str());
    }
  }
  return text + (firmware ? FirmwareScript(row, form, inputs) : LadderScript(row, inputs));
}

unsigned SharedRegisterAddress(LinkerMap map) {
  const MapRow& row = RowOf(map);
  return row.ladder ? row.ladder->bss2Address : 0;
}

}  // namespace orvek::build
