#include <algorithm>
#include <array>
#include <deque>
#include <iterator>

#include "formats/board_760.h"
#include "tests/emulator/devices/board_fixture.h"

namespace orvek::emulator {
namespace {

namespace board = formats::board760;
namespace uart = board::uart;
namespace timer = board::timer;

class TimersAndSerial : public test::BoardTest {};

TEST_F(TimersAndSerial, TheTickInterruptsEveryLoadPlusOneCyclesOfItsClock) {
  Write(board::kInterruptEnableSet, board::source::kTimer1);
  Write(timer::kTimer1Base + timer::kLoad, 50);
  Write(timer::kTimer1Base + timer::kControl, 0xC8);
  const PanelTime period = ClockCycles(51, timer::kFastClockHz);
  for (int tick = 0; tick < 3; ++tick) {
    Run(period - 1);
    EXPECT_EQ(Read(board::kInterruptStatus) & board::source::kTimer1, 0u) << tick;
    EXPECT_FALSE(Board().Core().Stopped());
    Run(1);
    EXPECT_EQ(Read(board::kInterruptStatus), board::source::kTimer1) << tick;
    Write(timer::kTimer1Base + timer::kEndOfInterrupt, 0xFFFFFFFF);
    EXPECT_EQ(Read(board::kInterruptStatus), 0u);
  }
  Write(timer::kTimer1Base + timer::kControl, 0);
  Run(10 * period);
  EXPECT_EQ(Read(board::kInterruptStatus), 0u) << "a stopped timer stays quiet";
}

TEST_F(TimersAndSerial, TheWatchdogResetsTheBoardUnlessRestartedInTime) {
  namespace watchdog = board::watchdog;
  Write(board::kResetStatusClear, 3);
  const int entries = host_.entries;
  Write(watchdog::kControl, 0x31);  // enabled, 2^3 ms
  for (int kick = 0; kick < 5; ++kick) {
    Run(Milliseconds(7));
    Write(watchdog::kCounterReset, 0x1234);  // not the restart value
    Write(watchdog::kCounterReset, watchdog::kRestart);
  }
  EXPECT_EQ(Read(board::kResetStatus), 0u);
  Run(Milliseconds(8));
  EXPECT_EQ(Read(board::kResetStatus), board::kResetStatusWatchdog);
  Run(Microseconds(1));
  EXPECT_EQ(host_.entries, entries + 1) << "the boot loader takes the board again";
  EXPECT_EQ(Read(watchdog::kControl), 0u) << "off after the reset";
  Board().PowerDown();
  Board().PowerUp();
  EXPECT_EQ(Read(board::kResetStatus), board::kResetStatusPowerOn) << "a power-up is all it shows";
}

class SerialPort : public test::BoardTest {
 protected:
  SerialPort() : peer_(Board().Queue()) {
    Board().Uart1().Connect(&peer_);
    Write(board::kInterruptEnableSet, board::source::kUart1);
    Write(kBase + uart::kControl, uart::kUartEnable);
    Write(kBase + uart::kFrameControl, 3u << uart::kWordLengthShift);
    Write(kBase + uart::kBaudDivisor, 3);  // 115200 baud
  }

