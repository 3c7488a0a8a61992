// The units' own I/O on the external bus: 24 inputs and 16 outputs, active low; the four inputs
// that also interrupt for the counters; the two high-speed PWM outputs.
#include "firmware/285/board_285.h"
#include "firmware/285/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/ladder.h"

extern "C" {
// The generated counter code's interrupt entries and its state.
std::uint32_t Ex1_Isr();
std::uint32_t Ex2_Isr();
std::uint32_t Ex3_Isr();
std::uint32_t Ex4_Isr();
extern unsigned char HSPWM_RunBit;
/// Port H's data, through which the generated counter code reads the four fast inputs' levels.
volatile unsigned int* PHDR = nullptr;
}

namespace orvek::firmware::board285 {
namespace {

constexpr std::uint32_t kPinRouting0 = kPinConfiguration + 0x00;
constexpr std::uint32_t kPinRouting1 = kPinConfiguration + 0x04;
constexpr std::uint32_t kPinRouting2 = kPinConfiguration + 0x08;
constexpr std::uint32_t kBusPins = 0x017D2940;
constexpr unsigned kInputs = 24;
constexpr unsigned kOutputs = 16;

namespace pwm {
inline constexpr std::uint32_t kCount[2] = {kPwmBase + 0x00, kPwmBase + 0x20};
inline constexpr std::uint32_t kDuty[2] = {kPwmBase + 0x04, kPwmBase + 0x24};
inline constexpr std::uint32_t kEnable[2] = {kPwmBase + 0x08, kPwmBase + 0x28};
inline constexpr std::uint32_t kSynchronise = kPwmBase + 0x10;
inline constexpr std::uint32_t kPrescale[2] = {0xFFFE2038, 0xFFFE203C};
inline constexpr std::uint32_t kClockHz = 12902400;
}  // namespace pwm

/// Per interrupt input: its handler, the trigger bits for detect 0 and 1 and its bit of
/// `HSINP_Config`.
struct ExternalInput {
  std::uint32_t (*handler)();
  std::uint32_t onEdges;
  std::uint32_t onLevel;
  std::uint8_t configBit;
};
// Each input has a two-bit trigger field, such as 0xC000 for input 2: detect 0 sets both bits,
// detect 1 only the upper one. The four fields together make kAllTriggers.
constexpr ExternalInput kExternal[4] = {{Ex1_Isr, 0x3, 0x2, 0x02},
                                        {Ex2_Isr, 0xC000, 0x8000, 0x04},
                                        {Ex3_Isr, 0x3000, 0x2000, 0x08},
                                        {Ex4_Isr, 0xC00, 0x800, 0x10}};
constexpr std::uint32_t kAllTriggers = 0x3 | 0xFC00;

void ClearLatch(int n) { Reg(system::kLatchClear) = system::kLatchBit[n]; }

void Arm(int n, std::uint8_t detect) {
  InstallSlot(slot::kExternal[n], source::kExternal[n],
              reinterpret_cast<std::uint32_t>(kExternal[n].handler));
  if (detect == 0) SetBits(system::kInputTrigger, kExternal[n].onEdges);
  if (detect == 1) SetBits(system::kInputTrigger, kExternal[n].onLevel);
}

// What each channel was last given, so that a call with the same values does not stop a running
// output.
struct PwmState {
  std::uint16_t frequency[2] = {};
  std::uint16_t duty[2] = {};
};
PwmState pwmState;

}  // namespace

void IOInit() {
  // Must be set before a counter interrupt can run, as the generated code reads the levels through
  // this pointer.
  PHDR = reinterpret_cast<volatile unsigned int*>(gpio::kRegisters[gpio::H].data);
  ClearBits(system::kInputTrigger, kAllTriggers);
  SetBits(kPinRouting2, 1u << 2);
  SetBits(kPinRouting1, kBusPins);
  ClearBits(kPinRouting1, 1u << 26);
  SetBits(kPinRouting0, 0x280);
  MakeInput(gpio::H, 1u << line::kInputLevel[0] | 1u << line::kInputLevel[1] |
                         1u << line::kInputLevel[2] | 1u << line::kInputLevel[3]);
}

void DisHSPWM() {
  // Count, duty and pwmState stay, so a later call with the same values need only set the enable
  // bit.
  Reg(pwm::kEnable[0]) = 0;
  Reg(pwm::kEnable[1]) = 0;
}

}  // namespace orvek::firmware::board285

