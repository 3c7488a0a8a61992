// How long a developer waits for a build after changing one file. The compiler cache is off, as it
// would be for a real change.

#include <cstdio>
#include <cstdlib>

#include "benchmarks/figure.h"
#include "platform/os/files.h"
#include "platform/os/process.h"

namespace {

using orvek::Path;

struct Change {
  const char* figure;
  const char* file;
  const char* target;
};

constexpr Change kChanges[] = {
    {"rebuild_after_window_change", "studio/shell/main_window.cpp", "Orvek32"},
    {"rebuild_after_test_change", "tests/platform/os/files_test.cpp", "platform_os_test"},
};

// False covers both a program that gave no outcome and a nonzero exit code; the error text then
// comes from Why() or from the program's own output.
bool Build(const char* target) {
  const auto outcome =
      orvek::os::RunProgram({"cmake", {"--build", ORVEK_BUILD_FOLDER, "--target", target}});
  if (outcome && outcome->exitCode == 0) return true;
  std::fprintf(stderr, "Can not build %s:\n%s\n", target,
               outcome ? outcome->output.c_str() : outcome.Why().text.c_str());
  return false;
}

}  // namespace

int main() {
  constexpr int kRuns = 3;
  ::setenv("CCACHE_DISABLE", "1", /*overwrite=*/1);
  for (const Change& change : kChanges) {
    // This build is not timed: it brings the target up to date first, so that the runs below pay
    // only for the one changed file.
    if (!Build(change.target)) return 1;
    const Path file = Path(ORVEK_SOURCE_FOLDER) / change.file;
    bool built = true;
    const double seconds = orvek::bench::MedianSeconds(kRuns, [&] {
      // The contents stay the same; the new time alone makes the file count as changed. Without it
      // in each run, the second run would find nothing to build.
      std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now());
      built = built && Build(change.target);
    });
    if (!built) return 1;
    orvek::bench::PrintFigure(change.figure, seconds, "s");
  }
  return 0;
}
