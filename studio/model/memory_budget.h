// The memory that a unit has for the application image, and the check that the image fits.
#pragma once

#include <cstddef>
#include <optional>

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

}  // namespace orvek::model
