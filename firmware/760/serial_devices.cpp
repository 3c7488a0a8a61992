// The serial EEPROM and the clock chip, driven bit by bit on three lines of port A that they
// share. A transfer that another one RTCLoop repeats itself.
#include "firmware/760/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/ladder.h"

namespace orvek::firmware::board760 {
namespace {

constexpr std::uint32_t kLines =
    1u << line::kClockEnable | 1u << line::kSerialClock | 1u << line::kSerialData;

volatile std::uint8_t writeLoopBack = 1;
volatile std::uint8_t readLoopBack = 1;

void Delay(int n) {
  for (int i = 1; i < n; ++i) board::ToggleWdi();
}
void ClockDelay() { Delay(30); }
void Clock(bool high) { SetPin(gpio::A, line::kSerialClock, high); }
void Data(bool high) { SetPin(gpio::A, line::kSerialData, high); }
void DataIn() { MakeInput(gpio::A, 1u << line::kSerialData); }
void LinesOut() { MakeOutput(gpio::A, kLines); }
bool Sample() { return PinIsHigh(gpio::A, line::kSerialData); }

void Start() {
  Data(true);
  Clock(true);
  Data(false);
  ClockDelay();
  Clock(false);
}

void Stop() {
  Data(false);
  Clock(true);
  ClockDelay();
  Data(true);
}

bool DataCycle() {
  Clock(true);
  ClockDelay();
  ClockDelay();
  const bool bit = Sample();
  Clock(false);
  ClockDelay();
  return bit;
}

/// True when the device acknowledged.
bool AcknowledgeCycle() {
  DataIn();
  Clock(false);
  ClockDelay();
  ClockDelay();
  const bool nak = Sample();
  Clock(true);
  ClockDelay();
  Clock(false);
  LinesOut();
  return !nak;
}

bool WriteByte(std::uint8_t byte) {
  for (int bit = 7; bit >= 0; --bit) {
    Data((byte >> bit & 1) != 0);
    DataCycle();
  }
  return AcknowledgeCycle();
}

std::uint8_t ReadByte(bool more) {
  DataIn();
  std::uint8_t byte = 0;
  for (int bit = 7; bit >= 0; --bit) byte = static_cast<std::uint8_t>(byte | DataCycle() << bit);
  LinesOut();
  Data(!more);
  DataCycle();
  Data(true);
  return byte;
}

bool Poll() {
  Start();
  const bool acknowledged = WriteByte(kEepromAddress);
  Stop();
  return acknowledged;
}

void WaitUntilReady() {
  if (Poll()) return;
  for (int k = 49; k >= 0; --k) {
    Delay(k);
    if (Poll()) return;
  }
}

/// The clock chip gives its lines up, and repeats a read that this transfer disturbs.
void TakeLines() {
  if (clock::StartRTC != 0) return;
  clock::RTCLoop = 1;
  Clock(false);
  Delay(5);
  SetPin(gpio::A, line::kClockEnable, false);
}

bool SendAddress(std::uint16_t address) {
  return WriteByte(kEepromAddress) && WriteByte(static_cast<std::uint8_t>(address >> 8)) &&
         WriteByte(static_cast<std::uint8_t>(address));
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

bool WriteEeprom(std::uint16_t address, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return true;
  TakeLines();
  bool written;
  do {
    WaitUntilReady();
    writeLoopBack = 0;
    Start();
    written = SendAddress(address);
    for (std::size_t i = 0; written && i < bytes.size(); ++i) written = WriteByte(bytes[i]);
    Stop();
  } while (writeLoopBack == 1);
  LadderMemory().SLV_REN = 1;
  writeLoopBack = 1;
  return written;
}

std::size_t ReadEeprom(std::uint16_t address, std::span<std::uint8_t> bytes) {
  if (bytes.empty()) return 0;
  TakeLines();
  std::size_t count;
  do {
    WaitUntilReady();
    readLoopBack = 0;
    count = 0;
    Start();
    if (SendAddress(address)) {
      Start();
      if (WriteByte(static_cast<std::uint8_t>(kEepromAddress | 1))) {
        for (; count < bytes.size(); ++count) bytes[count] = ReadByte(count + 1 < bytes.size());
      }
    }
    Stop();
  } while (readLoopBack == 1);
  LadderMemory().SLV_REN = 1;
  readLoopBack = 1;
  return count;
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
