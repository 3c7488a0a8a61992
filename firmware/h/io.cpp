// The units' own inputs and outputs through the pin tables in flash, the external inputs that
// count pulses, timer 3 and the two pulse outputs.
#include "firmware/common/board.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/ladder.h"
#include "firmware/h/handlers.h"
#include "firmware/h/registers.h"
#include "firmware/h/unit_loop.h"
#include "firmware/h/units.h"

extern "C" {
extern unsigned int Rate_Counter_Count[5];
extern unsigned int Totaliser_Count[5];
extern unsigned char Rate_Counter_Elapse_Flag;
extern unsigned char HSPWM_RunBit, HSPWM_STOP_RunBit, HSPWM_Channel_Config;
extern unsigned short HSPWM_TempDecTime[2];
extern float HSPWM_TotalTime[2];
extern unsigned int HSPWM_Channel1_NoOfPulses, HSPWM_Channel2_NoOfPulses;
void ExIntr1ISR();
void ExIntr2ISR();
void ExIntr3ISR();
void ExIntr4ISR();
void HSC_Count1();
void HSC_Count2();
void HSC_Count3();
void HSC_Count4();

/// The periods that each pulse output has run, counted by its interrupt.
volatile unsigned int PWM_Count1 = 0, PWM_Count2 = 0;
unsigned int HSPWM_Prev_Freq[2], HSPWM_Prev_Duty_Cycle[2];
}

