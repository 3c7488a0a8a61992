// The code that the firmware takes for a project's ladder blocks: what their rungs compile to. The
// code stored beside the rungs came from wherever the library or a project file came from, so
// the build never takes it as it stands.
#pragma once

#include <string>
#include <vector>

#include "ladder/block/library.h"
#include "ladder/block/range_profile.h"
#include "platform/os/status.h"

namespace orvek::build {

struct CompiledLibrary {
  /// The library, the named blocks carrying the code of their rungs.
  ladder::LibraryBlocks blocks;
  /// The named blocks whose stored code was not that of their rungs.
  std::vector<std::string> replaced;
};

/// Compiles each named block of the library from its rungs for this kind of panel. Refuses a
/// block whose rungs can not be read or do not compile; a name the library lacks is passed over.
Result<CompiledLibrary> CompileProjectBlocks(const ladder::LibraryBlocks& library,
                                             const std::vector<std::string>& names,
                                             ladder::ProfileProduct product);

/// The notice that names a block whose stored code was replaced.
std::string ReplacedCodeNotice(const std::string& block);

}  // namespace orvek::build
