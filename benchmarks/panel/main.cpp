// The panel's figures: what the shared firmware takes of the smallest boards' memory, what the
// largest of the Oki board's images takes of its flash and RAM, its deepest user stack included
// (the linked h140 image and the firmware images that Orvek32 builds with the units' sample for
// each product of the 230 line and the I/O units), the least RAM that any of those products'
// firmware leaves spare with a project that asks the most of it, and what the largest of the
// 285/545 line's eight builds takes of its firmware area and its RAM.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "benchmarks/figure.h"
#include "benchmarks/panel/oki_stack.h"
#include "platform/os/process.h"
#include "platform/os/text.h"
#include "studio/build/linker_scripts.h"
#include "studio/build/unit_build.h"
#include "studio/model/product.h"
#include "tests/firmware/760/support/ascii_application.h"
#include "tests/firmware/h/support/unit_sample.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/support/folders.h"

namespace {

struct Measurement {
  unsigned long rom = 0;
  unsigned long ram = 0;
  unsigned long dataEnd = 0;  ///< Of the h140 image only.
};

/// A measurement file's "ROM RAM" in bytes, and where the data end when it says so.
std::optional<Measurement> Read(const char* path) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    std::fprintf(stderr, "no measurement at %s\n", path);
    return std::nullopt;
  }
  Measurement measurement;
  const bool read = std::fscanf(file, "%lu %lu %lu", &measurement.rom, &measurement.ram,
                                &measurement.dataEnd) >= 2;
  std::fclose(file);
  if (!read) return std::nullopt;
  return measurement;
}

/// Room from the shared block to the top of internal RAM.
constexpr unsigned long kRamRoom = 28672;

/// The firmware-object builds, whose figures lie beside their images.
constexpr const char* kUnitBuilds[] = {"fw230c", "fw230",   "fw230k",  "fwh05",  "fwh140b",
                                       "fwh140", "fwh140c", "fwh140d", "fwh50",  "fwh10",
                                       "fwh10b", "fwh10c",  "fwh10d",  "fwh10e", "fwh10f"};
/// The build of the h140 product that the stack is measured on beside the linked image.
constexpr const char* kMeasuredUnit = "fwh140b";

struct Path {
  char text[512];
  const char* c_str() const { return text; }
};
Path UnitFile(const char* build, const char* extension) {
  Path path;
  std::snprintf(path.text, sizeof path.text, "%s/%s%s", ORVEK_OKI_UNIT_BUILDS, build, extension);
  return path;
}

/// The 285/545 line's builds, and the room of their firmware area (to its length word) and of
/// their RAM (from the shared block to the logger's pages).
constexpr const char* kLine285Builds[] = {"fw545", "fw545f", "fw545m", "fw545mf",
                                          "fw285", "fw285f", "fw285m", "fw285mf"};
constexpr unsigned long kLine285RomRoom = 262128;
constexpr unsigned long kLine285RamRoom = 90112;

/// The largest of the 285/545 builds, or nothing when one has no figures.
std::optional<Measurement> Line285Figures() {
  Measurement largest;
  for (const char* build : kLine285Builds) {
    Path path;
    std::snprintf(path.text, sizeof path.text, "%s/%s.txt", ORVEK_285_BUILDS, build);
    const auto figures = Read(path.c_str());
    if (!figures) return std::nullopt;
    largest.rom = std::max(largest.rom, figures->rom);
    largest.ram = std::max(largest.ram, figures->ram);
  }
  return largest;
}

/// The other modes' stacks at the top of internal RAM, beside an image's data.
constexpr unsigned long kModeStacks = 1072;

/// A linked image's sections with their sizes and addresses, as the toolchain's size tool gives
/// them.
struct Section {
  std::string name;
  unsigned long bytes = 0;
  unsigned long address = 0;
};
std::optional<std::vector<Section>> SectionsOf(const orvek::Path& image) {
  const auto outcome =
      orvek::os::RunProgram({.program = "arm-none-eabi-size", .arguments = {"-A", image}});
  if (!outcome || outcome->exitCode != 0) return std::nullopt;
  std::vector<Section> sections;
  for (const std::string_view line : orvek::os::Lines(outcome->output)) {
    std::vector<std::string_view> fields;
    for (const std::string_view field : orvek::os::Split(line, ' ')) {
      if (!field.empty()) fields.push_back(field);
    }
    if (fields.size() < 3 || !fields[0].starts_with(".")) continue;
    const auto bytes = orvek::os::ParseInteger(fields[1], 10);
    const auto address = orvek::os::ParseInteger(fields[2], 10);
    if (!bytes || !address) continue;
    sections.push_back({std::string(fields[0]), static_cast<unsigned long>(*bytes),
                        static_cast<unsigned long>(*address)});
  }
  return sections;
}