extern "C" {

using namespace orvek::firmware;
using namespace orvek::firmware::board285;

/// Every pass of a unit with its own I/O: the inputs into `InputCoil`, with the edges that the
/// four interrupt inputs latched; on boards older than boot version 4 those edges stand for the
/// four inputs' levels.
void ReadInputs() {
  const std::uint32_t levels = ~Reg(kInputPort);
  const std::uint32_t raw = Reg(vic::kBase + vic::kRawStatus);
  std::uint32_t pulses = 0;
  for (int n = 0; n < 4; ++n) {
    if ((raw >> source::kExternal[n] & 1) == 0) continue;
    // An input whose bit is set in HSINP_Config keeps its latch, because clearing it here would
    // take the request away from its interrupt handler. The others are cleared so that the next
    // pulse shows up as a new one.
    if ((LadderMemory().HSINP_Config & kExternal[n].configBit) == 0) ClearLatch(n);
    pulses |= 1u << (n + 1);
  }
  // Port bit 0 stays and bits 1 to 27 move up by four, which frees bits 1 to 4 for the fast
  // inputs: levels of 0x3 give 0x21.
  std::uint32_t word = (levels & 1) | (levels & 0x0FFFFFFE) << 4;
  if (BootVersion() >= 4) {
    const std::uint32_t port = Reg(gpio::kRegisters[gpio::H].data);
    for (int n = 0; n < 4; ++n) {
      if ((port >> line::kInputLevel[n] & 1) == 0) word |= 1u << (n + 1);
    }
  } else {
    word |= pulses;
  }
  std::uint8_t* coils = LadderMemory().InputCoil;
  for (int i = 0; i < 4; ++i) coils[i] = static_cast<std::uint8_t>(word >> 8 * i);
}

void UpdateOutputs() {
  ClearBits(kPinConfiguration + 0x04, 1u << 26);
  MakeOutput(gpio::D, 1u << line::kOutputEnable);
  SetPin(gpio::D, line::kOutputEnable, false);
  const std::uint8_t* coils = LadderMemory().OutputCoil;
  // Inverted for the active-low outputs: coils 0x05 and 0x00 write 0xFFFFFFFA.
  Reg(kOutputPort) = ~(std::uint32_t{coils[0]} | std::uint32_t{coils[1]} << 8);
}

void InitExInt(std::uint8_t input, std::uint8_t enable, std::uint8_t detect) {
  SetBits(kPinConfiguration + 0x08, 1u << 2);
  SetBits(kPinConfiguration + 0x04, kBusPins);
  if (input < 1 || input > 4) return;
  const int n = input - 1;
  // An edge latched earlier could interrupt as soon as the source is armed, so the latch is
  // cleared first.
  ClearLatch(n);
  if (enable == 0) {
    DisableSource(source::kExternal[n]);
    return;
  }
  // Set before arming, so that ReadInputs already leaves the latch alone when the first edge
  // comes.
  LadderMemory().HSINP_Config =
      static_cast<std::uint8_t>(LadderMemory().HSINP_Config | kExternal[n].configBit);
  Arm(n, detect);
}

// Arms only: unlike InitExInt it leaves the pin routing and HSINP_Config as they are. Inputs
// outside 1 to 4 are ignored.
void EnExInt(std::uint8_t input, std::uint8_t detect) {
  if (input < 1 || input > 4) return;
  ClearLatch(input - 1);
  Arm(input - 1, detect);
}

void DisExInt(std::uint8_t input) {
  if (input < 1 || input > 4) return;
  // Disabled first, so that no edge can interrupt while the latch is being cleared.
  DisableSource(source::kExternal[input - 1]);
  ClearLatch(input - 1);
}

void HSPWM_Hardware_Config() {
  ClearBits(system::kPeripheralClock, 1u << 7 | 1u << 8);
  Reg(pwm::kPrescale[0]) = 2;
  Reg(pwm::kPrescale[1]) = 2;
  Reg(pwm::kSynchronise) = 0;
  SetBits(kPinConfiguration + 0x08, 1u << 6);
  ClearBits(kPinConfiguration + 0x08, 1u << 0);
}

void HSPWM_Hardware_Channel_Config(std::uint16_t frequency, std::uint16_t duty,
                                   std::uint8_t channel) {
  const int n = channel == 2 ? 1 : 0;
  const std::uint8_t bit = n == 0 ? 0x01 : 0x10;
  if (HSPWM_RunBit & bit) {
    if (frequency != pwmState.frequency[n] || duty != pwmState.duty[n]) {
      // The channel is stopped while its two registers change. At 1000 Hz and 50 percent the count
      // is 12902 - 1 = 12901 and the duty 6450 - 1 = 6449.
      Reg(pwm::kEnable[n]) = 0;
      const auto count = static_cast<std::uint16_t>(pwm::kClockHz / frequency - 1);
      Reg(pwm::kCount[n]) = count;
      Reg(pwm::kDuty[n]) = static_cast<std::uint16_t>(std::uint32_t{count} * duty / 100 - 1);
    }
    pwmState.frequency[n] = frequency;
    pwmState.duty[n] = duty;
    // The run bit alone does not start the output; the channel's bit in HSPWM_Channel_Config must
    // be set too.
    if (HSPWM_Channel_Config & bit) Reg(pwm::kEnable[n]) = 1;
  }
  // Looks at both channels, whichever was passed: one that is configured but has lost its run bit
  // is stopped.
  for (int k = 0; k < 2; ++k) {
    const std::uint8_t run = k == 0 ? 0x01 : 0x10;
    if ((HSPWM_Channel_Config & run) && !(HSPWM_RunBit & run)) Reg(pwm::kEnable[k]) = 0;
  }
}
}

