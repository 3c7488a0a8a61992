/*
 * Turns the command line into an EmulatorOptions or into one message that says what is wrong.
 * ParseOptions walks the arguments once, stepping its index past each value it takes, and a
 * repeated option overwrites what it set before. Checks that depend on the chosen board wait until
 * the walk has ended, so that options may come in whatever order. The helpers above it accept a
 * text as a whole or refuse it, and leave the wording of the message to their caller.
 */
#include "emulator/app/options.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>
#include <map>
#include <vector>

namespace orvek::emulator {

namespace {

// Takes the whole text or nothing. from_chars stops at the first character that is no digit, so
// "24x" is caught by comparing the end; an empty text, a sign or a leading blank is refused too.
// With `largest` 255, "300" parses and then fails the range.
std::optional<unsigned> Number(std::string_view text, unsigned largest) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > largest) {
    return std::nullopt;
  }
  return value;
}

bool Address(std::string_view text, std::uint8_t (&into)[4]) {
  in_addr address{};
  if (inet_pton(AF_INET, std::string(text).c_str(), &address) != 1) return false;
  std::memcpy(into, &address, 4);
  return true;
}

}  // namespace

std::variant<formats::NetworkSettingsBlock, std::string> ParseNetworkSettings(
    std::string_view text) {
  // Built before anything is checked, since each failure below returns this one text.
  const std::string wrong =
      "--network needs ADDRESS/PREFIX,GATEWAY,PORT (1 to 65534),MODE, as "
      "192.0.2.10/24,192.0.2.1,5000,0, not " +
      std::string(text);
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    // For the last field `comma` is npos, and substr cuts the oversized length down to what is
    // left. Empty fields are kept, so a trailing comma adds a field and fails the count below.
    fields.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (fields.size() != 4) return wrong;
  const std::size_t slash = fields[0].find('/');
  if (slash == std::string_view::npos) return wrong;
  formats::NetworkSettingsBlock block;
  const auto prefix = Number(fields[0].substr(slash + 1), 32);
  const auto port = Number(fields[2], 0xFFFF);
  const auto mode = Number(fields[3], 0xFF);
  // Port 0 marks a free listener on the panel, and 65535 leaves no port for its uploads.
  if (!Address(fields[0].substr(0, slash), block.address) || !prefix ||
      !Address(fields[1], block.gateway) || !port || *port == 0 || *port == 0xFFFF || !mode) {
    return wrong;
  }
  // Shifting a 32-bit value by 32 is undefined, so prefix 0 gets its mask separately. Prefix 24
  // shifts all ones left by 8, giving 0xFFFFFF00, and the loop stores the highest byte first: 255,
  // 255, 255, 0.
  const std::uint32_t mask = *prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - *prefix);
  for (int i = 0; i < 4; ++i) block.subnetMask[i] = std::uint8_t(mask >> (24 - 8 * i));
  block.downloadPort = std::uint16_t(*port);
  block.addressMode = std::uint8_t(*mode);
  return block;
}

