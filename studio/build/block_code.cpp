/*
 * Brings the code of a project's named ladder blocks in line with their rungs before the firmware
 * is built. CompileProjectBlocks works on its own copy of the library, stops at the first block
 * that fails, and records each name whose stored code differed. ReplacedCodeNotice words the
 * notice for one such name.
 */
#include "studio/build/block_code.h"

#include <algorithm>

#include "ladder/block/block_file.h"
#include "ladder/compiler/compiler.h"
#include "platform/os/text.h"

namespace orvek::build {

Result<CompiledLibrary> CompileProjectBlocks(const ladder::LibraryBlocks& library,
                                             const std::vector<std::string>& names,
                                             ladder::ProfileProduct product) {
  const ladder::LadderRangeProfile profile = ladder::StandardRangeProfile(product);
  CompiledLibrary compiled{.blocks = library};
  for (ladder::LadderLibraryEntry& entry : compiled.blocks) {
    if (std::find(names.begin(), names.end(), entry.name) == names.end()) continue;
    Result<ladder::LadderBlockStore> cells = ladder::ReadBlockFile(entry.block.blockFile);
    // A file that can not be read leaves an empty block here, so the test below covers a failed
    // read, a failed compile and a compile that yields no code.
    const ladder::CompiledBlock code =
        cells ? ladder::CompileLadderBlock(*cells, profile) : ladder::CompiledBlock{};
    if (!cells || !code.report.CompileSucceeded() || code.code.empty()) {
      return Failure(
          os::Format("The rungs of the ladder block '%s' do not compile, so the firmware can not "
                     "be built. Open the block in Tuk and compile it.",
                     entry.name.c_str()));
    }
    if (entry.block.capture.code != code.code) {
      compiled.replaced.push_back(entry.name);
      entry.block.capture.code = code.code;
    }
  }
  return compiled;
}

std::string ReplacedCodeNotice(const std::string& block) {
  return os::Format(
      "The code stored with the ladder block '%s' is not what its rungs compile to. The firmware "
      "runs the rungs that Tuk shows.",
      block.c_str());
}

}  // namespace orvek::build
