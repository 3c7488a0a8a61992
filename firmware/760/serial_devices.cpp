// The serial EEPROM and the clock chip, driven bit by bit on three lines of port A that they
// share. A transfer that another one disturbed repeats itself.
#include "firmware/760/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/ladder.h"
#include "firmware/common/three_wire_clock.h"
#include "firmware/common/two_wire_eeprom.h"

namespace orvek::firmware::board760 {
namespace {

constexpr std::uint32_t kLines =
    1u << line::kClockEnable | 1u << line::kSerialClock | 1u << line::kSerialData;

void Delay(int n) {
  for (int i = 1; i < n; ++i) board::ToggleWdi();
}
void Clock(bool high) { SetPin(gpio::A, line::kSerialClock, high); }
void Data(bool high) { SetPin(gpio::A, line::kSerialData, high); }
void DataIn() { MakeInput(gpio::A, 1u << line::kSerialData); }
void LinesOut() { MakeOutput(gpio::A, kLines); }
bool Sample() { return PinIsHigh(gpio::A, line::kSerialData); }

/// Port A's lines, for the EEPROM's bus.
struct PortALines {
  void Clock(bool high) { board760::Clock(high); }
  void Data(bool high) { board760::Data(high); }
  void DataIn() { board760::DataIn(); }
  void LinesOut() { board760::LinesOut(); }
  bool Sample() { return board760::Sample(); }
  void Delay(int n) { board760::Delay(n); }
  void Enable(bool on) { SetPin(gpio::A, line::kClockEnable, on); }
};
constinit PortALines portA;
void TakeLines();
constinit SharedEeprom<PortALines> eeprom(portA, TakeLines);
constinit ThreeWireClock<PortALines> clockChip(portA);

/// The clock chip gives its lines up, and repeats a read that this transfer disturbs.
void TakeLines() {
  if (clock::StartRTC != 0) return;
  clock::RTCLoop = 1;
  Clock(false);
  Delay(5);
  SetPin(gpio::A, line::kClockEnable, false);
}

}  // namespace
}  // namespace orvek::firmware::board760

namespace orvek::firmware::board {

using namespace board760;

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
