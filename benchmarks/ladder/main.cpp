// ladder.compile_ms: checking a block of 254 full rungs and generating its C.
// ladder.oki_empty_image_bytes: the ladder image of a 909 project without blocks, which must fit
// that unit's 8,176 bytes.
#include <cstdio>
#include <optional>

#include "benchmarks/figure.h"
#include "ladder/compiler/compiler.h"
#include "studio/build/toolchain.h"
#include "tests/studio/build/support/oki_ladder_image.h"
#include "tests/support/folders.h"

namespace {

using namespace orvek::ladder;

constexpr int kRungs = 254;

void PutContact(LadderBlockStore& block, int column, int line, int number) {
  block.PutElement(number % 3 == 0 ? Code::NormallyClosed : Code::NormallyOpen, column, line);
  block.EditCell(column, line).operand = "X00" + std::to_string(10 + number % 90);
}

/// Each rung: ten contacts on its output line, four of them in parallel with four below.
LadderBlockStore FullBlock() {
  LadderBlockStore block;
  for (int rung = 0; rung < kRungs; ++rung) {
    const int line = 2 * rung;
    for (int column = 1; column < kOutputColumn; ++column)
      PutContact(block, column, line, rung + column);
    for (int column = 1; column <= 4; ++column) PutContact(block, column, line + 1, rung * column);
    block.PutVerticalLink(5, line);
    block.PutElement(Code::Output, kOutputColumn, line);
    block.EditCell(kOutputColumn, line).operand = "B" + std::to_string(1000 + rung);
  }
  for (int column = 1; column < kOutputColumn; ++column) {
    block.PutElement(Code::HorizontalLink, column, 2 * kRungs);
  }
  block.PutElement(Code::End, kOutputColumn, 2 * kRungs);
  return block;
}

/// Links the empty project's ladder image of the I/O unit with the larger application area.
std::optional<std::size_t> OkiEmptyImageBytes() {
  using namespace orvek;
  const auto toolchain = build::Toolchain::Find();
  if (!toolchain) return std::nullopt;
  const test::TemporaryHome home;
  const test::TemporaryFolder folder;
  const build::test::OkiLadderImage ladder =
      build::test::LinkOkiLadderImage(*toolchain, home, folder.Get(), 909, {});
  if (!ladder.failures.empty()) {
    std::fprintf(stderr, "%s\n", ladder.failures.c_str());
    return std::nullopt;
  }
  return ladder.image.size();
}

}  // namespace

int main() {
  const LadderBlockStore full = FullBlock();
  const LadderRangeProfile profile = StandardRangeProfile(ProfileProduct::Other);
  std::size_t codeSize = 0;
  const double seconds = orvek::bench::MedianSeconds(21, [&] {
    LadderBlockStore block = full;
    const CompiledBlock compiled = CompileLadderBlock(block, profile);
    if (!compiled.report.CompileSucceeded()) std::abort();
    codeSize = compiled.code.size();
    benchmark::DoNotOptimize(codeSize);
  });
  orvek::bench::PrintFigure("ladder.compile_ms", seconds * 1000, "ms");
  const std::optional<std::size_t> oki = OkiEmptyImageBytes();
  if (oki) orvek::bench::PrintFigure("ladder.oki_empty_image_bytes", double(*oki), "bytes");
  return codeSize > 0 && oki ? 0 : 1;
}
