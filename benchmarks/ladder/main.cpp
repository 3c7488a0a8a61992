// ladder.compile_ms: checking a block of 254 full rungs and generating its C.
// ladder.oki_empty_image_bytes: the ladder image of a 909 project without blocks, which must fit
// that unit's 8,176 bytes.
#include <optional>

#include "benchmarks/figure.h"
#include "ladder/compiler/compiler.h"
#include "platform/os/process.h"
#include "studio/build/ladder_sources.h"
#include "studio/build/linker_scripts.h"
#include "studio/build/toolchain.h"
#include "studio/fblocks/analog_source.h"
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

bool Ran(const orvek::os::Command& command) {
  const auto outcome = orvek::os::RunProgram(command);
  if (outcome && outcome->exitCode == 0) return true;
  std::fprintf(stderr, "%s\n", outcome ? outcome->output.c_str() : outcome.Why().text.c_str());
  return false;
}

/// Links the empty project's ladder image of the I/O unit with the larger application area.
std::optional<std::size_t> OkiEmptyImageBytes() {
  using namespace orvek;
  using namespace orvek::build;
  const auto toolchain = Toolchain::Find();
  if (!toolchain) return std::nullopt;
  const test::TemporaryHome home;
  const test::TemporaryFolder folder;
  const LadderSourceSet sources = GenerateLadderSources(
      {.kind = WriteKind::Download, .eepromFamily = ProcessorFamily::Oki, .builtInAnalog = true},
      {});
  if (!WriteSourceSet(folder.Get(), sources)) return std::nullopt;
  if (!os::ReplaceFile(folder / "AnalogIO.c", fblocks::GenerateAnalogIOSource({}, 909))) {
    return std::nullopt;
  }
  const Path runtime = test::SourceFolder() / "firmware" / "ladder-runtime";
  // The shared block is laid out alike on every board.
  for (const Path& from :
       {runtime / "oki" / "ANA.c", runtime / "oki" / "ImmediateIO.c",
        runtime / "MonitorFunctions.c", home.Resolve("..\\Tuk\\Object\\760\\LadderDatareg.o"),
        home.Resolve("..\\Tuk\\Object\\760\\LadderTukcoil.o")}) {
    if (!os::CopyFile(from, folder / from.filename())) return std::nullopt;
  }
  for (const char* source : {"ExecuteLogic.c", "Ladder.c", "tuktimerisr.c", "AnalogIO.c", "ANA.c",
                             "ImmediateIO.c", "MonitorFunctions.c"}) {
    const std::string object = source == std::string("Ladder.c") ? "ladder.o" : "";
    if (!Ran(toolchain->Compile(folder.Get(), source, false, object))) return std::nullopt;
  }
  const LinkerScriptInputs inputs{.productId = 909, .libraryFolders = toolchain->libraryFolders};
  if (!os::ReplaceFile(
          folder / "ladder_link.txt",
          LinkerScript(LinkerMap::General, ScriptForm::Later, LinkedImage::Ladder, inputs))) {
    return std::nullopt;
  }
  if (!Ran(toolchain->Link(folder.Get(), "ladder_link.txt", "LadderMap.txt",
                           {"ImmediateIO.o", "MonitorFunctions.o"})) ||
      !Ran(toolchain->CopyToBinary(folder.Get(), "MainLadder.o", "Ladder.bin"))) {
    return std::nullopt;
  }
  return std::filesystem::file_size(folder / "Ladder.bin");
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
