/*
 * Gives the tests short ways to run the cross toolchain, turning a tool that can not be run into a
 * test failure through Must.
 */
#include "tests/studio/build/support/panel_tools.h"

#include <gtest/gtest.h>

#include "platform/os/text.h"
#include "tests/support/outcomes.h"

namespace orvek::build::test {

const Toolchain& PanelToolchain() {
  // The static is set on the first call only, so the tests of one program share a single search
  // for the tools.
  static const Toolchain toolchain = orvek::test::Must(Toolchain::Find());
  return toolchain;
}

std::string Failures(const os::Command& command) {
  const auto outcome = orvek::test::Must(os::RunProgram(command));
  return outcome.exitCode == 0 ? "" : outcome.output;
}

std::string CompileSource(const Path& folder, const std::string& name, const std::string& text) {
  orvek::test::Must(os::ReplaceFile(folder / name, text));
  return Failures(PanelToolchain().Compile(folder, name));
}

std::optional<std::uint32_t> SymbolAddress(const Path& image, const std::string& symbol) {
  const auto outcome =
      orvek::test::Must(os::RunProgram({.program = "arm-none-eabi-nm", .arguments = {image}}));
  for (const std::string_view line : os::Lines(outcome.output)) {
    const auto parts = os::Split(line, ' ');
    // A defined symbol is listed as address, type and name: "00400000 T ExecuteLogic" gives
    // 0x00400000. An undefined one has no address, so its line does not split into three parts and
    // is passed over.
    if (parts.size() == 3 && parts[2] == symbol) {
      if (const auto address = os::ParseInteger(parts[0], 16)) {
        return static_cast<std::uint32_t>(*address);
      }
    }
  }
  return std::nullopt;
}

}  // namespace orvek::build::test