std::variant<EmulatorOptions, std::string> ParseOptions(std::span<const std::string> arguments) {
  EmulatorOptions options;
  using Path = std::optional<std::filesystem::path>;
  // Options that merely store a path share one branch through these member pointers. A row here
  // also marks the option as one that takes a value.
  const std::map<std::string_view, Path EmulatorOptions::*> paths = {
      {"--firmware", &EmulatorOptions::firmware},
      {"--ladder", &EmulatorOptions::ladder},
      {"--application", &EmulatorOptions::application},
      {"--fonts", &EmulatorOptions::fonts},
      {"--com1", &EmulatorOptions::com1},
      {"--com2", &EmulatorOptions::com2},
      {"--usb", &EmulatorOptions::usb},
      {"--script", &EmulatorOptions::script},
      {"--clock", &EmulatorOptions::clock}};
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Each option with a value must be named here or in `paths`: this test is what lets the
    // branches below read arguments[++i] without looking for the end. The next argument is taken
    // as the value even if it starts with dashes.
    const bool valued = option == "--model" || option == "--state" || option == "--listen" ||
                        option == "--owner" || option == "--board-setting" || option == "--eth" ||
                        option == "--network" || paths.contains(option);
    if (valued && i + 1 >= arguments.size()) return option + " needs a value";
    if (option == "--model") {
      // The three tables are tried in turn, and a match sets the later pointers to null. So at
      // most one of them is set, even when --model is given twice.
      options.model = FindBoardModel(arguments[++i]);
      options.line285 = options.model ? nullptr : line285::FindModel285(arguments[i]);
      options.unit = options.model || options.line285 ? nullptr : oki::FindOkiModel(arguments[i]);
      if (!options.Chosen()) {
        return "unknown model " + arguments[i] + "; the models are " +
               std::string(BoardModelIds()) + " " + std::string(line285::Model285Ids()) + " " +
               std::string(oki::OkiModelIds());
      }
    } else if (option == "--state") {
      options.state = arguments[++i];
    } else if (option == "--eth") {
      options.eth = arguments[++i];
      // The system's device names hold at most 15 characters.
      if (options.eth->empty() || options.eth->size() > 15) {
        return "--eth takes a tap's name of 1 to 15 characters";
      }
    } else if (option == "--network") {
      auto settings = ParseNetworkSettings(arguments[++i]);
      if (auto* wrong = std::get_if<std::string>(&settings)) return *wrong;
      options.network = std::get<formats::NetworkSettingsBlock>(settings);
    } else if (option == "--listen") {
      options.listen = arguments[++i];
    } else if (option == "--owner") {
      const std::string& id = arguments[++i];
      long number = 0;
      const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
      // Zero and negative numbers are refused because OwnerWatch would take them for a process
      // that has already ended.
      if (error != std::errc() || end != id.data() + id.size() || number <= 0) {
        return "--owner needs a process number, not " + id;
      }
      options.owner = number;
    } else if (option == "--board-setting") {
      const std::string& text = arguments[++i];
      const bool hex = text.starts_with("0x") || text.starts_with("0X");
      // from_chars does not accept the 0x prefix, so it is stepped over: "0xFE" is read as "FE" in
      // base 16 and gives 254. A bare "0x" leaves no digits and is refused below.
      const char* first = text.data() + (hex ? 2 : 0);
      unsigned value = 0;
      const auto [end, error] =
          std::from_chars(first, text.data() + text.size(), value, hex ? 16 : 10);
      if (first == text.data() + text.size() || error != std::errc() ||
          end != text.data() + text.size() || value > 0xFF) {
        return "--board-setting needs a byte, as 254 or 0xFE, not " + text;
      }
      options.boardSetting = static_cast<std::uint8_t>(value);
    } else if (const auto path = paths.find(option); path != paths.end()) {
      options.*(path->second) = arguments[++i];
    } else if (option == "--vertical") {
      options.vertical = true;
    } else if (option == "--calibrate") {
      options.calibrate = true;
    } else {
      return "unknown option " + option + "; " + std::string(kUsage);
    }
  }
  if (!options.Chosen()) return "--model is missing; " + std::string(kUsage);
  if (options.state.empty()) return "--state is missing; " + std::string(kUsage);
  // A 285/545 board counts as a touch model without a flag of its own; the other two kinds are
  // asked for theirs.
  if (options.calibrate && !((options.model && options.model->touch) || options.line285 ||
                             (options.unit && options.unit->touch))) {
    return "--calibrate needs a touch model, and " + std::string(options.Id()) + " has none";
  }
  if (options.boardSetting && !options.model) {
    return "--board-setting is for the 760 boards, and " + std::string(options.Id()) + " is none";
  }
  // Done after the walk, because --vertical can only switch the turning on: an upright board is
  // turned whether or not the option was given.
  if (options.line285 && options.line285->upright) options.vertical = true;
  if ((options.eth || options.network) && !options.model) {
    return "--eth and --network are for the 760 boards, and " + std::string(options.Id()) +
           " has no Ethernet";
  }
  // This refuses a 760 board without USB as well as the boards of the other lines.
  if (options.usb && !(options.model && options.model->usb)) {
    return "--usb is for the 760 boards with USB, and " + std::string(options.Id()) + " has none";
  }
  return options;
}

}  // namespace orvek::emulator
