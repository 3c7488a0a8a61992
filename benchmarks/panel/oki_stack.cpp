// The deepest stack of the linked h140 image's user mode, where its interrupts run too, over a
// minute of Modbus on both ports: the master polling two nodes on port 1, a master asking the
// panel as slave on port 2.
#include "benchmarks/panel/oki_stack.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "emulator/boards/oki/board_oki.h"
#include "formats/board_oki.h"
#include "formats/check_byte.h"
#include "formats/flash_map.h"
#include "formats/node_records.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"

namespace orvek::bench {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace board = formats::oki;
using emulator::PanelTime;

// The offset is 1072 bytes, the room that main.cpp counts for the other modes' stacks, so the user
// stack starts at 0x50007BCC and grows down from there.
constexpr std::uint32_t kUserStackTop = 0x50007FFC - 0x430;
constexpr std::uint8_t kUntouched = 0xA5;
constexpr std::uint8_t kPanelAsSlave = 5;

// The Modbus CRC of the first length bytes, which must not exceed the vector's size. The length
// lets a receiver leave out the two CRC bytes at a frame's end. For 01 03 00 00 00 01 it gives
// 0x0A84.
std::uint16_t Crc(const Bytes& bytes, std::size_t length) {
  std::uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= bytes[i];
    // Bits leave at the low end, so the polynomial is used in its reversed form, 0xA001.
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

// The CRC is taken before the frame grows and goes out low byte first: 0x0A84 is sent as 84 0A.
void AppendCrc(Bytes& frame) {
  const std::uint16_t crc = Crc(frame, frame.size());
  frame.push_back(std::uint8_t(crc));
  frame.push_back(std::uint8_t(crc >> 8));
}

/// Two Modbus slaves on port 1, which answer reads of holding registers.
class Slaves : public emulator::SerialPeer {
 public:
  // The panel keeps a pointer to this peer until the destructor takes it back, so the panel must
  // outlive it.
  explicit Slaves(emulator::oki::BoardOki& panel) : panel_(panel) { panel.Port1().Connect(this); }
  ~Slaves() override { panel_.Port1().Connect(nullptr); }
  // Called for each byte that the panel sends. Requests are told apart by count alone: a read is
  // always 8 bytes, namely address, function, two of start, two of count and two of CRC.
  void Transmitted(std::uint8_t byte, const emulator::SerialFrame&) override {
    frame_.push_back(byte);
    if (frame_.size() < 8) return;
    // The frame is copied and cleared before it is checked, so a request that gets no answer
    // leaves nothing behind for the next one.
    const Bytes request = frame_;
    frame_.clear();
    // The CRC arrives low byte first, unlike the register count below. The address is not checked:
    // the answer repeats whichever one was asked, so this one object plays both nodes.
    if (Crc(request, 6) != (request[6] | request[7] << 8) || request[1] != 3) return;
    const unsigned count = request[4] << 8 | request[5];
    Bytes answer = {request[0], 3, std::uint8_t(2 * count)};
    // Every data byte is 0x12, so each register reads 0x1212. A read of one register gets 3 + 2 +
    // 2 = 7 bytes.
    answer.resize(answer.size() + 2 * count, 0x12);
    AppendCrc(answer);
    for (const std::uint8_t out : answer) panel_.Port1().Receive(out);
  }

 private:
  emulator::oki::BoardOki& panel_;
  Bytes frame_;
};

/// A master on port 2 that asks the panel for its holding registers; the answers are dropped.
class Master : public emulator::SerialPeer {
 public:
  explicit Master(emulator::oki::BoardOki& panel) : panel_(panel) { panel.Port2().Connect(this); }
  ~Master() override { panel_.Port2().Connect(nullptr); }
  void Transmitted(std::uint8_t, const emulator::SerialFrame&) override {}
  // Reads four registers from the first one on, with all 8 bytes handed to the port at once.
  void Ask() {
    Bytes request = {kPanelAsSlave, 3, 0, 0, 0, 4};
    AppendCrc(request);
    for (const std::uint8_t byte : request) panel_.Port2().Receive(byte);
  }

 private:
  emulator::oki::BoardOki& panel_;
};

// Builds the project that keeps both ports busy: one tag shown from each of nodes 1 and 2, which
// makes the panel poll them, and a slave node on the second port, which is index 1 in the unit's
// arrays.
model::Application MakeUnit() {
  firmware::test::PlcApplication plan{
      .nodes = {1, 2},
      .shown = {{.address = "400001", .node = 1, .rect = {0, 0, 30, 7}},
                {.address = "400001", .node = 2, .rect = {0, 10, 30, 17}}},
      .product = 509};
  model::Application app = firmware::test::MakeApplication(plan);
  model::NetworkNode slave;
  slave.type = formats::NodeType::Plc;
  slave.port = formats::Port::Com2;
  slave.address = kPanelAsSlave;
  slave.protocol = formats::kPlcModbusRtuSlave;
  slave.registerLength = '6';
  slave.modelIndex = 2;
  slave.name = "Slave";
  slave.definitionFile = "..\\plc\\0039_001.plc";
  app.unit.portFunctions[1] = formats::PortFunction::Plc;
  app.portSettings[1] = {.baudRate = 2, .parity = 0, .dataBits = 1, .stopBits = 0};
  app.nodes.InsertNode(std::move(slave));
  // The panel's own node holds its address on port 2 in its first special byte.
  app.nodes.FindOwnPanelNode()->special[0] = kPanelAsSlave;
  return app;
}

// Writes an image at the area's start and its length and check byte into the area's trailer. The
// bytes must end before the trailer, as nothing here tests for it.
void Install(emulator::oki::BoardOki& panel, const formats::FlashArea& area, const Bytes& bytes) {
  auto flash = panel.Flash().Contents();
  std::ranges::copy(bytes, flash.begin() + area.start);
  formats::AreaTrailer trailer;
  trailer.length = std::uint32_t(bytes.size());
  trailer.check = formats::CheckByte(bytes);
  std::memcpy(&flash[area.TrailerAddress()], &trailer, sizeof trailer);
}

class HeldHost : public emulator::BoardHost {
 public:
  void Enter() override {}
};

}  // namespace

// Fills the free RAM with a known byte, runs the firmware under load and looks for the lowest byte
// that changed. dataEnd is an absolute address in internal RAM. Gives nothing when the firmware
// file is missing or empty, or when the panel stops during the run.
std::optional<std::uint32_t> DeepestOkiStack(const char* firmwarePath, std::uint32_t dataEnd) {
  orvek::test::TemporaryHome home;
  orvek::test::TemporaryFolder folder;
  const Bytes application = firmware::test::ApplicationImage(home, MakeUnit());
  std::ifstream file(firmwarePath, std::ios::binary);
  const Bytes firmware{std::istreambuf_iterator<char>(file), {}};
  if (firmware.empty()) return std::nullopt;

  // The h140 board with its display, which the firmware objects draw on; the image leaves it.
  emulator::oki::BoardOki panel(*emulator::oki::FindOkiModel("h140b"),
                                emulator::StateFolder(folder.Get()));
  HeldHost host;
  panel.SetHost(&host);
  panel.PowerUp();
  Install(panel, formats::kOkiFlashMap.application, application);
  Install(panel, formats::kOkiFlashMap.ladder, {0x1E, 0xFF, 0x2F, 0xE1});
  // The firmware gets no trailer, since the processor is started directly at this same address
  // below.
  std::ranges::copy(firmware, panel.Flash().Contents().begin() + 0x8000);
  Slaves slaves(panel);
  Master master(panel);
  const auto ram = panel.InternalRam();
  // Must come before the processor starts. It begins at dataEnd to spare the firmware's data, and
  // ends where the other modes' stacks begin.
  std::fill(ram.begin() + (dataEnd - board::kInternalRamBase),
            ram.begin() + (kUserStackTop - board::kInternalRamBase), kUntouched);
  panel.StartProcessor(0x8000);
  // Runs 75 seconds in steps of 50 ms. The second port's master waits for the start-up to pass and
  // first asks in the step that begins at 14.05 s, then after every step, which leaves about a
  // minute with both ports at work.
  for (PanelTime spent = 0; spent < emulator::Seconds(75); spent += emulator::Milliseconds(50)) {
    if (panel.Run(emulator::Milliseconds(50))) return std::nullopt;
    if (spent > emulator::Seconds(14)) master.Ask();
  }
  // The stack grows down, so the first changed byte from below is its deepest. If that is at
  // 0x500079CC, the depth is 0x50007BCC - 0x500079CC = 512 bytes.
  for (std::uint32_t at = dataEnd; at < kUserStackTop; ++at) {
    if (ram[at - board::kInternalRamBase] != kUntouched) return kUserStackTop - at;
  }
  // Reached when no byte changed, or when dataEnd leaves no room below the stack's top.
  return 0;
}

}  // namespace orvek::bench
