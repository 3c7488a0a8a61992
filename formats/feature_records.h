// The records of the small sections that only EV3 and later models have.
// See docs/formats/application.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/little_endian.h"
#include "formats/tag_reference.h"

namespace orvek::formats {

/// The languages of a project: texts, captions and the language section each have this many.
inline constexpr int kLanguageSlots = 10;

struct LanguageSection {
  Le32 languageIds[kLanguageSlots];  ///< 0 for an empty slot.
  std::uint8_t options[kLanguageSlots] = {};
};
static_assert(kIsRecordOf<LanguageSection, 50>);

/// A name in the tag name section. The login section is two of them: user name, then password.
struct CountedText {
  std::uint8_t length = 0;

  std::size_t Size() const { return sizeof(length) + length; }
  std::string_view Text() const { return TextAt(EndOf(*this), length); }
};

/// The tag name section has one of these for each port from 0 to 3, each followed by its nodes.
/// The screens' names come after the last.
struct PortNames {
  Port port = Port::Own;
  Le16 length;  ///< Bytes after this field.
  Le16 nodeCount;

  std::size_t Size() const { return sizeof(port) + sizeof(length) + length; }
};
static_assert(kIsRecordOf<PortNames, 5>);

/// The names of the node's tags follow, in the order of the sorted tag list.
struct NodeNames {
  Le16 length;  ///< Bytes after this field.
  Le16 nodeAddress;
  Le16 tagCount;

  std::size_t Size() const { return sizeof(length) + length; }
};
static_assert(kIsRecordOf<NodeNames, 6>);

enum class BroadcastArea : std::uint8_t {
  Coils = 0,
  InputCoils = 1,
  InputRegisters = 2,
  HoldingRegisters = 3,
};

/// One for each of ports 1 and 2 that has a Modbus broadcast node.
struct BroadcastRecord {
  Le16 enableCoil;  ///< A system coil.
  std::uint8_t countIsInRegister = 0;
  std::uint8_t zero1 = 0;
  Le16 count;  ///< The number of registers, or the data register that holds it.
  BroadcastArea area = BroadcastArea::Coils;
  std::uint8_t zero2 = 0;
  Le16 modbusAddress;
  Le16 firstDataRegister;
};
static_assert(kIsRecordOf<BroadcastRecord, 12>);

/// A drive of PLC code 158, and the data registers that mirror its words.
struct Code158Record {
  Port port = Port::Own;
  std::uint8_t nodeAddress = 0;
  Le16 controlWords[3];
  Le16 statusWords[2];
  std::uint8_t zero[10] = {};
};
static_assert(kIsRecordOf<Code158Record, 22>);

/// A drive of PLC code 170, and the data registers that mirror its words.
struct Code170Record {
  Port port = Port::Own;
  std::uint8_t nodeAddress = 0;
  Le16 controlWord;
  Le16 referenceValue;
  Le16 statusWord;
  Le16 outputFrequency;
  std::uint8_t zero[10] = {};
};
static_assert(kIsRecordOf<Code170Record, 20>);

/// The route to a node of PLC code 180 or 181.
struct MelsecRecord {
  Port port = Port::Own;
  std::uint8_t nodeAddress = 0;
  std::uint8_t networkNumber = 0;
  std::uint8_t pcNumber = 0;
  Le16 moduleIoNumber;
  std::uint8_t moduleStationNumber = 0;
};
static_assert(kIsRecordOf<MelsecRecord, 7>);

}  // namespace orvek::formats
