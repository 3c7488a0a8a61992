#include "firmware/common/dh485_link.h"

#include "firmware/common/line_limits.h"
#include "firmware/common/plc_engine.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/serial_ports.h"

namespace orvek::firmware::dh485 {
namespace {

constexpr int kFirstPort = kLineLimits.firstDh485Port;
Dh485Link links[3 - kFirstPort];

std::uint8_t NodeOf(std::uint8_t address) { return address & ~kNodeBit; }
std::uint8_t Wrap(std::uint8_t index) { return index == 0 ? 1 : 0; }

void StartIdle(Dh485Link& link) {
  link.SLOT_TIMER_START = 0;
  link.IDLE_TIMER_EXPIRE = 0;
  link.TIME_OUT_COUNT = link.IDLE_TIME;
  link.IDLE_TIMER_START = 1;
}

void StartSlot(Dh485Link& link) {
  link.IDLE_TIMER_START = 0;
  link.SLOT_TIMER_EXPIRE = 0;
  link.TIME_OUT_COUNT = link.SLOT_TIME;
  link.SLOT_TIMER_START = 1;
}

void ClearIdle(Dh485Link& link) {
  link.IDLE_TIMER_START = 0;
  link.IDLE_TIMER_EXPIRE = 0;
}

void ClearSlot(Dh485Link& link) {
  link.SLOT_TIMER_START = 0;
  link.SLOT_TIMER_EXPIRE = 0;
}

void Fill_list_of_acitve_nodes(Dh485Link& link, std::uint8_t node) {
  link.LIST_OF_ACTIVE_NODES[node] = 1;
}

void LoadFirst(int port) {
  if (port == 2) {
    Load_1st_byte2(kDle);
  } else {
    Load_1st_byte(kDle);
  }
}

/// A template or the panel's command: `last` is the index of its last byte.
void SendFrame(int port, Dh485Link& link, const std::uint8_t* frame, unsigned last) {
  link.NW_start_count = link.NW_start_count + 1;
  link.NW_TX_complete = 0;
  link.SPI_TX_ptr = nullptr;
  link.UART1_send_ptr = frame + 1;
  link.Bytes_to_be_sent = static_cast<std::uint16_t>(last + 1);
  LoadFirst(port);
}

void SendTemplate(int port, Dh485Link& link, std::uint8_t* frame, unsigned last,
                  std::uint8_t destination, std::uint8_t source) {
  frame[2] = destination;
  frame[4] = source;
  CRC_CAL_from_isr(frame, last);
  SendFrame(port, link, frame, last);
}

void Send_TOKEN_PASS_PACKET(int port, Dh485Link& link, std::uint8_t destination,
                            std::uint8_t source) {
  SendTemplate(port, link, link.TOKEN_PASS_PACKET, 8, destination, source);
}
void Send_CLAIM_TOKEN_PACKET(int port, Dh485Link& link, std::uint8_t destination,
                             std::uint8_t source) {
  SendTemplate(port, link, link.CLAIM_TOKEN_PACKET, 8, destination, source);
}
void Send_DH485_ACK(int port, Dh485Link& link, std::uint8_t destination, std::uint8_t source) {
  SendTemplate(port, link, link.DH485_ACK_PACKET, 8, destination, source);
}
void Send_DH485_NAK(int port, Dh485Link& link, std::uint8_t destination, std::uint8_t source) {
  SendTemplate(port, link, link.DH485_NAK_PACKET, 8, destination, source);
}
void Send_SOS_PACKET(int port, Dh485Link& link, std::uint8_t destination, std::uint8_t source,
                     std::uint8_t next) {
  link.SOS_PACKET[5] = next;
  SendTemplate(port, link, link.SOS_PACKET, 9, destination, source);
}

// The answer that the driver built in the data buffer, as long as its stored length says; a
// length that the frame cannot hold is refused, not sent past the buffer.
bool Send_CONTROLLERframe_to_NETEORK(int port, Dh485Link& link) {
  const unsigned count = link.DH485_DATA_PACKET_NO.length + 1u;
  if (count > kFrameBytes) return false;
  link.NW_start_count = link.NW_start_count + 1;
  link.NW_TX_complete = 0;
  link.UART1_send_ptr = nullptr;
  link.SPI_TX_ptr = link.DH485_DATA_PACKET_NO.frame;
  link.Bytes_to_be_sent = static_cast<std::uint16_t>(count);
  LoadFirst(port);
  return true;
}

bool Send_Unsolicited_command_to_NETWORK_PORT(int port, Dh485Link& link) {
  const unsigned last = link.DH485_UNSOLICITED_MESSAGE_last;
  if (last + 1 > kFrameBytes) return false;
  SendFrame(port, link, link.DH485_UNSOLICITED_MESSAGE_BUFFER, last);
  return true;
}

// The received answer to the panel's command, for the driver: refused when it would not fit the
// copy or the port's receive buffer.
bool Copy_DH485_UNSOLICITED_RESPONSE_BUFFER_to_CONNTROLLER_TX_BUFFER(int port, Dh485Link& link) {
  const SerialPort& line = serialPorts[port == 2 ? 1 : 0];
  const unsigned count = link.DH485_RESPONSE_PACKET_NO.length + 1u;
  if (count > kFrameBytes || count > line.bufferSize) return false;
  link.Controller_TX_count = link.DH485_RESPONSE_PACKET_NO.length;
  for (unsigned i = 0; i < count; ++i) {
    link.CONNTROLLER_TX_BUFFER[i] = link.DH485_RESPONSE_PACKET_NO.frame[i];
    line.buffer[i] = link.DH485_RESPONSE_PACKET_NO.frame[i];
  }
  return true;
}

/// With the token and nothing to send: the next solicit, or, once a solicit round was seen or is
/// done, the token goes on.
void SolicitOrPass(Dh485Link& link) {
  if (link.SOS_FLAG == 0) {
    link.OUR_TURN_FLAG = 1;
    link.SOLICIT_FRAME_READY_TO_SEND = 1;
  } else {
    link.SOS_FLAG = 0;
    link.TOKEN_PASS_READY_TO_SEND = 1;
  }
  StartIdle(link);
}

/// The command served, or given up: its buffer is free for the next.
void CommandDone(Dh485Link& link) {
  link.DH485_Command_pending = 0;
  link.Retry_Response_send = 0;
  link.Last_response_sent = 0;
  link.DH485_DATA_PACKET_NO.state = 0;
  link.Buff_no_to_service = Wrap(link.Buff_no_to_service);
  if (link.DH485_DATA_PACKET_NO.state == 1) {
    link.DH485_Command_pending = 1;
    link.FRAME_DONE_NETWORK = 1;
  }
}

/// Steps `Temp_OUR_ADDRESS` to the next address, after the highest back to node 0.
void StepSolicited(Dh485Link& link) {
  const std::uint8_t node = NodeOf(link.Temp_OUR_ADDRESS);
  const std::uint8_t next = node >= link.NETWORK_Port_Max_Node_Add_L ? 0 : node + 1;
  link.Temp_OUR_ADDRESS = kNodeBit | next;
}

/// The address just below `address`, below node 0 the highest.
std::uint8_t Below(const Dh485Link& link, std::uint8_t address) {
  const std::uint8_t node = NodeOf(address);
  return node == 0 ? link.NETWORK_Port_Max_Node_Add_L : node - 1;
}

// One address of the gap between the panel and its successor a token: once the gap is done, a
// solicit round is done and the token goes on.
void Send_Solicit_Frame(int port, Dh485Link& link, std::uint8_t successor) {
  link.Temp_OUR_ADDRESS = link.Temp_OUR_ADDRESS | kNodeBit;
  if (NodeOf(link.Temp_OUR_ADDRESS) == Below(link, successor)) {
    link.SOS_FLAG = 1;
    link.Temp_OUR_ADDRESS = static_cast<std::uint8_t>(link.OUR_ADDRESS);
    link.TOKEN_PASS_READY_TO_SEND = 1;
    StartIdle(link);
    return;
  }
  StepSolicited(link);
  Send_SOS_PACKET(port, link, link.Temp_OUR_ADDRESS, static_cast<std::uint8_t>(link.OUR_ADDRESS),
                  successor);
  link.TOKEN_PASS_READY_TO_SEND = 1;
  StartSlot(link);
}

// Every address round from the panel's own, a slot time each; a round without answer waits for
// the link-dead time and goes again.
void Linear_scan(int port, Dh485Link& link) {
  const auto own = static_cast<std::uint8_t>(link.OUR_ADDRESS);
  if (NodeOf(link.Temp_OUR_ADDRESS) == Below(link, own)) {
    link.LINEAR_SCAN_IS_GOING_ON = 1;
    link.Temp_OUR_ADDRESS = own;
    link.LINK_DEAD_TIME_OUT_COUNT = kLinkDeadTicks;
    link.LINK_DEAD_TIMER_START = 1;
    return;
  }
  StepSolicited(link);
  Send_SOS_PACKET(port, link, link.Temp_OUR_ADDRESS, own, own);
  StartSlot(link);
}

void StartLinearScan(int port, Dh485Link& link) {
  link.Retry_token_pass = 0;
  link.Temp_OUR_ADDRESS = static_cast<std::uint8_t>(link.OUR_ADDRESS);
  link.LINEAR_SCAN_POWER_ON = 1;
  link.OUR_TURN_FLAG = 1;
  link.LINEAR_SCAN_IS_GOING_ON = 1;
  Linear_scan(port, link);
}

void TokenForThePanel(Dh485Link& link) {
  bool answer = link.Controller_response_ready != 0;
  bool command = link.Unsolicited_message_ready != 0;
  if (answer && command) {
    if (link.CMD_or_RES_sequence_flag) {
      answer = false;
    } else {
      command = false;
    }
  }
  if (answer) {
    link.Controller_response_ready = 0;
    link.RESPONSE_READY_TO_SEND = 1;
    StartIdle(link);
  } else if (command) {
    link.Unsolicited_message_ready = 0;
    link.Unsolicited_command_ready_to_send = 1;
    StartIdle(link);
  } else {
    SolicitOrPass(link);
  }
}

void DataFrameForThePanel(int port, Dh485Link& link) {
  const std::uint8_t* received = link.NETWOK_RECEIVE_BUF;
  link.Save_TNS = received[11];
  if (link.DH485_command_packet) {
    link.DH485_command_packet = 0;
    if (link.BUFFERS_ARE_FULL) {
      link.BUFFERS_ARE_FULL = 0;
      link.SRC = received[4];
      link.DH485_NAK_READY_TO_SEND = 1;
      StartIdle(link);
      return;
    }
    link.DH485_DATA_PACKET_NO.state = 1;
    link.SRC = link.DH485_DATA_PACKET_NO.frame[4];
    link.DH485_ACK_READY_TO_SEND = 1;
    StartIdle(link);
    link.Buff_no_for_store = Wrap(link.Buff_no_for_store);
    if (!link.DH485_Command_pending) {
      link.DH485_Command_pending = 1;
      if (link.DH485_DATA_PACKET_NO.state == 1) link.FRAME_DONE_NETWORK = 1;
    }
  } else if (link.DH485_response_packet) {
    link.DH485_response_packet = 0;
    link.DH485_RESPONSE_PACKET_NO.state = 1;
    link.SRC = link.DH485_RESPONSE_PACKET_NO.frame[4];
    link.DH485_ACK_READY_TO_SEND = 1;
    StartIdle(link);
    link.Unsol_res_Buff_no_for_store = Wrap(link.Unsol_res_Buff_no_for_store);
    if (!link.DH485_Response_pending) {
      // An answer too long for the copies is dropped here, acknowledged as it already is: the
      // request that it answers runs into its answer time in the port engine.
      const bool copied =
          Copy_DH485_UNSOLICITED_RESPONSE_BUFFER_to_CONNTROLLER_TX_BUFFER(port, link);
      if (copied && port == 1) link.ProcessDH485 = 1;
      link.Process_UNSOL_RES_BUFFERS_Dequeing = 1;
      link.DH485_Response_pending = 0;
      // In PLC mode the answer goes on to the port engine's response processing.
      if (copied && serialPorts[port == 2 ? 1 : 0].mode == PortMode::Device) {
        PlcAnswerReceived(PlcPortOf(port),
                          std::span<const std::uint8_t>(link.CONNTROLLER_TX_BUFFER,
                                                        link.Controller_TX_count + 1u));
      }
    }
  }
}

void AcknowledgeForThePanel(Dh485Link& link) {
  link.TOKEN_CLAIM_FLAG = 0;
  if (link.Last_response_sent) {
    CommandDone(link);
    SolicitOrPass(link);
  } else if (link.Last_unsolicited_command_sent) {
    link.Last_unsolicited_command_sent = 0;
    SolicitOrPass(link);
  } else if (link.OUR_TURN_FLAG) {
    // A solicited node answered: it follows the panel in the ring.
    link.NEXT_TOP_NODE = link.NETWOK_RECEIVE_BUF[4];
    link.Temp_OUR_ADDRESS = static_cast<std::uint8_t>(link.OUR_ADDRESS);
    link.OUR_TURN_FLAG = 0;
    link.SOS_FLAG = 0;
    link.TOKEN_PASS_READY_TO_SEND = 1;
    StartIdle(link);
  }
}

void GeneralCountdowns(Dh485Link& link) {
  if (link.Start_timer_for_IBM_mode) {
    if (link.IBM_mode_time_out_count != 0) {
      link.IBM_mode_time_out_count = link.IBM_mode_time_out_count - 1;
    }
    if (link.IBM_mode_time_out_count == 0) {
      link.Start_timer_for_IBM_mode = 0;
      link.IBM_mode_time_out = 1;
    }
  }
  if (link.Start_timer_for_generel_purpose) {
    if (link.Generel_time_out_count != 0) {
      link.Generel_time_out_count = link.Generel_time_out_count - 1;
    }
    if (link.Generel_time_out_count == 0) {
      link.Start_timer_for_generel_purpose = 0;
      link.Generel_timer_expire = 1;
    }
  }
}

void RingBuilding(int port, Dh485Link& link) {
  const auto own = static_cast<std::uint8_t>(link.OUR_ADDRESS);
  if (link.LINK_DEAD_TIMER_EXPIRE && !link.LINEAR_SCAN_IS_GOING_ON) {
    link.LINK_DEAD_TIMER_EXPIRE = 0;
    link.LINK_DEAD_TIMER_START = 0;
    link.TOKEN_CLAIM_FLAG = 1;
    Send_CLAIM_TOKEN_PACKET(port, link, own, own);
    StartSlot(link);
  } else if (link.LINK_DEAD_TIMER_EXPIRE) {
    link.LINK_DEAD_TIMER_EXPIRE = 0;
    link.LINK_DEAD_TIMER_START = 0;
    link.LINEAR_SCAN_IS_GOING_ON = 0;
    Linear_scan(port, link);
  } else if (link.SLOT_TIMER_EXPIRE) {
    link.SLOT_TIMER_EXPIRE = 0;
    link.OUR_TURN_FLAG = 1;
    Linear_scan(port, link);
  }
}

void SuccessorSilent(int port, Dh485Link& link) {
  ClearSlot(link);
  const auto own = static_cast<std::uint8_t>(link.OUR_ADDRESS);
  if (link.Retry_token_count_successor < 2) {
    link.Retry_token_count_successor = link.Retry_token_count_successor + 1;
    Send_TOKEN_PASS_PACKET(port, link, link.NEXT_TOP_NODE, own);
    StartSlot(link);
    return;
  }
  // A successor's successor that was never learnt is no address to pass to.
  const std::uint8_t after = link.Next_Top_Node_Of_Successor;
  if (after == own || (after & kNodeBit) == 0 || link.Retry_token_count_successors_successor >= 3) {
    StartLinearScan(port, link);
    return;
  }
  link.Retry_token_count_successors_successor = link.Retry_token_count_successors_successor + 1;
  link.NEXT_TOP_NODE = after;
  Send_TOKEN_PASS_PACKET(port, link, link.NEXT_TOP_NODE, own);
  StartSlot(link);
}

void SendAnswer(int port, Dh485Link& link) {
  if (!Send_CONTROLLERframe_to_NETEORK(port, link)) {
    // An answer longer than its frame goes nowhere: the command is given up.
    CommandDone(link);
    SolicitOrPass(link);
    return;
  }
  link.Last_response_sent = 1;
  link.Retry_Response_send = 1;
  link.CMD_or_RES_sequence_flag = 1;
}

void SendCommand(int port, Dh485Link& link) {
  link.Unsolicited_command_sent_complete = 0;
  if (!Send_Unsolicited_command_to_NETWORK_PORT(port, link)) {
    link.Retry_unsolicited_command_send = 0;
    link.Last_unsolicited_command_sent = 0;
    SolicitOrPass(link);
    return;
  }
  link.Last_unsolicited_command_sent = 1;
  link.Retry_unsolicited_command_send = 1;
  link.CMD_or_RES_sequence_flag = 0;
}

void TheTokensUse(int port, Dh485Link& link) {
  const auto own = static_cast<std::uint8_t>(link.OUR_ADDRESS);
  // a. Acknowledgements and the solicit frame, after the idle time.
  if (link.IDLE_TIMER_EXPIRE && link.DH485_ACK_READY_TO_SEND) {
    ClearIdle(link);
    link.DH485_ACK_READY_TO_SEND = 0;
    Send_DH485_ACK(port, link, link.SRC, own);
  }
  if (link.IDLE_TIMER_EXPIRE && link.DH485_NAK_READY_TO_SEND) {
    ClearIdle(link);
    link.DH485_NAK_READY_TO_SEND = 0;
    Send_DH485_NAK(port, link, link.SRC, own);
  }
  if (link.IDLE_TIMER_EXPIRE && link.SOLICIT_FRAME_READY_TO_SEND) {
    ClearIdle(link);
    link.SOLICIT_FRAME_READY_TO_SEND = 0;
    Send_Solicit_Frame(port, link, link.NEXT_TOP_NODE);
  }
  // b. The token on to the successor, which must start sending within a slot time.
  if ((link.SLOT_TIMER_EXPIRE || link.IDLE_TIMER_EXPIRE) && link.TOKEN_PASS_READY_TO_SEND) {
    ClearSlot(link);
    ClearIdle(link);
    link.TOKEN_PASS_READY_TO_SEND = 0;
    Send_TOKEN_PASS_PACKET(port, link, link.NEXT_TOP_NODE, own);
    link.Retry_token_pass = 1;
    link.Retry_token_count_successor = 0;
    link.Retry_token_count_successors_successor = 0;
    StartSlot(link);
  }
  // c. It did not.
  if (link.SLOT_TIMER_EXPIRE && link.Retry_token_pass) SuccessorSilent(port, link);
  // d. The driver's answer, acknowledged within a slot time of its last byte or sent again.
  if (link.IDLE_TIMER_EXPIRE && link.RESPONSE_READY_TO_SEND) {
    ClearIdle(link);
    link.RESPONSE_READY_TO_SEND = 0;
    link.Retry_Response_count = 0;
    SendAnswer(port, link);
  }
  if (link.Response_sent_complete) {
    link.Response_sent_complete = 0;
    if (link.Last_response_sent) StartSlot(link);
  }
  if (link.SLOT_TIMER_EXPIRE && link.Retry_Response_send) {
    ClearSlot(link);
    if (link.Retry_Response_count >= 2) {
      CommandDone(link);
      SolicitOrPass(link);
    } else {
      link.Retry_Response_count = link.Retry_Response_count + 1;
      SendAnswer(port, link);
    }
  }
  // e. The panel's own command, the same way. Its sent flag is taken here as the answer's is,
  // or the slot time would start again every tick and the panel keep the token for good.
  if (link.IDLE_TIMER_EXPIRE && link.Unsolicited_command_ready_to_send) {
    ClearIdle(link);
    link.Unsolicited_command_ready_to_send = 0;
    link.Retry_unsolicited_command_count = 0;
    SendCommand(port, link);
  }
  if (link.Unsolicited_command_sent_complete && link.Last_unsolicited_command_sent) {
    link.Unsolicited_command_sent_complete = 0;
    StartSlot(link);
  }
  if (link.SLOT_TIMER_EXPIRE && link.Retry_unsolicited_command_send) {
    ClearSlot(link);
    if (link.Retry_unsolicited_command_count >= 2) {
      link.Retry_unsolicited_command_send = 0;
      link.Last_unsolicited_command_sent = 0;
      SolicitOrPass(link);
    } else {
      link.Retry_unsolicited_command_count = link.Retry_unsolicited_command_count + 1;
      SendCommand(port, link);
    }
  }
  // f. The answer to the panel's command has been handed on.
  if (link.Process_UNSOL_RES_BUFFERS_Dequeing) {
    link.Process_UNSOL_RES_BUFFERS_Dequeing = 0;
    link.DH485_RESPONSE_PACKET_NO.state = 0;
    link.Unsol_res_Buff_no_to_service = Wrap(link.Unsol_res_Buff_no_to_service);
    link.DH485_Response_pending = 0;
  }
}

}  // namespace

Dh485Link& LinkOf(int port) { return links[port == 2 ? 2 - kFirstPort : 0]; }

void Init_DH485_DRIVER(Dh485Link& link) {
  link.DH485_DATA_PACKET_NO.state = 0;
  link.Buff_no_for_store = 0;
  link.Buff_no_to_service = 0;
  link.Unsol_res_Buff_no_for_store = 0;
  link.Unsol_res_Buff_no_to_service = 0;
  if (link.OUR_ADDRESS > kNodes - 1) {
    link.OUR_ADDRESS = 0;
    return;
  }
  link.LINK_DEAD_TIME_OUT_COUNT = kLinkDeadTicks;
  link.LINK_DEAD_TIMER_START = 1;
  link.OUR_ADDRESS = link.OUR_ADDRESS | kNodeBit;
  link.Temp_OUR_ADDRESS = static_cast<std::uint8_t>(link.OUR_ADDRESS);
}

void TakeLinkTimes(Dh485Link& link) {
  switch (link.NETWORK_Port_Baud_L) {
    case 0:
      link.SLOT_TIME = 1330;
      link.IDLE_TIME = 140;
      break;
    case 1:
      link.SLOT_TIME = 800;
      link.IDLE_TIME = 140;
      break;
    default:
      link.SLOT_TIME = 150;
      link.IDLE_TIME = 18;
      break;
  }
}

std::uint16_t CRC_CAL_from_isr(std::uint8_t* frame, unsigned last) {
  std::uint16_t check = 0;
  const auto add = [&check](std::uint8_t byte) {
    check ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      const bool out = (check & 1) != 0;
      check = static_cast<std::uint16_t>(check >> 1);
      if (out) check ^= 0xA001;
    }
  };
  for (unsigned i = 2; i + 4 <= last; ++i) add(frame[i]);
  add(kEtx);
  frame[last - 1] = static_cast<std::uint8_t>(check);
  frame[last] = static_cast<std::uint8_t>(check >> 8);
  return check;
}

