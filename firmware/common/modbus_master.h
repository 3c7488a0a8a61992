// What the Modbus RTU master driver of a port sends and how it takes the answers: the requests of
// tag blocks, probes and queued commands, and the values of good answers. The port engine decides
// what goes out next; this is the protocol's part of it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "firmware/common/modbus_rtu.h"
#include "firmware/common/plc_engine.h"

namespace orvek::firmware::modbus {

/// A PLC address text: a reference-type digit and the register number counted from 1, up to five
/// digits ("400001" is holding register 0).
struct PlcAddress {
  char type = '4';
  std::uint16_t address = 0;  ///< As on the wire.
};
/// Empty for a text that names no register: no digits, a number of 0 or one past 65536.
std::optional<PlcAddress> ParseAddressText(std::string_view text);

/// The last frame a port sent, kept apart from the buffer that the answer lands in, so that a
/// repeat sends it again whatever came back.
struct SavedFrame {
  std::uint8_t bytes[kMostFrame] = {};
  std::uint16_t length = 0;
  Request request;
  bool probe = false;
};

/// Builds the read of a tag block of `registers` registers (a coil or input block reads one).
/// Empty when the address text is not one or the block cannot be read in one frame.
std::optional<Request> BlockRead(std::uint8_t node, std::string_view addressText,
                                 std::uint16_t registers);

/// A queued write, as the task interpreter left it.
struct WriteCommand {
  std::uint8_t node = 0;
  char letter = 'W';  ///< 'W' one value, 'B' a block of registers.
  std::string_view addressText;
  std::uint8_t dataBytes = 2;             ///< 1 or 2 for a value of a word, 4 for a double word.
  std::span<const std::uint16_t> values;  ///< The value's words, low word first, or the block.
};

/// The frame of a write: coils by function 5 (15 for a node that takes multiple writes), a
/// register by function 6 (16 for such a node), a double word or a block by function 16. `frame`
/// receives it; the result says what its answer must echo, empty when the command names no
/// register or its values do not fit a frame.
struct BuiltFrame {
  Request request;
  std::uint16_t length = 0;
};
std::optional<BuiltFrame> BuildWrite(const WriteCommand& command, bool multipleWrite,
                                     std::span<std::uint8_t> frame);

/// Takes the answer to a block read. A good answer stores its values into `slots`, one a
/// register, and clears their error bits (bit n of `errorBits` for slot `firstSlot` + n); any other
/// answer keeps the old values and sets their error bits. Slots past the spans are left alone.
Answer TakeBlockAnswer(const Request& request, std::span<const std::uint8_t> answer,
                       std::span<std::uint16_t> slots, std::span<std::uint8_t> errorBits,
                       std::size_t firstSlot);

/// Takes the answer to a queued read into the command's data words; a bad answer changes none.
Answer TakeQueuedRead(const Request& request, std::span<const std::uint8_t> answer,
                      std::span<std::uint16_t> words);

/// The master's part of the port engine.
extern const PlcDriver kMasterDriver;

/// Starts a port as Modbus RTU master: its texts, its nodes from the application, the line, and
/// the poll, which probes every node first.
void StartMaster(PlcPort& port);

}  // namespace orvek::firmware::modbus
