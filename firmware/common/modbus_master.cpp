/*
 * Polls and writes PLC nodes as a Modbus master, through the function table kMasterDriver that
 * StartMaster attaches to a port. Each send function builds its frame in the port's buffer and
 * saves the request in inFlight; the matching take function checks the received bytes against that
 * saved request. There is one saved request per port, so a second send before the answer is taken
 * would make the answer be judged against the wrong request. The parsing and building functions
 * below the table work on their arguments alone and touch no port.
 */
#include "firmware/common/modbus_master.h"

#include "firmware/common/ladder.h"

namespace orvek::firmware::modbus {

namespace {

bool IsBitRead(std::uint8_t function) { return function == kReadCoils || function == kReadInputs; }

// Bits count from the lowest of each byte: index 10 is mask 4 in byte 1. An index past the span is
// ignored.
void SetBit(std::span<std::uint8_t> bits, std::size_t index, bool on) {
  if (index / 8 >= bits.size()) return;
  const auto mask = static_cast<std::uint8_t>(1u << index % 8);
  bits[index / 8] =
      static_cast<std::uint8_t>(on ? bits[index / 8] | mask : bits[index / 8] & ~mask);
}

/// What the frame in flight on each port asked for.
Request inFlight[kPlcPorts];

// Ports are numbered from 1; a number out of range falls back to the first record, so the index
// stays inside the array.
Request& InFlight(const PlcPort& port) {
  return inFlight[port.number >= 1 && port.number <= kPlcPorts ? port.number - 1 : 0];
}

// The count is capped at the buffer's size, so the span never reaches past the frame.
std::span<const std::uint8_t> Received(const PlcPort& port) {
  return {port.frame, port.received < sizeof(port.frame) ? port.received : sizeof(port.frame)};
}

Verdict VerdictOf(Answer answer) {
  switch (answer) {
    case Answer::Good:
      return Verdict::Good;
    case Answer::Exception:
      return Verdict::Refused;
    case Answer::Unusable:
      break;
  }
  return Verdict::Unusable;
}

bool SendRead(PlcPort& port, const std::optional<Request>& request) {
  if (!request) return false;
  const std::size_t length = BuildRead(*request, port.frame);
  if (length == 0) return false;
  // Saved only once the frame is built, so a refused request leaves the previous record alone, and
  // before sending, so the record is ready when the answer comes.
  InFlight(port) = *request;
  SendFrame(port, static_cast<std::uint16_t>(length));
  return true;
}

bool SendProbe(PlcPort& port) {
  const PlcNode& node = port.nodes[port.node];
  return SendRead(port, Request{node.address, node.probeFunction, node.probeAddress, 1});
}

bool SendBlockRead(PlcPort& port) {
  const std::string_view text(port.blockAddress, port.blockAddressLength);
  return SendRead(port, BlockRead(port.nodes[port.node].address, text, port.blockWords));
}

bool SendQueuedRead(PlcPort& port) {
  const CommandEntry& command = port.command;
  const std::string_view text(command.address, command.addressLength);
  // Bytes become whole registers, at least one: 1 byte gives 1, 6 bytes give 3.
  const auto words = static_cast<std::uint16_t>(command.dataBytes < 2 ? 1 : command.dataBytes / 2);
  return SendRead(port, BlockRead(command.node, text, words));
}

bool SendWrite(PlcPort& port) {
  const CommandEntry& command = port.command;
  // At most 18 words are offered. A block command of 40 bytes asks for 20 words, more than the
  // span holds, and BuildWrite refuses it instead of shortening it.
  const std::uint8_t count = command.dataBytes < 2 ? 1 : command.dataBytes / 2;
  const WriteCommand write{command.node, command.letter == 'B' ? 'B' : 'W',
                           std::string_view(command.address, command.addressLength),
                           command.dataBytes,
                           std::span(command.words).first(count < 18 ? count : 18)};
  const PlcNode* node = NodeAt(port, port.node);
  // The node's multipleWrite setting counts only when the port's current node is the one
  // addressed; otherwise the single-write functions are used.
  const bool multiple = node != nullptr && node->address == command.node && node->multipleWrite;
  const std::optional<BuiltFrame> built = BuildWrite(write, multiple, port.frame);
  if (!built) return false;
  InFlight(port) = built->request;
  // Modbus nodes do not answer a broadcast, hence false as the last argument for that address.
  SendFrame(port, built->length, command.node != kBroadcast);
  return true;
}

bool SendBroadcast(PlcPort& port) {
  const BroadcastSettings& settings = port.broadcast;
  std::uint16_t values[123];
  // A Modbus write of multiple registers carries at most 123, so a larger setting is cut to that.
  const std::uint16_t count = settings.registers < 123 ? settings.registers : 123;
  const std::uint8_t* data = LadderMemory().Data_Reg_Arry;
  for (std::uint16_t i = 0; i < count; ++i) {
    // Registers lie in byte pairs, low byte first: register 5 is bytes 10 and 11, and 0x34, 0x12
    // there read as 0x1234. A range that runs past the array sends nothing.
    const std::uint32_t at = 2u * (settings.firstDataRegister + i);
    if (at + 1 >= sizeof(LadderMemory().Data_Reg_Arry)) return false;
    values[i] = static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
  }
  const Request request{kBroadcast, kWriteRegisters, settings.address, count};
  const std::size_t length = BuildRegisterWrite(request, std::span(values, count), port.frame);
  if (length == 0) return false;
  InFlight(port) = request;
  SendFrame(port, static_cast<std::uint16_t>(length), false);
  return true;
}

Verdict TakeProbe(PlcPort& port) { return VerdictOf(CheckAnswer(InFlight(port), Received(port))); }

Verdict TakeBlock(PlcPort& port) {
  const board::PortMemory& memory = port.tables->memory;
  return VerdictOf(TakeBlockAnswer(InFlight(port), Received(port), memory.tagTable,
                                   memory.tagStatus, port.firstSlot));
}

Verdict TakeCommandRead(PlcPort& port) {
  return VerdictOf(TakeQueuedRead(InFlight(port), Received(port), port.command.words));
}

Verdict TakeWrite(PlcPort& port) { return VerdictOf(CheckAnswer(InFlight(port), Received(port))); }

std::uint16_t ExpectedLength(const PlcPort& port) {
  // The function byte is the second one, so an exception shows after two bytes. Its shorter length
  // then replaces the normal one, which such an answer would not reach.
  if (port.received >= 2 && (port.frame[1] & kExceptionBit) != 0) return kExceptionLength;
  return static_cast<std::uint16_t>(AnswerLength(InFlight(port)));
}

}  // namespace

const PlcDriver kMasterDriver = {.sendProbe = SendProbe,
                                 .sendBlockRead = SendBlockRead,
                                 .sendQueuedRead = SendQueuedRead,
                                 .sendWrite = SendWrite,
                                 .sendBroadcast = SendBroadcast,
                                 .takeProbe = TakeProbe,
                                 .takeBlock = TakeBlock,
                                 .takeQueuedRead = TakeCommandRead,
                                 .takeWrite = TakeWrite,
                                 .answerLength = ExpectedLength};

void StartMaster(PlcPort& port) {
  SetDriverTexts(port.number, port.number == 2 ? "MODBUS PLC on port2" : "MODBUS PLC on port1",
                 "Driver Version 09.00E");
  port.driver = &kMasterDriver;
  port.tables = &TablesOf(port.number);
  board::LineSettings line;
  // The line settings pass through LoadNodes before OpenPort uses them, and polling starts last,
  // when driver, tables and port are all in place.
  LoadNodes(port, line);
  board::OpenPort(port.number, line, false);
  StartPolling(port);
}

// The first digit is the type and the rest a number counted from 1, so "40001" gives type 4 and
// address 0, and "465536" gives address 65535. Reading stops at the first character that is not a
// digit; a number of 0 or a sixth digit is refused.
std::optional<PlcAddress> ParseAddressText(std::string_view text) {
  if (text.size() < 2 || text[0] < '0' || text[0] > '9') return std::nullopt;
  std::uint32_t number = 0;
  std::size_t digits = 0;
  for (std::size_t i = 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    if (digits == 5) return std::nullopt;
    number = number * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (digits == 0 || number == 0 || number > 65536) return std::nullopt;
  return PlcAddress{text[0], static_cast<std::uint16_t>(number - 1)};
}

std::optional<Request> BlockRead(std::uint8_t node, std::string_view addressText,
                                 std::uint16_t registers) {
  const std::optional<PlcAddress> place = ParseAddressText(addressText);
  if (!place) return std::nullopt;
  Request request{node, ReadFunctionOf(place->type), place->address, registers};
  // A bit read asks for a single bit whatever the count passed in, so even a count of 0 is
  // accepted for it.
  if (IsBitRead(request.function)) request.quantity = 1;
  // The answer must fit the part of the buffer below the saved request.
  if (request.quantity == 0 || request.quantity > kMostRegisters) return std::nullopt;
  return request;
}

std::optional<BuiltFrame> BuildWrite(const WriteCommand& command, bool multipleWrite,
                                     std::span<std::uint8_t> frame) {
  const std::optional<PlcAddress> place = ParseAddressText(command.addressText);
  if (!place || command.values.empty()) return std::nullopt;
  Request request{command.node, 0, place->address, 1};
  std::size_t length = 0;
  if (place->type == '0' && command.letter != 'B') {
    request.function = multipleWrite ? kWriteCoils : kWriteCoil;
    // Only a low byte of exactly 1 switches the coil on: 0x0101 does, 2 does not.
    length = BuildCoilWrite(request, (command.values[0] & 0xFF) == 1, frame);
  } else if (command.letter == 'B') {
    const std::size_t words = command.dataBytes / 2u;
    // A block shorter than one word, or longer than the values supplied, is refused, so first()
    // below stays within the span.
    if (words == 0 || words > command.values.size()) return std::nullopt;
    request.function = kWriteRegisters;
    request.quantity = static_cast<std::uint16_t>(words);
    length = BuildRegisterWrite(request, command.values.first(words), frame);
  } else if (command.dataBytes == 4) {
    if (command.values.size() < 2) return std::nullopt;
    // The first word the node holds is the value's low word.
    request.function = kWriteRegisters;
    // Both words travel in one frame, whatever multipleWrite says, because a single-register write
    // carries one word.
    request.quantity = 2;
    length = BuildRegisterWrite(request, command.values.first(2), frame);
  } else {
    request.function = multipleWrite ? kWriteRegisters : kWriteRegister;
    length = BuildRegisterWrite(request, command.values.first(1), frame);
  }
  if (length == 0) return std::nullopt;
  return BuiltFrame{request, static_cast<std::uint16_t>(length)};
}

// On a bad answer each slot asked for gets its error bit and keeps its old value; a good answer
// clears the bit and stores the new value. With firstSlot 14 and 3 registers, that is slots 14 to
// 16, whose error bits are the top two of byte 1 and the lowest of byte 2.
Answer TakeBlockAnswer(const Request& request, std::span<const std::uint8_t> answer,
                       std::span<std::uint16_t> slots, std::span<std::uint8_t> errorBits,
                       std::size_t firstSlot) {
  const Answer verdict = CheckAnswer(request, answer);
  const std::size_t count = IsBitRead(request.function) ? 1 : request.quantity;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t slot = firstSlot + i;
    SetBit(errorBits, slot, verdict != Answer::Good);
    // The error bit is handled before this test because bits and slots have separate bounds.
    if (verdict != Answer::Good || slot >= slots.size()) continue;
    slots[slot] =
        IsBitRead(request.function) ? (AnswerBit(answer, 0) ? 1 : 0) : AnswerRegister(answer, i);
  }
  return verdict;
}

// The words change only on a good answer, and no more are stored than both the request and the
// span allow.
Answer TakeQueuedRead(const Request& request, std::span<const std::uint8_t> answer,
                      std::span<std::uint16_t> words) {
  const Answer verdict = CheckAnswer(request, answer);
  if (verdict != Answer::Good) return verdict;
  if (IsBitRead(request.function)) {
    if (!words.empty()) words[0] = AnswerBit(answer, 0) ? 1 : 0;
    return verdict;
  }
  for (std::size_t i = 0; i < request.quantity && i < words.size(); ++i) {
    words[i] = AnswerRegister(answer, i);
  }
  return verdict;
}

}  // namespace orvek::firmware::modbus
