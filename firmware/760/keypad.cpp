// The membrane keypad of the 760 keypad boards: a matrix whose scan lines the 10-ms work drives low
// one after the other, reading which return lines follow, into the key buffer of the key tasks.
#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/variant.h"

namespace orvek::firmware::board760 {
namespace {

struct Line {
  Port port;
  unsigned bit;
};

// Scan lines in scan order; a return line reads low while a pressed key joins it to the scan line
// driven low. Key number = scan line x return lines + return line + 1.
constexpr Line kScanLines[] = {{gpio::H, 1}, {gpio::H, 3}, {gpio::G, 5},
                               {gpio::G, 6}, {gpio::G, 0}, {gpio::G, 1}};
constexpr Line kReturnLines[] = {{gpio::F, 0}, {gpio::F, 1}, {gpio::F, 2}, {gpio::F, 3}};
constexpr unsigned kReturns = std::size(kReturnLines);
constexpr unsigned kAllReleased = (1u << kReturns) - 1;

/// The keypad's numbering: the SDRAM copy of the board setting in the boot loader's flash.
constexpr std::uint32_t kLayoutByte = kSdramBase + 0x600000 + kBoardSettingAddress;
constexpr std::uint8_t kAlternativeLayout = 1;
/// What the alternative numbering adds to a key number, by its place in its group of eight.
constexpr int kAlternativeShift[8] = {5, 3, 5, 3, -3, -5, -3, -5};

/// Empty loop turns for a driven scan line to settle before its return lines are read.
constexpr int kSettleTurns = 100;

std::uint32_t prevKey = kNoKey;
std::uint8_t keyPressed = 0;   ///< Whether the last line of this scan showed a key.
std::uint8_t keyPressed1 = 0;  ///< The same of the scan before.

/// The return lines, bit r high while return line r is.
unsigned ReturnLevels() {
  unsigned levels = 0;
  for (unsigned r = 0; r < kReturns; ++r) {
    if (PinIsHigh(kReturnLines[r].port, kReturnLines[r].bit)) levels |= 1u << r;
  }
  return levels;
}

std::uint32_t Relabelled(std::uint32_t number) {
  if (number == 0 ||
      *reinterpret_cast<const volatile std::uint8_t*>(kLayoutByte) != kAlternativeLayout) {
    return number;
  }
  return static_cast<std::uint32_t>(static_cast<int>(number) + kAlternativeShift[(number - 1) % 8]);
}

/// The key code of one scan line from its return lines (active low): the first pressed key in the
/// low byte, a second one of the same line in the high byte.
std::uint32_t FormKeyCode(unsigned line, unsigned levels) {
  std::uint32_t numbers[2] = {0, 0};
  unsigned found = 0;
  for (unsigned r = 0; r < kReturns && found < 2; ++r) {
    if ((levels >> r & 1) == 0) numbers[found++] = line * kReturns + r + 1;
  }
  return Relabelled(numbers[0]) | Relabelled(numbers[1]) << 8;
}

void Settle() {
  for (int turn = 0; turn < kSettleTurns; ++turn) asm volatile("");
}

}  // namespace

void KeyScan() {
  for (const Line& line : kScanLines) {
    MakeOutput(line.port, 1u << line.bit);
    SetPin(line.port, line.bit, true);
  }
  std::uint32_t code = kNoKey;
  for (unsigned i = 0; i < std::size(kScanLines); ++i) {
    if (i > 0) SetPin(kScanLines[i - 1].port, kScanLines[i - 1].bit, true);
    SetPin(kScanLines[i].port, kScanLines[i].bit, false);
    Settle();
    const unsigned levels = ReturnLevels();
    if (levels == kAllReleased) {
      keyPressed = 0;
      continue;
    }
    if (code == kNoKey) {
      code = FormKeyCode(i, levels);
      keyPressed = 0xFF;
      UpdateScrSvrInfo();
      continue;
    }
    // Two keys on two lines: the earlier line's key in the low byte.
    code = code + FormKeyCode(i, levels) * 256;
    break;
  }
  if (code != kNoKey) {
    if (code != prevKey && keyPressed1 == 0 && KeyBuffer.writePtr <= 2) {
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

}  // namespace orvek::firmware::board760