namespace orvek::firmware::boardh {
namespace {

namespace data = board_data;

/// The pin tables as start-up copied them.
struct Io {
  unsigned inputs = 0, outputs = 0;
  std::uint32_t inputMask = 0, outputMask = 0;
  InputPin inputPins[data::kInputs] = {};
  OutputPin outputPins[data::kOutputs] = {};
};
constinit Io io;

IoWiring Wiring() { return ThisUnit().hardware.wiring; }

/// The h10's outputs 6 and 7 that also go straight to port C lines 0 and 1.
constexpr std::uint32_t kPortCMirror = 0x03;

template <typename Pin, unsigned N>
void CopyTable(std::uint32_t address, Pin (&into)[N], unsigned count = N) {
  const auto* from = reinterpret_cast<const volatile std::uint32_t*>(kFlashWindow + address);
  auto* to = reinterpret_cast<std::uint32_t*>(into);
  for (unsigned i = 0; i < count * sizeof(Pin) / 4; ++i) to[i] = from[i];
}

void Drive(const OutputPin& pin, bool on) {
  if (on) {
    Reg(pin.address) = Reg(pin.address) & pin.on;
  } else {
    Reg(pin.address) = Reg(pin.address) | pin.off;
  }
}

bool Present(std::uint32_t table) { return Reg(kFlashWindow + table) != data::kAbsent; }

void StopChannel(unsigned index) {
  Reg(pulse::Address(index + 1, pulse::kControl)) = 0;
  (index == 0 ? PWM_Count1 : PWM_Count2) = 0;
}

/// The h05 makes its input lines on ports B and E general inputs again, at start and before each
/// read: their bits of the port's mode register cleared.
void InputLinesAsInputs() {
  for (unsigned n = 0; n < io.inputs; ++n) {
    const InputPin& pin = io.inputPins[n];
    for (const Port port : {Port::B, Port::E}) {
      const std::uint32_t first = gpio::Address(port, 0);
      if (pin.address >= first && pin.address < first + gpio::kStride) MakeInput(port, pin.mask);
    }
  }
}

/// Whether the 230's outputs 2 to 9 go to the latch: its output 2's entry names it.
bool EntriesLatched() {
  return io.outputs > kFirstLatchedEntry &&
         io.outputPins[kFirstLatchedEntry].address == kOutputLatch;
}

}  // namespace

void IOInit() {
  io = {};
  const IoWiring wiring = Wiring();
  if (wiring == IoWiring::Latch || wiring == IoWiring::Entries) {
    if (Present(data::kInputTable)) {
      io.inputs = data::kInputs;
      SetBits(bus::kInputWidth, bus::kWidthEnable);
      SetBits(bus::kInputControl, bus::kControlEnable);
      io.inputMask = 0xFFFF;
      CopyTable(data::kInputTable, io.inputPins);
    }
    if (Present(data::kOutputTable)) {
      io.outputs = data::kOutputs;
      MakeOutput(Port::C, 0x0F);
      SetBits(bus::kOutputWidth, bus::kWidthEnable);
      SetBits(bus::kOutputControl, bus::kControlEnable);
      io.outputMask = 0xFFF;
      CopyTable(data::kOutputTable, io.outputPins);
      // The 230's outputs start off, each line made an output; the latch's all at once.
      if (wiring == IoWiring::Entries) {
        for (unsigned n = 0; n < io.outputs; ++n) {
          const OutputPin& pin = io.outputPins[n];
          if (pin.address == kOutputLatch) continue;
          SetBits(pin.address + gpio::kMode, pin.off);
          SetBits(pin.address, pin.off);
        }
        if (EntriesLatched()) Reg(kOutputLatch) = 0xFF;
      }
    }
    return;
  }
  if (wiring == IoWiring::Tables) {
    // The analog channels take the last two lines of each table.
    const unsigned count = AnaModel != 0 ? 6 : kLatchOutputs;
    if (Present(data::kInputTable)) {
      io.inputs = count;
      io.inputMask = (1u << count) - 1;
      CopyTable(data::kInputTable, io.inputPins, count);
      InputLinesAsInputs();
    }
    if (Present(data::kOutputTable)) {
      io.outputs = count;
      io.outputMask = (1u << count) - 1;
      CopyTable(data::kOutputTable, io.outputPins, count);
      // Every output off, then made an output: the port's mode register lies 8 bytes above.
      for (unsigned n = 0; n < count; ++n) {
        Drive(io.outputPins[n], false);
        SetBits(io.outputPins[n].address + gpio::kMode, io.outputPins[n].off);
      }
    }
    return;
  }
  // The h10s: port C lines 0 and 1 are general lines, not the pulse outputs.
  ClearBits(pins::kFunction, pins::kPulseOutputs);
  if (Present(data::kInputTable)) {
    io.inputs = kLatchOutputs;
    io.inputMask = 0xFF;
    CopyTable(data::kInputTable, io.inputPins, kLatchOutputs);
  }
  io.outputs = kLatchOutputs;
  io.outputMask = 0xFF;
  SetBits(bus::kOutputWidth, bus::kWidthEnable);
  SetBits(bus::kOutputControl, bus::kControlEnable);
  Reg(kSmallOutputLatch) = 0xFF;
  if (wiring == IoWiring::SmallLatch && Present(data::kOutputTable)) {
    CopyTable(data::kOutputTable, io.outputPins, kLatchOutputs - kSmallLatchMirrored);
    for (unsigned n = 0; n < kLatchOutputs - kSmallLatchMirrored; ++n) {
      Drive(io.outputPins[n], false);
      SetBits(io.outputPins[n].address + gpio::kMode, io.outputPins[n].off);
    }
  }
  if (wiring == IoWiring::SmallLatchAndPortC) {
    SetBits(gpio::Address(Port::C, gpio::kOutput), kPortCMirror);
    MakeOutput(Port::C, kPortCMirror);
  }
}

void CountExternalPulse(int n) {
  Totaliser_Count[n] = Totaliser_Count[n] + 1;
  if (Rate_Counter_Elapse_Flag == 1) Rate_Counter_Count[n] = Rate_Counter_Count[n] + 1;
  // The hardware counter that the input drives, then the application's routine.
  static void (*const kCounters[])() = {HSC_Count1, HSC_Count2, HSC_Count3, HSC_Count4};
  kCounters[n - 1]();
  static void (*const kHooks[])() = {ExIntr1ISR, ExIntr2ISR, ExIntr3ISR, ExIntr4ISR};
  kHooks[n - 1]();
}

// A counted channel stops once it has sent its pulses or lost its run bit.
void PulseOutputPeriod(int channel) {
  const unsigned index = unsigned(channel - 1);
  volatile unsigned int& count = index == 0 ? PWM_Count1 : PWM_Count2;
  count = count + 1;
  const std::uint8_t countedMode = index == 0 ? 0x02 : 0x20;
  const std::uint8_t runBit = index == 0 ? 0x01 : 0x10;
  const unsigned int pulses = index == 0 ? HSPWM_Channel1_NoOfPulses : HSPWM_Channel2_NoOfPulses;
  if (!(HSPWM_Channel_Config & countedMode)) return;
  if (count < pulses && (HSPWM_RunBit & runBit)) return;
  Reg(pulse::Address(index + 1, pulse::kControl)) = 0;
  HSPWM_TotalTime[index] = 0;
  HSPWM_TempDecTime[index] = 0;
  HSPWM_STOP_RunBit = static_cast<unsigned char>(HSPWM_STOP_RunBit | runBit);
  count = 0;
}

}  // namespace orvek::firmware::boardh

