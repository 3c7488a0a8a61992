// Runs the cross toolchain on files in a test's folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/os/process.h"
#include "studio/build/toolchain.h"

namespace orvek::build::test {

/// The toolchain of this machine; the test fails when it is missing.
const Toolchain& PanelToolchain();

/// The tool's messages when it fails, else an empty text.
std::string Failures(const os::Command& command);

/// Writes the source and compiles it as the build compiles generated sources.
std::string CompileSource(const Path& folder, const std::string& name, const std::string& text);

/// The address of a symbol of a linked image.
std::optional<std::uint32_t> SymbolAddress(const Path& image, const std::string& symbol);

}  // namespace orvek::build::test
