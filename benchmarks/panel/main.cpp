// The panel's figures: what the shared firmware takes of the smallest boards' memory, and what
// the linked h140 image takes of its flash and RAM.
#include <cstdio>

#include "benchmarks/figure.h"

namespace {

/// Prints the two figures of a measurement file, "ROM RAM" in bytes.
bool PrintMeasurement(const char* path, const char* romFigure, const char* ramFigure) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    std::fprintf(stderr, "no measurement at %s\n", path);
    return false;
  }
  unsigned long rom = 0;
  unsigned long ram = 0;
  const bool read = std::fscanf(file, "%lu %lu", &rom, &ram) == 2;
  std::fclose(file);
  if (!read) return false;
  orvek::bench::PrintFigure(romFigure, static_cast<double>(rom), "bytes");
  orvek::bench::PrintFigure(ramFigure, static_cast<double>(ram), "bytes");
  return true;
}

}  // namespace

int main() {
  const bool small =
      PrintMeasurement(ORVEK_SMALL_BOARD_FIGURES, "panel.small_rom_bytes", "panel.small_ram_bytes");
  const bool image = PrintMeasurement(ORVEK_OKI_IMAGE_FIGURES, "panel.oki_image_rom_bytes",
                                      "panel.oki_image_ram_bytes");
  return small && image ? 0 : 1;
}
