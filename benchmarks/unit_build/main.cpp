// How long the download of a 760 project with a ladder block waits for its unit's images.

#include <cstdio>

#include "benchmarks/figure.h"
#include "ladder/block/block_file.h"
#include "ladder/compiler/compiler.h"
#include "studio/build/unit_build.h"
#include "tests/support/folders.h"

int main() {
  using namespace orvek;
  constexpr int kRuns = 5;
  const test::TemporaryHome home;
  // A contact that drives an output, stored as the ladder editor stores it.
  ladder::LadderBlockStore block;
  block.PutElement(ladder::Code::NormallyOpen, 1, 0);
  block.EditCell(1, 0).operand = "X0003";
  for (int column = 1; column < ladder::kOutputColumn; ++column) {
    if (column > 1) block.PutElement(ladder::Code::HorizontalLink, column, 0);
    block.PutElement(ladder::Code::HorizontalLink, column, 1);
  }
  block.PutElement(ladder::Code::Output, ladder::kOutputColumn, 0);
  block.EditCell(ladder::kOutputColumn, 0).operand = "Y0001";
  block.PutElement(ladder::Code::End, ladder::kOutputColumn, 1);
  const ladder::CompiledBlock compiled = ladder::CompileLadderBlock(
      block, ladder::StandardRangeProfile(ladder::ProfileProduct::Family760));
  if (!compiled.report.CompileSucceeded()) {
    std::fprintf(stderr, "The block does not compile.\n");
    return 1;
  }
  ladder::LadderLibraryEntry entry{.name = "Pump"};
  entry.block.blockFile = ladder::WriteBlockFile(block);
  entry.block.capture.code = compiled.code;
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
