/*
 * Checks the slave's half of Modbus RTU on the fake board: the map from addresses to the panel's
 * memory, the EEPROM or a separate image, and the port that receives and sends. Most tests hand a
 * whole frame to ServeRequest, which answers in the request's own buffer or leaves an EEPROM
 * request to AnswerEepromRequest. The port tests feed single bytes: ticks end the request, the
 * main loop answers for the EEPROM and the transmit interrupt sends. Ladder memory and board are
 * shared, so later steps of a test see what earlier ones wrote.
 */
#include "firmware/common/modbus_slave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <random>
#include <vector>

#include "firmware/common/ladder.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_engine.h"
#include "firmware/common/slave_port.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"

namespace orvek::firmware::modbus {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kSelf = 7;

// The two bytes for the checksum must be there before AppendCrc writes them, and the length it
// gets leaves them out.
Bytes WithCrc(Bytes frame) {
  frame.resize(frame.size() + 2);
  AppendCrc(frame, frame.size() - 2);
  return frame;
}

class ModbusSlave : public testing::Test {
 protected:
  // Ladder memory is global and outlives a test, so it is zeroed here; several tests expect 0 from
  // registers they never wrote.
  void SetUp() override {
    test::ResetBoard();
    LadderMemory() = {};
  }

  /// Serves a request (without its checksum) and gives the answer, or what it did instead.
  SlaveOutcome Serve(const Bytes& request) {
    Bytes frame = WithCrc(request);
    const std::size_t length = frame.size();
    // The buffer has the size of the longest frame, not of the request, because the answer is
    // built in place and may be longer: an 8-byte read of 125 registers is answered with 255
    // bytes.
    buffer.assign(kMostFrame, 0);
    std::copy(frame.begin(), frame.end(), buffer.begin());
    return ServeRequest(buffer, length, kSelf);
  }
  Bytes Answer(const Bytes& request) {
    const SlaveOutcome outcome = Serve(request);
    // Plays the part of the main loop, so a test sees one answer whichever way it is made. The
    // buffer must still be the one ServeRequest worked on.
    if (outcome.kind == SlaveOutcome::ForMainLoop) {
      const std::uint16_t length = AnswerEepromRequest(buffer, outcome.eeprom);
      return Bytes(buffer.begin(), buffer.begin() + length);
    }
    // Silent and Ignored both come out as an empty answer; a test that has to tell them apart
    // calls Serve.
    if (outcome.kind != SlaveOutcome::Answered) return {};
    return Bytes(buffer.begin(), buffer.begin() + outcome.length);
  }

