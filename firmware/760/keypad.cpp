// The membrane keypads of the 760 keypad boards: a matrix whose scan lines the 10-ms work drives
// low one after the other, reading which return lines follow, into the key buffer of the key tasks.
// The 320 x 240 boards take a key only once four scans in a row have seen it; fw760k also shows
// six LEDs beside its keys.
#include <span>

#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/task_interpreter.h"
#include "firmware/common/touch.h"
#include "firmware/common/variant.h"

namespace orvek::firmware::board760 {
namespace {

struct Line {
  Port port;
  unsigned bit;
};

/// Scan lines in scan order; a return line reads low while a pressed key joins it to the scan line
/// driven low. Key number = scan line x return lines + return line + 1.
struct Matrix {
  std::span<const Line> scan;
  std::span<const Line> returns;
  /// A code counts once four scans in a row have read it.
  bool debounced;
};

constexpr Line kLargeScan[] = {{gpio::H, 1}, {gpio::H, 3}, {gpio::G, 5},
                               {gpio::G, 6}, {gpio::G, 0}, {gpio::G, 1}};
constexpr Line kLargeReturns[] = {{gpio::F, 0}, {gpio::F, 1}, {gpio::F, 2}, {gpio::F, 3}};
constexpr Line kSmallScan[] = {{gpio::H, 1}, {gpio::H, 3}};
constexpr Line kSmallReturns[] = {{gpio::F, 0}, {gpio::F, 1}, {gpio::F, 2}};
constexpr Line kLedScan[] = {{gpio::F, 0}, {gpio::F, 1}, {gpio::F, 2}, {gpio::F, 3}};
constexpr Line kLedReturns[] = {{gpio::H, 1}, {gpio::H, 3}, {gpio::G, 5},
                                {gpio::G, 6}, {gpio::G, 0}, {gpio::G, 1}};

constexpr Matrix kLargeKeypad = {kLargeScan, kLargeReturns, false};
constexpr Matrix kSmallKeypad = {kSmallScan, kSmallReturns, true};
constexpr Matrix kLedKeypad = {kLedScan, kLedReturns, true};

/// The LEDs of fw760k, by their bit in `LED_0`; lit while their line is high.
constexpr Line kLeds[] = {{gpio::H, 5}, {gpio::H, 4}, {gpio::G, 4},
                          {gpio::G, 2}, {gpio::G, 3}, {gpio::G, 7}};

const Matrix& ThisMatrix() {
  switch (ThisBuild().input) {
    case Input::TouchAndKeypad:
      return kSmallKeypad;
    case Input::KeypadWithLeds:
      return kLedKeypad;
    default:
      return kLargeKeypad;
  }
}

/// The keypad's numbering on the 800 x 600 boards: the SDRAM copy of the board setting in the boot
/// loader's flash.
constexpr std::uint32_t kLayoutByte = kSdramBase + 0x600000 + kBoardSettingAddress;
constexpr std::uint8_t kAlternativeLayout = 1;
/// What the alternative numbering adds to a key number, by its place in its group of eight.
constexpr int kAlternativeShift[8] = {5, 3, 5, 3, -3, -5, -3, -5};

/// Empty loop turns for a driven scan line to settle before its return lines are read.
constexpr int kSettleTurns = 100;

std::uint32_t prevKey = kNoKey;
std::uint8_t keyPressed = 0;   ///< Whether the last line of this scan showed a key.
std::uint8_t keyPressed1 = 0;  ///< The same of the scan before.
/// The raw codes of the last three scans of a debounced keypad, the latest first.
std::uint32_t earlierCodes[3] = {kNoKey, kNoKey, kNoKey};

/// The return lines, bit r high while return line r is.
unsigned ReturnLevels(const Matrix& matrix) {
  unsigned levels = 0;
  for (unsigned r = 0; r < matrix.returns.size(); ++r) {
    if (PinIsHigh(matrix.returns[r].port, matrix.returns[r].bit)) levels |= 1u << r;
  }
  return levels;
}

std::uint32_t Relabelled(const Matrix& matrix, std::uint32_t number) {
  if (number == 0 || &matrix != &kLargeKeypad ||
      *reinterpret_cast<const volatile std::uint8_t*>(kLayoutByte) != kAlternativeLayout) {
    return number;
  }
  return static_cast<std::uint32_t>(static_cast<int>(number) + kAlternativeShift[(number - 1) % 8]);
}

/// The key code of one scan line from its return lines (active low): the first pressed key in the
/// low byte, a second one of the same line in the high byte.
std::uint32_t FormKeyCode(const Matrix& matrix, unsigned line, unsigned levels) {
  const auto returns = static_cast<unsigned>(matrix.returns.size());
  std::uint32_t numbers[2] = {0, 0};
  unsigned found = 0;
  for (unsigned r = 0; r < returns && found < 2; ++r) {
    if ((levels >> r & 1) == 0) numbers[found++] = line * returns + r + 1;
  }
  return Relabelled(matrix, numbers[0]) | Relabelled(matrix, numbers[1]) << 8;
}

void Settle() {
  for (int turn = 0; turn < kSettleTurns; ++turn) asm volatile("");
}

/// One pass over the scan lines: the code of the keys held, or `kNoKey`. Two keys on two lines
/// give the earlier line's key in the low byte.
std::uint32_t ScanLines(const Matrix& matrix, bool tellsScreenSaver) {
  for (const Line& line : matrix.scan) {
    MakeOutput(line.port, 1u << line.bit);
    SetPin(line.port, line.bit, true);
  }
  for (const Line& line : matrix.returns) MakeInput(line.port, 1u << line.bit);
  std::uint32_t code = kNoKey;
  for (unsigned i = 0; i < matrix.scan.size(); ++i) {
    if (i > 0) SetPin(matrix.scan[i - 1].port, matrix.scan[i - 1].bit, true);
    SetPin(matrix.scan[i].port, matrix.scan[i].bit, false);
    Settle();
    const unsigned levels = ReturnLevels(matrix);
    if (levels == (1u << matrix.returns.size()) - 1) {
      keyPressed = 0;
      continue;
    }
    if (code == kNoKey) {
      code = FormKeyCode(matrix, i, levels);
      keyPressed = 0xFF;
      if (tellsScreenSaver) UpdateScrSvrInfo();
      continue;
    }
    code = code + FormKeyCode(matrix, i, levels) * 256;
    break;
  }
  return code;
}

/// The code of this scan once the three before it read the same, else `kNoKey`.
std::uint32_t Debounced(std::uint32_t raw) {
  const bool steady = raw == earlierCodes[0] && raw == earlierCodes[1] && raw == earlierCodes[2];
  earlierCodes[2] = earlierCodes[1];
  earlierCodes[1] = earlierCodes[0];
  earlierCodes[0] = raw;
  return steady ? raw : kNoKey;
}

}  // namespace

void KeyScan() {
  const Matrix& matrix = ThisMatrix();
  const bool touchToo = ThisBuild().input == Input::TouchAndKeypad;
  // A touch held on the screen holds the keypad back.
  if (touchToo && touch::Touch_Hold != 0) return;
  std::uint32_t code = ScanLines(matrix, !touchToo);
  if (matrix.debounced) {
    code = Debounced(code);
    if (touchToo) {
      touch::Key_Hold = code != kNoKey ? 1 : 0;
      if (code != kNoKey) UpdateScrSvrInfo();
    }
  }
  // The large keypad appends only on the first scan of a press, the debounced ones on any.
  const bool mayAppend = matrix.debounced || keyPressed1 == 0;
  if (code != kNoKey) {
    if (code != prevKey && mayAppend && KeyBuffer.writePtr <= 2) {
      KeyBuffer.entries[KeyBuffer.writePtr] = code;
      KeyBuffer.writePtr = static_cast<std::uint8_t>(KeyBuffer.writePtr + 1);
      KeyBuffer.writePtrAccess = 1;
    }
  } else if (KeyBuffer.writePtr == 1 && KeyBuffer.pressDun != 0) {
    // The key being served is let go.
    KeyBuffer.entries[0] = kNoKey;
  }
  prevKey = code;
  keyPressed1 = keyPressed;
}

void RefreshLed() {
  for (const Line& led : kLeds) {
    MakeOutput(led.port, 1u << led.bit);
    SetPin(led.port, led.bit, false);
  }
  const std::uint8_t lit = LED_0;
  for (unsigned n = 0; n < std::size(kLeds); ++n) {
    if (lit >> n & 1) SetPin(kLeds[n].port, kLeds[n].bit, true);
  }
}

}  // namespace orvek::firmware::board760
