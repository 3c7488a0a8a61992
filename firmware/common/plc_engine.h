// The port engine of a serial PLC port: which node is probed, which block is read next, when a
// queued read or write of a task goes out, how an answer that does not come or cannot be used is
// repeated, and which tags and nodes are marked failed. It is the same code for every protocol and
// for both ports, over one record a port; the protocol's driver builds the frames and judges the
// answers.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/common/port_tables.h"
#include "formats/node_records.h"

namespace orvek::firmware {

/// A node of a port, as the node section configures it.
struct PlcNode {
  std::uint8_t address = 0;
  std::uint8_t retries = 0;             ///< Repeats of a frame that got no answer.
  std::uint16_t interFrameDelayMs = 0;  ///< 0: the protocol's own gap.
  std::uint16_t timeoutMs = 0;
  std::uint8_t probeFunction = 3;  ///< What a probe reads, and where (counted from 0).
  std::uint16_t probeAddress = 0;
  bool multipleWrite = false;  ///< The node takes writes of several values only.
};

/// A task's request on a PLC: a write of a value or a block, or a read into `words`.
struct CommandEntry {
  volatile std::uint8_t pending = 0;  ///< Set by the task, cleared when the request is done.
  volatile std::uint8_t writing = 0;  ///< Set while the task fills the entry.
  char letter = 'W';                  ///< 'W' write, 'B' block write, 'R' or 'r' read.
  std::uint8_t node = 0;
  char address[16] = {};
  std::uint8_t addressLength = 0;
  std::uint8_t dataBytes = 2;
  std::uint16_t words[18] = {};
};

enum class Verdict : std::uint8_t {
  Good,      ///< Carried out; the values are taken.
  Refused,   ///< The node answered with an error: no repeat, the error is marked.
  Unusable,  ///< Not an answer to the request: it is repeated.
};

struct PlcPort;

/// The protocol's part, which the port's driver supplies. A `send` entry builds its request,
/// keeps a copy and starts it through `SendFrame`; false when the request cannot be put into a
/// frame. A `take` entry judges the answer in the port's buffer.
struct PlcDriver {
  bool (*sendProbe)(PlcPort& port);
  bool (*sendBlockRead)(PlcPort& port);
  bool (*sendQueuedRead)(PlcPort& port);
  bool (*sendWrite)(PlcPort& port);
  /// The broadcast block write of the port's settings, which no node answers.
  bool (*sendBroadcast)(PlcPort& port);
  Verdict (*takeProbe)(PlcPort& port);
  Verdict (*takeBlock)(PlcPort& port);
  Verdict (*takeQueuedRead)(PlcPort& port);
  Verdict (*takeWrite)(PlcPort& port);
  /// The length of the answer expected so far from the bytes received; 0 while unknown.
  std::uint16_t (*answerLength)(const PlcPort& port);
};

enum class Exchange : std::uint8_t { None, Probe, Block, QueuedRead, Write, Broadcast };

/// A port's broadcast: after each pass over the poll list, while its system coil is set, a block of
/// data registers goes to node 0, which every node takes and none answers.
struct BroadcastSettings {
  bool enabled = false;           ///< The port has a broadcast node.
  volatile std::uint8_t on = 0;   ///< The main loop follows the record's coil.
  volatile std::uint8_t due = 0;  ///< Raised at the end of a pass, taken by the next request.
  std::uint16_t registers = 0;    ///< The byte count of the settings, rounded up to registers.
  std::uint8_t area = 3;          ///< 0 coils, 1 inputs, 2 input registers, 3 holding registers.
  std::uint16_t address = 0;      ///< As on the wire.
  std::uint16_t firstDataRegister = 0;
};

/// A port without a line of its own, the Ethernet port: its driver hands each frame whose delay has
/// run out to the network from the main thread, and gives the answer back whole.
/// `transmit` sends the frame and says whether it went out.
using PlcTransmit = bool (*)(PlcPort& port, std::span<const std::uint8_t> frame);

/// Attempts at an answer that cannot be used, for a block, a queued read and a write.
inline constexpr std::uint8_t kAttempts = 3;
/// How long a port whose nodes all fail serves the PC link before it probes again: 10-ms steps.
inline constexpr std::uint32_t kPcModeSteps = 1000;
/// Seconds between passes that probe the failed nodes again, when the application sets none.
inline constexpr std::uint16_t kReattachSeconds = 60;
/// The system coils by which the application lets ports 1, 2 and 3 probe their failed nodes again.
inline constexpr unsigned kReattachCoils[] = {21, 22, 23};
/// Every node address of a port.
inline constexpr std::size_t kMostNodes = 256;
inline constexpr std::size_t kFrameRoom = 256;

/// The engine runs in the port's receive and transmit interrupts and in the tick (which holds the
/// interrupts back while it does), and on the main thread in `StartPolling` and `SupervisePort`,
/// which hold them back too. A volatile member's comment names the other side that writes it.
struct PlcPort {
  int number = 1;
  const PlcDriver* driver = nullptr;
  PortTables* tables = nullptr;