  Bytes buffer;
};

TEST_F(ModbusSlave, EveryRowOfTheMapIsReadAndWrittenOrRefusedAsItSays) {
  formats::LadderMemoryMap& memory = LadderMemory();
  // Registers lie in memory with the low byte first and go over the line with the high byte first:
  // 0x34, 0x12 in bytes 2 and 3 is timer 1 and is read as 0x12, 0x34.
  memory.InputCoil[0] = 0x05;
  memory.InputCoil[1] = 0x01;
  memory.TimerRegister[2] = 0x34;
  memory.TimerRegister[3] = 0x12;
  memory.Data_Reg_Arry[1998] = 0xCD;
  memory.Data_Reg_Arry[1999] = 0xAB;

  struct Case {
    const char* what;
    Bytes request;
    Bytes answer;  // Without the checksum; empty for none.
  };
  // The rows run in order on the same memory. Coil rows start at addresses such as 10000 (0x2710)
  // and 30000 (0x7530), register rows at 10000, 40000 (0x9C40) or 50000 (0xC350). The last data
  // register is 50999 (0xC737), which is bytes 1998 and 1999. In a refusal, code 1 stands for the
  // function, 2 for the address and 3 for the quantity.
  const Case cases[] = {
      {"one input", {kSelf, 1, 0, 0, 0, 1}, {kSelf, 1, 1, 0x01}},
      {"nine inputs", {kSelf, 1, 0, 0, 0, 9}, {kSelf, 1, 2, 0x05, 0x01}},
      {"inputs past the row", {kSelf, 1, 0, 99, 0, 2}, {kSelf, 0x81, 2}},
      {"write an input", {kSelf, 5, 0, 5, 0xFF, 0}, {kSelf, 0x85, 2}},
      {"output coil", {kSelf, 5, 0x27, 0x10, 0xFF, 0}, {kSelf, 5, 0x27, 0x10, 0xFF, 0}},
      {"system coil", {kSelf, 1, 0x4E, 0x20, 0, 1}, {kSelf, 1, 1, 0}},
      {"last internal coil", {kSelf, 1, 0x88, 0xB7, 0, 1}, {kSelf, 1, 1, 0}},
      {"past the internal coils", {kSelf, 1, 0x88, 0xB8, 0, 1}, {kSelf, 0x81, 2}},
      {"timer", {kSelf, 3, 0, 1, 0, 1}, {kSelf, 3, 2, 0x12, 0x34}},
      {"125 timers", {kSelf, 3, 0, 0, 0, 125}, {}},
      {"126 timers", {kSelf, 3, 0, 0, 0, 126}, {kSelf, 0x83, 2}},
      {"timers 127 and 128", {kSelf, 3, 0, 127, 0, 2}, {kSelf, 0x83, 2}},
      {"last counter half", {kSelf, 6, 0x28, 0x73, 0, 9}, {kSelf, 6, 0x28, 0x73, 0, 9}},
      {"system register", {kSelf, 3, 0x4E, 0x20 + 63, 0, 1}, {kSelf, 3, 2, 0, 0}},
      {"input coils as registers", {kSelf, 3, 0x9C, 0x40, 0, 1}, {kSelf, 3, 2, 0x01, 0x05}},
      {"input coils written", {kSelf, 6, 0x9C, 0x40, 0, 1}, {kSelf, 0x86, 2}},
      {"output coils as registers", {kSelf, 6, 0xA0, 0x28, 0, 3}, {kSelf, 6, 0xA0, 0x28, 0, 3}},
      {"internal coils as registers", {kSelf, 3, 0xA4, 0x10 + 0x38, 0, 1}, {kSelf, 3, 2, 0, 0}},
      {"last data register", {kSelf, 3, 0xC7, 0x37, 0, 1}, {kSelf, 3, 2, 0xAB, 0xCD}},
      {"past the data registers", {kSelf, 3, 0xC7, 0x38, 0, 1}, {kSelf, 0x83, 2}},
      {"read inputs by function 2", {kSelf, 2, 0, 0, 0, 1}, {kSelf, 0x82, 1}},
      {"read by function 4", {kSelf, 4, 0, 0, 0, 1}, {kSelf, 0x84, 1}},
      {"no registers", {kSelf, 3, 0, 0, 0, 0}, {kSelf, 0x83, 3}},
      {"2001 coils", {kSelf, 1, 0x75, 0x30, 0x07, 0xD1}, {kSelf, 0x81, 3}},
      {"another node", {kSelf + 1, 3, 0, 0, 0, 1}, {}},
  };
  for (const Case& c : cases) {
    const Bytes answer = Answer(c.request);
    // An empty answer in the table means that none may come, so this row is checked by length
    // instead: 3 bytes in front, 250 of data and 2 of checksum.
    if (c.what == std::string_view("125 timers")) {
      EXPECT_EQ(answer.size(), 255u) << c.what;
      continue;
    }
    EXPECT_EQ(answer, c.answer.empty() ? Bytes{} : WithCrc(c.answer)) << c.what;
  }
  // Writing coil 10000 set bit 0, then register 41000 (0xA028), which covers the same coils,
  // replaced the byte with 3.
  EXPECT_EQ(memory.OutputCoil[0], 0x03);
  // Address 10355 (0x2873) is 355 registers into the row, hence byte 710.
  EXPECT_EQ(memory.CounterRegister[710], 9);
}

TEST_F(ModbusSlave, MultipleWritesTrustOnlyAConsistentByteCount) {
  formats::LadderMemoryMap& memory = LadderMemory();
  memory.OutputCoil[0] = 0xF0;
  // Coils 10002 to 10005 from 0b0101: the other coils of the byte stay.
  EXPECT_EQ(Answer({kSelf, 15, 0x27, 0x12, 0, 4, 1, 0x05}), WithCrc({kSelf, 15, 0x27, 0x12, 0, 4}));
  // The four coils are bits 2 to 5. Clearing them in 0xF0 leaves 0xC0, and 0b0101 moved up by two
  // adds 0x14, which gives 0xD4.
  EXPECT_EQ(memory.OutputCoil[0], 0xD4);

  EXPECT_EQ(Answer({kSelf, 16, 0xC3, 0x50, 0, 2, 4, 0x12, 0x34, 0x56, 0x78}),
            WithCrc({kSelf, 16, 0xC3, 0x50, 0, 2}));
  EXPECT_EQ(memory.Data_Reg_Arry[0], 0x34);
  EXPECT_EQ(memory.Data_Reg_Arry[3], 0x56);

  // Three registers need 6 bytes and nine coils need 2, so the first and last request promise more
  // than their byte count covers. The checksums are right, which leaves the counts as the reason
  // to refuse.
  const Bytes refused[] = {
      {kSelf, 16, 0xC3, 0x50, 0, 3, 4, 0x12, 0x34, 0x56, 0x78},  // Quantity beyond the data.
      {kSelf, 16, 0xC3, 0x50, 0, 2, 6, 0x12, 0x34, 0x56, 0x78},  // Count beyond the frame.
      {kSelf, 16, 0xC3, 0x50, 0, 0, 0},
      {kSelf, 15, 0x27, 0x12, 0, 9, 1, 0xFF},
  };
  for (const Bytes& request : refused) {
    const Bytes answer = Answer(request);
    // A refusal is node, function with its top bit set, code and checksum. The size must hold
    // before the code at index 2 is read.
    ASSERT_EQ(answer.size(), 5u);
    EXPECT_EQ(answer[2], kIllegalValue);
  }
  // Byte 4 belongs to the third register and output byte 1 to the ninth coil, the places that the
  // first and last refused request would have reached.
  EXPECT_EQ(memory.Data_Reg_Arry[4], 0);
  EXPECT_EQ(memory.OutputCoil[1], 0);
}

TEST_F(ModbusSlave, ABroadcastIsCarriedOutAndNeverAnswered) {
  EXPECT_EQ(Serve({0, 6, 0xC3, 0x50, 0x12, 0x34}).kind, SlaveOutcome::Silent);
  EXPECT_EQ(LadderMemory().Data_Reg_Arry[0], 0x34);
  // A read has nothing to carry out as a broadcast, yet it ends as Silent. The write to the input
  // coils below is refused, and a refusal of a broadcast sends no exception either.
  EXPECT_EQ(Serve({0, 3, 0xC3, 0x50, 0, 1}).kind, SlaveOutcome::Silent);
  EXPECT_EQ(Serve({0, 6, 0x9C, 0x40, 0, 1}).kind, SlaveOutcome::Ignored);
}

TEST_F(ModbusSlave, EepromRegistersAreEchoedAndNeverWrittenAcrossAPage) {
  // Register 30063 is EEPROM bytes 126 and 127, the end of the first page.
  EXPECT_EQ(Answer({kSelf, 6, 0x75, 0x6F, 0x12, 0x34}),
            WithCrc({kSelf, 6, 0x75, 0x6F, 0x12, 0x34}));
  EXPECT_EQ(test::Board().eeprom[126], 0x34);
  EXPECT_EQ(test::Board().eeprom[127], 0x12);

  // Three registers from 30063 cover bytes 126 to 131, so the write has to be split at byte 128,
  // where the next page starts.
  Bytes write = {kSelf, 16, 0x75, 0x6F, 0, 3, 6, 0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2};
  EXPECT_EQ(Answer(write), WithCrc({kSelf, 16, 0x75, 0x6F, 0, 3}));
  for (const auto& [address, size] : test::Board().eepromWrites) {
    // The first and the last byte of each write must lie in the same page of 128 bytes.
    EXPECT_EQ(address / 128, (address + size - 1) / 128) << address << " " << size;
  }
  EXPECT_EQ(Answer({kSelf, 3, 0x75, 0x6F, 0, 3}),
            WithCrc({kSelf, 3, 6, 0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2}));
  // Register 30064 starts the second page, with its low byte first as in ladder memory.
  EXPECT_EQ(test::Board().eeprom[128], 0xB2);
  EXPECT_EQ(Answer({kSelf, 3, 0x7A, 0xF8, 0, 1}), WithCrc({kSelf, 0x83, 2}));
}

// On the line: a request ends with the silence, the answer goes out byte by byte, and a request
// on the EEPROM is answered from the main loop once the silence has passed.
TEST_F(ModbusSlave, ThePortAnswersAfterTheSilenceAndTheMainLoopAnswersForTheEeprom) {
  SlavePort port{.number = 2, .self = kSelf};
  // One tick passes after each byte, as on a busy line. That is shorter than the silence, so the
  // bytes stay one request.
  const auto send = [&](const Bytes& request) {
    for (const std::uint8_t byte : WithCrc(request)) {
      SlaveByteReceived(port, byte, false);
      SlaveTick(port);
    }
  };
  // The order matters: the ticks let the silence pass, then the main loop can answer a request on
  // the EEPROM, and only then is there something for the transmit interrupt to send. The sent
  // bytes are taken out, so that the next answer stands alone.
  const auto answer = [&] {
    Bytes& sent = test::Board().sent[1];
    for (int tick = 0; tick < 40; ++tick) SlaveTick(port);
    ServeSlaveFromMainLoop(port);
    while (test::Board().transmitInterrupt[1]) SlaveTransmitEmpty(port);
    Bytes out = sent;
    sent.clear();
    return out;
  };
  LadderMemory().Data_Reg_Arry[0] = 0x34;
  send({kSelf, 3, 0xC3, 0x50, 0, 1});
  EXPECT_TRUE(test::Board().sent[1].empty());  // Not before the silence.
  EXPECT_EQ(answer(), WithCrc({kSelf, 3, 2, 0, 0x34}));

  send({kSelf, 6, 0x75, 0x30, 0xBE, 0xEF});
  // The silence has not passed yet, so nothing may be waiting for the main loop.
  EXPECT_EQ(port.eepromPending, 0);
  EXPECT_EQ(answer(), WithCrc({kSelf, 6, 0x75, 0x30, 0xBE, 0xEF}));
  EXPECT_EQ(test::Board().eeprom[0], 0xEF);
  send({kSelf, 3, 0x75, 0x30, 0, 1});
  EXPECT_EQ(answer(), WithCrc({kSelf, 3, 2, 0xBE, 0xEF}));
  EXPECT_EQ(test::Board().eepromAccessesHeld, 0u) << "the ticks and the other port run meanwhile";

  // A damaged byte drops the request.
  for (const std::uint8_t byte : WithCrc({kSelf, 3, 0xC3, 0x50, 0, 1})) {
    // The flag marks the function byte as damaged while its value and the checksum stay right, so
    // the flag alone must cause the drop.
    SlaveByteReceived(port, byte, byte == 3);
  }
  EXPECT_TRUE(answer().empty());

  // A request that came whole while the tick served the last one is dropped; the next is not.
  port.serving = 1;
  send({kSelf, 3, 0xC3, 0x50, 0, 1});
  // The flag is cleared before the silence is over, so the ticks that follow find the port free
  // and still must not answer the request.
  port.serving = 0;
  EXPECT_TRUE(answer().empty());
  send({kSelf, 3, 0xC3, 0x50, 0, 1});
  EXPECT_EQ(answer(), WithCrc({kSelf, 3, 2, 0, 0x34}));
}

TEST_F(ModbusSlave, AFailingEepromIsAnsweredAsADeviceFailure) {
  // Register 30032 (0x7550) is byte 64, the first one that the shortened EEPROM no longer has.
  // Register 30000 still works and reads as erased, 0xFFFF.
  test::Board().eeprom.resize(64);
  EXPECT_EQ(Answer({kSelf, 3, 0x75, 0x50, 0, 1}), WithCrc({kSelf, 0x83, kDeviceFailure}));
  EXPECT_EQ(Answer({kSelf, 6, 0x75, 0x50, 0, 1}), WithCrc({kSelf, 0x86, kDeviceFailure}));
  EXPECT_EQ(Answer({kSelf, 16, 0x75, 0x50, 0, 1, 2, 0, 1}), WithCrc({kSelf, 0x90, kDeviceFailure}));
  EXPECT_EQ(Answer({kSelf, 3, 0x75, 0x30, 0, 1}), WithCrc({kSelf, 3, 2, 0xFF, 0xFF}));
}

TEST_F(ModbusSlave, AnOlderModelsPortServesItsAreaAlone) {
  std::uint8_t registers[2 * kSlaveImageRegisters] = {};
  std::uint8_t coils[(kSlaveImageCoils + 7) / 8] = {};
  // The image is const, yet requests write through it and Register reads the new values back: it
  // refers to the two arrays, which must outlive it.
  const SlaveImage image(registers, coils);
  const auto serve = [&](const Bytes& request) {
    Bytes frame = WithCrc(request);
    buffer.assign(kMostFrame, 0);
    std::copy(frame.begin(), frame.end(), buffer.begin());
    const SlaveOutcome outcome = ServeRequest(buffer, frame.size(), kSelf, image);
    if (outcome.kind != SlaveOutcome::Answered) return Bytes{};
    return Bytes(buffer.begin(), buffer.begin() + outcome.length);
  };
  EXPECT_EQ(serve({kSelf, 6, 0, 111, 0x12, 0x34}), WithCrc({kSelf, 6, 0, 111, 0x12, 0x34}));
  EXPECT_EQ(serve({kSelf, 16, 0, 0, 0, 1, 2, 0xAB, 0xCD}), WithCrc({kSelf, 16, 0, 0, 0, 1}));
  EXPECT_EQ(serve({kSelf, 3, 0, 110, 0, 2}), WithCrc({kSelf, 3, 4, 0, 0, 0x12, 0x34}));
  EXPECT_EQ(serve({kSelf, 3, 0, 0, 0, 1}), WithCrc({kSelf, 3, 2, 0xAB, 0xCD}));
  // Address 111 is the last register, so a read of two from there is refused whole instead of
  // being cut short.
  EXPECT_EQ(serve({kSelf, 3, 0, 111, 0, 2}), WithCrc({kSelf, 0x83, kIllegalAddress}));
  EXPECT_EQ(serve({kSelf, 5, 0, 254, 0xFF, 0}), WithCrc({kSelf, 5, 0, 254, 0xFF, 0}));
  // Coils 247 to 254 fill one data byte with the first coil in bit 0, so coil 254, set just
  // before, is bit 7.
  EXPECT_EQ(serve({kSelf, 1, 0, 247, 0, 8}), WithCrc({kSelf, 1, 1, 0x80}));
  EXPECT_EQ(serve({kSelf, 1, 0, 254, 0, 2}), WithCrc({kSelf, 0x81, kIllegalAddress}));
  // The tags of the port's node see the same registers and coils, counted from 1.
  EXPECT_EQ(image.Register(112), 0x1234);
  EXPECT_EQ(image.Register(1), 0xABCD);
  EXPECT_EQ(image.Coil(255), true);
  // None of it is the panel's memory.
  const auto zero = [](std::uint8_t byte) { return byte == 0; };
  EXPECT_TRUE(std::ranges::all_of(LadderMemory().TimerRegister, zero));
  EXPECT_TRUE(std::ranges::all_of(LadderMemory().InputCoil, zero));
  // Without the image the same address 111 is a timer of the panel, still 0 although the image
  // holds 0x1234 there.
  EXPECT_EQ(Answer({kSelf, 3, 0, 111, 0, 1}), WithCrc({kSelf, 3, 2, 0, 0}));
}

TEST_F(ModbusSlave, ThePortsNodesCountAsAttachedAndAnOlderModelServesItsArea) {
  test::LoadImage({.nodes = test::Concat({
                       test::Node(formats::Port::Com2, 3, formats::kPlcModbusRtuSlave, {}, 1),
                       test::Node(formats::Port::Com2, 200, formats::kPlcModbusRtuSlave, {}, 1),
                   })});
  // The image takes its registers from the start of the port's tag table, as checked below, so the
  // table needs its room before StartSlave.
  test::Board().ports[1].tagTable.resize(256);
  InitPortTables();
  PlcPort& nodes = PlcPortOf(2);
  nodes = PlcPort{.number = 2, .nodes = board::PlcNodes(2)};
  SlavePort port{.number = 2};
  StartSlave(port);
  // The first 32 nodes count as attached although only node 3 of them is configured; above them
  // just the configured node 200 does.
  for (std::uint8_t node = 0; node < 32; ++node) EXPECT_TRUE(NodeIsAttached(nodes, node)) << node;
  EXPECT_TRUE(NodeIsAttached(nodes, 200));
  EXPECT_FALSE(NodeIsAttached(nodes, 32));
  EXPECT_FALSE(NodeIsAttached(nodes, 201));
  EXPECT_EQ(nodes.plcPresent, 1);
  EXPECT_EQ(SlaveImageOf(2).RegisterBytes().data(),
            reinterpret_cast<std::uint8_t*>(test::Board().ports[1].tagTable.data()));
  LoadNodeStatus(nodes);
  // The status has one bit for each node: node 200 is bit 0 of byte 25, and node 3 is bit 3 of
  // byte 0, which makes 8.
  EXPECT_EQ(LadderMemory().Sys_Reg_Arry[160 + 200 / 8], 1u << 200 % 8);
  EXPECT_EQ(LadderMemory().Sys_Reg_Arry[160], 1u << 3) << "the configured nodes alone";

  // Every other model serves the panel's map.
  LadderMemory().TimerRegister[0] = 0x34;
  for (const std::uint8_t model : {0, 2, 3}) {
    test::LoadImage(
        {.nodes = test::Node(formats::Port::Com2, 3, formats::kPlcModbusRtuSlave, {}, model)});
    InitPortTables();
    port = SlavePort{.number = 2};
    StartSlave(port);
    EXPECT_FALSE(SlaveImageOf(2)) << int{model};
    // The request is addressed with the port's own number after StartSlave, so the loop does not
    // depend on what that number is.
    for (const std::uint8_t byte : WithCrc({port.self, 3, 0, 0, 0, 1})) {
      SlaveByteReceived(port, byte, false);
    }
    // One tick more than the gap, since the first may come right after the last byte and does not
    // count as a whole one.
    for (int tick = 0; tick <= port.gapTicks; ++tick) SlaveTick(port);
    while (test::Board().transmitInterrupt[1]) SlaveTransmitEmpty(port);
    EXPECT_EQ(test::Board().sent[1], WithCrc({port.self, 3, 2, 0, 0x34})) << int{model};
    test::Board().sent[1].clear();
  }
}

// The last byte may come just before a tick: the answer waits for the gap's every tick after it.
TEST_F(ModbusSlave, AnswersOnlyOnceTheWholeGapHasPassed) {
  SlavePort port{.number = 2, .self = kSelf};
  StartSlave(port);
  for (const std::uint8_t byte : WithCrc({kSelf, 3, 0, 0, 0, 1})) {
    SlaveByteReceived(port, byte, false);
  }
  for (int tick = 0; tick < port.gapTicks; ++tick) SlaveTick(port);
  EXPECT_FALSE(test::Board().transmitInterrupt[1]) << "a tick short of the gap";
  SlaveTick(port);
  EXPECT_TRUE(test::Board().transmitInterrupt[1]);
  while (test::Board().transmitInterrupt[1]) SlaveTransmitEmpty(port);
  test::Board().sent[1].clear();
}

// A PC on the slave's line: its command byte alone before a long silence is answered, and the word
// that follows hands the panel over to the boot loader.
TEST_F(ModbusSlave, APcStartsADownloadOnTheSlavesLine) {
  for (volatile pclink::Handshake& handshake : pclink::handshakes) handshake.count = 5;
  SlavePort port{.number = 2, .self = kSelf};
  Bytes& sent = test::Board().sent[1];
  // The silence after each call ends what was said, so the bytes of one call belong together and
  // two calls are two messages.
  const auto say = [&](const Bytes& bytes) {
    for (const std::uint8_t byte : bytes) SlaveByteReceived(port, byte, false);
    for (int step = 0; step < kPcSilenceSteps; ++step) SlaveTenMilliseconds(port);
  };
  say({0x12});
  // The same command byte with another behind it is not alone, so it must pass as ordinary
  // traffic.
  say({0xEE, 0x00});
  say({0x66});  // Erasing the logger is no download.
  EXPECT_TRUE(sent.empty());

  say({0xEE});
  EXPECT_EQ(sent, Bytes{0xF0});
  EXPECT_FALSE(test::Board().pcLinkMode[1]);
  EXPECT_EQ(test::Board().lines[1].baudCode, board::LineSettings{}.baudCode);
  say({'T', 'E', 'V', 'X'});
  // The right word comes too late here: the wrong one before it has ended the exchange, and the PC
  // must send its command again.
  say({'T', 'E', 'V', 'O'});
  EXPECT_FALSE(pclink::IBM_Download_Check()) << "a wrong word forgets the command";

  sent.clear();
  say({0x99});
  EXPECT_EQ(sent, Bytes{0x9B});
  say({'T', 'E', 'V', 'O'});
  const std::optional<pclink::Request> request = pclink::IBM_Download_Check();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->command, 0x99);
  EXPECT_EQ(request->port, formats::HandOverPort::Com2);
}