namespace orvek::firmware::board {

using namespace boardh;

unsigned DigitalInputs() { return io.inputs; }
unsigned DigitalOutputs() { return io.outputs; }

std::uint16_t ReadDigitalInputs() {
  if (Wiring() == IoWiring::Tables) InputLinesAsInputs();
  std::uint32_t lines = 0;
  for (unsigned n = 0; n < io.inputs; ++n) {
    if (Reg(io.inputPins[n].address) & io.inputPins[n].mask) lines |= 1u << n;
  }
  return static_cast<std::uint16_t>(~(lines & io.inputMask));
}

// The h140's latch takes outputs 0 to 7 whether or not the output table is programmed.
void WriteDigitalOutputs(std::uint16_t on) {
  const IoWiring wiring = Wiring();
  if (wiring == IoWiring::Latch) {
    Reg(kOutputLatch) = static_cast<std::uint8_t>(~on);
    for (unsigned n = kLatchOutputs; n < io.outputs; ++n) Drive(io.outputPins[n], on >> n & 1);
    return;
  }
  if (wiring == IoWiring::Tables) {
    for (unsigned n = 0; n < io.outputs; ++n) Drive(io.outputPins[n], on >> n & 1);
    return;
  }
  if (wiring == IoWiring::Entries) {
    if (io.outputs == 0) return;
    const bool latched = EntriesLatched();
    for (unsigned n = 0; n < io.outputs; ++n) {
      if (latched && n >= kFirstLatchedEntry && n <= kLastLatchedEntry) continue;
      Drive(io.outputPins[n], on >> n & 1);
    }
    if (latched) Reg(kOutputLatch) = static_cast<std::uint8_t>(~(on >> kFirstLatchedEntry));
    return;
  }
  Reg(kSmallOutputLatch) = static_cast<std::uint8_t>(~on);
  const std::uint16_t mirrored = on >> kSmallLatchMirrored & 0x03;
  if (wiring == IoWiring::SmallLatch && Present(data::kOutputTable)) {
    for (unsigned n = 0; n < 2; ++n) Drive(io.outputPins[n], mirrored >> n & 1);
  }
  if (wiring == IoWiring::SmallLatchAndPortC) {
    const std::uint32_t output = gpio::Address(Port::C, gpio::kOutput);
    Reg(output) = (Reg(output) & ~kPortCMirror) | (~mirrored & kPortCMirror);
  }
}

void EnableExternalInterrupt(int n, Detection detection) {
  if (n < 1 || n > 4) return;
  const std::uint32_t source = interrupts::kExternalSources[n - 1];
  SetLevel(source, 0);
  SetBits(pins::kFunction, 1u << (pins::kExternalShift + n - 1));
  const unsigned shift = interrupts::kDetectionShift[n - 1];
  if (detection == Detection::RisingEdge) SetBits(interrupts::kDetection, 3u << shift);
  if (detection == Detection::FallingEdge) SetBits(interrupts::kDetection, 1u << shift);
  Reg(interrupts::kExternalClear) = source;
  SetLevel(source, ThisUnit().hardware.externalLevel);
}

void DisableExternalInterrupt(int n) {
  if (n < 1 || n > 4) return;
  ClearBits(pins::kFunction, 1u << (pins::kExternalShift + n - 1));
}

void StartTimer3(std::uint32_t ticks) {
  SetLevel(interrupts::Timer3, kTimerLevel);
  Reg(timer::Address(3, timer::kReload)) = ticks * timer::kTickReload;
  Reg(timer::Address(3, timer::kControl)) = timer::kRun | timer::kInterruptEnable;
}

void StopTimer3() { Reg(timer::Address(3, timer::kControl)) = 0; }

void RunPulseOutput(int channel, std::uint32_t hz, std::uint32_t percent, bool counted) {
  const pulse::Setting setting = pulse::SettingFor(hz, percent);
  Reg(pulse::Address(channel, pulse::kControl)) = 0;
  Reg(pulse::Address(channel, pulse::kCounter)) = setting.counter;
  Reg(pulse::Address(channel, pulse::kCompare)) = setting.compare;
  Reg(pulse::Address(channel, pulse::kControl)) = counted ? pulse::kRunCounted : pulse::kRun;
}

void StopPulseOutput(int channel) { Reg(pulse::Address(channel, pulse::kControl)) = 0; }

}  // namespace orvek::firmware::board

