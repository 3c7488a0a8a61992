// The touch controller on the synchronous serial port: the pen interrupt, the measurement that
// the port's interrupt runs, polled readings, and the calibration at power-up.
#include <atomic>

#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/760/time_base.h"
#include "firmware/common/board.h"
#include "firmware/common/messages.h"
#include "firmware/common/touch.h"

namespace orvek::firmware::board760 {
namespace {

constexpr std::uint32_t kPen = 1u << gpio::kPenPin;
constexpr int kPositionSamples = 5;
constexpr int kRetries = 3;

enum class Phase : std::uint8_t { Idle, PenSetUp, PressureBefore, Y, X, Battery, PressureAfter };

struct Measurement {
  Phase phase = Phase::Idle;
  std::uint8_t byteIndex = 0;
  std::uint8_t high = 0;
  std::uint8_t sample = 0;
  std::uint32_t samples[kPositionSamples] = {};
  std::uint16_t y = 0;
  std::uint16_t x = 0;
  std::uint16_t z[2] = {};
  std::uint16_t zBefore[2] = {};
  std::uint8_t retries = 0;
  /// Started on the screen before a change: its point belongs to no key of the new one.
  bool beforeChange = false;
};
Measurement measure;
std::uint32_t battery = 0;

/// Set by the main loop while a new screen is prepared with the pen off, and cleared by it once
/// the screen is drawn; the touch interrupts read it.
volatile std::uint8_t TchIntrEnable = 0;
/// Whether the finger was on the glass when the pen was held off; the main loop is its only
/// writer.
bool touchedAtChange = false;

bool PenIsDown() { return (Reg(gpio::kPinLevel[gpio::F]) & kPen) == 0; }
void SSP_Tx(std::uint8_t byte) { Reg(ssp::kBase + ssp::kData) = byte; }
void SSP_Tx(TouchCommand command) { SSP_Tx(static_cast<std::uint8_t>(command)); }

void StartConversion(Phase phase, TouchCommand command) {
  measure.phase = phase;
  measure.byteIndex = 0;
  SSP_Tx(command);
}

// The pen may have gone up while the controller measured, before the interrupt was armed for
// the lift: the lift is then queued here, or the queue would wait for it for ever.
void Finish(bool pointQueued) {
  measure.phase = Phase::Idle;
  measure.beforeChange = false;
  // While a new screen is prepared the pen stays off: the screen's end arms it.
  if (TchIntrEnable) return;
  const bool down = PenIsDown();
  ExInt_Enable(kPen, 1, down ? 0 : 1);
  if (pointQueued && !down) touch::Touch_CalculateLCDPoints(ThisBuild(), 0, 0);
}

std::uint16_t Average() {
  // The first two samples settle the controller.
  return static_cast<std::uint16_t>((measure.samples[2] + measure.samples[3] + measure.samples[4]) /
                                    3);
}

void Judge() {
  if (touch::PressureIsSteady(measure.z[0], measure.z[1], measure.zBefore[0], measure.zBefore[1])) {
    const bool queued = !measure.beforeChange;
    if (queued) touch::Touch_CalculateLCDPoints(ThisBuild(), measure.x, measure.y);
    measure.retries = 0;
    Finish(queued);
    return;
  }
  if (++measure.retries > kRetries) {
    measure.retries = 0;
    Finish(false);
    return;
  }
  measure.sample = 0;
  StartConversion(Phase::PressureBefore, TouchCommand::Z1);
}

/// A conversion's result has come; starts the next.
void Converted(std::uint16_t result, std::uint8_t lastByte) {
  switch (measure.phase) {
    case Phase::PenSetUp:
      measure.phase = Phase::Idle;
      return;
    case Phase::PressureBefore:
      measure.zBefore[measure.sample] = result;
      if (++measure.sample < 2) return StartConversion(Phase::PressureBefore, TouchCommand::Z2);
      measure.sample = 0;
      return StartConversion(Phase::Y, TouchCommand::Y);
    case Phase::Y:
    case Phase::X:
      measure.samples[measure.sample] = result;
      if (++measure.sample < kPositionSamples) {
        return StartConversion(measure.phase,
                               measure.phase == Phase::Y ? TouchCommand::Y : TouchCommand::X);
      }
      measure.sample = 0;
      if (measure.phase == Phase::Y) {
        measure.y = Average();
        return StartConversion(Phase::X, TouchCommand::X);
      }
      measure.x = Average();
      return StartConversion(Phase::Battery, TouchCommand::Battery);
    case Phase::Battery:
      battery = touch::BatteryFromReading(lastByte);
      return StartConversion(Phase::PressureAfter, TouchCommand::Z1);
    case Phase::PressureAfter:
      measure.z[measure.sample] = result;
      if (++measure.sample < 2) return StartConversion(Phase::PressureAfter, TouchCommand::Z2);
      measure.sample = 0;
      return Judge();
    case Phase::Idle:
      return;
  }
}

}  // namespace

void ExInt_Enable(std::uint8_t pins, std::uint8_t edge, std::uint8_t polarity) {
  if (edge == 1) SetBits(gpio::kInterruptType, pins);
  if (edge == 0) ClearBits(gpio::kInterruptType, pins);
  if (polarity == 0) SetBits(gpio::kInterruptPolarity, pins);
  if (polarity == 1) ClearBits(gpio::kInterruptPolarity, pins);
  MakeInput(gpio::F, pins);
  Reg(gpio::kEndOfInterrupt) = pins;
  SetBits(gpio::kInterruptEnable, pins);
  if (pins & kPen) {
    SetBits(gpio::kDebounce, kPen);
    INT_Enable(source::kGpioPen);
    // Puts the controller into its pen-interrupt mode.
    if (PenIsDown()) {
      measure.phase = Phase::PenSetUp;
      measure.byteIndex = 0;
      SSP_Tx(TouchCommand::PenInterrupt);
    }
  }
  if (pins & 1u << gpio::kEthernetPin) INT_Enable(source::kGpioEthernet);
}

void ExInt_Disable(std::uint8_t pins) { ClearBits(gpio::kInterruptEnable, pins); }

// The measurement's state is the touch controller's interrupt's: the main loop reads and starts
// it only with that interrupt masked.
void HoldPenForScreenChange() {
  touch::Touch_CalculateLCDPoints(ThisBuild(), 0, 0);
  ExInt_Disable(kPen);
  INT_Disable(source::kSsp);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  TchIntrEnable = 1;
  const bool measuring = measure.phase != Phase::Idle && measure.phase != Phase::PenSetUp;
  if (measuring) measure.beforeChange = true;
  touchedAtChange = PenIsDown() || measuring;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  INT_Enable(source::kSsp);
}

void RearmPenAfterScreenChange() {
  if (!TchIntrEnable) return;
  INT_Disable(source::kSsp);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  TchIntrEnable = 0;
  // The controller's pen mode may still be going in: its end arms nothing, so the pen is armed
  // here, and no measurement starts under its bytes.
  const bool settingUp = measure.phase == Phase::PenSetUp;
  if (measure.phase != Phase::Idle && !settingUp) {
    // The measurement still running arms the pen by its line when it ends.
  } else if (PenIsDown() && !touchedAtChange && !settingUp) {
    // Pressed while the screen was prepared: a new touch, measured as the pen would have been.
    measure.sample = 0;
    measure.beforeChange = false;
    StartConversion(Phase::PressureBefore, TouchCommand::Z1);
  } else {
    ExInt_Enable(kPen, 1, PenIsDown() ? 0 : 1);
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  INT_Enable(source::kSsp);
}

void Spi_FlushRxFifo() {
  // A byte taken from under a running measurement would stall it, and the pen with it.
  if (measure.phase != Phase::Idle) return;
  while (Reg(ssp::kBase + ssp::kStatus) & ssp::kReceiveDataPresent) {
    board::ToggleWdi();
    const std::uint32_t stale = Reg(ssp::kBase + ssp::kData);
    static_cast<void>(stale);
  }
}

void SSP_Init() {
  Reg(ssp::kBase + ssp::kControl0) = kSspFrames;
  Reg(ssp::kBase + ssp::kControl1) = ssp::kReceiveInterruptEnable;
  Reg(ssp::kBase + ssp::kPrescale) = kSspPrescaleValue;
  INT_Enable(source::kSsp);
}

void SPI_Init() {
  Reg(ssp::kBase + ssp::kControl0) = kSspFrames;
  Reg(ssp::kBase + ssp::kControl1) = 0;
  Reg(ssp::kBase + ssp::kPrescale) = kSspPrescaleValue;
  INT_Enable(source::kSsp);
  Spi_FlushRxFifo();
}

void ExInt_Handler() {
  ClearBits(gpio::kInterruptEnable, kPen);
  Reg(gpio::kEndOfInterrupt) = kPen;
  const bool armedForLift = (Reg(gpio::kInterruptPolarity) & kPen) != 0;
  if (armedForLift) {
    ExInt_Enable(kPen, 1, 1);
    touch::Touch_CalculateLCDPoints(ThisBuild(), 0, 0);
  } else if (PenIsDown()) {
    measure.sample = 0;
    measure.beforeChange = false;
    StartConversion(Phase::PressureBefore, TouchCommand::Z1);
  } else {
    // A tap too short to measure: the pen waits for the next press.
    ExInt_Enable(kPen, 1, 1);
  }
}

void SSP_IntHandler() {
  const auto byte = static_cast<std::uint8_t>(Reg(ssp::kBase + ssp::kData));
  if (measure.phase == Phase::Idle) return;
  ++measure.byteIndex;
  if (measure.byteIndex == 2) measure.high = byte;
  if (measure.byteIndex < 3) return SSP_Tx(0);
  Converted(static_cast<std::uint16_t>((measure.high << 8 | byte) >> 3 &
                                       formats::board760::touch::kMaximum),
            byte);
}

std::uint32_t BatteryReading() { return battery; }

std::uint16_t SPI_ReadScreen(std::uint8_t command) {
  std::uint8_t bytes[3] = {};
  const std::uint8_t sent[3] = {command, 0, 0};
  for (int i = 0; i < 3; ++i) {
    Reg(ssp::kBase + ssp::kData) = sent[i];
    while ((Reg(ssp::kBase + ssp::kStatus) & ssp::kReceiveDataPresent) == 0) {
    }
    bytes[i] = static_cast<std::uint8_t>(Reg(ssp::kBase + ssp::kData));
  }
  return static_cast<std::uint16_t>((bytes[1] << 8 | bytes[2]) >> 3 &
                                    formats::board760::touch::kMaximum);
}

}  // namespace orvek::firmware::board760

namespace orvek::firmware::board {

std::uint16_t ReadTouch(TouchReading reading) {
  using board760::TouchCommand;
  constexpr TouchCommand kCommands[] = {TouchCommand::X, TouchCommand::Y, TouchCommand::Z1,
                                        TouchCommand::Z2, TouchCommand::Battery};
  return board760::SPI_ReadScreen(static_cast<std::uint8_t>(kCommands[static_cast<int>(reading)]));
}

}  // namespace orvek::firmware::board
