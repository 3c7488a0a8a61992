/*
 * Checks ModbusMaster against scripted peers on a FakeLine, with no serial port. A test hands the
 * master an opener, opens a port, and looks at the status returned, the values delivered and,
 * where it matters, the frames sent or the number of requests. Between them the tests fix the
 * frame bytes, the status for several kinds of bad answer, the number of tries, and what opening a
 * port keeps or refuses.
 */
#include "tools/scrwatch/monitor/modbus_master.h"

#include <gmock/gmock.h>

#include "tests/tools/scrwatch/monitor/fake_line.h"

namespace orvek::test {
namespace {

using namespace scrwatch;
using std::chrono::milliseconds;

/// Answers every request with this frame, CRC added.
FakeLine::Peer Always(Bytes answer) {
  // Silence must stay empty: WithCrc would turn no bytes into 0xFF 0xFF, which is an answer,
  // though a broken one.
  return [answer](const Bytes&) { return answer.empty() ? Bytes{} : WithCrc(answer); };
}

TEST(ModbusMaster, SendsTheStandardFramesWithTheirCrc) {
  // The CRC goes low byte first: 0xCDC5 is sent as C5 CD.
  EXPECT_EQ(WithCrc({1, 3, 0, 0, 0, 0x0A}), (Bytes{1, 3, 0, 0, 0, 0x0A, 0xC5, 0xCD}));
  EXPECT_EQ(Crc16({}), (std::array<std::uint8_t, 2>{0xFF, 0xFF}));

  std::vector<Bytes> sent;
  ModbusMaster master(FakeOpener(
      [](const Bytes& request) {
        // A register answer of one value, a coil answer of five bytes, or the echo of a write.
        if (request[1] == 3) return WithCrc({1, 3, 2, 0x01, 0x2C});
        // The 36 coils asked for below need five bytes at eight to a byte.
        if (request[1] == 1) return WithCrc({1, 1, 5, 1, 2, 3, 4, 5});
        return Bytes(request);
      },
      &sent));
  ASSERT_TRUE(master.OpenPort(2, 115200, os::Parity::None));
  std::vector<std::uint16_t> values;
  // 50000 goes out as 0xC3 0x50, high byte first, and the answer's 0x01 0x2C is 300.
  EXPECT_EQ(master.ReadHoldingRegisters(50000, 1, values, 3), kOk);
  EXPECT_EQ(values, std::vector<std::uint16_t>{300});
  Bytes coils;
  EXPECT_EQ(master.ReadCoils(64, 36, coils, 3), kOk);
  EXPECT_EQ(coils, (Bytes{1, 2, 3, 4, 5}));
  // Only the low 16 bits travel: 0x10005 is sent as 5.
  EXPECT_EQ(master.WriteSingleRegister(10010, 0x10005), kOk);
  EXPECT_EQ(master.WriteSingleCoil(1, 1), kOk);
  // A coil value of 1 goes out as 0xFF00 but 2 goes out as 0, so not every nonzero value switches
  // the coil on.
  EXPECT_EQ(master.WriteSingleCoil(1, 2), kOk);
  EXPECT_THAT(sent,
              testing::ElementsAre(Bytes{1, 3, 0xC3, 0x50, 0, 1, 0xB8, 0x5F},
                                   Bytes{1, 1, 0, 0x40, 0, 0x24, 0x3D, 0xC5},
                                   Bytes{1, 6, 0x27, 0x1A, 0, 5, 0x62, 0xBA},
                                   WithCrc({1, 5, 0, 1, 0xFF, 0}), WithCrc({1, 5, 0, 1, 0, 0})));
}

TEST(ModbusMaster, TellsWhatBecameOfAnExchange) {
  const struct {
    const char* what;
    FakeLine::Peer peer;
    std::uint16_t status;
  } cases[] = {
      {"silence", Always({}), kTimeOut},
      {"two bytes",
       [](const Bytes&) {
         return Bytes{1, 3};
       },
       kCrcError},
      {"a garbled answer", [](const Bytes&) { return Bytes{1, 3, 2, 0, 1, 0, 0}; }, kCrcError},
      {"an exception", Always({1, 0x83, 2}), kException + 2},
      {"another station's answer", Always({2, 3, 2, 0, 1}), kInvalidResponse},
      {"another station's exception", Always({2, 0x83, 2}), kInvalidResponse},
      {"an answer to another function", Always({1, 4, 2, 0, 1}), kInvalidResponse},
      // An answer that comes late, to the request for a block of two registers before.
      {"another request's answer", Always({1, 3, 4, 0, 1, 0, 2}), kCrcError},
  };
  // The last case has a sound CRC over its nine bytes, but an answer of one register is seven
  // long, and bytes six and seven are no CRC of the first five.
  for (const auto& c : cases) {
    ModbusMaster master(FakeOpener(c.peer));
    ASSERT_TRUE(master.OpenPort(2, 115200, os::Parity::None));
    // The 7 is a marker: a failed read must leave the caller's values as they were, even when data
    // came.
    std::vector<std::uint16_t> values{7};
    EXPECT_EQ(master.ReadHoldingRegisters(50000, 1, values, 3), c.status) << c.what;
    EXPECT_EQ(values, std::vector<std::uint16_t>{7}) << c.what;
  }
  EXPECT_EQ(DescribeStatus(kException + 2), "Modbus device return an exception code 2");
  EXPECT_EQ(DescribeStatus(kInvalidResponse), "invalid returned device response");
  EXPECT_EQ(DescribeStatus(42), "");
}

TEST(ModbusMaster, RetriesReadsButNotWritesAndNeedsAnOpenPort) {
  int requests = 0;
  ModbusMaster master(FakeOpener([&](const Bytes&) {
    ++requests;
    return Bytes{};
  }));
  std::vector<std::uint16_t> values;
  EXPECT_EQ(master.ReadHoldingRegisters(0, 1, values, 3), kPortNotOpen);
  ASSERT_TRUE(master.OpenPort(2, 9600, os::Parity::None));
  EXPECT_EQ(master.ReadHoldingRegisters(0, 1, values, 3), kTimeOut);
  EXPECT_EQ(requests, 3);
  // The last argument counts tries, not repeats after the first: three gave three requests, and
  // zero gives none but still reports a timeout. The fourth request is the single try of the
  // write.
  EXPECT_EQ(master.ReadHoldingRegisters(0, 1, values, 0), kTimeOut);
  EXPECT_EQ(master.WriteSingleRegister(0, 1), kTimeOut);
  EXPECT_EQ(requests, 4);

  // A late answer of another station is tried again, and the panel's own taken.
  int answers = 0;
  ModbusMaster late(FakeOpener([&](const Bytes&) {
    // Both frames carry a right CRC; the station number 2 alone makes the first unfit.
    return ++answers == 1 ? WithCrc({2, 3, 2, 0, 9}) : WithCrc({1, 3, 2, 0, 5});
  }));
  ASSERT_TRUE(late.OpenPort(2, 9600, os::Parity::None));
  EXPECT_EQ(late.ReadHoldingRegisters(0, 1, values, 3), kOk);
  EXPECT_EQ(values, std::vector<std::uint16_t>{5});
  EXPECT_EQ(answers, 2);
}

TEST(ModbusMaster, OpensOnlyTheFirstEightPortsAndKeepsWhatItWasGiven) {
  std::vector<os::LineSettings> opened;
  bool refuse = false;
  ModbusMaster master(
      [&](int, const os::LineSettings& settings) -> Result<std::unique_ptr<ModbusLine>> {
        if (refuse) return Refusal{"no such rate"};
        opened.push_back(settings);
        return std::unique_ptr<ModbusLine>(std::make_unique<FakeLine>(Always({})));
      });
  master.SetDataBits(8);
  // A character timeout of zero is replaced at opening, by 10 ms for this line, while the 20 ms
  // set later is kept.
  master.SetCharacterTimeout(milliseconds(0));
  ASSERT_TRUE(master.OpenPort(3, 4800, os::Parity::Even));
  EXPECT_EQ(master.Timeouts().character, milliseconds(10));
  EXPECT_EQ(master.CharacterTime(), milliseconds(2));
  master.SetCharacterTimeout(milliseconds(20));
  // A zero rate and an absent parity mean the ones given before, so the opener sees 4800 and even
  // parity again.
  ASSERT_TRUE(master.OpenPort(0, 0, std::nullopt));
  EXPECT_EQ(master.Timeouts().character, milliseconds(20));
  EXPECT_EQ(opened.back().baudRate, 4800);
  EXPECT_EQ(opened.back().parity, os::Parity::Even);

  // Port 9 is turned down before the opener is called, which is why the count stays at two, and
  // the port open until then is closed.
  EXPECT_FALSE(master.OpenPort(9, 9600, os::Parity::None));
  EXPECT_FALSE(master.IsPortOpen());
  EXPECT_EQ(opened.size(), 2u);
  refuse = true;
  EXPECT_FALSE(master.OpenPort(1, 187500, os::Parity::None));
  EXPECT_FALSE(master.IsPortOpen());
}

}  // namespace
}  // namespace orvek::test