/// What a linked image takes: the flash of its vectors, code, constants and initial data, and the
/// RAM of its data with the other modes' stacks.
std::optional<Measurement> MeasureLinked(const orvek::Path& image) {
  const auto sections = SectionsOf(image);
  if (!sections) return std::nullopt;
  Measurement measurement{.ram = kModeStacks};
  for (const Section& section : *sections) {
    for (const char* kind :
         {".vectors", ".iwram", ".text", ".rodata", ".data", ".init_array", ".fini_array"}) {
      if (section.name.starts_with(kind)) {
        measurement.rom += section.bytes;
        break;
      }
    }
    if (section.name.starts_with(".data") || section.name.starts_with(".bss")) {
      measurement.ram += section.bytes;
    }
  }
  return measurement;
}

/// The products whose firmware Orvek32 builds on the Oki board, in both orientations where the
/// 230 has them.
struct SampleProduct {
  orvek::model::ProductId id;
  orvek::formats::Orientation orientation = orvek::formats::Orientation::Horizontal;
};
constexpr SampleProduct kSampleProducts[] = {
    {512}, {512, orvek::formats::Orientation::Vertical}, {504}, {508}, {509}, {909}, {505}, {501}};

/// The largest of the images that Orvek32 builds with the sample, with a PLC on port 1.
std::optional<Measurement> SampleImageFigures() {
  Measurement largest;
  for (const SampleProduct& product : kSampleProducts) {
    const orvek::test::TemporaryHome home;
    auto app = orvek::firmware::test::MakeUnitSample(home, product.id, product.orientation, true);
    if (!app) {
      std::fprintf(stderr, "%s\n", app.Why().text.c_str());
      return std::nullopt;
    }
    const auto toolchain = orvek::build::Toolchain::Find();
    if (!toolchain) return std::nullopt;
    std::vector<orvek::os::Notice> notices;
    const orvek::Status built =
        orvek::build::BuildUnitImages(*app, home, *toolchain, nullptr, notices);
    if (!built) {
      std::fprintf(stderr, "%u: %s\n", unsigned(product.id), built.Why().text.c_str());
      return std::nullopt;
    }
    const std::string folder =
        "..\\Tuk\\Object\\" + std::string(orvek::model::GetModelCodeString(product.id)) + "\\";
    const auto figures = MeasureLinked(home.Resolve(folder + "obj545.o"));
    if (!figures) return std::nullopt;
    largest.rom = std::max(largest.rom, figures->rom);
    largest.ram = std::max(largest.ram, figures->ram);
  }
  return largest;
}

/// Where a linked image's data end in internal RAM, the shared block and what follows it.
std::optional<unsigned long> DataEnd(const orvek::Path& image) {
  const auto sections = SectionsOf(image);
  if (!sections) return std::nullopt;
  unsigned long end = 0;
  for (const Section& section : *sections) {
    if (section.address >= 0x50001000 && section.address < 0x50008000) {
      end = std::max(end, section.address + section.bytes);
    }
  }
  return end;
}

/// Where the linker would have ended a firmware's data that does not fit: the highest address
/// that its messages name outside the RAM region.
std::optional<unsigned long> OverflowEnd(std::string_view why) {
  unsigned long end = 0;
  for (const std::string_view line : orvek::os::Lines(why)) {
    const std::size_t at = line.find("address 0x");
    if (at == std::string_view::npos || line.find("not within region `ram2'") == line.npos) {
      continue;
    }
    std::string_view digits = line.substr(at + 10);
    digits = digits.substr(0, digits.find(' '));
    if (const auto address = orvek::os::ParseInteger(digits, 16)) {
      end = std::max(end, static_cast<unsigned long>(*address));
    }
  }
  if (end == 0) return std::nullopt;
  return end;
}

