// How long the download of a 760 project with a ladder block waits for its unit's images.

#include <cstdio>

#include "benchmarks/figure.h"
#include "ladder/block/block_file.h"
#include "studio/build/unit_build.h"
#include "tests/support/folders.h"

int main() {
  using namespace orvek;
  constexpr int kRuns = 5;
  const test::TemporaryHome home;
  ladder::LadderLibraryEntry entry{.name = "Pump"};
  entry.block.blockFile = ladder::WriteBlockFile({});
  entry.block.capture.code = "\tMove('D',0,'D',2,1);\n";
  if (!ladder::LadderBlockLibrary(home.WorkingFolder() / ladder::kLibraryFileName)
           .SaveBlockToLibrary(entry)) {
    return 1;
  }
  model::Application app;
  app.productId = 523;
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Pump"});
  const auto toolchain = build::Toolchain::Find();
  if (!toolchain) {
    std::fprintf(stderr, "%s\n", toolchain.Why().text.c_str());
    return 1;
  }
  bool built = true;
  const double seconds = bench::MedianSeconds(kRuns, [&] {
    std::vector<os::Notice> notices;
    built = built && build::BuildUnitImages(app, home, *toolchain, nullptr, notices);
  });
  if (!built) return 1;
  bench::PrintFigure("build.seconds", seconds, "s");
  return 0;
}
