// Immediate inputs and outputs of the 285/545 units, in their ladder image: ladder code reads one
// input into the input coils, or brings the output coils to the terminals, at once rather than at
// the end of the pass. Both reach the external bus as the firmware's own scan does, active low.
// Only a unit with its own I/O has its output drivers enabled, which its firmware does at every
// update of the outputs; on any other panel of the line a command does nothing, as its firmware
// never touches the bus either. The names are the ladder code's, so they have C linkage.
#include <cstdint>

#include "formats/board_285.h"

namespace {

namespace b285 = orvek::formats::board285;

/// Bits of the input word that the scan keeps in `InputCoil`, and outputs on the port.
constexpr unsigned kInputBits = 32;
constexpr unsigned kOutputs = 16;

inline volatile std::uint32_t& Reg(std::uint32_t address) {
  return *reinterpret_cast<volatile std::uint32_t*>(std::uintptr_t{address});
}

bool OutputDriversOn() {
  const b285::gpio::PortRegisters& port = b285::gpio::kRegisters[b285::gpio::D];
  const std::uint32_t pin = 1u << b285::line::kOutputEnable;
  return (Reg(port.direction) & pin) != 0 && (Reg(port.data) & pin) == 0;
}

/// Bit k of the input word as the scan makes it: the bus's inputs, with the four fast inputs in
/// bits 1 to 4, read as levels on the boards of boot version 4 and later and as the edges that
/// they latched on the older ones.
bool InputOn(unsigned k) {
  const std::uint32_t levels = ~Reg(b285::kInputPort);
  if (k == 0) return (levels & 1) != 0;
  if (k > 4) return (levels >> (k - 4) & 1) != 0;
  const unsigned n = k - 1;
  if (Reg(b285::boot::kVersionAddress) >= 4) {
    return (Reg(b285::gpio::kRegisters[b285::gpio::H].data) >> b285::line::kInputLevel[n] & 1) == 0;
  }
  return (Reg(b285::vic::kBase + b285::vic::kRawStatus) >> b285::source::kExternal[n] & 1) != 0;
}

}  // namespace

extern "C" {

extern unsigned char InputCoil[14], OutputCoil[14];

void ImmediateInputs(unsigned char ByteIndex, unsigned char BitIndex) {
  const unsigned k = ByteIndex * 8u + BitIndex;
  if (BitIndex >= 8 || k >= kInputBits || !OutputDriversOn()) return;
  const auto mask = static_cast<unsigned char>(1u << BitIndex);
  if (InputOn(k)) {
    InputCoil[ByteIndex] = static_cast<unsigned char>(InputCoil[ByteIndex] | mask);
  } else {
    InputCoil[ByteIndex] = static_cast<unsigned char>(InputCoil[ByteIndex] & ~mask);
  }
}

/// The port takes all sixteen outputs in one write, so the others go with the one asked for, as
/// the coils hold them.
void ImmediateOutputs(unsigned char ByteIndex, unsigned char BitIndex) {
  if (BitIndex >= 8 || ByteIndex * 8u + BitIndex >= kOutputs || !OutputDriversOn()) return;
  Reg(b285::kOutputPort) = ~(std::uint32_t{OutputCoil[0]} | std::uint32_t{OutputCoil[1]} << 8);
}
}
