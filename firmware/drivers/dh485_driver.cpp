// A DH-485 station's port driver on one serial port, beside the link layer: it takes frames off
// the line with their DLE pairs undone, drops those with a bad check, hands data frames for the
// panel to the link as commands and answers each with one fixed reply, and sends what the link
// asks for. The panel's address is the one that its node gives it. The build compiles this once
// a port.
#include "firmware/common/application_reader.h"
#include "firmware/common/board.h"
#include "firmware/common/dh485_link.h"
#include "firmware/common/plc_engine.h"
#include "firmware/drivers/driver_names.h"

namespace {

using namespace orvek::firmware;
using namespace orvek::firmware::dh485;
namespace formats = orvek::formats;

/// The reply's data after the link header: a reply to the command with an unsupported-command
/// status, and the command's transaction number.
constexpr std::uint8_t kReplyCommand = 0x4F, kReplyStatus = 0x30;

Dh485Link& Link() { return LinkOf(driver::kPort); }

enum class Rx : std::uint8_t { Idle, Dle, Frame, FrameDle, CheckLow, CheckHigh };
Rx rx = Rx::Idle;
std::uint16_t at = 0;
bool damaged = false;
/// Bytes sent of the frame under way, its first included, and the link's count of frames handed
/// over when it began.
std::uint16_t sent = 0;
std::uint32_t frameStarted = 0;
/// Ticks since the last byte of a frame coming in. A frame cut short would otherwise hold the
/// link's timers for good: after this long it is dropped.
std::uint16_t quiet = 0;
constexpr std::uint16_t kCutFrameTicks = 100;

void Drop() {
  rx = Rx::Idle;
  Link().DH485_FRAME_DONE = 0;
}

void Store(std::uint8_t byte) {
  if (at >= kFrameBytes) return Drop();
  Link().NETWOK_RECEIVE_BUF[at++] = byte;
}

// A whole frame: its check, then, for a data frame to the panel, the data buffer.
void FrameEnded() {
  Dh485Link& link = Link();
  std::uint8_t* frame = link.NETWOK_RECEIVE_BUF;
  const unsigned last = at - 1u;
  const std::uint8_t low = frame[last - 1], high = frame[last];
  rx = Rx::Idle;
  CRC_CAL_from_isr(frame, last);
  if (damaged || last < 8 || frame[last - 1] != low || frame[last] != high) return Drop();
  // A frame from no station is dropped as a damaged one is: its data reaches no buffer, and the
  // link's timers go on as if it had never come.
  if (!NamesAStation(frame[4])) return Drop();
  const std::uint8_t control = frame[3];
  const bool forThePanel = frame[2] == static_cast<std::uint8_t>(link.OUR_ADDRESS);
  if (forThePanel && (control == kDataFrame || control == kDataFrameToo)) {
    link.DH485_command_packet = 1;
    DataBuffer& buffer = link.DH485_DATA_PACKET_NO;
    if (buffer.state == 1) {
      link.BUFFERS_ARE_FULL = 1;
    } else {
      for (unsigned i = 0; i <= last; ++i) buffer.frame[i] = frame[i];
      buffer.length = static_cast<std::uint16_t>(last);
    }
  }
  ORVEK_FRAME_COMPLETE = 1;
}

void ByteReceived(std::uint8_t byte, bool bad) {
  quiet = 0;
  switch (rx) {
    case Rx::Idle:
      if (byte == kDle) rx = Rx::Dle;
      return;
    case Rx::Dle:
      rx = Rx::Idle;
      if (byte != kStx) return;
      at = 0;
      damaged = false;
      Store(kDle);
      Store(kStx);
      rx = Rx::Frame;
      // The link's timers wait while a frame comes in.
      Link().DH485_FRAME_DONE = 1;
      return;
    case Rx::Frame:
      damaged = damaged || bad;
      if (byte == kDle) {
        rx = Rx::FrameDle;
      } else {
        Store(byte);
      }
      return;
    case Rx::FrameDle:
      damaged = damaged || bad;
      if (byte == kDle) {
        rx = Rx::Frame;
        Store(kDle);
      } else if (byte == kEtx) {
        Store(kDle);
        Store(kEtx);
        if (rx != Rx::Idle) rx = Rx::CheckLow;
      } else {
        Drop();
      }
      return;
    case Rx::CheckLow:
      Store(byte);
      if (rx != Rx::Idle) rx = Rx::CheckHigh;
      return;
    case Rx::CheckHigh:
      Store(byte);
      if (rx != Rx::Idle) FrameEnded();
      return;
  }
}

/// Puts `byte` into the answer, its DLE doubled.
void Put(std::uint8_t* frame, unsigned& n, std::uint8_t byte) {
  frame[n++] = byte;
  if (byte == kDle) frame[n++] = kDle;
}

// The one reply to every command, built in the data buffer over the command it answers.
void Answer() {
  Dh485Link& link = Link();
  DataBuffer& buffer = link.DH485_DATA_PACKET_NO;
  const std::uint8_t to = buffer.frame[4];
  const std::uint8_t tns[2] = {buffer.frame[11], buffer.frame[12]};
  std::uint8_t plain[13] = {kDle,   kStx, to,   kDataFrame, 0, kReplyCommand, kReplyStatus, tns[0],
                            tns[1], kDle, kEtx, 0,          0};
  plain[4] = static_cast<std::uint8_t>(link.OUR_ADDRESS);
  CRC_CAL_from_isr(plain, 12);
  unsigned n = 0;
  buffer.frame[n++] = kDle;
  buffer.frame[n++] = kStx;
  for (unsigned i = 2; i <= 8; ++i) Put(buffer.frame, n, plain[i]);
  for (unsigned i = 9; i <= 12; ++i) buffer.frame[n++] = plain[i];
  buffer.length = static_cast<std::uint16_t>(n - 1);
  link.Controller_response_ready = 1;
}

/// The panel's own address: the second special value of the port's first DH-485 node, which the
/// configuration program sets to the own node's address on that port. Without one it lies past
/// the stations, and the link stays unstarted.
std::uint32_t OwnAddress() {
  for (const formats::NodeRecord& node : Nodes()) {
    if (node.type != formats::NodeType::Own && static_cast<int>(node.port) == driver::kPort &&
        node.plc.plcCode == kPlcId) {
      return node.plc.special2;
    }
  }
  return kNodes;
}

void Start() {
  Dh485Link& link = Link();
  const SerialPort& line = driver::Line();
  link.OUR_ADDRESS = OwnAddress();
  link.NETWORK_Port_Baud_L = line.line.baudCode;
  link.NETWORK_Port_Max_Node_Add_L = kNodes - 1;
  link.frameComplete = &ORVEK_FRAME_COMPLETE;
  link.receiveIndex = &driver::Line().counter;
  if constexpr (driver::kPort == 1) {
    Take_Our_node_address_from_switch();
  } else {
    TakeLinkTimes(link);
  }
  Init_DH485_DRIVER(link);
  SetDriverTexts(driver::kPort, driver::kPort == 2 ? "DH485 on port2" : "DH485 on port1",
                 "Driver Version 07.00E");
  board::OpenPort(driver::kPort, line.line, false);
  link.Our_node_is_online = (link.OUR_ADDRESS & kNodeBit) != 0 ? 1 : 0;
}

// After the first byte, the rest of what the link handed over; then the line listens again.
void TransmitEmpty() {
  Dh485Link& link = Link();
  volatile unsigned char& first = driver::kPort == 2 ? SendFirstByte2 : SendFirstByte;
  if (first) {
    first = 0;
    board::SendNow(driver::kPort, driver::kPort == 2 ? FirstDataByte2 : FirstDataByte);
    sent = 1;
    frameStarted = link.NW_start_count;
    return;
  }
  // On a board whose firmware sent the first byte itself, the frame starts here at its second.
  if (frameStarted != link.NW_start_count) {
    frameStarted = link.NW_start_count;
    sent = 1;
  }
  if (sent < link.Bytes_to_be_sent) {
    const std::uint8_t byte =
        link.SPI_TX_ptr != nullptr ? link.SPI_TX_ptr[sent] : link.UART1_send_ptr[sent - 1];
    board::SendNow(driver::kPort, byte);
    ++sent;
    return;
  }
  board::SetTransmitInterrupt(driver::kPort, false);
  if (link.NW_TX_complete) return;
  board::EndFrame(driver::kPort);
  link.NW_TX_complete = 1;
  if (link.SPI_TX_ptr != nullptr) link.Response_sent_complete = 1;
  if (link.UART1_send_ptr == link.DH485_UNSOLICITED_MESSAGE_BUFFER + 1) {
    link.Unsolicited_command_sent_complete = 1;
  }
}

void EveryTick() {
  Dh485Link& link = Link();
  if (rx != Rx::Idle && ++quiet > kCutFrameTicks) Drop();
  if (!link.FRAME_DONE_NETWORK) return;
  link.FRAME_DONE_NETWORK = 0;
  Answer();
}

constexpr driver::Hooks kStation = {
    .start = Start,
    .byteReceived = ByteReceived,
    .transmitEmpty = TransmitEmpty,
    .everyTick = EveryTick,
    .everyTenMilliseconds = [] {},
    .received = []() -> std::span<const std::uint8_t> { return {}; },
};

}  // namespace

extern "C" {
ORVEK_DRIVER_ENTRIES(kStation)
}
