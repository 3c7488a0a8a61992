// How long the download of a 760 project with a ladder block waits for its unit's images.

#include <cstdio>

#include "benchmarks/figure.h"
#include "studio/build/unit_build.h"
#include "tests/firmware/h/support/unit_sample.h"
#include "tests/support/failing_write.h"
#include "tests/support/folders.h"

int main() {
  using namespace orvek;
  constexpr int kRuns = 5;
  const test::TemporaryHome home;
  if (const Status stored = firmware::test::StoreSampleBlock(home, "Pump"); !stored) {
    std::fprintf(stderr, "%s\n", stored.Why().text.c_str());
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
  // The build's files are flushed to the disk, as they are for a user.
  const test::DiskWaits waits;
  Status built;
  const double seconds = bench::MedianSeconds(kRuns, [&] {
    std::vector<os::Notice> notices;
    if (built) built = build::BuildUnitImages(app, home, *toolchain, nullptr, notices);
  });
  if (!built) {
    std::fprintf(stderr, "%s\n", built.Why().text.c_str());
    return 1;
  }
  bench::PrintFigure("build.seconds", seconds, "s");
  return 0;
}
