// The panel's figures: what the shared firmware takes of the smallest boards' memory, and what
// the linked h140 image takes of its flash and RAM, its deepest user stack included.
#include <cstdio>
#include <optional>

#include "benchmarks/figure.h"
#include "benchmarks/panel/oki_stack.h"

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

}  // namespace

int main() {
  using orvek::bench::PrintFigure;
  const auto small = Read(ORVEK_SMALL_BOARD_FIGURES);
  const auto image = Read(ORVEK_OKI_IMAGE_FIGURES);
  if (!small || !image) return 1;
  PrintFigure("panel.small_rom_bytes", static_cast<double>(small->rom), "bytes");
  PrintFigure("panel.small_ram_bytes", static_cast<double>(small->ram), "bytes");
  PrintFigure("panel.oki_image_rom_bytes", static_cast<double>(image->rom), "bytes");
  const auto stack = orvek::bench::DeepestOkiStack(ORVEK_FWH140IMG, std::uint32_t(image->dataEnd));
  if (!stack) {
    std::fprintf(stderr, "the h140 image did not run\n");
    return 1;
  }
  const unsigned long ram = image->ram + *stack;
  PrintFigure("panel.oki_image_ram_bytes", static_cast<double>(ram), "bytes");
  PrintFigure("panel.oki_stack_bytes", static_cast<double>(*stack), "bytes");
  return ram <= kRamRoom ? 0 : 1;
}