  /// Room for the port's nodes, which the board gives as its build's table sizes allow.
  std::span<PlcNode> nodes;
  std::uint16_t nodeCount = 0;
  std::uint8_t NodeAttached[32] = {};  ///< One bit a node address: the node answered.
  std::uint8_t plcPresent = 0;         ///< Something answered on the port.

  // The request in flight.
  volatile Exchange exchange = Exchange::None;
  std::uint8_t node = 0;        ///< Its node's index in `nodes`.
  std::uint16_t sendsLeft = 0;  ///< Sends of the frame left before the node counts as failed.
  std::uint8_t attemptsLeft = kAttempts;
  std::uint8_t writeAttemptsLeft = kAttempts;
  std::uint8_t readAttemptsLeft = kAttempts;

  // The poll.
  bool attachPhase = true;      ///< The nodes are probed one after the other.
  std::uint16_t probeNode = 0;  ///< The node that the next probe asks.
  std::uint16_t block = 0;      ///< The poll-list entry read next.
  std::uint32_t firstSlot = 0;  ///< The tag-table slot of that block's first register.
  bool passedOnce = false;      ///< A pass over the poll list has ended since the start.
  std::uint16_t blockWords = 0;
  char blockAddress[16] = {};
  std::uint8_t blockAddressLength = 0;
  bool blockIsBit = false;
  /// 100-us ticks since the pass over the list began: the tick counts, the end of a pass clears.
  volatile std::uint32_t scanTicks = 0;

  // Probing failed nodes again.
  volatile std::uint16_t reattachCountdown = kReattachSeconds;  ///< Seconds; the clock's tick.
  volatile std::uint8_t reattachDue = 0;  ///< Raised by the clock's tick, cleared by the pass.
  std::uint16_t reattachNode = 0;

  BroadcastSettings broadcast;
  CommandEntry command;
  volatile std::uint8_t taskIgnore = 0;  ///< A queued read was given up; the task clears it.
  /// The data logger writes 1 to ask the port to fall silent; the engine writes 2 once it is.
  volatile std::uint8_t pause = 0;

  // No node answers any more: the port serves the PC link for a while, so that a PC on the PLC's
  // line can still start a download, then probes the next node.
  volatile std::uint8_t pcModeDue = 0;  ///< Set by the engine; the supervisor switches the port.
  bool pcMode = false;                  ///< The port serves the PC link now.
  std::uint32_t pcModeSince = 0;        ///< In the board's 10-ms steps.
  bool returnedBefore = false;          ///< The port has come back from the PC link before.
  std::uint8_t returnNode = 0;          ///< The node that the last return probed.

  // The frame on the line.
  std::uint8_t frame[kFrameRoom] = {};
  std::uint8_t sent[kFrameRoom] = {};  ///< The last frame sent, for its repeats.
  std::uint16_t sentLength = 0;
  volatile std::uint16_t frameLength = 0;
  volatile std::uint16_t sendIndex = 0;     ///< The transmit interrupt moves it on.
  volatile std::uint16_t received = 0;      ///< The receive interrupt counts.
  volatile std::uint16_t delayTicks = 0;    ///< 100-us ticks before the frame goes out.
  volatile std::uint16_t timeoutSteps = 0;  ///< 10-ms steps left for the answer.
  std::uint16_t timeoutReload = 0;
  volatile std::uint8_t overrun = 0;  ///< The receiver lost a byte of this answer.
  std::uint8_t gapTicks = 18;         ///< 3.5 characters at the port's baud rate.

