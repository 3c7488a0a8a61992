/*
 * Drives the emulated board's devices through their registers and checks the results at exact
 * moments of emulated time. Write and Read reach the registers, Board() gives the outside world of
 * input levels, analog voltages and serial peers, and Run moves the time on. An interrupt travels
 * from a device's status, through the level that SetLevel gives its source, to Pending. Taking it
 * occupies that level, so the tests follow each Pending with one write to the level-clear
 * register, even where nothing was pending. The device's own status is cleared separately, or the
 * same request comes back. The display test at the end needs no board.
 */
#include "emulator/boards/oki/character_display.h"
#include "formats/board_oki.h"
#include "tests/emulator/boards/oki/board_fixture.h"

namespace orvek::emulator::oki {
namespace {

namespace board = formats::oki;
namespace irq = board::interrupts;
namespace timer = board::timer;

class OkiDevices : public test::OkiBoardTest {
 protected:
  // Replaces one source's four-bit level and keeps the other fields of the register. With a shift
  // of 8, for instance, level 2 clears bits 8 to 11 and then sets bit 9. A level above 15 would
  // spill into the neighbouring field.
  void SetLevel(std::uint32_t source, std::uint32_t level) {
    const std::uint32_t reg = irq::LevelRegister(source);
    Write(reg, (Read(reg) & ~(0xFu << irq::LevelShift(source))) | level << irq::LevelShift(source));
  }
  // Reading has a side effect: the reported request counts as being served, and it is not reported
  // again until EndLevel.
  std::uint32_t Pending() { return Read(irq::kPendingSource); }
  void EndLevel() { Write(irq::kLevelClear, 0); }
};

TEST_F(OkiDevices, TheTickInterruptsEvery276CountsAndAHigherLevelWaitsForNoLowerOne) {
  SetLevel(irq::Tick, 2);
  SetLevel(irq::Timer3, 4);
  Write(timer::Address(0, timer::kReload), timer::kTickReload);
  Write(timer::Address(0, timer::kControl), 0x59);
  const PanelTime period = Microseconds(100);
  // The status is still 0 one time unit before 100 µs and 1 at 100 µs, which pins the period to a
  // single unit.
  Run(period - 1);
  EXPECT_EQ(Read(timer::Address(0, timer::kStatus)), 0u);
  Run(1);
  EXPECT_EQ(Read(timer::Address(0, timer::kStatus)), 1u);
  // Setting the run bit again, as the tick does, keeps the period going.
  Write(timer::Address(0, timer::kControl), 0x59 | timer::kRun);
  EXPECT_EQ(Pending(), irq::Tick);

  // Timer 3 at a higher level interrupts the tick's handling; the tick's next event waits.
  Write(timer::Address(3, timer::kReload), 10);
  Write(timer::Address(3, timer::kControl), timer::kRun | timer::kInterruptEnable);
  Run(Microseconds(4));
  EXPECT_EQ(Pending(), irq::Timer3);
  // The timer is stopped before its status is cleared, so no new event can follow the cleared one.
  Write(timer::Address(3, timer::kControl), 0);
  Write(timer::Address(3, timer::kStatus), 1);
  EndLevel();
  EXPECT_EQ(Pending(), 0u) << "the tick's level is still being served";
  // Two ends balance two reads: the one that just gave 0, and the tick's first one, whose level
  // was still open beneath timer 3.
  EndLevel();
  EndLevel();
  // Timer 0's status has stayed set since its first period, so the old request shows again without
  // a new event.
  EXPECT_EQ(Pending(), irq::Tick) << "served again once its level ended";
  Write(timer::Address(0, timer::kStatus), 1);
  EndLevel();
  EXPECT_EQ(Pending(), 0u);
  EndLevel();

  Write(timer::Address(0, timer::kControl), 0x59 & ~timer::kRun);
  Run(10 * period);
  EXPECT_EQ(Read(timer::Address(0, timer::kStatus)), 0u) << "a stopped timer stays quiet";
}

TEST_F(OkiDevices, ExternalInputsLatchTheirEdgeUntilClearedByNumber) {
  SetLevel(irq::External3, 6);
  // Input 3 has index 2, both in the pin function bits and in the table of detection shifts.
  Write(board::pins::kFunction, 1u << (board::pins::kExternalShift + 2));
  Write(irq::kDetection, 3u << irq::kDetectionShift[2]);  // rising edge
  // The input starts low, so that raising it later is a true rising edge.
  Board().SetExternalInput(3, false);
  EXPECT_EQ(Pending(), 0u);
  EndLevel();
  Board().SetExternalInput(3, true);
  // The input is low again before anything reads the request, so only a latched edge can still
  // report it.
  Board().SetExternalInput(3, false);
  EXPECT_EQ(Pending(), irq::External3);
  EndLevel();
  // The clear register takes the source's number, not a bit mask.
  Write(irq::kExternalClear, irq::External3);
  EXPECT_EQ(Pending(), 0u);
  EndLevel();
  Write(board::pins::kFunction, 0);  // the pin back to general I/O
  // The input was left low, so this is another rising edge, and only the pin's function keeps it
  // from the interrupt controller.
  Board().SetExternalInput(3, true);
  EXPECT_EQ(Pending(), 0u);
  EndLevel();
}

TEST_F(OkiDevices, Port1SendsAndReceivesAt115200WithDivisor6) {
  namespace uart = board::uart;
  test::RecordingPeer peer(Board().Queue());
  Board().Port1().Connect(&peer);
  SetLevel(irq::Port1, 1);
  // While the divisor latch is open, the data and interrupt-enable addresses hold the divisor's
  // low and high bytes, here 6 and 0. Closing it with the line format gives both addresses back
  // their normal use, so the interrupts can be enabled only afterwards.
  Write(uart::kBase + uart::kLineControl, uart::kDivisorLatch);
  Write(uart::kBase + uart::kData, 6);
  Write(uart::kBase + uart::kInterruptEnable, 0);
  Write(uart::kBase + uart::kLineControl, uart::kEightBits);
  Write(uart::kBase + uart::kInterruptEnable, uart::kReceiveInterrupt | uart::kTransmitInterrupt);
  EXPECT_EQ(Read(uart::kBase + uart::kIdentification), uart::kTransmitterEmpty);
  EXPECT_EQ(Read(uart::kBase + uart::kIdentification), uart::kNothingPending)
      << "reading the cause clears the holding-empty interrupt";
  // A byte is 10 bits with its start and stop bits, each bit 16 × 6 clocks: 960 clocks, or about
  // 86.8 µs at 115,200 baud.
  const PanelTime byteTime = ClockCycles(10 * 16 * 6, uart::kClockHz);
  Write(uart::kBase + uart::kData, 0x9B);
  Run(byteTime);
  ASSERT_EQ(peer.bytes.size(), 1u);
  EXPECT_EQ(peer.bytes[0], 0x9B);
  EXPECT_EQ(peer.last.baud, 115200u);

  // Both bytes are handed over at once but arrive one byte time apart. The first is left unread,
  // so the second overruns it and the data register then gives 0x98.
  Board().Port1().Receive(0x99);
  Board().Port1().Receive(0x98);
  Run(byteTime);
  EXPECT_EQ(Read(uart::kBase + uart::kIdentification), uart::kDataReceived);
  Run(byteTime);
  EXPECT_EQ(Read(uart::kBase + uart::kLineStatus) & (uart::kDataReady | uart::kOverrun),
            uart::kDataReady | uart::kOverrun);
  EXPECT_EQ(Read(uart::kBase + uart::kData), 0x98u);
  EXPECT_EQ(Read(uart::kBase + uart::kLineStatus) & uart::kDataReady, 0u);
}

TEST_F(OkiDevices, Port2RunsOnItsBaudTimerAndInterruptsUntilItsStatusIsCleared) {
  namespace serial = board::serial;
  test::RecordingPeer peer(Board().Queue());
  Board().Port2().Connect(&peer);
  SetLevel(irq::Port2, 1);
  // This byte is lost for good: after the port is set up, the first one read from the buffer is
  // 0x99.
  Board().Port2().Receive(0x11);
  Run(Milliseconds(1));
  EXPECT_EQ(Read(serial::kBase + serial::kStatus), 0u) << "a stopped port hears nothing";
  Write(serial::kBase + serial::kControl, serial::kOneStopBit);
  // 0xFA lies 6 below 0x100, and the peer sees 115,200 baud from it.
  Write(serial::kBase + serial::kBaudReload, 0xFA);
  Write(serial::kBase + serial::kBaudControl, serial::kBaudRunning);
  Write(serial::kBase + serial::kBuffer, 0x46);
  // No time passes between the two writes, so the port has to keep the second byte while the first
  // goes out.
  Write(serial::kBase + serial::kBuffer, 0x47);
  Run(Milliseconds(1));
  EXPECT_EQ(peer.bytes, (std::deque<std::uint8_t>{0x46, 0x47}));
  EXPECT_EQ(peer.last.baud, 115200u);
  EXPECT_EQ(Pending(), irq::Port2);
  // The level ends before the status is cleared, so the 0 that Pending gives next comes from the
  // status write alone.
  Write(irq::kLevelClear, 0);
  Write(serial::kBase + serial::kStatus, 0x27);
  EXPECT_EQ(Pending(), 0u);
  EndLevel();
  Board().Port2().Receive(0x99);
  Run(Milliseconds(1));
  EXPECT_EQ(Read(serial::kBase + serial::kStatus), serial::kReceiveReady);
  EXPECT_EQ(Read(serial::kBase + serial::kBuffer), 0x99u);
  Write(serial::kBase + serial::kStatus, 0x17);
  EXPECT_EQ(Read(serial::kBase + serial::kStatus), 0u);
}

TEST_F(OkiDevices, TheWatchdogResetsTheBoardUnlessRestartedWithinItsPeriod) {
  namespace watchdog = board::watchdog;
  const int entries = host_.entries;
  Write(watchdog::kControl, watchdog::kRun);  // without the unlock value: ignored
  Run(Seconds(2));
  EXPECT_EQ(host_.entries, entries);
  // The unlock value and the run value go to the same register, in this order.
  Write(watchdog::kControl, watchdog::kUnlock);
  Write(watchdog::kControl, watchdog::kRun);
  // Each wait of 1.5 s stays within the period, and the first two values restart it. After 0x12
  // the period still counts from kRestartA, so 150 ms more make 1.65 s and the board resets.
  for (const std::uint32_t restart : {watchdog::kRestartB, watchdog::kRestartA, 0x12u}) {
    Run(Milliseconds(1500));
    EXPECT_EQ(host_.entries, entries);
    Write(watchdog::kCounter, restart);
  }
  Run(Milliseconds(150));
  EXPECT_EQ(host_.entries, entries + 1) << "0x12 restarts nothing; the board was reset";
  EXPECT_FALSE(Board().Dog().Running());
}

TEST_F(OkiDevices, APulseOutputCountsItsPeriodsFromItsCounterToTheTop) {
  namespace pulse = board::pulse;
  SetLevel(irq::PulseOutput1, 1);
  // The counter of 54536 lies 11,000 counts below 65536, which is one period of 1 ms. The compare
  // value of 57285 is 2,749 counts further on, a quarter of the period less one count.
  const pulse::Setting setting = pulse::SettingFor(1000, 25);
  Write(pulse::Address(1, pulse::kCounter), setting.counter);
  Write(pulse::Address(1, pulse::kCompare), setting.compare);
  Write(pulse::Address(1, pulse::kControl), pulse::kRunCounted);
  // The tenth period is one time unit short of its end, so 9 are counted. Stopping the output now
  // drops the unfinished one, and Sent later gives 9 + 1 = 10.
  Run(Milliseconds(10) - 1);
  EXPECT_EQ(Board().Pulses().Periods(1), 9u);
  EXPECT_EQ(Board().Pulses().Counter(1), 54536);
  EXPECT_EQ(Board().Pulses().Compare(1), 57285);
  EXPECT_EQ(Pending(), irq::PulseOutput1);
  EndLevel();
  Write(pulse::kInterruptStatus, 1);
  EXPECT_EQ(Pending(), 0u);
  EndLevel();
  Write(pulse::Address(1, pulse::kControl), 0);
  Run(Milliseconds(10));
  EXPECT_EQ(Board().Pulses().Periods(1), 9u);
  // Started again, it counts its periods afresh; what it has sent counts on.
  Write(pulse::Address(1, pulse::kControl), pulse::kRunCounted);
  Run(Milliseconds(2) - 1);
  EXPECT_EQ(Board().Pulses().Periods(1), 1u);
  EXPECT_EQ(Board().Pulses().Sent(1), 10u);
  EXPECT_EQ(Board().Pulses().Starts(1), 2u);
}

TEST_F(OkiDevices, EachConverterHoldsItsBusyBitUntilTheSampledChannelsCountIsIn) {
  namespace analog = board::analog;
  namespace converter = board::converter;
  AnalogBoard& inputs = Board().Analog();
  inputs.SetInput(3, analog::CurrentMicrovolts(12000));
  inputs.SetInput(1, -4000);
  inputs.SetInput(5, 500000);
  inputs.SetColdJunction(30);
  // A count is 4 µV above an offset of 4096: 12 mA gives 60,000 µV and 19,096, and -4,000 µV gives
  // 3,096. The 500,000 µV on channel 5 would give 129,096 and stop at 0x7FFF. The cold junction's
  // count does not carry the offset.
  for (const auto& [channel, count] : {std::pair{3u, 4096 + 60000 / 4},
                                       {1u, 4096 - 1000},
                                       {5u, 0x7FFF},
                                       {analog::kColdJunction, 491}}) {
    // Writing the channel starts the conversion.
    Write(analog::kSelect, channel);
    inputs.SetInput(3, 0);  // the channel was sampled at the start
    Run(Microseconds(analog::kConversionMicroseconds) - 1);
    EXPECT_EQ(Read(analog::kStatus), analog::kBusy);
    Run(1);
    EXPECT_EQ(Read(analog::kStatus), 0u);
    EXPECT_EQ(Read(analog::kResult), std::uint32_t(count)) << "channel " << channel;
    inputs.SetInput(3, analog::CurrentMicrovolts(12000));
  }

  // The processor's own converter: 10 bits over 3.3 V, its results one register a channel.
  inputs.SetInput(2, 1650000);
  Write(converter::kMode, 3);
  Write(converter::kControl, converter::kStart + 2);
  EXPECT_NE(Read(converter::kControl) & converter::kBusy, 0u);
  Run(Microseconds(converter::kConversionMicroseconds));
  EXPECT_EQ(Read(converter::kControl) & converter::kBusy, 0u);
  EXPECT_EQ(Read(converter::Result(2)), 511u);
  // Input 3 still carries 60,000 µV, so a 0 here shows that only the selected channel was
  // converted.
  EXPECT_EQ(Read(converter::Result(3)), 0u);

  Write(analog::Output(3), 3276);
  EXPECT_EQ(inputs.Output(3), 3276);
  EXPECT_EQ(Read(analog::Output(3)), 3276u);
  // The watchdog serves here as the means to reset the board, since 2 s outlast its period.
  Write(board::watchdog::kControl, board::watchdog::kUnlock);
  Write(board::watchdog::kControl, board::watchdog::kRun);
  Run(Seconds(2));
  EXPECT_EQ(inputs.Output(3), 0) << "a reset sets the outputs to 0";
  EXPECT_EQ(Read(analog::kResult), 0u);
}

// The 230 keypad unit's controller starts its four lines at 0x00, 0x40, 0x10 and 0x50; the text
// units' at the line's bits 5 and 6. A cell filled whole shows as one.
TEST(OkiCharacterDisplay, EachControllerFindsTheCellOfItsAddresses) {
  namespace characters = board::characters;
  // Sets the cell address once, then sends the text to the data register, whose offset from the
  // command register is computed here. The display moves on by one cell for each character.
  const auto write = [](CharacterDisplay& display, std::uint8_t command, const char* text) {
    const std::uint32_t data = board::display::kData - board::display::kCommand;
    display.Write(0, 1, characters::kSetCell | command);
    for (const char* c = text; *c != 0; ++c) display.Write(data, 1, std::uint8_t(*c));
  };
  CharacterDisplay keypad(16, 4, characters::CellMap::KeypadLines);
  write(keypad, 0x50, "D");
  write(keypad, 0x10 + 5, "C\xFF");
  write(keypad, 0x40 + 15, "BX");
  write(keypad, 0x20, "lost");
  EXPECT_EQ(keypad.Line(3), "D               ");
  EXPECT_EQ(keypad.Line(2), "     C#         ");
  EXPECT_EQ(keypad.Line(1), "               B") << "nothing past the line's last cell";
  EXPECT_EQ(keypad.Line(0), std::string(16, ' '));
  EXPECT_EQ(characters::CellAddress(characters::CellMap::KeypadLines, 2, 5), 0x15);
  CharacterDisplay text(20, 4);
  write(text, characters::CellAddress(characters::CellMap::LineBits, 3, 1), "T");
  EXPECT_EQ(text.Line(3), " T                  ");
}

}  // namespace
}  // namespace orvek::emulator::oki
