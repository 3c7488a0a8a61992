// The command line of panel-emulator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "emulator/boards/b285/board_285.h"
#include "emulator/boards/board_model.h"
#include "emulator/boards/oki/board_oki.h"
#include "formats/network_settings.h"

namespace orvek::emulator {

struct EmulatorOptions {
  /// The board: a 760 panel's, a 285/545 panel's, or an I/O unit's of the Oki family. The
  /// upright 285/545 boards set `vertical`.
  const BoardModel* model = nullptr;
  const line285::Model285* line285 = nullptr;
  const oki::OkiModel* unit = nullptr;
  bool Chosen() const { return model || line285 || unit; }
  const formats::FlashMap& Flash() const {
    return model ? *model->flash : line285 ? *line285->flash : *unit->flash;
  }
  std::string_view Id() const { return model ? model->id : line285 ? line285->id : unit->id; }
  bool vertical = false;
  std::filesystem::path state;
  std::optional<std::filesystem::path> firmware, ladder, application, fonts;
  std::optional<std::filesystem::path> com1, com2;
  /// The tap device that the board's Ethernet cable plugs into.
  std::optional<std::string> eth;
  /// The local packet socket on which the PC reaches the board's USB device.
  std::optional<std::filesystem::path> usb;
  /// The network settings block to write into the flash, as the boot loader would.
  std::optional<formats::NetworkSettingsBlock> network;
  bool calibrate = false;
  /// What the boot loader's flash holds at the board setting: how the display is mounted on the
  /// grey boards, how the keys are numbered on the keypad boards.
  std::optional<std::uint8_t> boardSetting;
  std::optional<std::filesystem::path> script;
  /// The time file in which the panel keeps how long it has run.
  std::optional<std::filesystem::path> clock;
  /// The local socket on which a connection closes the window.
  std::string listen;
  /// The process that the panel belongs to: when it ends, the panel ends too.
  std::optional<long> owner;
};

inline constexpr std::string_view kUsage =
    "usage: panel-emulator --model ID [--vertical] --state DIR [--firmware F] [--ladder F] "
    "[--application F] [--fonts F] [--com1 LINK] [--com2 LINK] [--eth TAP] [--usb PATH] "
    "[--network ADDRESS/PREFIX,GATEWAY,PORT,MODE] [--calibrate] [--board-setting N] "
    "[--script FILE] [--clock FILE] [--listen NAME] [--owner PID]";

/// Network settings written as 192.0.2.10/24,192.0.2.1,5000,0: the address and the length of its
/// network prefix, the gateway, the download port and the address mode (0 fixed, 255 DHCP).
std::variant<formats::NetworkSettingsBlock, std::string> ParseNetworkSettings(
    std::string_view text);

/// The options, or a one-line message that says what is wrong with them.
std::variant<EmulatorOptions, std::string> ParseOptions(std::span<const std::string> arguments);

}  // namespace orvek::emulator
