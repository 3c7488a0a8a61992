#include "emulator/app/options.h"

#include <charconv>
#include <map>

namespace orvek::emulator {

std::variant<EmulatorOptions, std::string> ParseOptions(std::span<const std::string> arguments) {
  EmulatorOptions options;
  using Path = std::optional<std::filesystem::path>;
  const std::map<std::string_view, Path EmulatorOptions::*> paths = {
      {"--firmware", &EmulatorOptions::firmware},
      {"--ladder", &EmulatorOptions::ladder},
      {"--application", &EmulatorOptions::application},
      {"--fonts", &EmulatorOptions::fonts},
      {"--com1", &EmulatorOptions::com1},
      {"--com2", &EmulatorOptions::com2},
      {"--script", &EmulatorOptions::script}};
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    const bool valued = option == "--model" || option == "--state" || option == "--listen" ||
                        option == "--owner" || option == "--board-setting" ||
                        paths.contains(option);
    if (valued && i + 1 >= arguments.size()) return option + " needs a value";
    if (option == "--model") {
      options.model = FindBoardModel(arguments[++i]);
      options.unit = options.model ? nullptr : oki::FindOkiModel(arguments[i]);
      if (!options.model && !options.unit) {
        return "unknown model " + arguments[i] + "; the models are " +
               std::string(BoardModelIds()) + " " + std::string(oki::OkiModelIds());
      }
    } else if (option == "--state") {
      options.state = arguments[++i];
    } else if (option == "--listen") {
      options.listen = arguments[++i];
    } else if (option == "--owner") {
      const std::string& id = arguments[++i];
      long number = 0;
      const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
      if (error != std::errc() || end != id.data() + id.size() || number <= 0) {
        return "--owner needs a process number, not " + id;
      }
      options.owner = number;
    } else if (option == "--board-setting") {
      const std::string& text = arguments[++i];
      const bool hex = text.starts_with("0x") || text.starts_with("0X");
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
  if (!options.model && !options.unit) return "--model is missing; " + std::string(kUsage);
  if (options.state.empty()) return "--state is missing; " + std::string(kUsage);
  if (options.calibrate && !(options.model && options.model->touch)) {
    return "--calibrate needs a touch model, and " + std::string(options.Id()) + " has none";
  }
  if (options.boardSetting && !options.model) {
    return "--board-setting is for the 760 boards, and " + std::string(options.Id()) + " is none";
  }
  return options;
}

}  // namespace orvek::emulator