void ServiceFrame(int port) {
  Dh485Link& link = LinkOf(port);
  if (link.frameComplete != nullptr) *link.frameComplete = 0;
  if (link.receiveIndex != nullptr) *link.receiveIndex = 0;
  const std::uint8_t* received = link.NETWOK_RECEIVE_BUF;
  // A source outside the node list names no station: the frame changes nothing, and the timers
  // that its reception held go on.
  if (!NamesAStation(received[4])) {
    link.DH485_FRAME_DONE = 0;
    return;
  }
  link.DST = received[2];
  link.CTRL = received[3];
  link.DH485_FRAME_DONE = 0;
  ClearSlot(link);
  link.LINK_DEAD_TIMER_EXPIRE = 0;
  link.LINEAR_SCAN_IS_GOING_ON = 0;
  link.LINEAR_SCAN_POWER_ON = 0;
  link.Retry_token_pass = 0;
  link.Retry_Response_send = 0;
  link.Retry_unsolicited_command_send = 0;
  link.LINK_DEAD_TIMER_START = 1;
  // Any frame heard: 0.9 s of silence from now on starts the claim.
  link.LINK_DEAD_TIME_OUT_COUNT = kLinkDeadTicks;
  link.ACTIVE_NODE_ADDRESS = NodeOf(received[4]);
  Fill_list_of_acitve_nodes(link, link.ACTIVE_NODE_ADDRESS);
  if (!link.Our_node_is_online) return;

  if (link.DST != static_cast<std::uint8_t>(link.OUR_ADDRESS)) {
    if (link.CTRL == kSolicit) {
      link.SOS_FLAG = 1;
      link.SRC = received[4];
      if (received[4] == link.NEXT_TOP_NODE) link.Next_Top_Node_Of_Successor = received[5];
    }
    return;
  }
  switch (link.CTRL) {
    case kTokenPass:
      TokenForThePanel(link);
      break;
    case kSolicit:
      link.SOS_FLAG = 0;
      link.DH485_FRAME_DONE = 0;
      link.DH485_command_packet = 0;
      link.DH485_response_packet = 0;
      link.Retry_unsolicited_command_send = 0;
      link.Last_unsolicited_command_sent = 0;
      link.Unsolicited_command_ready_to_send = 0;
      link.SRC = received[4];
      link.NEXT_TOP_NODE = received[5];
      link.DH485_ACK_READY_TO_SEND = 1;
      StartIdle(link);
      break;
    case kDataFrame:
    case kDataFrameToo:
      DataFrameForThePanel(port, link);
      break;
    case kAcknowledge:
      AcknowledgeForThePanel(link);
      break;
    default:
      break;
  }
}

