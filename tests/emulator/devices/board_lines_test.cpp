/*
 * Drives the port and serial registers of a 760 board and checks the parts behind them: EEPROM,
 * clock chip, keys, LEDs and touch controller. The serial helpers build each protocol from single
 * writes of port A, so the order of those writes makes the clock edges and the start and stop
 * conditions. Board time moves on through Run, which lets a test look at a device before and after
 * a delay.
 */
#include "formats/board_760.h"
#include "tests/emulator/devices/board_fixture.h"

namespace orvek::emulator {
namespace {

namespace board = formats::board760;
namespace gpio = board::gpio;
namespace line = board::line;

// Drives the shared lines of port A bit by bit, as the firmware does.
class SerialLines : public test::BoardTest {
 protected:
  // One write sets all three lines. The clock chip listens while the enable line is high; the
  // EEPROM transfers keep it low and share the other two lines.
  void Lines(bool enable, bool clock, bool data) {
    Write(gpio::kData[gpio::A], (enable << line::kClockEnable) | (clock << line::kSerialClock) |
                                    (data << line::kSerialData));
  }
  // A set direction bit makes an output. As an input, the data line is left for the device to
  // drive.
  void DataIsInput(bool input) {
    const std::uint32_t outputs = (1u << line::kClockEnable) | (1u << line::kSerialClock);
    Write(gpio::kDirection[gpio::A], input ? outputs : outputs | 1u << line::kSerialData);
  }
  bool Data() { return (Read(gpio::kPinLevel[gpio::A]) >> line::kSerialData) & 1; }

  // Data falls while the clock is high, which is the start condition. Raising both lines first
  // makes this work as a repeated start too, after a byte and without a stop.
  void Start() {
    DataIsInput(false);
    Lines(false, true, true);
    Lines(false, true, false);
    Lines(false, false, false);
  }
  // Data goes low while the clock is low, so that its later rise under a high clock is the stop
  // condition.
  void Stop() {
    DataIsInput(false);
    Lines(false, false, false);
    Lines(false, true, false);
    Lines(false, true, true);
  }
  // Sends the highest bit first. Data changes only while the clock is low, because a change under
  // a high clock would be a start or a stop.
  bool Send(std::uint8_t byte) {
    DataIsInput(false);
    for (int bit = 7; bit >= 0; --bit) {
      const bool value = (byte >> bit) & 1;
      Lines(false, false, value);
      Lines(false, true, value);
      Lines(false, false, value);
    }
    DataIsInput(true);
    // The device pulls data low to acknowledge once the eighth clock has fallen; with no answer
    // the line reads high and the result is false. The ninth clock pulse follows.
    const bool acknowledged = !Data();
    Lines(false, true, true);
    Lines(false, false, true);
    return acknowledged;
  }
  /// `portWrittenWhileHigh`: the port is written again while the clock is high, as a firmware
  /// does that toggles another line of it between the clock's edges.
  std::uint8_t Receive(bool more, bool portWrittenWhileHigh = false) {
    DataIsInput(true);
    std::uint8_t byte = 0;
    for (int bit = 0; bit < 8; ++bit) {
      Lines(false, true, true);
      if (portWrittenWhileHigh) Lines(false, true, true);
      byte = std::uint8_t(byte << 1 | Data());
      Lines(false, false, true);
    }
    // The ninth clock carries the reader's answer: low asks for another byte, high ends the read
    // so that the device lets go of the line before the stop.
    DataIsInput(false);
    Lines(false, false, !more);
    Lines(false, true, !more);
    Lines(false, false, !more);
    return byte;
  }