namespace orvek::firmware::board {

using namespace board285;

unsigned DigitalInputs() { return kInputs; }
unsigned DigitalOutputs() { return kOutputs; }

std::uint16_t ReadDigitalInputs() { return static_cast<std::uint16_t>(~Reg(kInputPort)); }

// The 16 bits above the outputs are written as ones. Unlike UpdateOutputs, this does not touch the
// output enable line.
void WriteDigitalOutputs(std::uint16_t on) { Reg(kOutputPort) = ~std::uint32_t{on}; }

void EnableExternalInterrupt(int n, Detection detection) {
  EnExInt(static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(detection));
}

void DisableExternalInterrupt(int n) { DisExInt(static_cast<std::uint8_t>(n)); }

void RunPulseOutput(int channel, std::uint32_t hz, std::uint32_t percent, bool) {
  HSPWM_Hardware_Config();
  // The run bit must be set before the next call, which programs a channel only when it finds that
  // bit.
  HSPWM_RunBit = static_cast<unsigned char>(HSPWM_RunBit | (channel == 2 ? 0x10 : 0x01));
  HSPWM_Hardware_Channel_Config(static_cast<std::uint16_t>(hz), static_cast<std::uint16_t>(percent),
                                static_cast<std::uint8_t>(channel));
}

// Only the enable register changes: the run bit and pwmState stay, so RunPulseOutput with the same
// values does not program the count and duty again.
void StopPulseOutput(int channel) { Reg(pwm::kEnable[channel == 2 ? 1 : 0]) = 0; }

}  // namespace orvek::firmware::board
