// A block as bytes: the form in which the library and project files keep it.
// See docs/formats/ladder-library.md.
#pragma once

#include <array>
#include <string>

#include "ladder/block/block_store.h"
#include "platform/os/bytes.h"
#include "platform/os/status.h"

namespace orvek::ladder {

/// The cells and comments of a block, up to its END.
using LadderBlockFile = Bytes;

LadderBlockFile WriteBlockFile(const LadderBlockStore& block);

/// Refuses a file that is cut short or holds what no editor writes.
Result<LadderBlockStore> ReadBlockFile(ByteView file);

/// The C that a block was compiled to. It is copied into the firmware build, never parsed.
struct LadderCodeCapture {
  /// Empty for a block that was stored with errors.
  std::string code;
  /// Reserved. The editor leaves them empty, and everything else passes them on.
  std::array<Bytes, 3> sections = {};

  bool operator==(const LadderCodeCapture&) const = default;
};

/// A block with its code: a data record of the library, and of a project's ladder section.
struct StoredBlock {
  LadderBlockFile blockFile;
  LadderCodeCapture capture = {};

  bool operator==(const StoredBlock&) const = default;
};

void WriteStoredBlock(const StoredBlock& block, ByteWriter& out);

/// A record that is cut short leaves the reader failed.
StoredBlock ReadStoredBlock(ByteReader& in);

}  // namespace orvek::ladder
