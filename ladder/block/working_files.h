// The working files through which Orvek32 and the ladder editor hand each other a block, its code
// and what the block uses, in the working folder. See docs/formats/ladder-library.md.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ladder/block/block_file.h"
#include "ladder/block/operand.h"
#include "platform/os/files.h"
#include "platform/os/status.h"

namespace orvek::ladder {

/// A block's cells, and the code that comes with them, on their way into the library.
inline constexpr std::string_view kBlockFileName = "temp.tuk";
inline constexpr std::string_view kCodeCaptureName = "temp.dat";
/// The code of the editor's last compile that succeeded.
inline constexpr std::string_view kLadderCodeName = "Ladder.c";
/// The operands of a block that a project takes, for the tags it gives them.
inline constexpr std::string_view kOperandListName = "tagFile.tuk";
/// The blocks that a project's tasks run, between the compile of a project and its write.
inline constexpr std::string_view kAddressListName = "Address.bin";

/// The editor's "Ladder.c" as a code capture: each CR LF of the file becomes one LF.
LadderCodeCapture CaptureLadderCode(std::string_view ladderCode);

/// Captures the folder's "Ladder.c" into "temp.dat" and removes it, and writes the cells into
/// "temp.tuk". Without "Ladder.c" the capture is empty.
Status WriteBlockFiles(const Path& folder, const LadderBlockStore& block);

/// Writes a block that is already stored as bytes, as a project file carries it.
Status WriteBlockFiles(const Path& folder, const StoredBlock& block);

/// The block of "temp.tuk" with the code of "temp.dat". Refuses a missing "temp.tuk" and a capture
/// that is cut short; a missing "temp.dat" is an empty capture.
Result<StoredBlock> ReadBlockFiles(const Path& folder);

/// "tagFile.tuk": a device letter and a number for each operand, in cell order.
Status WriteLadderOperandList(const Path& file, const std::vector<Operand>& operands);
Result<std::vector<Operand>> ReadLadderOperandList(const Path& file);

/// An entry of "Address.bin": a block that a task runs, with the lengths of its code and of its
/// three reserved sections.
struct LadderAddressEntry {
  std::string name;
  std::array<std::uint32_t, 4> values = {};

  bool operator==(const LadderAddressEntry&) const = default;
};

Bytes EncodeLadderAddressList(const std::vector<LadderAddressEntry>& entries);
/// A missing file lists no blocks; a damaged one is refused.
Result<std::vector<LadderAddressEntry>> ReadLadderAddressList(const Path& file);
/// The entries that name a block; 0 for a file that is missing or damaged.
std::size_t CountLadderAddressEntries(const Path& file);

}  // namespace orvek::ladder
