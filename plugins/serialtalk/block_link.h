// The ladder blocks that run after a frame is received: the names chosen from the installation's
// block library, kept in the port record's fifty slots, and the request that opens one of the
// library's blocks in the ladder editor.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/installation.h"
#include "platform/os/status.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/serialtalk/ascii_port_record.h"

namespace orvek::serialtalk {

inline constexpr char kBlockAlreadyPresent[] = "This block is already present";
inline constexpr char kTooManyBlocks[] = "No more than 50 blocks can be executed.";
inline constexpr char kNoBlockSelected[] = "Select the block to edit in the list of blocks.";

/// The chosen names of the record, in their order, up to each slot's terminator; empty slots are
/// left out.
ORVEK_PLUGIN_EXPORT std::vector<std::string> LoadBlockList(const AsciiPortRecord& record);

/// Adds a library block to the chosen ones; the refusal's text when it is chosen already (names
/// compared byte for byte) or fifty are.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> AddBlock(std::vector<std::string>& chosen,
                                                             const std::string& name);

/// Writes the chosen names into the first slots, each followed by a terminator, and their count;
/// the bytes behind a terminator and the slots after the last name keep what they held.
ORVEK_PLUGIN_EXPORT void StoreBlockList(AsciiPortRecord& record,
                                        const std::vector<std::string>& chosen);

/// The names of the library's blocks, in its order; none when it cannot be read.
ORVEK_PLUGIN_EXPORT std::vector<std::string> LibraryBlockNames(const os::Installation& home);

/// Asks the ladder editor for the library's block at `position` (its number less one) and starts
/// the editor, after closing the one whose window the title file names. A position outside the
/// library is refused with `kNoBlockSelected`, and nothing is started.
ORVEK_PLUGIN_EXPORT Status LaunchLadderEditor(const os::Installation& home, int position);

}  // namespace orvek::serialtalk