  static constexpr std::uint32_t kBase = uart::kUart1Base;
  // Ten bits of 16 × 4 cycles of the 7.3728-MHz clock.
  const PanelTime kByte = ClockCycles(10 * 16 * 4, uart::kClockHz);
  test::RecordingPeer peer_;
};

TEST_F(SerialPort, SendsAtItsBaudRateAndInterruptsAfterEachByte) {
  EXPECT_EQ(Board().Uart1().ByteTime(), kByte);
  Write(kBase + uart::kInterruptEnable, uart::kTransmitInterrupt);
  EXPECT_EQ(Read(kBase + uart::kInterruptStatus), uart::kTransmitInterrupt)
      << "enabled with the transmitter empty";
  const PanelTime start = Board().Now();
  Write(kBase + uart::kData, 'A');
  EXPECT_NE(Read(kBase + uart::kStatus) & uart::kBusy, 0u);
  EXPECT_NE(Read(kBase + uart::kStatus) & uart::kTransmitEmpty, 0u) << "no FIFO, one holding byte";
  Write(kBase + uart::kData, 'B');
  EXPECT_EQ(Read(kBase + uart::kStatus) & uart::kTransmitEmpty, 0u);
  EXPECT_EQ(Read(kBase + uart::kInterruptStatus), 0u) << "nothing can be taken now";
  Run(kByte);
  EXPECT_EQ(Read(kBase + uart::kInterruptStatus), uart::kTransmitInterrupt) << "after 'A'";
  Run(2 * kByte);
  ASSERT_EQ(peer_.bytes, (std::deque<std::uint8_t>{'A', 'B'}));
  EXPECT_EQ(peer_.times[0] - start, kByte);
  EXPECT_EQ(peer_.times[1] - start, 2 * kByte);
  EXPECT_NE(Read(board::kInterruptStatus) & board::source::kUart1, 0u);
  Write(kBase + uart::kInterruptEnable, uart::kReceiveInterrupt);
  EXPECT_EQ(Read(board::kInterruptStatus), 0u) << "switched off when there is no more to send";
}

// Served first, the receive interrupt's clear leaves the transmit interrupt for the next entry.
TEST_F(SerialPort, KeepsTheTransmitInterruptOverTheReceivesClear) {
  Write(kBase + uart::kInterruptEnable, uart::kReceiveInterrupt | uart::kTransmitInterrupt);
  Board().Uart1().Receive(0x55);
  Run(kByte);
  EXPECT_EQ(Read(kBase + uart::kInterruptStatus),
            uart::kReceiveInterrupt | uart::kTransmitInterrupt);
  Write(kBase + uart::kInterruptClear, 0xFFFFFFFF);
  EXPECT_EQ(Read(kBase + uart::kData), 0x55u);
  EXPECT_EQ(Read(kBase + uart::kInterruptStatus), uart::kTransmitInterrupt);
}

TEST_F(SerialPort, ReceivesOneByteAFrameAndMarksAnOverrun) {
  Write(kBase + uart::kInterruptEnable, uart::kReceiveInterrupt);
  for (const int byte : {0x99, int('T'), int('E')}) Board().Uart1().Receive(std::uint8_t(byte));
  Run(kByte - 1);
  EXPECT_NE(Read(kBase + uart::kStatus) & uart::kReceiveEmpty, 0u);
  Run(1);
  EXPECT_EQ(Read(kBase + uart::kInterruptStatus), uart::kReceiveInterrupt);
  EXPECT_EQ(Read(kBase + uart::kData), 0x99u);
  EXPECT_EQ(Read(kBase + uart::kInterruptStatus), 0u) << "reading the byte serves it";
  Run(2 * kByte);
  EXPECT_EQ(Read(kBase + uart::kData), 'E' | uart::kOverrunError) << "'T' was never read";
}

// A peer with other settings puts other bits on the line: the UART reads them with its own, and
// marks what does not fit, as the drivers' error paths expect.
TEST_F(SerialPort, ReadsABreakAndAPeerOfOtherSettingsWithTheirErrors) {
  const auto withParity = [](std::uint32_t frameControl) {
    return frameControl | 3u << uart::kWordLengthShift;
  };
  const SerialFrame eightNone{.baud = 115200};
  const SerialFrame eightEven{.baud = 115200, .parity = true, .evenParity = true};
  const SerialFrame eightOdd{.baud = 115200, .parity = true};
  const SerialFrame sevenNone{.baud = 115200, .dataBits = 7};
  const SerialFrame slow{.baud = 9600};
  const struct {
    std::uint32_t frameControl;  ///< The UART's own settings.
    SerialFrame sent;
    std::uint8_t byte;
    std::uint32_t read;
  } cases[] = {
      {withParity(0), eightNone, 0x5A, 0x5A},
      {withParity(uart::kParityEnable | uart::kEvenParity), eightEven, 0x5B, 0x5B},
      {withParity(uart::kParityEnable | uart::kEvenParity), eightOdd, 0x5B,
       0x5B | uart::kParityError},
      {withParity(uart::kParityEnable), eightOdd, 0x01, 0x01},
      // The stop bit of a peer without parity stands where odd parity wants a 1.
      {withParity(uart::kParityEnable), eightNone, 0x01, 0x01 | uart::kParityError},
      {withParity(uart::kParityEnable), eightNone, 0x03, 0x03},
      // Even parity's bit stands where a UART without parity wants its stop bit.
      {withParity(0), eightEven, 0x01, 0x01},
      {withParity(0), eightEven, 0x03, 0x03 | uart::kFramingError},
      {withParity(0), sevenNone, 0x41, 0xC1},  // the stop bit read as the eighth data bit
      {withParity(0), slow, 0xFF, 0x00 | uart::kFramingError},  // all within the start bit
  };
  Write(kBase + uart::kInterruptEnable, uart::kReceiveInterrupt);
  for (const auto& c : cases) {
    Write(kBase + uart::kFrameControl, c.frameControl);
    Board().Uart1().Receive(c.byte, c.sent);
    Run(2 * kByte);
    EXPECT_EQ(Read(kBase + uart::kData), c.read)
        << std::hex << "0x" << int(c.byte) << " with frame control 0x" << c.frameControl;
  }
  Write(kBase + uart::kFrameControl, withParity(0));
  Board().Uart1().Receive(0x42);
  Board().Uart1().ReceiveBreak();
  Board().Uart1().Receive(0x43);
  Run(kByte);
  EXPECT_EQ(Read(kBase + uart::kData), 0x42u) << "a peer of the same settings";
  Run(kByte);
  EXPECT_EQ(Read(kBase + uart::kData), uart::kBreakError | uart::kFramingError);
  Run(kByte);
  EXPECT_EQ(Read(kBase + uart::kData), 0x43u) << "the line is whole again";
}

class Rs485Lines : public test::BoardTest, public testing::WithParamInterface<const char*> {
 protected:
  Rs485Lines() : BoardTest(GetParam()) {}
};

// The RS-485 lines of the small keypad boards: port C bit 1 turns port 1 to sending, bit 3 port 2,
// and a byte that arrives while its line sends is lost. Other boards have no such lines.
TEST_P(Rs485Lines, ABoardHearsNothingOnALineThatItHasTurnedToSending) {
  namespace gpio = board::gpio;
  const bool rs485 = Board().Model().rs485;
  for (const int port : {1, 2}) {
    const std::uint32_t base = port == 1 ? uart::kUart1Base : uart::kUart2Base;
    Uart& line = port == 1 ? Board().Uart1() : Board().Uart2();
    Write(base + uart::kControl, uart::kUartEnable);
    Write(base + uart::kFrameControl, 3u << uart::kWordLengthShift);
    Write(base + uart::kBaudDivisor, 3);
    const std::uint32_t send = 1u << board::line::kRs485Send[port - 1];
    Write(gpio::kDirection[gpio::C], send);
    for (const bool sending : {true, false}) {
      Write(gpio::kData[gpio::C], sending ? send : 0);
      line.Receive(0x42);
      Run(2 * line.ByteTime());
      EXPECT_EQ((Read(base + uart::kStatus) & uart::kReceiveEmpty) != 0, sending && rs485)
          << "port " << port << (sending ? " sending" : " listening");
      Read(base + uart::kData);
    }
    Write(gpio::kDirection[gpio::C], 0);
    line.Receive(0x42);
    Run(2 * line.ByteTime());
    EXPECT_EQ(Read(base + uart::kData), 0x42u) << "an undriven line listens";
  }
}

// And what a board sends reaches the line only while its line is turned to sending, for the
// whole of the byte: a line that listens, or turns back before the last stop bit, loses it.
TEST_P(Rs485Lines, ALineThatListensSendsNothing) {
  namespace gpio = board::gpio;
  const bool rs485 = Board().Model().rs485;
  for (const int port : {1, 2}) {
    const std::uint32_t base = port == 1 ? uart::kUart1Base : uart::kUart2Base;
    Uart& line = port == 1 ? Board().Uart1() : Board().Uart2();
    test::RecordingPeer peer(Board().Queue());
    line.Connect(&peer);
    Write(base + uart::kControl, uart::kUartEnable);
    Write(base + uart::kFrameControl, 3u << uart::kWordLengthShift);
    Write(base + uart::kBaudDivisor, 3);
    const std::uint32_t send = 1u << board::line::kRs485Send[port - 1];
    Write(gpio::kDirection[gpio::C], send);
    const std::uint64_t sentBefore = line.Sent();
    const struct {
      std::uint8_t byte;
      bool sendingFirst, sendingAfterHalf, heard;
    } cases[] = {{0x11, true, true, true},
                 {0x22, false, false, !rs485},
                 {0x33, true, false, !rs485},
                 {0x44, false, true, !rs485}};
    for (const auto& c : cases) {
      Write(gpio::kData[gpio::C], c.sendingFirst ? send : 0);
      Write(base + uart::kData, c.byte);
      Run(line.ByteTime() / 2);
      Write(gpio::kData[gpio::C], c.sendingAfterHalf ? send : 0);
      Run(line.ByteTime());
      EXPECT_EQ(!peer.bytes.empty() && peer.bytes.back() == c.byte, c.heard)
          << "port " << port << " byte " << int(c.byte);
    }
    EXPECT_EQ(line.Sent() - sentBefore, 4u) << "each byte left the UART, heard or not";
    line.Connect(nullptr);
    Write(gpio::kDirection[gpio::C], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, Rs485Lines, testing::Values("760q", "760k", "760t"));

// A program that sleeps until the tick, reads the timer, answers it, sends a byte and then spins
// for a while that is sometimes longer than the tick's period, so that the tick comes both while it
// sleeps and while it runs.
constexpr std::uint32_t kTickProgram[] = {
    0xE59F4060,  //        ldr   r4, =timer1
    0xE59F5060,  //        ldr   r5, =interrupt status
    0xE59F6060,  //        ldr   r6, =uart1
    0xE59F7060,  //        ldr   r7, =results
    0xE3A00C01,  //        mov   r0, #timer1 source
    0xE5850008,  //        str   r0, [r5, #enable set]
    0xE3A00032,  //        mov   r0, #50
    0xE5840000,  //        str   r0, [r4, #load]
    0xE3A000C8,  //        mov   r0, #enabled | periodic | fast clock
    0xE5840008,  //        str   r0, [r4, #control]
    0xE3A08000,  //        mov   r8, #0
    0xE3A0A000,  //        mov   r10, #0
    0xEE070F90,  // wait:  mcr   p15, 0, r0, c7, c0, 4
    0xE5940004,  //        ldr   r0, [r4, #value]
    0xE08AA000,  //        add   r10, r10, r0
    0xE584000C,  //        str   r0, [r4, #end of interrupt]
    0xE2888001,  //        add   r8, r8, #1
    0xE5961010,  //        ldr   r1, [r6, #status]
    0xE3110080,  //        tst   r1, #transmit empty
    0x15C68000,  //        strneb r8, [r6, #data]
    0xE208100F,  //        and   r1, r8, #15
    0xE1A01381,  //        mov   r1, r1, lsl #7
    0xE2511001,  // spin:  subs  r1, r1, #1
    0x5AFFFFFD,  //        bpl   spin
    0xE8870500,  //        stmia r7, {r8, r10}
    0xEAFFFFF1,  //        b     wait
    board::timer::kTimer1Base,
    board::kInterruptStatus,
    uart::kUart1Base,
    0xC0001000,
};

/// What a board running the tick program has done by a moment: its registers and what it sent.
struct TickRun {
  std::array<std::uint32_t, 16> registers{};
  std::uint32_t cpsr = 0;
  std::deque<std::uint8_t> bytes;
  std::deque<PanelTime> times;
};

void ExpectSameRun(const TickRun& run, const TickRun& wanted) {
  EXPECT_EQ(run.registers, wanted.registers);
  EXPECT_EQ(run.cpsr, wanted.cpsr);
  EXPECT_EQ(run.bytes, wanted.bytes);
  EXPECT_EQ(run.times, wanted.times) << "when each byte had left";
}

class TickProgram : public test::BoardTest {
 protected:
  /// Runs a new board for `duration`, in steps of `step` or in one when `step` is 0.
  TickRun RunSliced(PanelTime duration, PanelTime step) {
    Make("760t");
    test::RecordingPeer peer(Board().Queue());
    Board().Uart1().Connect(&peer);
    Write(uart::kUart1Base + uart::kControl, uart::kUartEnable);
    Write(uart::kUart1Base + uart::kFrameControl, 3u << uart::kWordLengthShift);
    Write(uart::kUart1Base + uart::kBaudDivisor, 3);
    for (std::uint32_t i = 0; i < std::size(kTickProgram); ++i)
      Write(board::kSdramBase + 4 * i, kTickProgram[i]);
    Board().StartProcessor(board::kSdramBase);
    const PanelTime end = Board().Now() + duration;
    while (Board().Now() < end) {
      const auto& stop = Board().Run(step ? std::min(step, end - Board().Now()) : duration);
      if (stop) {
        ADD_FAILURE() << stop->Describe();
        break;
      }
    }
    TickRun run;
    for (unsigned r = 0; r < 16; ++r) run.registers[r] = Board().Core().Reg(r);
    run.cpsr = Board().Core().Cpsr();
    run.bytes = peer.bytes;
    run.times = peer.times;
    Board().Uart1().Connect(nullptr);
    return run;
  }
};

TEST_F(TickProgram, ABoardDoesTheSameHoweverItsTimeIsSliced) {
  const PanelTime duration = Milliseconds(20);
  const TickRun whole = RunSliced(duration, 0);
  ASSERT_GT(whole.registers[8], 100u) << "the tick came";
  ASSERT_GT(whole.bytes.size(), 50u) << "bytes were sent";
  // Milliseconds, an odd count of instruction times that falls anywhere in a tick, and single
  // instructions for a stretch.
  for (const PanelTime step : {Milliseconds(1), PanelTime(997), PanelTime(1)}) {
    SCOPED_TRACE(testing::Message() << "steps of " << step);
    const TickRun sliced = RunSliced(step == 1 ? Milliseconds(2) : duration, step);
    ExpectSameRun(sliced, step == 1 ? RunSliced(Milliseconds(2), 0) : whole);
  }
}

}  // namespace
}  // namespace orvek::emulator