/// The least room left between a firmware's data and the user stack's, over every product whose
/// firmware Orvek32 builds for the Oki board, in both orientations where it has them, each with
/// the universal serial driver on both ports: the most RAM that the generated code of a project
/// asks, since its tables are of fixed sizes and only the port drivers' lines vary. Below 0 where
/// the firmware did not link for its RAM. Each product's room goes to the error stream.
std::optional<long> LeastSpareRam() {
  using namespace orvek;
  const test::TemporaryHome home;
  build::test::StoreCompiledBlock(home, firmware::test::kOnFrame, {firmware::test::kOnFrameRung});
  const auto toolchain = build::Toolchain::Find();
  if (!toolchain) return std::nullopt;
  std::optional<long> least;
  std::string rooms;
  for (const model::Product& product : model::ProductTable()) {
    for (model::ProductId id = product.first; id <= product.last; ++id) {
      if (!build::HasOkiFirmwareObjects(id)) continue;
      for (const formats::Orientation orientation :
           {formats::Orientation::Horizontal, formats::Orientation::Vertical}) {
        const bool upright = orientation == formats::Orientation::Vertical;
        if (upright && !model::IsVertical230LineDisplay(id, orientation)) continue;
        const model::Application app = firmware::test::AsciiApplicationOnBothPorts(id, orientation);
        std::vector<os::Notice> notices;
        const Status built = build::BuildUnitImages(app, home, *toolchain, nullptr, notices);
        std::optional<unsigned long> end;
        if (built) {
          const std::string folder =
              "..\\Tuk\\Object\\" + std::string(model::GetModelCodeString(id)) + "\\";
          for (const char* image : {"obj545.o", "obj545A.o"}) {
            if (!home.Has(folder + image)) continue;
            const auto imageEnd = DataEnd(home.Resolve(folder + image));
            if (!imageEnd) return std::nullopt;
            end = std::max(end.value_or(0), *imageEnd);
          }
        } else {
          end = OverflowEnd(built.Why().text);
        }
        if (!end) {
          std::fprintf(stderr, "%u: %s\n", unsigned(id),
                       built ? "no firmware image" : built.Why().text.c_str());
          return std::nullopt;
        }
        const long room = static_cast<long>(build::kOkiFirmwareDataEnd) - static_cast<long>(*end);
        least = std::min(least.value_or(room), room);
        rooms += os::Format(" %u%s %ld", unsigned(id), upright ? "V" : "", room);
      }
    }
  }
  std::fprintf(stderr, "spare RAM by product:%s\n", rooms.c_str());
  return least;
}

/// The deepest user stack of a running image.
std::optional<unsigned long> Stack(const char* image, const Measurement& figures) {
  const auto stack = orvek::bench::DeepestOkiStack(image, std::uint32_t(figures.dataEnd));
  if (!stack) std::fprintf(stderr, "%s did not run\n", image);
  return stack;
}

}  // namespace

int main() {
  using orvek::bench::PrintFigure;
  const auto small = Read(ORVEK_SMALL_BOARD_FIGURES);
  const auto image = Read(ORVEK_OKI_IMAGE_FIGURES);
  if (!small || !image) return 1;
  PrintFigure("panel.small_rom_bytes", static_cast<double>(small->rom), "bytes");
  PrintFigure("panel.small_ram_bytes", static_cast<double>(small->ram), "bytes");
  unsigned long rom = image->rom;
  for (const char* build : kUnitBuilds) {
    const auto unit = Read(UnitFile(build, ".txt").c_str());
    if (!unit) return 1;
    rom = std::max(rom, unit->rom);
  }
  const auto samples = SampleImageFigures();
  if (!samples) return 1;
  rom = std::max(rom, samples->rom);
  PrintFigure("panel.oki_image_rom_bytes", static_cast<double>(rom), "bytes");
  const auto unit = Read(UnitFile(kMeasuredUnit, ".txt").c_str());
  if (!unit) return 1;
  const auto imageStack = Stack(ORVEK_FWH140IMG, *image);
  const auto unitStack = Stack(UnitFile(kMeasuredUnit, ".bin").c_str(), *unit);
  if (!imageStack || !unitStack) return 1;
  // A product's image runs the unit's firmware with the same deepest stack.
  const unsigned long ram =
      std::max({image->ram + *imageStack, unit->ram + *unitStack, samples->ram + *unitStack});
  PrintFigure("panel.oki_image_ram_bytes", static_cast<double>(ram), "bytes");
  PrintFigure("panel.oki_stack_bytes", static_cast<double>(std::max(*imageStack, *unitStack)),
              "bytes");
  const auto spare = LeastSpareRam();
  if (!spare) return 1;
  PrintFigure("panel.oki_unit_spare_ram_bytes", static_cast<double>(*spare), "bytes");
  const auto line285 = Line285Figures();
  if (!line285) return 1;
  PrintFigure("panel.285_rom_bytes", static_cast<double>(line285->rom), "bytes");
  PrintFigure("panel.285_ram_bytes", static_cast<double>(line285->ram), "bytes");
  const bool line285Fits = line285->rom <= kLine285RomRoom && line285->ram <= kLine285RamRoom;
  constexpr unsigned long kRomRoom = 241664;
  return rom <= kRomRoom && ram <= kRamRoom && *spare >= 0 && line285Fits ? 0 : 1;
}
