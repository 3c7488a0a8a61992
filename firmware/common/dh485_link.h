// The DH-485 link layer of serial ports 1 and 2: the panel as a station of a token-passing
// RS-485 network. It answers the frames addressed to the panel, acknowledges, passes the token,
// finds its successor by soliciting the addresses after its own, claims the token when the
// network is silent, and sends the port driver's answers and commands with retries. The port
// driver (PLC id 7) recognises whole frames and builds the messages; the two meet in the port's
// `Dh485Link` record. Both entries run in interrupts: the frame service in the port's receive
// interrupt, the timer in the tick.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvek::firmware::dh485 {

inline constexpr std::uint8_t kPlcId = 7;
inline constexpr std::uint8_t kDle = 0x10;
inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
/// Node n travels as 0x80 + n.
inline constexpr std::uint8_t kNodeBit = 0x80;
inline constexpr std::uint8_t kNodes = 32;
inline constexpr std::size_t kFrameBytes = 300;
/// 0.9 s of silence in ticks of 100 us.
inline constexpr std::int32_t kLinkDeadTicks = 9000;

/// Whether an address byte off the line names one of the 32 stations; a frame from any other
/// source changes nothing, in the driver or in the link.
inline constexpr bool NamesAStation(std::uint8_t address) {
  return (address & static_cast<std::uint8_t>(~kNodeBit)) < kNodes;
}

enum Control : std::uint8_t {
  kTokenPass = 0x00,
  kSolicit = 0x01,
  kClaimToken = 0x02,
  kDataFrame = 0x08,
  kDataFrameToo = 0x88,
  kAcknowledge = 0x18,
  kNegativeAcknowledge = 0x1A,
};

/// A received data frame: its state (1 while it holds a command or answer not yet served), the
/// frame from DLE STX on, and the index of its last byte. The stored length is that index, not
/// the count of bytes: a sender sends it + 1 bytes, which is the whole frame, and a length whose
/// frame would not fit a buffer is refused.
struct DataBuffer {
  std::uint8_t state = 0;
  std::uint8_t frame[kFrameBytes] = {};
  std::uint16_t length = 0;
};

/// One port's link: its own variables, and what it shares with the port driver.
struct Dh485Link {
  std::uint32_t OUR_ADDRESS = 0;
  std::uint8_t Temp_OUR_ADDRESS = 0;
  std::uint8_t NEXT_TOP_NODE = 0;
  std::uint8_t Next_Top_Node_Of_Successor = 0;
  std::uint8_t NETWORK_Port_Max_Node_Add_L = kNodes - 1;
  std::uint8_t NETWORK_Port_Baud_L = 0;
  std::uint16_t SLOT_TIME = 0;
  std::uint16_t IDLE_TIME = 0;
  /// The one countdown of the slot and the idle timer.
  volatile std::uint32_t TIME_OUT_COUNT = 0;
  volatile std::uint8_t SLOT_TIMER_START = 0, IDLE_TIMER_START = 0;
  volatile std::uint8_t SLOT_TIMER_EXPIRE = 0, IDLE_TIMER_EXPIRE = 0;
  volatile std::int32_t LINK_DEAD_TIME_OUT_COUNT = 0;
  volatile std::uint8_t LINK_DEAD_TIMER_START = 0, LINK_DEAD_TIMER_EXPIRE = 0;
  volatile std::uint8_t LINEAR_SCAN_POWER_ON = 0, LINEAR_SCAN_IS_GOING_ON = 0;
  volatile std::uint8_t TOKEN_CLAIM_FLAG = 0, OUR_TURN_FLAG = 0, SOS_FLAG = 0;
  volatile std::uint8_t TOKEN_PASS_READY_TO_SEND = 0, SOLICIT_FRAME_READY_TO_SEND = 0;
  volatile std::uint8_t DH485_ACK_READY_TO_SEND = 0, DH485_NAK_READY_TO_SEND = 0;
  volatile std::uint8_t RESPONSE_READY_TO_SEND = 0, Unsolicited_command_ready_to_send = 0;
  volatile std::uint8_t Retry_token_pass = 0, Retry_token_count_successor = 0;
  volatile std::uint8_t Retry_token_count_successors_successor = 0;
  volatile std::uint8_t Last_response_sent = 0, Retry_Response_send = 0, Retry_Response_count = 0;
  volatile std::uint8_t Last_unsolicited_command_sent = 0, Retry_unsolicited_command_send = 0;
  volatile std::uint8_t Retry_unsolicited_command_count = 0;
  /// At 1 the panel's command goes before a waiting answer; each send turns it.
  volatile std::uint8_t CMD_or_RES_sequence_flag = 1;
  std::uint8_t LIST_OF_ACTIVE_NODES[kNodes] = {};
  std::uint8_t ACTIVE_NODE_ADDRESS = 0, DST = 0, CTRL = 0, SRC = 0;
  DataBuffer DH485_DATA_PACKET_NO;
  DataBuffer DH485_RESPONSE_PACKET_NO;
  /// One buffer of each kind: the indexes wrap from 1 to 0.
  volatile std::uint8_t Buff_no_for_store = 0, Buff_no_to_service = 0;
  volatile std::uint8_t Unsol_res_Buff_no_for_store = 0, Unsol_res_Buff_no_to_service = 0;
  volatile std::uint8_t DH485_Command_pending = 0, DH485_Response_pending = 0;
  volatile std::uint8_t BUFFERS_ARE_FULL = 0;
  std::uint8_t CONNTROLLER_TX_BUFFER[kFrameBytes] = {};
  std::uint16_t Controller_TX_count = 0;
  std::uint8_t DH485_UNSOLICITED_MESSAGE_BUFFER[kFrameBytes] = {};
  std::uint16_t DH485_UNSOLICITED_MESSAGE_last = 0;

