/*
 * Runs a panel from a text script with one command a line. RunScript splits a line into words and
 * gives it to Script::Line, which picks the command by its name and its number of arguments. An
 * empty text means success at each level; the first other text ends the script and gets the line
 * number in front. The commands wait, wait-for and key run the board through its runner, while
 * touch, release and peek only act on its present state.
 */
#include "emulator/app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace orvek::emulator {

namespace {

// Extraction swallows runs of blanks and the carriage return of a CRLF line, so a line of blanks
// gives no words.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The whole text must be a number, with an optional lower-case 0x in base 16. A minus sign is
// accepted, so callers check the range themselves.
bool Number(const std::string& text, long long& value, int base = 10) {
  const char* end = text.data() + text.size();
  const char* start = text.data();
  if (base == 16 && text.starts_with("0x")) start += 2;
  const auto [rest, error] = std::from_chars(start, end, value, base);
  return error == std::errc() && rest == end;
}

class Script {
 public:
  Script(EmulatedPanel& panel, std::ostream& output, std::function<bool()> interrupted)
      : panel_(panel), output_(output), interrupted_(std::move(interrupted)) {}

  /// An empty text when the line ran.
  std::string Line(const std::string& line, const std::vector<std::string>& words);

 private:
  // In steps, so that a signal ends a long wait.
  std::string Run(PanelTime time) {
    const PanelTime end = panel_.Board().Now() + time;
    // An interrupted run returns an empty text, as a finished one does; RunScript asks
    // `interrupted` again before it reads another line.
    while (panel_.Board().Now() < end && !interrupted_()) {
      // A wait of 0.25 seconds runs as 100, 100 and 50 ms.
      const PanelTime step = std::min(kInterruptCheck, end - panel_.Board().Now());
      if (const auto& stop = panel_.Runner().Run(step))
        return "the panel stopped: " + stop->Describe(&panel_.Symbols());
    }
    return {};
  }
  static constexpr PanelTime kInterruptCheck = Milliseconds(100);
  static constexpr PanelTime kLookAgain = Milliseconds(20);
  std::string Wait(const std::vector<std::string>& words);
  std::string WaitFor(const std::vector<std::string>& words);
  std::string Peek(const std::vector<std::string>& words);

