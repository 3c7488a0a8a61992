// The command line of panel-emulator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "emulator/boards/board_model.h"
#include "emulator/boards/oki/board_oki.h"

namespace orvek::emulator {

struct EmulatorOptions {
  /// The board: a 760 panel's, or an I/O unit's of the Oki family.
  const BoardModel* model = nullptr;
  const oki::OkiModel* unit = nullptr;
  const formats::FlashMap& Flash() const { return model ? *model->flash : *unit->flash; }
  std::string_view Id() const { return model ? model->id : unit->id; }
  bool vertical = false;
  std::filesystem::path state;
  std::optional<std::filesystem::path> firmware, ladder, application, fonts;
  std::optional<std::filesystem::path> com1, com2;
  bool calibrate = false;
  /// What the boot loader's flash holds at the board setting: how the display is mounted on the
  /// grey boards, how the keys are numbered on the keypad boards.
  std::optional<std::uint8_t> boardSetting;
  std::optional<std::filesystem::path> script;
  /// The local socket on which a connection closes the window.
  std::string listen;
  /// The process that the panel belongs to: when it ends, the panel ends too.
  std::optional<long> owner;
};

inline constexpr std::string_view kUsage =
    "usage: panel-emulator --model ID [--vertical] --state DIR [--firmware F] [--ladder F] "
    "[--application F] [--fonts F] [--com1 LINK] [--com2 LINK] [--calibrate] [--board-setting N] "
    "[--script FILE] [--listen NAME] [--owner PID]";

/// The options, or a one-line message that says what is wrong with them.
std::variant<EmulatorOptions, std::string> ParseOptions(std::span<const std::string> arguments);

}  // namespace orvek::emulator