  // The frames the layer sends, each filled in and checked anew by its sender.
  std::uint8_t TOKEN_PASS_PACKET[9] = {kDle, kStx, 0, kTokenPass, 0, kDle, kEtx, 0, 0};
  std::uint8_t SOS_PACKET[10] = {kDle, kStx, 0, kSolicit, 0, 0, kDle, kEtx, 0, 0};
  std::uint8_t CLAIM_TOKEN_PACKET[9] = {kDle, kStx, 0, kClaimToken, 0, kDle, kEtx, 0, 0};
  std::uint8_t DH485_ACK_PACKET[9] = {kDle, kStx, 0, kAcknowledge, 0, kDle, kEtx, 0, 0};
  std::uint8_t DH485_NAK_PACKET[9] = {kDle, kStx, 0, kNegativeAcknowledge, 0, kDle, kEtx, 0, 0};

  // Shared with the port driver.
  /// The frame just received, from DLE STX on, as the driver took it off the line.
  std::uint8_t NETWOK_RECEIVE_BUF[kFrameBytes] = {};
  /// The driver's frame-complete flag, which the frame service clears.
  volatile unsigned char* frameComplete = nullptr;
  volatile std::uint16_t* receiveIndex = nullptr;
  /// Set by the driver: nothing is answered, and the link-dead timer stands, while it is 0.
  volatile std::uint8_t Our_node_is_online = 0;
  /// 1 while the driver holds the slot and idle timers, as during a reception.
  volatile std::uint8_t DH485_FRAME_DONE = 0;
  volatile std::uint8_t DH485_command_packet = 0, DH485_response_packet = 0;
  volatile std::uint8_t Controller_response_ready = 0, Unsolicited_message_ready = 0;
  volatile std::uint8_t Response_sent_complete = 0, Unsolicited_command_sent_complete = 1;
  /// A received command waits for the driver.
  volatile std::uint8_t FRAME_DONE_NETWORK = 0;
  std::uint8_t Save_TNS = 0;
  volatile std::uint8_t ProcessDH485 = 0, Process_UNSOL_RES_BUFFERS_Dequeing = 0;
  /// What the driver's transmit routine sends after the first DLE: a template or the panel's
  /// command from `UART1_send_ptr` on, an answer from `SPI_TX_ptr` + 1 on, `Bytes_to_be_sent`
  /// bytes in all with the first.
  const std::uint8_t* volatile UART1_send_ptr = nullptr;
  const std::uint8_t* volatile SPI_TX_ptr = nullptr;
  volatile std::uint16_t Bytes_to_be_sent = 0;
  volatile std::uint8_t NW_TX_complete = 1;
  volatile std::uint32_t NW_start_count = 0;
  /// The driver's two general countdowns, which the tick runs.
  volatile std::uint8_t Start_timer_for_IBM_mode = 0, IBM_mode_time_out = 0;
  volatile std::uint32_t IBM_mode_time_out_count = 0;
  volatile std::uint8_t Start_timer_for_generel_purpose = 0, Generel_timer_expire = 0;
  volatile std::uint32_t Generel_time_out_count = 0;
};

/// The link of port 1 or 2; on a line whose network runs on port 2 alone, that port's.
Dh485Link& LinkOf(int port);

/// Marks the data buffer free and resets the indexes; an own address above 31 becomes 0 and
/// leaves the link unstarted, any other arms the link-dead timer and takes bit 7.
void Init_DH485_DRIVER(Dh485Link& link);
/// The slot and idle times of the link's baud code, in ticks.
void TakeLinkTimes(Dh485Link& link);
/// A frame that the driver has completed, in the port's receive interrupt.
void ServiceFrame(int port);
/// Every tick, for a port whose PLC speaks DH-485.
void TimerFunction(int port);
/// The check of a frame whose last byte is at `last`: CRC-16 over the destination up to the
/// byte before DLE ETX, then ETX; stored low byte first in the frame's last two bytes.
std::uint16_t CRC_CAL_from_isr(std::uint8_t* frame, unsigned last);

}  // namespace orvek::firmware::dh485

extern "C" {
void Service_DH485_frame();
void Service_DH485_frame2();
void DH485_Timer_Function();
void DH485_Timer_Function2();
void Take_Our_node_address_from_switch();
}