  // Bits go lowest first here, unlike the EEPROM's. The chip takes command bits as the clock rises
  // and puts out its own as the clock falls, so each one is read after the falling edge. The first
  // such edge follows the last command bit directly.
  std::uint8_t ReadClock(std::uint8_t command) {
    DataIsInput(false);
    Lines(false, false, false);
    Lines(true, false, false);
    for (int bit = 0; bit < 8; ++bit) {
      Lines(true, false, (command >> bit) & 1);
      Lines(true, true, (command >> bit) & 1);
    }
    DataIsInput(true);
    std::uint8_t value = 0;
    for (int bit = 0; bit < 8; ++bit) {
      Lines(true, false, false);
      value |= std::uint8_t(Data() << bit);
      Lines(true, true, false);
    }
    DataIsInput(false);
    Lines(false, false, false);
    return value;
  }
  void WriteClock(std::uint8_t command, std::uint8_t value) {
    DataIsInput(false);
    Lines(false, false, false);
    // The command is in the low byte and so goes out first: command 0x02 with value 0x58 makes
    // 0x5802, sent from bit 0 up.
    const std::uint16_t bits = std::uint16_t(command | value << 8);
    for (int bit = 0; bit < 16; ++bit) {
      Lines(true, false, (bits >> bit) & 1);
      Lines(true, true, (bits >> bit) & 1);
    }
    Lines(false, false, false);
  }
};

TEST_F(SerialLines, TheEepromWrapsAPageWriteAndIsBusyForItsWriteCycle) {
  std::vector<std::uint8_t>& eeprom = Board().SerialEeprom().Contents();
  // The first byte of the next page, which a write that failed to wrap would overwrite.
  eeprom[128] = 0x77;
  Start();
  ASSERT_TRUE(Send(board::kEepromAddress));
  ASSERT_TRUE(Send(0x00));
  ASSERT_TRUE(Send(126));
  for (const std::uint8_t byte : {0x11, 0x22, 0x33, 0x44}) EXPECT_TRUE(Send(byte));
  Stop();
  EXPECT_EQ(eeprom[126], 0x11);
  EXPECT_EQ(eeprom[127], 0x22);
  EXPECT_EQ(eeprom[0], 0x33) << "wrapped to the start of its page";
  EXPECT_EQ(eeprom[1], 0x44);
  EXPECT_EQ(eeprom[128], 0x77);

  Start();
  EXPECT_FALSE(Send(board::kEepromAddress)) << "busy with its write cycle";
  Stop();
  Run(Eeprom::kWriteCycle);
  Start();
  ASSERT_TRUE(Send(board::kEepromAddress));
  // A write that stops after the address only sets the read position; the repeated start then
  // turns to reading with bit 0 of the device address set.
  ASSERT_TRUE(Send(0x00));
  ASSERT_TRUE(Send(126));
  Start();
  ASSERT_TRUE(Send(board::kEepromAddress | 1));
  EXPECT_EQ(Receive(true), 0x11);
  EXPECT_EQ(Receive(true), 0x22);
  EXPECT_EQ(Receive(false), 0x77) << "a read runs on over the page";
  Stop();

  // The device changes what it drives only as the clock falls: a write of the port between the
  // edges brings neither the next bit out early nor a start condition with it.
  Start();
  ASSERT_TRUE(Send(board::kEepromAddress));
  ASSERT_TRUE(Send(0x00));
  ASSERT_TRUE(Send(126));
  Start();
  ASSERT_TRUE(Send(board::kEepromAddress | 1));
  EXPECT_EQ(Receive(true, true), 0x11);
  EXPECT_EQ(Receive(false, true), 0x22);
  Stop();
  Start();
  EXPECT_FALSE(Send(0xA2)) << "another device address";
  Stop();
}

TEST_F(SerialLines, TheClockChipCountsPanelSecondsInBcd) {
  namespace clock = board::clock;
  Board().Clock().SetValues({0x00, 0x00, 0x00, 0x01, 0x01, 0x07, 0x00, 0x00});
  // The constants are read commands; the write command for the same register is one less.
  WriteClock(clock::Seconds - 1, 0x58);
  EXPECT_EQ(ReadClock(clock::Seconds), 0x58);
  EXPECT_EQ(ReadClock(clock::Year), 0x00);
  EXPECT_EQ(ReadClock(clock::Date), 0x01);
  // From 58 seconds, three more give 59, 00 and 01 with a carry into the minutes.
  Run(Seconds(3));
  EXPECT_EQ(ReadClock(clock::Seconds), 0x01);
  EXPECT_EQ(ReadClock(clock::Minutes), 0x01);

  // The halt flag shares its register with the seconds, so one write sets both.
  WriteClock(clock::Seconds - 1, clock::kHalt | 0x30);
  Run(Seconds(2));
  EXPECT_EQ(ReadClock(clock::Seconds), clock::kHalt | 0x30) << "halted";
}

// The registers run seconds, minutes, hours, date, month, weekday, year. The weekday is a count of
// its own that wraps from 7 to 1.
TEST_F(SerialLines, ADayPastTheMonthsEndCarriesIntoTheNextMonthAndYear) {
  Board().Clock().SetValues({0x59, 0x59, 0x23, 0x31, 0x12, 0x07, 0x23, 0x00});
  Board().Clock().Tick();
  EXPECT_EQ(Board().Clock().Values(), (ClockChip::Registers{0, 0, 0, 0x01, 0x01, 0x01, 0x24, 0}));
  Board().Clock().SetValues({0x59, 0x59, 0x23, 0x28, 0x02, 0x03, 0x24, 0x00});
  Board().Clock().Tick();
  EXPECT_EQ(Board().Clock().Values()[3], 0x29) << "2024 is a leap year";
}

// Between runs the battery keeps the chip going: it moves on as its ticks would have.
TEST_F(SerialLines, TheClockAdvancesByHoursDaysAndYearsAsItsTicksWould) {
  using std::chrono::seconds;
  // The third case adds 400 days to 29 December 2026: 365 lead to the same date in 2027 and 35
  // more to 2 February 2028, while the weekday moves by 400 mod 7 = 1. In the fourth, 36525 days
  // are a full century, so the year returns to 00 and the weekday moves by 6, from 7 to 6. A
  // halted chip does not move at all.
  const struct {
    ClockChip::Registers from;
    std::int64_t seconds;
    ClockChip::Registers to;
  } cases[] = {
      {{0x30, 0x59, 0x23, 0x28, 0x02, 0x03, 0x24, 0},
       31,
       {0x01, 0x00, 0x00, 0x29, 0x02, 0x04, 0x24, 0}},
      {{0x00, 0x00, 0x12, 0x31, 0x12, 0x07, 0x99, 0},
       86400 + 3600,
       {0x00, 0x00, 0x13, 0x01, 0x01, 0x01, 0x00, 0}},
      {{0x15, 0x10, 0x08, 0x29, 0x12, 0x03, 0x26, 0},
       400LL * 86400,
       {0x15, 0x10, 0x08, 0x02, 0x02, 0x04, 0x28, 0}},
      {{0x00, 0x00, 0x00, 0x01, 0x01, 0x07, 0x00, 0},
       36525LL * 86400 + 1,
       {0x01, 0x00, 0x00, 0x01, 0x01, 0x06, 0x00, 0}},
      {{0x80 | 0x30, 0x00, 0x00, 0x01, 0x01, 0x07, 0x00, 0},
       3600,
       {0x80 | 0x30, 0x00, 0x00, 0x01, 0x01, 0x07, 0x00, 0}},
  };
  for (const auto& c : cases) {
    Board().Clock().SetValues(c.from);
    Board().Clock().Advance(seconds(c.seconds));
    EXPECT_EQ(Board().Clock().Values(), c.to) << c.seconds << " s";
  }
  // The same as second by second.
  const ClockChip::Registers from = {0x58, 0x59, 0x23, 0x31, 0x01, 0x01, 0x23, 0};
  Board().Clock().SetValues(from);
  // 259205 ticks lead from 31 January 23:59:58 to 4 February 00:00:03, across a month's end.
  for (int i = 0; i < 3 * 86400 + 5; ++i) Board().Clock().Tick();
  const ClockChip::Registers ticked = Board().Clock().Values();
  Board().Clock().SetValues(from);
  Board().Clock().Advance(seconds(3 * 86400 + 5));
  EXPECT_EQ(Board().Clock().Values(), ticked);
}

class Keys : public test::BoardTest {
 protected:
  Keys() : BoardTest("760") {}
};

// Key 10 is on scan line 2 (port G pin 5), return line 1 (port F pin 1).
TEST_F(Keys, APressedKeyJoinsItsScanLineToItsReturnLine) {
  // Makes six scan lines outputs, bits 0, 1, 5 and 6 of port G and 1 and 3 of port H, and drives
  // them all high.
  Write(gpio::kDirection[gpio::G], 0x63);
  Write(gpio::kDirection[gpio::H], 0x0A);
  Write(gpio::kData[gpio::G], 0x63);
  Write(gpio::kData[gpio::H], 0x0A);
  ASSERT_TRUE(Board().Keys()->Press(10));
  EXPECT_EQ(Read(gpio::kPinLevel[gpio::F]) & 0xF, 0xFu) << "no line driven low";
  // Only pin 5 goes low, and the pressed key pulls return pin 1 with it: 0xF becomes 0xD.
  Write(gpio::kData[gpio::G], 0x63 & ~0x20);
  EXPECT_EQ(Read(gpio::kPinLevel[gpio::F]) & 0xF, 0xDu);
  EXPECT_EQ(Read(gpio::kData[gpio::F]) & 0xF, 0xDu) << "the data register reads input pins";
  EXPECT_EQ(Read(gpio::kData[gpio::G]) & 0x63, 0x63u & ~0x20u) << "and the latch of outputs";
  Board().Keys()->Release(10);
  EXPECT_EQ(Read(gpio::kPinLevel[gpio::F]) & 0xF, 0xFu);
  // Six scan lines and four return lines leave room for 24 keys.
  EXPECT_FALSE(Board().Keys()->Press(25));
}

class KeypadLeds : public test::BoardTest {
 protected:
  KeypadLeds() : BoardTest("760k") {}
};

// LED 0 is port H bit 5, LED 5 port G bit 7; each lights while the processor drives it high.
TEST_F(KeypadLeds, LightWhileTheirLinesAreDrivenHigh) {
  EXPECT_FALSE(Board().LedLit(0)) << "an input line floats high, but lights nothing";
  Write(gpio::kDirection[gpio::H], 0x30);
  Write(gpio::kDirection[gpio::G], 0x9C);
  // The pins are outputs now, but their latches are still low.
  for (std::size_t led = 0; led < 6; ++led) EXPECT_FALSE(Board().LedLit(led)) << led;
  Write(gpio::kData[gpio::H], 0x20);
  Write(gpio::kData[gpio::G], 0x80);
  EXPECT_TRUE(Board().LedLit(0));
  EXPECT_FALSE(Board().LedLit(1));
  EXPECT_TRUE(Board().LedLit(5));
  EXPECT_FALSE(Board().LedLit(6)) << "there are six";
}

class Touch : public test::BoardTest {};

TEST_F(Touch, ThePenLineFallsAndTheControllerAnswersWithRawReadings) {
  namespace ssp = board::ssp;
  Write(board::kInterruptEnableSet, board::source::kSsp | board::source::kGpioPen);
  // With a level interrupt the status follows the pen line, so lifting the pen clears it without
  // an acknowledgement.
  Write(gpio::kInterruptType, 0);      // level
  Write(gpio::kInterruptPolarity, 0);  // low
  Write(gpio::kInterruptEnable, 1u << gpio::kPenPin);
  EXPECT_EQ(Read(board::kInterruptStatus), 0u);
  Board().Touch()->Touch({40, 560});
  EXPECT_EQ(Read(board::kInterruptStatus), board::source::kGpioPen);

  Write(ssp::kBase + ssp::kPrescale, 73);
  Write(ssp::kBase + ssp::kControl1, ssp::kReceiveInterruptEnable);
  // Each byte sent brings one back. The first arrives while the command is still going out and is
  // dropped; reading all three also empties the receiver, so its interrupt is gone by the last
  // check.
  auto convert = [&](std::uint8_t command) {
    for (const std::uint8_t byte : {command, std::uint8_t(0), std::uint8_t(0)}) {
      Write(ssp::kBase + ssp::kData, byte);
    }
    // Three bytes of 8 bits at 2 * 73 clocks a bit take 3504 clocks.
    Run(3 * ClockCycles(8 * 2 * 73, ssp::kClockHz));
    EXPECT_NE(Read(board::kInterruptStatus) & board::source::kSsp, 0u);
    Read(ssp::kBase + ssp::kData);
    const std::uint32_t high = Read(ssp::kBase + ssp::kData);
    const std::uint32_t low = Read(ssp::kBase + ssp::kData);
    // The 12-bit reading sits one bit below the top of the two bytes: 0x5A3 arrives as 0x2D and
    // 0x18, and 0x2D18 >> 3 gives it back.
    return ((high << 8 | low) >> 3) & 0xFFF;
  };
  const std::uint32_t x = convert(0xD3), y = convert(0x93);
  EXPECT_EQ(x, Board().Touch()->RawX(40));
  EXPECT_EQ(y, Board().Touch()->RawY(560));
  EXPECT_LT(y, Board().Touch()->RawY(40)) << "raw y grows upwards";
  Board().Touch()->Release();
  EXPECT_EQ(Read(board::kInterruptStatus), 0u);
}

}  // namespace
}  // namespace orvek::emulator