  EmulatedPanel& panel_;
  std::ostream& output_;
  std::function<bool()> interrupted_;
};

std::string Script::Wait(const std::vector<std::string>& words) {
  double seconds = 0;
  std::istringstream stream(words[1]);
  // The test for the end of the stream refuses trailing characters: "1.5s" reads as 1.5 but stops
  // before the s.
  if (!(stream >> seconds) || !stream.eof() || seconds < 0 || !std::isfinite(seconds)) {
    return "wait takes a number of seconds";
  }
  // Panel time is counted in instructions, hence the factor.
  return Run(PanelTime(std::llround(seconds * double(kInstructionsPerSecond))));
}

// What the screen shows is looked at every 20 ms of panel time.
std::string Script::WaitFor(const std::vector<std::string>& words) {
  long long x = 0, y = 0, colour = 0;
  double seconds = 0;
  std::istringstream stream(words[4]);
  // The point must lie inside the picture, because `shown` reads that pixel unchecked. Six
  // characters can still be a sign and five digits, as "-12345", so the colour is tested for being
  // negative too.
  if (!Number(words[1], x) || !Number(words[2], y) || x < 0 || y < 0 || x >= panel_.ViewWidth() ||
      y >= panel_.ViewHeight() || words[3].size() != 6 || !Number(words[3], colour, 16) ||
      colour < 0 || !(stream >> seconds) || !stream.eof() || seconds < 0 ||
      !std::isfinite(seconds)) {
    return "wait-for takes a point on the screen, a colour RRGGBB and a number of seconds";
  }
  const auto shown = [&] {
    // The mask drops the alpha byte: an opaque red pixel, 0xFFFF0000, compares as FF0000.
    return std::uint32_t(panel_.Picture().pixel(int(x), int(y))) & 0xFFFFFF;
  };
  const PanelTime end =
      panel_.Board().Now() + PanelTime(std::llround(seconds * double(kInstructionsPerSecond)));
  // The screen is looked at before any time runs, so a colour already there succeeds even with 0
  // seconds. It is also looked at once more after the last step, before the time limit counts.
  while (shown() != std::uint32_t(colour)) {
    if (panel_.Board().Now() >= end || interrupted_()) {
      char text[16];
      std::snprintf(text, sizeof text, "%06X", unsigned(shown()));
      return "the screen shows " + std::string(text) + " at " + words[1] + " " + words[2] +
             ", not " + words[3] + ", after " + words[4] + " seconds";
    }
    const PanelTime step = std::min(kLookAgain, end - panel_.Board().Now());
    if (const auto& stop = panel_.Runner().Run(step))
      return "the panel stopped: " + stop->Describe(&panel_.Symbols());
  }
  return {};
}

std::string Script::Peek(const std::vector<std::string>& words) {
  long long address = 0, count = 0;
  // The address is hexadecimal and the count decimal. The limits keep the address within the 32
  // bits it is cast to below and the buffer within 1 MiB.
  if (!Number(words[1], address, 16) || !Number(words[2], count) || address < 0 ||
      address > 0xFFFFFFFF || count < 0 || count > 0x100000) {
    return "peek takes a hexadecimal address and a count";
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  // Nothing is written until the whole range has been read, so a failure leaves no partial line in
  // the output.
  if (!panel_.Board().Peek(std::uint32_t(address), bytes)) {
    return "nothing answers within " + words[2] + " bytes of " + words[1];
  }
  char text[16];
  std::snprintf(text, sizeof text, "%08llX:", address);
  output_ << text;
  for (const std::uint8_t byte : bytes) {
    std::snprintf(text, sizeof text, " %02X", byte);
    output_ << text;
  }
  output_ << '\n';
  return {};
}

std::string Script::Line(const std::string& line, const std::vector<std::string>& words) {
  const std::string& command = words[0];
  const std::size_t arguments = words.size() - 1;
  // Matching the number of arguments here lets the handlers index `words` directly. A known
  // command with the wrong number falls through to the unknown command message.
  if (command == "wait" && arguments == 1) return Wait(words);
  if (command == "wait-for" && arguments == 4) return WaitFor(words);
  if (command == "touch" && arguments == 2) {
    long long x = 0, y = 0;
    if (!Number(words[1], x) || !Number(words[2], y) || x < 0 || y < 0 || x >= panel_.ViewWidth() ||
        y >= panel_.ViewHeight()) {
      return "touch takes a point on the screen";
    }
    if (!panel_.Touch(int(x), int(y))) {
      // A refused touch has two causes: on a board with input lamps the point missed them, on
      // others there is nothing to touch.
      return panel_.HasInputLamps() ? "there is no input's lamp at " + words[1] + " " + words[2]
                                    : "this panel has no touch screen";
    }
    return {};
  }
  if (command == "release" && arguments == 0) {
    panel_.Release();
    return {};
  }
  if (command == "key" && arguments == 1) {
    long long key = 0;
    if (!Number(words[1], key) || key < 1 || key > 0xFF || !panel_.PressKey(int(key))) {
      return "this panel has no key " + words[1];
    }
    // The keys are released even when the panel stopped during the press, and only then is the
    // stop reported.
    std::string stopped = Run(kKeyPress);
    panel_.ReleaseKeys();
    return stopped;
  }
  if (command == "screenshot" && arguments >= 1) {
    // The rest of the line, which may hold blanks.
    std::string file = line.substr(line.find(command) + command.size());
    file.erase(0, file.find_first_not_of(" \t"));
    file.erase(file.find_last_not_of(" \t\r") + 1);
    if (!panel_.Picture().save(QString::fromStdString(file), "PNG")) {
      return "cannot write " + file;
    }
    return {};
  }
  if (command == "peek" && arguments == 2) return Peek(words);
  if (command == "power-cycle" && arguments == 0) {
    panel_.PowerCycle();
    return {};
  }
  return "unknown command: " + command;
}

}  // namespace

std::string RunScript(EmulatedPanel& panel, std::istream& input, std::ostream& output,
                      std::function<bool()> interrupted) {
  // `interrupted` is copied, not moved, because the loop below calls it too.
  Script script(panel, output, interrupted);
  std::string line;
  // Skipped lines are counted as well, so the number in a message matches the line in the script.
  for (int number = 1; !interrupted() && std::getline(input, line); ++number) {
    const std::vector<std::string> words = Words(line);
    // Script::Line reads words[0], so a line without words must not reach it.
    if (words.empty() || words[0].starts_with('#')) continue;
    if (std::string failure = script.Line(line, words); !failure.empty()) {
      return "script line " + std::to_string(number) + ": " + failure;
    }
  }
  return {};
}

}  // namespace orvek::emulator