void TimerFunction(int port) {
  Dh485Link& link = LinkOf(port);
  GeneralCountdowns(link);
  if (link.LINK_DEAD_TIMER_START && link.Our_node_is_online) {
    link.LINK_DEAD_TIME_OUT_COUNT = link.LINK_DEAD_TIME_OUT_COUNT - 1;
    if (link.LINK_DEAD_TIME_OUT_COUNT == 0) {
      link.LINK_DEAD_TIMER_EXPIRE = 1;
      link.LINEAR_SCAN_POWER_ON = 1;
      link.Temp_OUR_ADDRESS = static_cast<std::uint8_t>(link.OUR_ADDRESS);
    }
  }
  if ((link.SLOT_TIMER_START || link.IDLE_TIMER_START) && link.DH485_FRAME_DONE != 1) {
    if (link.TIME_OUT_COUNT != 0) link.TIME_OUT_COUNT = link.TIME_OUT_COUNT - 1;
    if (link.TIME_OUT_COUNT == 0) {
      if (link.SLOT_TIMER_START) {
        link.SLOT_TIMER_START = 0;
        link.SLOT_TIMER_EXPIRE = 1;
      } else {
        link.IDLE_TIMER_START = 0;
        link.IDLE_TIMER_EXPIRE = 1;
      }
    }
  }
  if (link.LINEAR_SCAN_POWER_ON) {
    RingBuilding(port, link);
    return;
  }
  TheTokensUse(port, link);
}

}  // namespace orvek::firmware::dh485
