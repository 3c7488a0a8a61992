// ladder.compile_ms: checking a block of 254 full rungs and generating its C.
#include "benchmarks/figure.h"
#include "ladder/compiler/compiler.h"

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
  return codeSize > 0 ? 0 : 1;
}
