// The panel's figures: what the shared firmware takes of the smallest boards' memory.
#include <cstdio>

#include "benchmarks/figure.h"

int main() {
  std::FILE* file = std::fopen(ORVEK_SMALL_BOARD_FIGURES, "r");
  if (file == nullptr) {
    std::fprintf(stderr, "no measurement at %s\n", ORVEK_SMALL_BOARD_FIGURES);
    return 1;
  }
  unsigned long rom = 0;
  unsigned long ram = 0;
  const bool read = std::fscanf(file, "%lu %lu", &rom, &ram) == 2;
  std::fclose(file);
  if (!read) return 1;
  orvek::bench::PrintFigure("panel.small_rom_bytes", static_cast<double>(rom), "bytes");
  orvek::bench::PrintFigure("panel.small_ram_bytes", static_cast<double>(ram), "bytes");
}