  // The Ethernet port: no line, so the frame goes out on the main thread (`TakeDueFrame`), and an
  // answer that never comes is given up there too (`GiveUpLostAnswer`).
  PlcTransmit transmit = nullptr;
  volatile std::uint8_t transmitDue = 0;  ///< The tick raises it once the frame's delay is over.
  volatile std::uint8_t answerLost = 0;   ///< The 10-ms tick raises it when no send is left.
};

/// The engines of the line's PLC ports: the serial ports 1 and 2 and, on the panels, port 3.
extern PlcPort (&plcPorts)[kPlcPorts];
inline PlcPort& PlcPortOf(int number) {
  return plcPorts[number >= 1 && number <= kPlcPorts ? number - 1 : 0];
}

/// The line settings of a node record.
board::LineSettings LineOf(const formats::SerialLink& serial);

/// Fills the port's node table and line settings from the application's nodes of the port, as many
/// as `nodes` and the build's table sizes hold; the line's 3.5-character gap follows its baud rate.
void LoadNodes(PlcPort& port, board::LineSettings& line);

/// Follows the port's broadcast record: its enabling coil and a count kept in a data register.
/// On every main-loop pass.
void ReadBroadcastInfo(PlcPort& port);

/// The Ethernet port's nodes from the application's node records of port 3, as many as `nodes`
/// and the build's table sizes hold.
void LoadEthernetPlcNodes(PlcPort& port);
/// One of them, after the last: its scan delay (10 ms when none is set) and answer time (1 s),
/// and the probe that the Modbus-type drivers take from its record.
void FillEtherArry(PlcPort& port, const formats::NodeRecord& record);
/// The probe of a Modbus-type node of the Ethernet port: the first register that its descriptor
/// names (type and address counted from 1), and whether it takes writes of several values.
void LoadModbusFirstAddr3(PlcNode& node, const formats::PlcDescriptor& plc);

/// Copies the attached bit of each configured node into the system registers from byte 128 (port
/// 1), 160 (port 2) or 192 (port 3) on, byte + address / 8, bit address % 8; other bits stay as
/// they are.
void LoadNodeStatus(const PlcPort& port);

/// Puts a driver's three lines of the start-up screens in the message table: its name, its
/// version, and "Communicating with".
void SetDriverTexts(int port, const char* name, const char* version);

/// Starts a master port: every node is probed once, then the poll runs by itself. A rebuilt poll
/// list (`UpdateBlockList`) restarts the pass at its first block; after the first pass, a restart
/// leaves the global blocks, read before, for the next pass.
void StartPolling(PlcPort& port);

/// Ends a pause that the data logger asked for: a port that fell silent sends its next request.
void ResumeAfterPause(PlcPort& port);

/// The node's table entry, or null for an address the port does not have.
const PlcNode* NodeAt(const PlcPort& port, std::uint8_t index);
bool NodeIsAttached(const PlcPort& port, std::uint8_t address);

/// On the main thread, every pass and in every wait: puts a port whose nodes all failed into the
/// PC link, and after `kPcModeSteps` back to its PLC with `line`, probing its first node at the
/// first return and the next node at each later one. The Ethernet port has no line to turn over:
/// it only keeps silent meanwhile.
void SupervisePort(PlcPort& port, const board::LineSettings& line);

/// Sends the last frame again, as the repeat of a frame whose answer could not be used.
void Resend(PlcPort& port);

/// Starts `length` bytes of `port.frame` after the node's inter-frame delay (the protocol's gap
/// when none is set), with the response timer and the repeats of the node. `answered` false for
/// a frame that gets no answer.
void SendFrame(PlcPort& port, std::uint16_t length, bool answered = true);

// The Ethernet port's frames and answers.

/// On the main thread: the frame whose delay has run out, copied into `out` for the caller to send
/// at once, and its answer's time starts now. 0 when none is due.
std::uint16_t TakeDueFrame(PlcPort& port, std::span<std::uint8_t> out);
/// A whole answer to the frame in flight, from the network's interrupt. A port that expects none
/// takes nothing.
void PlcAnswerReceived(PlcPort& port, std::span<const std::uint8_t> answer);
/// On the main thread: when the sends of a frame have all gone unanswered, its node is given up
/// (as the 10-ms tick does it on a serial port) and the next request follows.
void GiveUpLostAnswer(PlcPort& port);
/// A frame that could not be sent: its answer's time starts again, so that its repeats still come.
void RestartAnswerTime(PlcPort& port);

// The port's interrupts and ticks.

/// A byte received on the port, with `error` for a byte the receiver reported damaged.
void PlcByteReceived(PlcPort& port, std::uint8_t byte, bool error);
/// The transmitter is empty.
void PlcTransmitEmpty(PlcPort& port);
/// Every 100 us: the inter-frame delay (on the Ethernet port, the scan delay).
void PlcTick(PlcPort& port);
/// Every 10 ms: the response timer.
void PlcTenMilliseconds(PlcPort& port);
/// Every second: the re-attach countdown, from the interval in the system registers.
void PlcSecond(PlcPort& port);

}  // namespace orvek::firmware