/// The panel's memory that no request may change: all but the rows of the map that it writes.
class Untouchable {
 public:
  // Has to be built after the fixture has zeroed the memory and before the first request. As 37 is
  // odd, the pattern runs through all 256 values before it repeats, so neighbouring bytes differ
  // and a stray write is likely to show.
  Untouchable() {
    formats::LadderMemoryMap& memory = LadderMemory();
    const std::span<std::uint8_t> bytes = Bytes(memory);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37);
    before_.assign(bytes.begin(), bytes.end());
  }

  /// The first byte that changed outside the writable rows, as an offset in the memory.
  std::optional<std::size_t> Changed() const {
    using M = formats::LadderMemoryMap;
    struct Reach {
      std::size_t offset, size;
    };
    // The input coils are missing on purpose, since the map only reads them. Of the system coils
    // the first 100 count, rounded up to 13 bytes, and of the system registers the first 64, which
    // is 128 bytes.
    const Reach writable[] = {
        {offsetof(M, OutputCoil), sizeof(M::OutputCoil)},
        {offsetof(M, SystemCoil), (100 + 7) / 8},
        {offsetof(M, InternalCoil), sizeof(M::InternalCoil)},
        {offsetof(M, TimerRegister), sizeof(M::TimerRegister)},
        {offsetof(M, CounterRegister), sizeof(M::CounterRegister)},
        {offsetof(M, Sys_Reg_Arry), 2 * 64},
        {offsetof(M, Data_Reg_Arry), sizeof(M::Data_Reg_Arry)},
    };
    const std::span<std::uint8_t> now = Bytes(LadderMemory());
    for (std::size_t i = 0; i < now.size(); ++i) {
      const bool reachable = std::ranges::any_of(
          writable, [i](const Reach& r) { return i >= r.offset && i < r.offset + r.size; });
      if (!reachable && now[i] != before_[i]) return i;
    }
    return std::nullopt;
  }

 private:
  // Views the whole structure as bytes, padding included, so that an offset found by offsetof is
  // also an index. Inside this class the name hides the vector type of the same name.
  static std::span<std::uint8_t> Bytes(formats::LadderMemoryMap& memory) {
    return {reinterpret_cast<std::uint8_t*>(&memory), sizeof(memory)};
  }
  std::vector<std::uint8_t> before_;
};

