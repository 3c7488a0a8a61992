// The memory that a unit has for the application image, and the check that the image fits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::model {

/// The bytes of the unit's memory that the application may take, after the logger's share.
std::size_t UnitMemory(const Application& app);

/// The logger's share of the memory, where the logger has channels on a model that has one.
std::optional<std::size_t> LoggerMemory(const Application& app);

/// The size that counts against the memory: the image, less the character set when the font is
/// downloaded with a graphic application.
std::size_t CountedApplicationSize(const Application& app, std::size_t imageSize);

/// Refuses an image that no longer fits the unit.
Status CheckApplicationMemoryFits(const Application& app, std::size_t imageSize);

/// The memory for ladder code; none on models without ladder.
std::optional<std::size_t> LadderMemory(const Application& app);

/// The logger share's text in the memory status: "256 KB" to "2048 KB", or "2 MB" to "20 MB".
std::string LoggerMemoryText(const Application& app);

/// One row of the memory status: bytes, the same in kilobytes or megabytes, and a percentage.
struct MemoryRow {
  std::string bytes;
  std::string scaled;
  std::string percent;
  bool operator==(const MemoryRow&) const = default;
};

/// What the memory status shows of the application's memory and of the ladder memory.
struct MemoryStatus {
  std::string scaledHeading;  ///< "KB", or "  MB" on the large EV3 panels.
  MemoryRow available;
  MemoryRow used;
  MemoryRow free;
  /// The logger's share, where the logger takes one.
  std::string loggerShare;
  /// The ladder memory (the percentage is empty), on the models that run ladder code.
  struct Ladder {
    MemoryRow available;
    MemoryRow used;
    MemoryRow free;
  };
  std::optional<Ladder> ladder;
  /// "%03d" of each used global block's node address, blanks, and the block's start address.
  std::vector<std::string> globalBlocks;
};

/// The memory status of an image of that size; `ladderCodeSize` is the size of the model's ladder
/// image where the application runs a ladder block and the image can be read.
MemoryStatus ComputeMemoryStatus(const Application& app, std::size_t imageSize,
                                 std::optional<std::size_t> ladderCodeSize);

}  // namespace orvek::model
