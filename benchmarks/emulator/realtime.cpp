/*
 * Installs a test program in the emulated board's flash, powers the board up and divides one panel
 * second by the median processor time of running it. The image has to be in the flash before the
 * power comes on.
 */
#include "benchmarks/emulator/realtime.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "benchmarks/emulator/cpu_time.h"
#include "benchmarks/figure.h"
#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"

namespace orvek::emulator {

double PanelSecondsAWallSecond() {
  const std::filesystem::path state =
      std::filesystem::temp_directory_path() / ("orvek-realtime-" + std::to_string(getpid()));
  double result = 0;
  {
    // The block ends the board's life before its state folder is removed.
    Board760 board(*FindBoardModel("760t"), StateFolder(state));
    BootLoader bootLoader(board);
    std::ifstream file(std::filesystem::path(ORVEK_TEST_PROGRAMS) / "busy_painter.bin",
                       std::ios::binary);
    const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(file), {}};
    InstallImage(board.Flash(), board.Model().flash->firmware, image);
    board.PowerUp();
    constexpr PanelTime kRun = Seconds(1);
    const double seconds = MedianCpuSeconds(5, [&] {
      if (board.Run(kRun)) std::abort();
    });
    // A waiting or held processor would make the figure too high.
    if (board.Core().IsWaiting() || board.ProcessorHeld()) std::abort();
    // A median of 0.25 s gives 4.
    result = 1.0 / seconds;
  }
  std::filesystem::remove_all(state);
  return result;
}

}  // namespace orvek::emulator