TEST_F(ModbusSlave, AnyBytesAtAllCorruptNothing) {
  const Untouchable untouchable;
  std::mt19937 random(1228);
  for (int round = 0; round < 30000; ++round) {
    Bytes frame(2 + random() % 260);
    for (std::uint8_t& byte : frame) byte = static_cast<std::uint8_t>(random());
    // Even rounds are addressed to this node and get a right checksum further down, so they reach
    // the code behind those checks. Odd rounds are mostly turned away early.
    frame[0] = round % 2 == 0 ? kSelf : frame[0];
    if (round % 4 < 2) frame[1] = static_cast<std::uint8_t>(1 + random() % 16);
    if (round % 3 == 0 && frame.size() > 6 && (frame[1] == 15 || frame[1] == 16)) {
      frame[6] = static_cast<std::uint8_t>(frame.size() - 11);
    }
    // Comes before the checksum is added, which would otherwise be cut off from a frame that is
    // too long.
    if (frame.size() > kMostFrame) frame.resize(kMostFrame);
    if (round % 2 == 0 && frame.size() >= 4) AppendCrc(frame, frame.size() - 2);
    buffer.assign(kMostFrame, 0);
    std::copy(frame.begin(), frame.end(), buffer.begin());
    const SlaveOutcome outcome = ServeRequest(buffer, frame.size(), kSelf);
    if (outcome.kind == SlaveOutcome::Answered) {
      // Must stop the test on failure, as the view on the next line may not be longer than the
      // buffer.
      ASSERT_LE(outcome.length, kMostFrame);
      EXPECT_TRUE(CrcMatches(std::span(buffer).first(outcome.length)));
    }
    if (outcome.kind == SlaveOutcome::ForMainLoop) {
      ASSERT_LE(AnswerEepromRequest(buffer, outcome.eeprom), kMostFrame);
    }
  }

  // And on the line, between silences of every length, with the main loop's answers, and with
  // bytes that come while the tick serves a request.
  SlavePort port{.number = 2, .self = kSelf};
  Bytes& sent = test::Board().sent[1];
  for (int round = 0; round < 20000; ++round) {
    // About one byte in thirty arrives while the port is marked as serving, and one in fifty is
    // flagged as damaged.
    port.serving = random() % 30 == 0;
    SlaveByteReceived(port, static_cast<std::uint8_t>(random()), random() % 50 == 0);
    port.serving = 0;
    for (unsigned tick = random() % 40; tick-- > 0;) SlaveTick(port);
    if (random() % 10 == 0) SlaveTenMilliseconds(port);
    if (random() % 7 == 0) ServeSlaveFromMainLoop(port);
    while (test::Board().transmitInterrupt[1]) SlaveTransmitEmpty(port);
    ASSERT_LE(sent.size(), kMostFrame);
    // Emptied in each round, so the limit above holds for what a single round sends.
    sent.clear();
  }
  // Looked at after both loops, so it covers whole frames as well as single bytes on the line.
  EXPECT_EQ(untouchable.Changed(), std::nullopt);
  // Each register takes two bytes. The EEPROM behind the last register must still be erased.
  for (std::size_t i = 2 * kEepromRegisters; i < test::Board().eeprom.size(); ++i) {
    ASSERT_EQ(test::Board().eeprom[i], 0xFF) << "EEPROM byte " << i;
  }

  // Once the line is quiet, a good request is answered.
  for (int tick = 0; tick < 40; ++tick) SlaveTick(port);
  // The ticks close a half-received request, and this call finishes one on the EEPROM that may
  // still be waiting. What they send is thrown away, so only the answer to the good request is
  // compared.
  ServeSlaveFromMainLoop(port);
  while (test::Board().transmitInterrupt[1]) SlaveTransmitEmpty(port);
  sent.clear();
  const Bytes request = WithCrc({kSelf, 3, 0x9C, 0x40, 0, 1});
  for (const std::uint8_t byte : request) SlaveByteReceived(port, byte, false);
  for (int tick = 0; tick < 40; ++tick) SlaveTick(port);
  while (test::Board().transmitInterrupt[1]) SlaveTransmitEmpty(port);
  const formats::LadderMemoryMap& memory = LadderMemory();
  // The expected value is read from memory, because Untouchable filled the input coils with its
  // pattern and requests cannot change them. Coils 8 to 15 form the high byte and go first.
  EXPECT_EQ(sent, WithCrc({kSelf, 3, 2, memory.InputCoil[1], memory.InputCoil[0]}));
}

}  // namespace
}  // namespace orvek::firmware::modbus