extern "C" {

using namespace orvek::firmware::boardh;
namespace board = orvek::firmware::board;

/// External input n (1 to 4): enable 0 gives its pin back; mode 0 rising, 1 falling edges.
void InitExInt(std::uint8_t n, std::uint8_t enable, std::uint8_t mode) {
  if (enable == 0) {
    board::DisableExternalInterrupt(n);
    return;
  }
  board::EnableExternalInterrupt(n, orvek::firmware::board::Detection{mode});
}

void EnExInt(std::uint8_t n, std::uint8_t mode) {
  board::EnableExternalInterrupt(n, orvek::firmware::board::Detection{mode});
}

void DisExInt(std::uint8_t n) { board::DisableExternalInterrupt(n); }

/// The rate timer, in steps of 1 ms, for the generated rate calculation, which starts and stops it.
/// It interrupts at the highest level; on the MPI driver's clock its compare and control are
/// that clock's.
void InitTimer3() {
  SetLevel(interrupts::Timer3, interrupts::kMpiLevel);
  const bool mpi = OnMpiClock();
  Reg(timer::Address(3, timer::kReload)) = mpi ? timer::kMpiRateReload : timer::kRateReload;
  Reg(timer::Address(3, timer::kControl)) = mpi ? timer::kMpiRateControl : timer::kRateControl;
}
void DisTimer3() { board::StopTimer3(); }

void HSPWM_Hardware_Config() {
  SetBits(serial::kClockGear, 0x3C);
  Reg(serial::kClockGear) = Reg(serial::kClockGear) & 0x2F;
  SetLevel(interrupts::PulseOutput1, interrupts::kSerialLevel);
  SetLevel(interrupts::PulseOutput2, interrupts::kSerialLevel);
  SetBits(pins::kFunction, pins::kPulseOutputs);
  MakeOutput(Port::C, 0x03);
  SetLine(Port::C, 0, true);
  SetLine(Port::C, 1, true);
  board::StopPulseOutput(1);
  board::StopPulseOutput(2);
}

// A channel is reprogrammed only when its frequency or duty changed, so that it keeps its phase.
void HSPWM_Hardware_Channel_Config(unsigned short frequency, unsigned short duty,
                                   unsigned char channel) {
  if (channel == 1 || channel == 2) {
    const unsigned index = channel - 1u;
    const std::uint8_t runBit = index == 0 ? 0x01 : 0x10;
    const std::uint8_t dutyMode = index == 0 ? 0x01 : 0x10;
    if (HSPWM_RunBit & runBit) {
      const bool counted = !(HSPWM_Channel_Config & dutyMode);
      if (frequency != HSPWM_Prev_Freq[index] || duty != HSPWM_Prev_Duty_Cycle[index]) {
        board::RunPulseOutput(channel, frequency, duty, counted);
      } else {
        Reg(pulse::Address(channel, pulse::kControl)) = counted ? pulse::kRunCounted : pulse::kRun;
      }
      HSPWM_Prev_Freq[index] = frequency;
      HSPWM_Prev_Duty_Cycle[index] = duty;
    }
  }
  for (unsigned index = 0; index < 2; ++index) {
    const std::uint8_t runBit = index == 0 ? 0x01 : 0x10;
    const std::uint8_t dutyMode = index == 0 ? 0x01 : 0x10;
    if ((HSPWM_Channel_Config & dutyMode) && !(HSPWM_RunBit & runBit)) StopChannel(index);
  }
}

void DisHSPWM() {
  board::StopPulseOutput(1);
  board::StopPulseOutput(2);
}

void HSPWM_Ramp_Time() {
  if ((HSPWM_RunBit & 0x01) && !(HSPWM_STOP_RunBit & 0x01)) HSPWM_TotalTime[0] += 1.0f;
  if ((HSPWM_RunBit & 0x10) && !(HSPWM_STOP_RunBit & 0x10)) HSPWM_TotalTime[1] += 1.0f;
}
}
