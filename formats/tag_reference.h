// The two ways in which the application image names a tag. See docs/formats/application.md.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/little_endian.h"

namespace orvek::formats {

/// A node's port. The panel's own node, and so its own memory, is on `Own`.
enum class Port : std::uint8_t { Own = 0, Com1 = 1, Com2 = 2, Ethernet = 3 };

/// Which memory a `TagReference` names, and how much of it.
enum class OperandLetter : char {
  None = 0,

  DataBit = 'C',
  DataByte = 'B',
  DataWord = 'W',
  DataDoubleWord = 'D',
  DataQuadWord = 'F',

  EepromBit = 'r',
  EepromByte = 'Q',
  EepromWord = 'R',
  EepromDoubleWord = 'M',
  OlderEepromWord = 'P',  ///< Read from older files, never written.

  SystemRegisterBit = 'N',
  SystemRegister = 'S',
  SystemCoil = 's',

  InternalCoil = 'h',
  InternalCoilWord = 'J',
  InputCoil = 'x',
  InputCoilWord = 'U',
  OutputCoil = 'y',
  OutputCoilWord = 'L',
  Timer = 'T',
  Counter = 'K',

  PlcBit = 'c',
  PlcSlaveRegisterBit = 'e',  ///< A bit of a register that the panel serves as Modbus slave.
  PlcByte = 'b',
  PlcWord = 'w',
  PlcDoubleWord = 'd',
  PlcQuadWord = 'f',
};

/// The width of an operand's value in bytes: 0 for a coil or a bit of a register.
constexpr unsigned ByteCount(OperandLetter letter) {
  using enum OperandLetter;
  switch (letter) {
    case DataBit:
    case EepromBit:
    case SystemRegisterBit:
    case SystemCoil:
    case InternalCoil:
    case InputCoil:
    case OutputCoil:
    case PlcBit:
    case PlcSlaveRegisterBit:
      return 0;
    case DataByte:
    case EepromByte:
    case PlcByte:
      return 1;
    case DataDoubleWord:
    case EepromDoubleWord:
    case Counter:
    case PlcDoubleWord:
      return 4;
    case DataQuadWord:
    case PlcQuadWord:
      return 8;
    default:
      return 2;
  }
}

constexpr bool IsBitOperand(OperandLetter letter) { return ByteCount(letter) == 0; }

/// Where the panel reads a tag's value. All zeros means no tag.
struct TagReference {
  OperandLetter letter = OperandLetter::None;
  /// A panel tag's register or coil number. For a PLC tag, the word offset in its port's tag
  /// table, which holds the global blocks and then the screen's; on a slave port, its address.
  Le16 number;
  /// The bit number of a bit; 0 or 1 for the low or high byte; for a `PlcDoubleWord` that names
  /// only one word, `kLowWordOnly` or `kHighWordOnly`.
  std::uint8_t selector = 0;
  Port location = Port::Own;
  std::uint8_t zero = 0;

  static constexpr std::uint8_t kLowWordOnly = 2;
  static constexpr std::uint8_t kHighWordOnly = 3;

  constexpr bool IsNone() const { return letter == OperandLetter::None; }
};
static_assert(kIsRecordOf<TagReference, 6>);

/// A tag by its position in the node section, which is how the panel finds the address to write.
struct StoredTagReference {
  Port port = Port::Own;
  Le16 nodeAddress;
  Le16 block;            ///< Counted from 0 within the node.
  std::uint8_t tag = 0;  ///< Counted from 0 within the block.
};
static_assert(kIsRecordOf<StoredTagReference, 6>);

/// A tag that is both read and written.
struct TagParameter {
  StoredTagReference stored;
  TagReference operand;
};
static_assert(kIsRecordOf<TagParameter, 12>);

}  // namespace orvek::formats
