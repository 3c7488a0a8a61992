// The serial EEPROM and the clock chip, driven bit by bit on three lines of port A that they
// share. A transfer that another one disturbed repeats itself.
#include "firmware/760/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/ladder.h"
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
};
constinit PortALines portA;
void TakeLines();
constinit SharedEeprom<PortALines> eeprom(portA, TakeLines);

/// The clock chip gives its lines up, and repeats a read that this transfer disturbs.
void TakeLines() {
  if (clock::StartRTC != 0) return;
  clock::RTCLoop = 1;
  Clock(false);
  Delay(5);
  SetPin(gpio::A, line::kClockEnable, false);
}

/// The chip's read command of a register; its write command is one less.
constexpr std::uint8_t ReadCommand(ClockRegister reg) {
  namespace chip = formats::board760::clock;
  constexpr chip::Register kReads[] = {chip::Seconds, chip::Minutes,   chip::Hours, chip::Date,
                                       chip::Month,   chip::DayOfWeek, chip::Year};
  return kReads[static_cast<int>(reg)];
}

// The clock chip's three-wire transfer: least significant bit first, sampled on rising edges.
void ClockDelayLong() {
  board::ToggleWdi();
  for (int i = 0; i < 50; ++i) asm volatile("");
}

void WriteClockBit(bool bit) {
  board::ToggleWdi();
  Clock(false);
  Data(bit);
  ClockDelayLong();
  Clock(true);
  ClockDelayLong();
}

bool ReadClockBit() {
  board::ToggleWdi();
  Clock(true);
  Clock(false);
  ClockDelayLong();
  DataIn();
  const bool bit = Sample();
  Clock(true);
  ClockDelayLong();
  return bit;
}

void SendClockByte(std::uint8_t byte) {
  for (int bit = 0; bit < 8; ++bit) WriteClockBit((byte >> bit & 1) != 0);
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

std::uint8_t ReadClock(ClockRegister reg) {
  Clock(false);
  ClockDelayLong();
  SetPin(gpio::A, line::kClockEnable, true);
  SendClockByte(ReadCommand(reg));
  std::uint8_t value = 0;
  for (int bit = 0; bit < 8; ++bit)
    value = static_cast<std::uint8_t>(value | ReadClockBit() << bit);
  LinesOut();
  SetPin(gpio::A, line::kClockEnable, false);
  ClockDelayLong();
  Clock(false);
  return value;
}

void WriteClock(ClockRegister reg, std::uint8_t value) {
  Clock(false);
  ClockDelayLong();
  SetPin(gpio::A, line::kClockEnable, true);
  SendClockByte(static_cast<std::uint8_t>(ReadCommand(reg) - 1));
  SendClockByte(value);
  LinesOut();
  Clock(false);
  ClockDelayLong();
  SetPin(gpio::A, line::kClockEnable, false);
}

}  // namespace orvek::firmware::board
