// The key matrix of the 230 line's keypad unit: three scan lines on port B lines 0 to 2, driven
// low one at a time, and four return lines, port D lines 4 to 6 and port B line 5, which read low
// while a key joins them to the driven line. Scanned once a 10-ms slot.
#include "firmware/common/key_matrix.h"
#include "firmware/h/handlers.h"
#include "firmware/h/registers.h"

namespace orvek::firmware::boardh {
namespace {

constexpr std::uint32_t kScanMask = 0x07;
constexpr unsigned kPortBReturn = 5;
constexpr unsigned kPortDReturns = 4;
constexpr std::uint32_t kPortDReturnMask = 0x70;
/// Port D's LEDs and the clock chip's enable stay outputs.
constexpr std::uint32_t kPortDOutputs = 0x8F;

KeyDebounce debounce;

/// Drives one scan line low and the others high, and gives the pressed columns.
unsigned ReadLine(unsigned line) {
  const std::uint32_t output = gpio::Address(Port::B, gpio::kOutput);
  Reg(output) = (Reg(output) | kScanMask) & ~(1u << line | 1u << kPortBReturn);
  const std::uint32_t portD = Reg(gpio::Address(Port::D, gpio::kInput));
  const std::uint32_t portB = Reg(gpio::Address(Port::B, gpio::kInput));
  const unsigned levels = (portD & kPortDReturnMask) >> kPortDReturns | (portB >> kPortBReturn & 1)
                                                                            << 3;
  return ~levels & 0x0F;
}

}  // namespace

void KeyScan() {
  const KeyMap& map = ThisBuild().keys;
  if (map.scanLines == 0) return;
  MakeOutput(Port::D, kPortDOutputs);
  MakeInput(Port::D, kPortDReturnMask);
  MakeOutput(Port::B, kScanMask);
  MakeInput(Port::B, ~kScanMask & 0xFF);
  PostMatrixKey(debounce.Debounced(ScanMatrix(map, map.scanLines, ReadLine)));
}

}  // namespace orvek::firmware::boardh
