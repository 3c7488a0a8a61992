// The serial EEPROM and the clock chip, driven bit by bit on port E's two lines that they share;
// the clock chip has its own enable on port D. A transfer that another one disturbed repeats
// itself.
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/ladder.h"
#include "firmware/common/two_wire_eeprom.h"
#include "firmware/h/registers.h"
#include "firmware/h/units.h"

namespace orvek::firmware::boardh {
namespace {

void Delay(int n) {
  for (int i = 1; i < n; ++i) board::ToggleWdi();
}
void Clock(bool high) { SetLine(Port::E, line::kSerialClock, high); }
void Data(bool high) { SetLine(Port::E, line::kSerialData, high); }
void Enable(bool on) { SetLine(Port::D, line::kClockEnable, on); }
void DataIn() { MakeInput(Port::E, 1u << line::kSerialData); }
void LinesOut() {
  MakeOutput(Port::E, 1u << line::kSerialData | 1u << line::kSerialClock);
  MakeOutput(Port::D, 1u << line::kClockEnable);
}
bool Sample() { return LineIsHigh(Port::E, line::kSerialData); }

struct PortELines {
  void Clock(bool high) { boardh::Clock(high); }
  void Data(bool high) { boardh::Data(high); }
  void DataIn() { boardh::DataIn(); }
  void LinesOut() { boardh::LinesOut(); }
  bool Sample() { return boardh::Sample(); }
  void Delay(int n) { boardh::Delay(n); }
};
constinit PortELines portE;
void TakeLines();
constinit SharedEeprom<PortELines> eeprom(portE, TakeLines);

/// The clock chip gives its lines up, and repeats a read that this transfer disturbs.
void TakeLines() {
  if (clock::StartRTC != 0) return;
  clock::RTCLoop = 1;
  Clock(false);
  Delay(5);
  Enable(false);
}

/// The chip's read command of a register; its write command is one less.
constexpr std::uint8_t kReadCommands[] = {0x81, 0x83, 0x85, 0x87, 0x89, 0x8B, 0x8D};

void EdgeDelay() {
  board::ToggleWdi();
  for (int i = 0; i < 5; ++i) asm volatile("");
}

void WriteBit(bool bit) {
  board::ToggleWdi();
  Clock(false);
  Data(bit);
  EdgeDelay();
  Clock(true);
  EdgeDelay();
}

bool ReadBit() {
  const bool dataHigh = ThisUnit().hardware.clockReadDataHigh;
  if (dataHigh) Data(true);
  Clock(true);
  Clock(false);
  EdgeDelay();
  const bool bit = Sample();
  if (dataHigh) Data(true);
  Clock(true);
  EdgeDelay();
  return bit;
}

void BeginTransfer(std::uint8_t command) {
  LinesOut();
  Clock(true);
  Data(true);
  Clock(false);
  Enable(true);
  for (int bit = 0; bit < 8; ++bit) WriteBit((command >> bit & 1) != 0);
}

// The data line's rise while the clock is high is a stop condition to the EEPROM, which so stays
// idle after every clock transfer.
void EndTransfer() {
  LinesOut();
  Clock(false);
  Enable(false);
  Clock(true);
  Data(true);
}

}  // namespace
}  // namespace orvek::firmware::boardh

namespace orvek::firmware::board {

using namespace boardh;

std::uint16_t EepromPageBytes() { return 64; }

bool WriteEeprom(std::uint16_t address, std::span<const std::uint8_t> bytes) {
  return eeprom.Write(address, bytes);
}

std::size_t ReadEeprom(std::uint16_t address, std::span<std::uint8_t> bytes) {
  return eeprom.Read(address, bytes);
}

std::uint8_t ReadClock(ClockRegister reg) {
  BeginTransfer(kReadCommands[static_cast<int>(reg)]);
  DataIn();
  std::uint8_t value = 0;
  for (int bit = 0; bit < 8; ++bit) value = static_cast<std::uint8_t>(value | ReadBit() << bit);
  EndTransfer();
  return value;
}

void WriteClock(ClockRegister reg, std::uint8_t value) {
  BeginTransfer(static_cast<std::uint8_t>(kReadCommands[static_cast<int>(reg)] - 1));
  for (int bit = 0; bit < 8; ++bit) WriteBit((value >> bit & 1) != 0);
  EndTransfer();
}

}  // namespace orvek::firmware::board
