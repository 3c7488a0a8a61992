// The serial EEPROM and the clock chip, driven bit by bit on three lines of port F that they
// share. A transfer that another one disturbed repeats itself.
#include "firmware/285/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/three_wire_clock.h"
#include "firmware/common/two_wire_eeprom.h"

namespace orvek::firmware::board285 {
namespace {

constexpr std::uint16_t kEepromPageSize = 128;
constexpr std::uint32_t kLines =
    1u << line::kClockEnable | 1u << line::kSerialClock | 1u << line::kSerialData;

/// Port F's lines, for both chips' buses.
struct PortFLines {
  void Clock(bool high) { SetPin(gpio::F, line::kSerialClock, high); }
  void Data(bool high) { SetPin(gpio::F, line::kSerialData, high); }
  void DataIn() { MakeInput(gpio::F, 1u << line::kSerialData); }
  void LinesOut() { MakeOutput(gpio::F, kLines); }
  bool Sample() { return PinIsHigh(gpio::F, line::kSerialData); }
  void Delay(int n) {
    for (int i = 1; i < n; ++i) board::ToggleWdi();
  }
  void Enable(bool on) { SetPin(gpio::F, line::kClockEnable, on); }
};
constinit PortFLines portF;
void TakeLines();
constinit SharedEeprom<PortFLines> eeprom(portF, TakeLines);
constinit ThreeWireClock<PortFLines> clockChip(portF);

/// The clock chip gives its lines up, and repeats a read that this transfer disturbs.
void TakeLines() {
  if (clock::StartRTC != 0) return;
  clock::RTCLoop = 1;
  portF.Clock(false);
  portF.Delay(5);
  portF.Enable(false);
}

}  // namespace
}  // namespace orvek::firmware::board285

namespace orvek::firmware::board {

using namespace board285;

std::uint16_t EepromPageBytes() { return kEepromPageSize; }

bool WriteEeprom(std::uint16_t address, std::span<const std::uint8_t> bytes) {
  return eeprom.Write(address, bytes);
}

std::size_t ReadEeprom(std::uint16_t address, std::span<std::uint8_t> bytes) {
  return eeprom.Read(address, bytes);
}

std::uint8_t ReadClock(ClockRegister reg) { return clockChip.Read(reg); }

void WriteClock(ClockRegister reg, std::uint8_t value) { clockChip.Write(reg, value); }

}  // namespace orvek::firmware::board
