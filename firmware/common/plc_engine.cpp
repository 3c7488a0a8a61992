#include "firmware/common/plc_engine.h"

#include <atomic>
#include <utility>

#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/board.h"
#include "firmware/common/ladder.h"
#include "firmware/common/messages.h"
#include "firmware/common/modbus_rtu.h"
#include "firmware/common/variant.h"
#include "formats/feature_records.h"

namespace orvek::firmware {

namespace {

/// The engines, each with its port's number.
template <typename>
struct Engines;
template <int... index>
struct Engines<std::integer_sequence<int, index...>> {
  PlcPort ports[sizeof...(index)] = {PlcPort{.number = index + 1}...};
};
Engines<std::make_integer_sequence<int, kPlcPorts>> engines;

}  // namespace

PlcPort (&plcPorts)[kPlcPorts] = engines.ports;

namespace {

/// The system registers that hold the re-attach interval of ports 1, 2 and 3, in seconds.
constexpr unsigned kReattachRegister[] = {18, 19, 22};
/// The system registers that show the serial ports' last poll-cycle time.
constexpr unsigned kScanTimeRegister[2] = {20, 21};
/// The first byte of the system registers that show each port's attached nodes.
constexpr unsigned kNodeStatusByte[3] = {128, 160, 192};
/// What a probe reads by the node's stored type: 1 to 4 read coils, inputs, input registers and
/// holding registers.
constexpr std::uint8_t kProbeFunctions[5] = {modbus::kReadHoldingRegisters, modbus::kReadCoils,
                                             modbus::kReadInputs, modbus::kReadInputRegisters,
                                             modbus::kReadHoldingRegisters};
/// Sends of an Ethernet port's frame before its node counts as failed: the network itself
/// repeats what it loses, so a second send is for a PLC that dropped the request.
constexpr std::uint8_t kEthernetRetries = 1;
/// What an Ethernet node is given when its record leaves them at 0.
constexpr std::uint16_t kEthernetScanDelayMs = 10;
constexpr std::uint16_t kEthernetAnswerMs = 1000;

void SetBits(std::span<std::uint8_t> bits, std::uint32_t first, std::uint32_t count, bool on) {
  for (std::uint32_t n = first; n < first + count; ++n) {
    if (n / 8 >= bits.size()) return;
    const auto mask = static_cast<std::uint8_t>(1u << n % 8);
    bits[n / 8] = static_cast<std::uint8_t>(on ? bits[n / 8] | mask : bits[n / 8] & ~mask);
  }
}

void MarkNode(PlcPort& port, std::uint8_t index, bool attached) {
  const PlcNode* node = NodeAt(port, index);
  if (node != nullptr) SetBits(port.NodeAttached, node->address, 1, attached);
}

/// The index of a node address in the port's table, or `nodeCount`.
std::uint16_t IndexOf(const PlcPort& port, std::uint8_t address) {
  std::uint16_t index = 0;
  while (index < port.nodeCount && port.nodes[index].address != address) ++index;
  return index;
}

void Finish(PlcPort& port) { port.exchange = Exchange::None; }

bool Probe(PlcPort& port, std::uint16_t index) {
  if (index >= port.nodeCount) return false;
  // The broadcast address is every node and no node: it is never asked.
  if (port.broadcast.enabled && port.nodes[index].address == modbus::kBroadcast) return false;
  port.node = static_cast<std::uint8_t>(index);
  port.exchange = Exchange::Probe;
  if (port.driver->sendProbe(port)) return true;
  Finish(port);
  return false;
}

/// Loads the block at `port.block` into the port's current block; false when the image lacks it.
bool LoadBlock(PlcPort& port) {
  const std::uint32_t entry = port.tables->memory.blockList[port.block];
  const formats::BlockRecord* block = PollBlock(port.number, entry);
  port.node = IndexOf(port, static_cast<std::uint8_t>(entry >> 16));
  if (block == nullptr) {
    port.blockWords = 0;
    return false;
  }
  const formats::BlockLayout& layout = block->Layout();
  port.blockWords = layout.words;
  port.blockIsBit = layout.registerType == '1';
  const std::string_view text = block->StartAddress();
  port.blockAddressLength = static_cast<std::uint8_t>(
      text.size() < sizeof(port.blockAddress) ? text.size() : sizeof(port.blockAddress));
  for (std::uint8_t i = 0; i < port.blockAddressLength; ++i) port.blockAddress[i] = text[i];
  return true;
}

void MarkBlock(PlcPort& port, bool failed) {
  SetBits(port.tables->memory.tagStatus, port.firstSlot, port.blockWords, failed);
}

/// Moves on to the next block; at the end of the list a pass is complete.
void NextBlock(PlcPort& port) {
  port.firstSlot += port.blockWords;
  port.attemptsLeft = kAttempts;
  if (++port.block < port.tables->blockCount) return;
  port.block = 0;
  port.firstSlot = 0;
  port.passedOnce = true;
  port.tables->tagTableUpdated = 1;
  if (port.broadcast.enabled && port.broadcast.on != 0) port.broadcast.due = 1;
  // The time of the pass, in 100-us ticks, for the application; the Ethernet port has no register
  // for it.
  const std::uint32_t ticks = port.scanTicks;
  port.scanTicks = 0;
  if (port.transmit != nullptr) return;
  SetSystemRegister(kScanTimeRegister[port.number == 2 ? 1 : 0],
                    static_cast<std::uint16_t>(ticks < 0xFFFF ? ticks : 0xFFFF));
}

/// Sends the read of the next block whose node is attached; false when a pass found none.
bool SendNextBlock(PlcPort& port) {
  const std::uint16_t count = port.tables->blockCount;
  if (port.block >= count) {
    port.block = 0;
    port.firstSlot = 0;
  }
  for (std::uint16_t tried = 0; tried < count; ++tried) {
    const bool known = LoadBlock(port);
    const PlcNode* node = NodeAt(port, port.node);
    if (known && node != nullptr && NodeIsAttached(port, node->address)) {
      port.exchange = Exchange::Block;
      if (port.driver->sendBlockRead(port)) {
        return true;
      }
      Finish(port);
    }
    MarkBlock(port, true);
    NextBlock(port);
  }
  return false;
}

/// Starts the pass again once a rebuilt poll list stands. After the first pass the global blocks
/// hold values already, so the new screen's blocks come first.
void TakeRestart(PlcPort& port) {
  PortTables& tables = *port.tables;
  if (tables.restartDue == 0 || UpdatingBlockList != 0) return;
  tables.restartDue = 0;
  // A build may have the Ethernet port learn its nodes again by probes after a screen change.
  if (port.transmit != nullptr && ThisBuild().plc.ethernetProbesAfterScreenChange) {
    port.attachPhase = true;
    port.probeNode = 0;
  }
  port.block = 0;
  port.firstSlot = 0;
  port.attemptsLeft = kAttempts;
  if (!port.passedOnce) return;
  while (port.block < tables.globalBlockCount && port.block < tables.blockCount) {
    LoadBlock(port);
    port.firstSlot += port.blockWords;
    ++port.block;
  }
  if (port.block < tables.blockCount) return;
  // A list of global blocks alone: their values stand, and the screen waits for nothing.
  port.block = 0;
  port.firstSlot = 0;
  tables.tagTableUpdated = 1;
}

/// The port's re-attach interval in seconds; the application's register gets the default when it
/// holds none.
std::uint16_t ReattachInterval(const PlcPort& port) {
  const unsigned reg = kReattachRegister[port.number - 1 < 3 ? port.number - 1 : 0];
  if (SystemRegister(reg) == 0) SetSystemRegister(reg, kReattachSeconds);
  return SystemRegister(reg);
}

/// The next failed node from `reattachNode` on; false when the pass is over, or the application
/// holds it back by the port's coil.
bool ProbeFailedNode(PlcPort& port) {
  if (!SystemCoil(kReattachCoils[port.number - 1])) return false;
  while (port.reattachNode < port.nodeCount) {
    const std::uint16_t index = port.reattachNode++;
    if (!NodeIsAttached(port, port.nodes[index].address) && Probe(port, index)) return true;
  }
  port.reattachNode = 0;
  port.reattachDue = 0;
  port.reattachCountdown = ReattachInterval(port);
  return false;
}

bool AnyNodeAttached(const PlcPort& port) {
  for (const std::uint8_t bits : port.NodeAttached) {
    if (bits != 0) return true;
  }
  return false;
}

/// The last attached node has failed: every tag of the port is unreadable, and the port waits for
/// the supervisor to hand it to the PC link.
void StopForPcLink(PlcPort& port) {
  Finish(port);
  port.frameLength = 0;
  port.delayTicks = 0;
  port.timeoutSteps = 0;
  for (std::uint8_t& bits : port.tables->memory.tagStatus) bits = 0xFF;
  port.plcPresent = 0;
  port.pcModeDue = 1;
}

/// Starts the one next request, in this order: the node probes of the attach phase, a task's
/// request, the probe of a failed node, the next block, and a probe of the next node.
void SendNext(PlcPort& port) {
  Finish(port);
  if (port.pause != 0) {
    port.pause = 2;
    return;
  }
  if (port.nodeCount == 0) return;
  TakeRestart(port);
  if (port.attachPhase) {
    while (port.probeNode < port.nodeCount) {
      if (Probe(port, port.probeNode++)) return;
    }
    port.attachPhase = false;
    port.probeNode = 0;
    // Every node has been asked once, and none answered.
    if (!AnyNodeAttached(port)) return StopForPcLink(port);
  }
  if (port.command.pending != 0 && port.command.writing == 0) {
    // The task filled the entry before it raised `pending`.
    std::atomic_signal_fence(std::memory_order_acquire);
    const std::uint16_t index = IndexOf(port, port.command.node);
    port.node = static_cast<std::uint8_t>(index < port.nodeCount ? index : 0);
    const bool read = port.command.letter == 'R' || port.command.letter == 'r';
    port.exchange = read ? Exchange::QueuedRead : Exchange::Write;
    const bool sent = read ? port.driver->sendQueuedRead(port) : port.driver->sendWrite(port);
    if (sent) return;
    // A request that no frame can carry is given up at once.
    if (read) port.taskIgnore = 1;
    port.command.pending = 0;
    Finish(port);
  }
  if (port.broadcast.due != 0 && port.broadcast.on != 0) {
    // A failed node that is due is probed first.
    if (port.reattachDue != 0 && ProbeFailedNode(port)) return;
    port.broadcast.due = 0;
    port.exchange = Exchange::Broadcast;
    if (port.driver->sendBroadcast(port)) return;
    Finish(port);
  }
  if (port.reattachDue != 0 && ProbeFailedNode(port)) return;
  if (UpdatingBlockList == 0 && port.tables->blockCount != 0 && SendNextBlock(port)) return;
  // Nothing to read from an attached node: the nodes are asked in turn, so that a node that
  // comes back is polled again.
  for (unsigned tried = 0; tried < port.nodeCount; ++tried) {
    const std::uint16_t index = port.probeNode;
    port.probeNode = static_cast<std::uint16_t>((index + 1) % port.nodeCount);
    if (Probe(port, index)) return;
  }
}

/// What an answer, or the lack of one, does to the request in flight.
void Conclude(PlcPort& port, Verdict verdict, bool timedOut) {
  bool nodeLost = timedOut;
  switch (port.exchange) {
    case Exchange::Probe:
      MarkNode(port, port.node, !timedOut && verdict != Verdict::Unusable);
      break;
    case Exchange::Block:
      if (port.tables->restartDue != 0) {
        // The list changed under the read: its answer belongs to no slot of the new list.
        if (timedOut) MarkNode(port, port.node, false);
      } else if (timedOut) {
        MarkNode(port, port.node, false);
        MarkBlock(port, true);
        NextBlock(port);
      } else if (verdict == Verdict::Unusable && --port.attemptsLeft != 0) {
        return Resend(port);
      } else {
        // The driver has stored the values of a good answer and marked its tags.
        if (verdict != Verdict::Unusable) MarkNode(port, port.node, true);
        if (verdict != Verdict::Good) MarkBlock(port, true);
        NextBlock(port);
      }
      break;
    case Exchange::QueuedRead:
      if (!timedOut && verdict == Verdict::Unusable && --port.readAttemptsLeft != 0) {
        return Resend(port);
      }
      port.readAttemptsLeft = kAttempts;
      if (timedOut) MarkNode(port, port.node, false);
      if (verdict != Verdict::Good || timedOut) port.taskIgnore = 1;
      port.command.pending = 0;
      break;
    case Exchange::Write:
      if (!timedOut && verdict != Verdict::Good && --port.writeAttemptsLeft != 0) {
        return Resend(port);
      }
      port.writeAttemptsLeft = kAttempts;
      // A node that refuses the write has answered; one whose answers cannot be used has not.
      nodeLost = timedOut || verdict == Verdict::Unusable;
      if (nodeLost) MarkNode(port, port.node, false);
      port.command.pending = 0;
      break;
    case Exchange::Broadcast:
    case Exchange::None:
      break;
  }
  // While the nodes are first asked, the others still have their turn.
  if (nodeLost && !port.attachPhase && !AnyNodeAttached(port)) return StopForPcLink(port);
  SendNext(port);
}

void AnswerComplete(PlcPort& port) {
  port.timeoutSteps = 0;
  port.answerLost = 0;
  if (port.exchange == Exchange::None) return;
  if (port.overrun != 0) {
    port.overrun = 0;
    return Conclude(port, Verdict::Unusable, false);
  }
  const PlcDriver& driver = *port.driver;
  Verdict verdict = Verdict::Unusable;
  switch (port.exchange) {
    case Exchange::Probe:
      verdict = driver.takeProbe(port);
      break;
    case Exchange::Block:
      if (port.tables->restartDue != 0) return Conclude(port, Verdict::Unusable, false);
      verdict = driver.takeBlock(port);
      break;
    case Exchange::QueuedRead:
      verdict = driver.takeQueuedRead(port);
      break;
    case Exchange::Write:
      verdict = driver.takeWrite(port);
      break;
    case Exchange::Broadcast:
    case Exchange::None:
      return;
  }
  if (verdict != Verdict::Unusable) port.plcPresent = 1;
  Conclude(port, verdict, false);
}

}  // namespace

const PlcNode* NodeAt(const PlcPort& port, std::uint8_t index) {
  return index < port.nodeCount ? &port.nodes[index] : nullptr;
}

bool NodeIsAttached(const PlcPort& port, std::uint8_t address) {
  return (port.NodeAttached[address / 8] >> address % 8 & 1) != 0;
}

board::LineSettings LineOf(const formats::SerialLink& serial) {
  return {.baudCode = serial.baudRate,
          .parity = static_cast<std::uint8_t>(serial.parity),
          .eightBits = serial.dataBits != 0,
          .twoStopBits = serial.stopBits != 0};
}

void LoadNodes(PlcPort& port, board::LineSettings& line) {
  port.nodeCount = 0;
  port.broadcast.enabled = false;
  std::size_t room = ThisBuild().tables.nodesPerPort;
  if (room > port.nodes.size()) room = port.nodes.size();
  if (room > kMostNodes) room = kMostNodes;
  for (const formats::NodeRecord& record : Nodes()) {
    if (record.type == formats::NodeType::Own) continue;
    if (static_cast<int>(record.port) != port.number || port.nodeCount == room) continue;
    const formats::PlcDescriptor& plc = record.plc;
    const formats::SerialLink& serial = record.serial;
    const bool modbus =
        plc.plcCode == 9 || plc.plcCode == 67 || plc.plcCode == 90 || plc.plcCode == 170;
    if (record.address.Get() == 0 && modbus &&
        (plc.special1 & formats::PlcDescriptor::kBroadcast) != 0) {
      port.broadcast.enabled = true;
    }
    const std::uint8_t type = plc.special1 & formats::PlcDescriptor::kProbeTypeMask;
    const std::uint16_t probe = plc.ProbeAddress();
    port.nodes[port.nodeCount++] = {
        .address = static_cast<std::uint8_t>(record.address.Get()),
        .retries = serial.retryCount,
        .interFrameDelayMs = serial.interFrameDelayMs.Get(),
        .timeoutMs = serial.responseTimeoutMs.Get(),
        .probeFunction = kProbeFunctions[type < 5 ? type : 0],
        .probeAddress = static_cast<std::uint16_t>(probe != 0 ? probe - 1 : 0),
        .multipleWrite = (plc.special1 & formats::PlcDescriptor::kMultipleWrite) != 0,
    };
    line = LineOf(serial);
  }
  if (ThisBuild().plc.settingsPerPort && port.nodeCount != 0) {
    const PlcNode last = port.nodes[port.nodeCount - 1];
    for (std::uint16_t n = 0; n < port.nodeCount; ++n) {
      port.nodes[n].retries = last.retries;
      port.nodes[n].interFrameDelayMs = last.interFrameDelayMs;
      port.nodes[n].timeoutMs = last.timeoutMs;
    }
  }
  const std::uint8_t gap = modbus::ThreeAndHalfCharacters(line.baudCode);
  if (gap != 0) port.gapTicks = gap;
}

void LoadModbusFirstAddr3(PlcNode& node, const formats::PlcDescriptor& plc) {
  const std::uint8_t type = plc.special1 & formats::PlcDescriptor::kProbeTypeMask;
  const std::uint16_t first = plc.ProbeAddress();
  node.probeFunction = kProbeFunctions[type < 5 ? type : 0];
  node.probeAddress = static_cast<std::uint16_t>(first != 0 ? first - 1 : 0);
  node.multipleWrite = (plc.special1 & formats::PlcDescriptor::kMultipleWrite) != 0;
}

void FillEtherArry(PlcPort& port, const formats::NodeRecord& record) {
  const formats::EthernetLink& link = record.ethernet;
  PlcNode node{.address = static_cast<std::uint8_t>(record.address.Get()),
               .retries = kEthernetRetries,
               .interFrameDelayMs = link.interFrameDelayMs.Get(),
               .timeoutMs = link.responseTimeoutMs.Get()};
  if (node.interFrameDelayMs == 0) node.interFrameDelayMs = kEthernetScanDelayMs;
  if (node.timeoutMs == 0) node.timeoutMs = kEthernetAnswerMs;
  // The Modbus-type drivers of the port probe the node's first register.
  const std::uint8_t code = record.plc.plcCode;
  if (code == 132 || code == 9 || code == 67 ||
      (code == 183 && ThisBuild().plc.ethernetProbeOf183)) {
    LoadModbusFirstAddr3(node, record.plc);
  }
  port.nodes[port.nodeCount++] = node;
}

void LoadEthernetPlcNodes(PlcPort& port) {
  port.nodeCount = 0;
  port.broadcast.enabled = false;
  port.gapTicks = 1;
  std::size_t room = ThisBuild().tables.nodesPerPort;
  if (room > port.nodes.size()) room = port.nodes.size();
  if (room > kMostNodes) room = kMostNodes;
  for (const formats::NodeRecord& record : Nodes()) {
    if (record.type == formats::NodeType::Own || record.port != formats::Port::Ethernet) continue;
    if (port.nodeCount == room) break;
    FillEtherArry(port, record);
  }
}

void SetDriverTexts(int port, const char* name, const char* version) {
  const int first = 20 + 3 * (port - 1);
  MSG[first] = version;
  MSG[first + 1] = "Communicating with";
  MSG[first + 2] = name;
}

void StartPolling(PlcPort& port) {
  const board::InterruptsHeld held;
  port.attachPhase = true;
  port.probeNode = 0;
  port.block = 0;
  port.firstSlot = 0;
  port.attemptsLeft = port.readAttemptsLeft = port.writeAttemptsLeft = kAttempts;
  port.reattachDue = 0;
  port.reattachNode = 0;
  const bool intervalSet = SystemRegister(kReattachRegister[port.number - 1]) != 0;
  port.reattachCountdown = ReattachInterval(port);
  // A build may probe the Ethernet port's failed nodes sooner the first time.
  const std::uint16_t first = ThisBuild().plc.firstEthernetReattachSeconds;
  if (port.transmit != nullptr && !intervalSet && first != 0) port.reattachCountdown = first;
  SendNext(port);
}

void ResumeAfterPause(PlcPort& port) {
  const board::InterruptsHeld held;
  const bool silent = port.pause == 2;
  port.pause = 0;
  if (silent && port.driver != nullptr) SendNext(port);
}

void SendFrame(PlcPort& port, std::uint16_t length, bool answered) {
  const PlcNode* node = NodeAt(port, port.node);
  const std::uint16_t delay = node != nullptr ? node->interFrameDelayMs : 0;
  const std::uint16_t timeout = node != nullptr ? node->timeoutMs : 1000;
  port.frameLength = length < sizeof(port.frame) ? length : sizeof(port.frame);
  for (std::uint16_t i = 0; i < port.frameLength; ++i) port.sent[i] = port.frame[i];
  port.sentLength = port.frameLength;
  port.sendIndex = 0;
  port.received = 0;
  port.overrun = 0;
  // Two steps of 10 ms at the least, and the sending itself on top where the build allows for it.
  port.timeoutReload = static_cast<std::uint16_t>((timeout / 10 < 2 ? 2 : timeout / 10) +
                                                  ThisBuild().plc.sendingSteps);
  port.sendsLeft =
      answered ? static_cast<std::uint16_t>((node != nullptr ? node->retries : 0) + 1) : 0;
  port.timeoutSteps = 0;
  // The first tick may come at once: one more keeps the silence at least as long as asked.
  port.delayTicks = static_cast<std::uint16_t>((delay != 0 ? 10 * delay : port.gapTicks) + 1);
}

void Resend(PlcPort& port) {
  for (std::uint16_t i = 0; i < port.sentLength; ++i) port.frame[i] = port.sent[i];
  port.frameLength = port.sentLength;
  port.sendIndex = 0;
  port.received = 0;
  port.overrun = 0;
  port.timeoutSteps = 0;
  port.delayTicks = static_cast<std::uint16_t>(port.gapTicks + 1);
}

void ReadBroadcastInfo(PlcPort& port) {
  BroadcastSettings& settings = port.broadcast;
  if (!settings.enabled) return;
  // The record of port 2 follows that of port 1 when both have one.
  const std::size_t index = port.number == 2 && PlcPortOf(1).broadcast.enabled ? 1 : 0;
  const std::span<const std::uint8_t> section =
      ApplicationHeader().SectionBytes(formats::Section::Broadcast);
  const std::size_t at = index * sizeof(formats::BroadcastRecord);
  if (section.size() < at + sizeof(formats::BroadcastRecord) ||
      ImageAt(ImageOffset(section.data()), static_cast<std::uint32_t>(section.size())) == nullptr) {
    settings.on = 0;
    return;
  }
  const auto& record = formats::RecordAt<formats::BroadcastRecord>(section.data() + at);
  std::uint32_t bytes = record.count.Get();
  if (record.countIsInRegister != 0) {
    const std::uint32_t byte = 2u * record.count.Get();
    bytes = byte < sizeof(LadderMemory().Data_Reg_Arry) ? LadderMemory().Data_Reg_Arry[byte] : 0;
  }
  settings.registers = static_cast<std::uint16_t>((bytes + 1) / 2);
  settings.area = static_cast<std::uint8_t>(record.area);
  settings.address = static_cast<std::uint16_t>(record.modbusAddress.Get() - 1);
  settings.firstDataRegister = record.firstDataRegister.Get();
  settings.on = SystemCoil(record.enableCoil.Get()) ? 1 : 0;
}

void LoadNodeStatus(const PlcPort& port) {
  if (port.number < 1 || port.number > 3) return;
  std::uint8_t* status = LadderMemory().Sys_Reg_Arry + kNodeStatusByte[port.number - 1];
  for (unsigned i = 0; i < port.nodeCount; ++i) {
    const std::uint8_t address = port.nodes[i].address;
    SetBits({status, 32}, address, 1, NodeIsAttached(port, address));
  }
}

void PlcTick(PlcPort& port) {
  // The tick's work runs with interrupts on: the port's own interrupt must not cut into it.
  const board::InterruptsHeld held;
  port.scanTicks = port.scanTicks + 1;
  if (port.delayTicks == 0) return;
  port.delayTicks = static_cast<std::uint16_t>(port.delayTicks - 1);
  if (port.delayTicks != 0) return;
  if (port.frameLength == 0) return;
  if (port.transmit != nullptr) {
    port.transmitDue = 1;
    return;
  }
  port.timeoutSteps = port.sendsLeft != 0 ? port.timeoutReload : 0;
  board::BeginFrame(port.number);
  board::SendNow(port.number, port.frame[0]);
  port.sendIndex = 1;
  board::SetTransmitInterrupt(port.number, true);
}

void PlcTransmitEmpty(PlcPort& port) {
  // A port just opened reports its transmitter empty, before the frame's delay has run out.
  if (port.sendIndex == 0) return board::SetTransmitInterrupt(port.number, false);
  if (port.sendIndex < port.frameLength) {
    const std::uint16_t index = port.sendIndex;
    port.sendIndex = static_cast<std::uint16_t>(index + 1);
    board::SendNow(port.number, port.frame[index]);
    return;
  }
  board::SetTransmitInterrupt(port.number, false);
  board::EndFrame(port.number);
  port.received = 0;
  // A frame that gets no answer is done once it has left.
  if (port.sendsLeft == 0 && port.exchange != Exchange::None) Conclude(port, Verdict::Good, false);
}

void PlcByteReceived(PlcPort& port, std::uint8_t byte, bool error) {
  if (port.exchange == Exchange::None || port.sendIndex < port.frameLength) return;
  if (error) port.overrun = 1;
  if (port.received < sizeof(port.frame)) port.frame[port.received] = byte;
  port.received = static_cast<std::uint16_t>(port.received + 1);
  port.timeoutSteps = port.timeoutReload;
  const std::uint16_t expected = port.driver->answerLength(port);
  if (expected != 0 && port.received >= expected) AnswerComplete(port);
}

void PlcTenMilliseconds(PlcPort& port) {
  const board::InterruptsHeld held;
  if (port.timeoutSteps == 0) return;
  port.timeoutSteps = static_cast<std::uint16_t>(port.timeoutSteps - 1);
  if (port.timeoutSteps != 0) return;
  if (port.exchange == Exchange::None) return;
  if (port.sendsLeft > 1) {
    --port.sendsLeft;
    port.received = 0;
    port.overrun = 0;
    return Resend(port);
  }
  port.sendsLeft = 0;
  // The Ethernet port's main thread gives the node up, outside the network's interrupt.
  if (port.transmit != nullptr) {
    port.answerLost = 1;
    return;
  }
  Conclude(port, Verdict::Unusable, true);
}

void SupervisePort(PlcPort& port, const board::LineSettings& line) {
  const board::InterruptsHeld held;
  if (port.pcModeDue != 0 && !port.pcMode) {
    port.pcModeDue = 0;
    port.pcMode = true;
    port.pcModeSince = board::TenMilliseconds();
    if (port.transmit == nullptr) board::OpenForPcLink(port.number);
    return;
  }
  if (!port.pcMode || board::TenMilliseconds() - port.pcModeSince < kPcModeSteps) return;
  port.pcMode = false;
  if (port.transmit == nullptr) board::OpenPort(port.number, line, false);
  // Successive returns start with successive nodes.
  const unsigned count = port.nodeCount != 0 ? port.nodeCount : 1;
  port.returnNode =
      port.returnedBefore ? static_cast<std::uint8_t>((port.returnNode + 1) % count) : 0;
  port.returnedBefore = true;
  port.block = 0;
  port.firstSlot = 0;
  port.attemptsLeft = kAttempts;
  if (ThisBuild().plc.probeAllAfterPcLink && port.transmit == nullptr) {
    port.attachPhase = true;
    port.probeNode = 0;
    return SendNext(port);
  }
  if (!Probe(port, port.returnNode)) SendNext(port);
}

std::uint16_t TakeDueFrame(PlcPort& port, std::span<std::uint8_t> out) {
  const board::InterruptsHeld held;
  if (port.transmitDue == 0) return 0;
  port.transmitDue = 0;
  if (port.exchange == Exchange::None || port.frameLength > out.size()) return 0;
  for (std::uint16_t i = 0; i < port.frameLength; ++i) out[i] = port.frame[i];
  port.sendIndex = port.frameLength;
  port.received = 0;
  port.timeoutSteps = port.sendsLeft != 0 ? port.timeoutReload : 0;
  return port.frameLength;
}

void PlcAnswerReceived(PlcPort& port, std::span<const std::uint8_t> answer) {
  const board::InterruptsHeld held;
  // Nothing is asked, or the request has not gone out yet.
  if (port.exchange == Exchange::None || port.sendIndex < port.frameLength) return;
  const std::size_t length = answer.size() < sizeof(port.frame) ? answer.size() : 0;
  if (length == 0) return;
  for (std::size_t i = 0; i < length; ++i) port.frame[i] = answer[i];
  port.received = static_cast<std::uint16_t>(length);
  AnswerComplete(port);
}

void GiveUpLostAnswer(PlcPort& port) {
  const board::InterruptsHeld held;
  if (port.answerLost == 0) return;
  port.answerLost = 0;
  if (port.exchange != Exchange::None) Conclude(port, Verdict::Unusable, true);
}

void RestartAnswerTime(PlcPort& port) {
  const board::InterruptsHeld held;
  if (port.timeoutSteps != 0) port.timeoutSteps = port.timeoutReload;
}

void PlcSecond(PlcPort& port) {
  if (port.reattachDue != 0) return;
  if (port.reattachCountdown > 0) {
    port.reattachCountdown = static_cast<std::uint16_t>(port.reattachCountdown - 1);
  }
  if (port.reattachCountdown == 0) port.reattachDue = 1;
}

}  // namespace orvek::firmware
