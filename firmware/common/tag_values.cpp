#include "firmware/common/tag_values.h"

#include <cstddef>

#include "firmware/common/board.h"
#include "firmware/common/ladder.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/slave_image.h"
#include "firmware/common/variant.h"
#include "formats/system_tags.h"

namespace orvek::firmware {

namespace {

using formats::OperandLetter;

/// The panel's retentive registers R0000 to R1999, two bytes each from EEPROM byte 0.
constexpr std::uint32_t kEepromBytes = 2 * 2000;

enum class Shape : std::uint8_t { Coil, Bit, Byte, Word, DoubleWord };

struct PanelOperand {
  OperandLetter letter;
  PanelArea area;
  Shape shape;
};

constexpr PanelOperand kPanelOperands[] = {
    {OperandLetter::DataBit, PanelArea::DataRegister, Shape::Bit},
    {OperandLetter::DataByte, PanelArea::DataRegister, Shape::Byte},
    {OperandLetter::DataWord, PanelArea::DataRegister, Shape::Word},
    {OperandLetter::DataDoubleWord, PanelArea::DataRegister, Shape::DoubleWord},
    {OperandLetter::DataQuadWord, PanelArea::DataRegister, Shape::DoubleWord},
    {OperandLetter::EepromBit, PanelArea::Eeprom, Shape::Bit},
    {OperandLetter::EepromByte, PanelArea::Eeprom, Shape::Byte},
    {OperandLetter::EepromWord, PanelArea::Eeprom, Shape::Word},
    {OperandLetter::OlderEepromWord, PanelArea::Eeprom, Shape::Word},
    {OperandLetter::EepromDoubleWord, PanelArea::Eeprom, Shape::DoubleWord},
    {OperandLetter::SystemRegisterBit, PanelArea::SystemRegister, Shape::Bit},
    {OperandLetter::SystemRegister, PanelArea::SystemRegister, Shape::Word},
    {OperandLetter::SystemCoil, PanelArea::SystemCoil, Shape::Coil},
    {OperandLetter::InternalCoil, PanelArea::InternalCoil, Shape::Coil},
    {OperandLetter::InternalCoilWord, PanelArea::InternalCoilWord, Shape::Word},
    {OperandLetter::InputCoil, PanelArea::InputCoil, Shape::Coil},
    {OperandLetter::InputCoilWord, PanelArea::InputCoilWord, Shape::Word},
    {OperandLetter::OutputCoil, PanelArea::OutputCoil, Shape::Coil},
    {OperandLetter::OutputCoilWord, PanelArea::OutputCoilWord, Shape::Word},
    {OperandLetter::Timer, PanelArea::Timer, Shape::Word},
    {OperandLetter::Counter, PanelArea::Counter, Shape::DoubleWord},
};

struct SlaveRange {
  bool bit;
  std::uint32_t first;
  std::uint32_t last;
  PanelArea area;
};

/// The Modbus addresses of a node that the panel serves itself, onto its own memory.
constexpr SlaveRange kSlaveRanges[] = {
    {true, 1, 100, PanelArea::InputCoil},
    {true, 10001, 10100, PanelArea::OutputCoil},
    {true, 20001, 20100, PanelArea::SystemCoil},
    {true, 30001, 35000, PanelArea::InternalCoil},
    {false, 1, 128, PanelArea::Timer},
    {false, 10001, 10384, PanelArea::Counter},
    {false, 20001, 20128, PanelArea::SystemRegister},
    {false, 30001, 32000, PanelArea::Eeprom},
    {false, 40001, 40007, PanelArea::InputCoilWord},
    {false, 41001, 41007, PanelArea::OutputCoilWord},
    {false, 42001, 42313, PanelArea::InternalCoilWord},
    {false, 50001, 51000, PanelArea::DataRegister},
};

struct Area {
  std::uint8_t* bytes;  ///< Null for the EEPROM.
  std::size_t size;
};

template <std::size_t N>
Area AreaOf(std::uint8_t (&bytes)[N]) {
  return {bytes, N};
}

std::optional<Area> AreaOf(PanelArea area) {
  formats::LadderMemoryMap& memory = LadderMemory();
  switch (area) {
    case PanelArea::InternalCoil:
    case PanelArea::InternalCoilWord:
      return AreaOf(memory.InternalCoil);
    case PanelArea::SystemCoil:
      return AreaOf(memory.SystemCoil);
    case PanelArea::InputCoil:
    case PanelArea::InputCoilWord:
      return AreaOf(memory.InputCoil);
    case PanelArea::OutputCoil:
    case PanelArea::OutputCoilWord:
      return AreaOf(memory.OutputCoil);
    case PanelArea::Timer:
      return AreaOf(memory.TimerRegister);
    case PanelArea::SystemRegister:
      return AreaOf(memory.Sys_Reg_Arry);
    case PanelArea::DataRegister:
      return AreaOf(memory.Data_Reg_Arry);
    case PanelArea::Counter:
      return AreaOf(memory.CounterRegister);
    case PanelArea::Eeprom:
      return Area{nullptr, kEepromBytes};
  }
  return std::nullopt;
}

bool IsCoilArea(PanelArea area) {
  return area == PanelArea::InternalCoil || area == PanelArea::SystemCoil ||
         area == PanelArea::InputCoil || area == PanelArea::OutputCoil;
}

std::uint32_t ByteOffset(const PanelPlace& place) {
  if (place.area != PanelArea::Counter) return 2 * place.number;
  return 4 * place.number + (place.half == PanelPlace::Half::High ? 2 : 0);
}

/// Moves `count` bytes at `offset` of a register area; false when they leave it.
bool ReadBytes(const Area& area, std::uint32_t offset, std::uint8_t* out, unsigned count) {
  if (offset + count > area.size) return false;
  if (area.bytes != nullptr) {
    for (unsigned i = 0; i < count; ++i) out[i] = area.bytes[offset + i];
    return true;
  }
  return board::ReadEeprom(static_cast<std::uint16_t>(offset), {out, count}) == count;
}

bool WriteBytes(const Area& area, std::uint32_t offset, const std::uint8_t* in, unsigned count) {
  if (offset + count > area.size) return false;
  if (area.bytes != nullptr) {
    for (unsigned i = 0; i < count; ++i) area.bytes[offset + i] = in[i];
    return true;
  }
  // Word by word, so that no write crosses a page of the EEPROM; the bytes of the registers that
  // the board keeps for itself are left out.
  const RegisterRange& kept = ThisBuild().keptRetentive;
  for (unsigned i = 0; i < count; i += 2) {
    unsigned from = i;
    unsigned to = count - i < 2 ? count : i + 2;
    while (from < to && kept.Holds((offset + from) / 2)) ++from;
    while (to > from && kept.Holds((offset + to - 1) / 2)) --to;
    if (from < to &&
        !board::WriteEeprom(static_cast<std::uint16_t>(offset + from), {in + from, to - from})) {
      return false;
    }
  }
  return true;
}

std::uint32_t Pack(const std::uint8_t* bytes, unsigned count) {
  std::uint32_t value = 0;
  for (unsigned i = count; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

unsigned WidthOf(Shape shape) {
  switch (shape) {
    case Shape::Coil:
      return 0;
    case Shape::Byte:
      return 1;
    case Shape::DoubleWord:
      return 4;
    default:
      return 2;
  }
}

/// A value of a given shape, from the word or double word that holds it.
std::uint32_t Select(std::uint32_t whole, Shape shape, std::uint8_t selector) {
  switch (shape) {
    case Shape::Bit:
      return whole >> (selector & 15) & 1;
    case Shape::Byte:
      return whole >> (selector == 1 ? 8 : 0) & 0xFF;
    default:
      return whole;
  }
}

TagValue ReadShaped(const PanelPlace& place, Shape shape, std::uint8_t selector) {
  const TagValue whole = ReadFromPanelMemory(place, shape == Shape::Coil  ? 0
                                                    : WidthOf(shape) == 4 ? 4
                                                                          : 2);
  if (!whole.present) return {0, false};
  return {Select(whole.value, shape, selector), true};
}

TagValue ReadPanelOperand(const formats::TagReference& reference) {
  for (const PanelOperand& operand : kPanelOperands) {
    if (operand.letter == reference.letter) {
      return ReadShaped({operand.area, reference.number}, operand.shape, reference.selector);
    }
  }
  return {0, false};
}

Shape PlcShape(const formats::TagReference& reference) {
  switch (reference.letter) {
    case OperandLetter::PlcBit:
    case OperandLetter::PlcSlaveRegisterBit:
      return Shape::Bit;
    case OperandLetter::PlcByte:
      return Shape::Byte;
    case OperandLetter::PlcDoubleWord:
      if (reference.selector == formats::TagReference::kLowWordOnly ||
          reference.selector == formats::TagReference::kHighWordOnly) {
        return Shape::Word;
      }
      return Shape::DoubleWord;
    case OperandLetter::PlcQuadWord:
      return Shape::DoubleWord;
    default:
      return Shape::Word;
  }
}

/// A tag of a slave port's own area: a coil, or registers from the reference's number on, the
/// high word of a double word in the register after the low one.
TagValue ReadImageOperand(const SlaveImage& image, const formats::TagReference& reference,
                          Shape shape) {
  if (reference.letter == OperandLetter::PlcBit) {
    const std::optional<bool> coil = image.Coil(reference.number);
    if (!coil) return {0, false};
    return {*coil ? 1u : 0u, true};
  }
  const std::optional<std::uint16_t> low = image.Register(reference.number);
  if (!low) return {0, false};
  std::uint32_t whole = *low;
  if (shape == Shape::DoubleWord) {
    const std::optional<std::uint16_t> high = image.Register(reference.number + 1u);
    if (!high) return {0, false};
    whole |= std::uint32_t{*high} << 16;
  }
  return {Select(whole, shape, reference.selector), true};
}

TagValue ReadSlaveOperand(int port, const formats::TagReference& reference, Shape shape) {
  if (const SlaveImage image = SlaveImageOf(port)) return ReadImageOperand(image, reference, shape);
  const bool coil = reference.letter == OperandLetter::PlcBit;
  const std::optional<PanelPlace> place = MapSlaveAddress(coil, reference.number);
  if (!place) return {0, false};
  return ReadShaped(*place, coil ? Shape::Coil : shape, reference.selector);
}

TagValue ReadSlots(const PortTables& port, std::uint32_t first, Shape shape,
                   std::uint8_t selector) {
  const unsigned slots = shape == Shape::DoubleWord ? 2 : 1;
  const std::span<std::uint16_t> table = port.memory.tagTable;
  if (first + slots > table.size()) return {0, false};
  std::uint32_t whole = 0;
  bool present = true;
  for (unsigned i = slots; i-- > 0;) {
    whole = whole << 16 | table[first + i];
    present = present && !TagFailed(port, first + i);
  }
  return {Select(whole, shape, selector), present};
}

}  // namespace

std::uint32_t AddressNumber(std::string_view address) {
  std::size_t at = 0;
  while (at < address.size() && (address[at] < '0' || address[at] > '9')) ++at;
  std::uint32_t number = 0;
  for (; at < address.size() && address[at] >= '0' && address[at] <= '9'; ++at) {
    number = number * 10 + static_cast<std::uint32_t>(address[at] - '0');
    if (number > 0xFFFF) return 0xFFFF + 1;
  }
  return number;
}

std::optional<PanelPlace> MapSlaveAddress(bool bit, std::uint32_t address) {
  for (const SlaveRange& range : kSlaveRanges) {
    if (range.bit != bit || address < range.first || address > range.last) continue;
    const std::uint32_t offset = address - range.first;
    if (range.area == PanelArea::Counter) {
      // Two addresses a counter: the odd one its low half, the even one its high half.
      return PanelPlace{range.area, offset / 2,
                        offset % 2 == 0 ? PanelPlace::Half::Low : PanelPlace::Half::High};
    }
    return PanelPlace{range.area, offset};
  }
  return std::nullopt;
}

TagValue ReadFromPanelMemory(const PanelPlace& place, unsigned bytes) {
  const std::optional<Area> area = AreaOf(place.area);
  if (!area) return {0, false};
  if (IsCoilArea(place.area) && bytes == 0) {
    if (place.number / 8 >= area->size) return {0, false};
    return {area->bytes[place.number / 8] >> place.number % 8 & 1u, true};
  }
  if (place.area == PanelArea::Counter && place.half != PanelPlace::Half::Both && bytes > 2) {
    bytes = 2;
  }
  std::uint8_t read[4] = {};
  if (bytes > 4 || !ReadBytes(*area, ByteOffset(place), read, bytes)) return {0, false};
  return {Pack(read, bytes), true};
}

bool WriteToPanelMemory(const PanelPlace& place, std::uint32_t value, unsigned bytes,
                        bool highByte) {
  const std::optional<Area> area = AreaOf(place.area);
  if (!area) return false;
  if (IsCoilArea(place.area) && bytes == 0) {
    if (place.number / 8 >= area->size) return false;
    const auto mask = static_cast<std::uint8_t>(1u << place.number % 8);
    std::uint8_t& byte = area->bytes[place.number / 8];
    byte = static_cast<std::uint8_t>((value & 1) != 0 ? byte | mask : byte & ~mask);
    return true;
  }
  if (place.area == PanelArea::Counter && place.half != PanelPlace::Half::Both && bytes > 2) {
    bytes = 2;
  }
  if (bytes > 4) return false;
  const std::uint8_t written[4] = {
      static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
      static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  return WriteBytes(*area, ByteOffset(place) + (highByte ? 1 : 0), written, bytes);
}

TagValue ReadDataFromTagTable(const formats::TagReference& reference) {
  if (reference.location == formats::Port::Own) return ReadPanelOperand(reference);
  const auto port = static_cast<int>(reference.location);
  if (port < 1 || port > kPlcPorts) return {0, false};
  const PortTables& tables = TablesOf(port);
  const Shape shape = PlcShape(reference);
  if (tables.slave) return ReadSlaveOperand(port, reference, shape);
  return ReadSlots(tables, reference.number, shape, reference.selector);
}

bool ServedByPanel(const formats::NodeRecord& node) {
  const std::uint8_t code = node.plc.plcCode;
  // An RTU slave of any model but the older one serves the panel's map, on the wire as here.
  return (code == formats::kPlcModbusRtuSlave && node.plc.model != kOwnAreaModel) ||
         (code == formats::kPlcModbusTcpSlave && node.plc.model == 1);
}

namespace {

std::optional<PanelArea> AreaByLetter(char letter) {
  constexpr PanelArea kAreas[] = {
      PanelArea::InternalCoil,  PanelArea::SystemCoil,     PanelArea::InputCoil,
      PanelArea::OutputCoil,    PanelArea::Timer,          PanelArea::InternalCoilWord,
      PanelArea::InputCoilWord, PanelArea::OutputCoilWord, PanelArea::SystemRegister,
      PanelArea::DataRegister,  PanelArea::Counter,        PanelArea::Eeprom,
  };
  for (const PanelArea area : kAreas) {
    if (static_cast<char>(area) == letter) return area;
  }
  return std::nullopt;
}

/// The number of a served node's tag: its Modbus address, the digits after the type's prefix.
std::uint32_t ServedAddressNumber(std::string_view address) {
  return address.empty() ? 0 : AddressNumber(address.substr(1));
}

/// Writes a tag of a slave port's own area.
WriteResult WriteImageTag(const SlaveImage& image, const FoundTag& found, std::uint32_t value) {
  const formats::TagRecord& tag = *found.tag;
  const std::uint32_t n = ServedAddressNumber(tag.Address());
  bool written = false;
  switch (tag.dataKind) {
    case formats::DataKind::Coil:
      written = image.SetCoil(n, (value & 1) != 0);
      break;
    case formats::DataKind::RegisterBit: {
      const std::optional<std::uint16_t> word = image.Register(n);
      const auto mask = static_cast<std::uint16_t>(1u << (tag.bitNumber & 15));
      written = word && image.SetRegister(n, static_cast<std::uint16_t>(
                                                 (value & 1) != 0 ? *word | mask : *word & ~mask));
      break;
    }
    default: {
      const std::optional<std::uint16_t> word = image.Register(n);
      if (!word) break;
      if (tag.byteCount == 1) {
        const unsigned shift = tag.byteSelect == 1 ? 8 : 0;
        const auto mask = static_cast<std::uint16_t>(0xFFu << shift);
        written = image.SetRegister(
            n, static_cast<std::uint16_t>((*word & ~mask) | (value & 0xFF) << shift));
      } else if (tag.byteCount == 4) {
        written = image.Register(n + 1) &&
                  image.SetRegister(n, static_cast<std::uint16_t>(value)) &&
                  image.SetRegister(n + 1, static_cast<std::uint16_t>(value >> 16));
      } else {
        written = image.SetRegister(n, static_cast<std::uint16_t>(value));
      }
      break;
    }
  }
  return written ? WriteResult::Written : WriteResult::Refused;
}

}  // namespace

std::optional<PanelPlace> PanelPlaceOf(const FoundTag& found) {
  const formats::TagRecord& tag = *found.tag;
  const std::string_view address = tag.Address();
  if (found.node->type != formats::NodeType::Own) {
    return MapSlaveAddress(tag.dataKind == formats::DataKind::Coil, ServedAddressNumber(address));
  }
  const std::uint32_t number = AddressNumber(address);
  const std::optional<PanelArea> area = address.empty() ? std::nullopt : AreaByLetter(address[0]);
  if (!area) return std::nullopt;
  return PanelPlace{*area, number};
}

bool IsScreenRegister(const FoundTag& found) {
  if (!found || found.tag->dataKind != formats::DataKind::Register) return false;
  if (found.node->type != formats::NodeType::Own && !ServedByPanel(*found.node)) return false;
  const std::optional<PanelPlace> place = PanelPlaceOf(found);
  return place && place->area == PanelArea::SystemRegister &&
         place->number == static_cast<unsigned>(formats::SystemRegister::Screen);
}

WriteResult WriteTag(const FoundTag& found, std::uint32_t value) {
  if (!found) return WriteResult::Refused;
  const bool own = found.node->type == formats::NodeType::Own;
  if (!own && InSlaveImage(*found.node)) {
    return WriteImageTag(SlaveImageOf(static_cast<int>(found.node->port)), found, value);
  }
  if (!own && !ServedByPanel(*found.node)) return WriteResult::ForPlc;
  const std::optional<PanelPlace> place = PanelPlaceOf(found);
  if (!place) return own ? WriteResult::Refused : WriteResult::ForPlc;

  const formats::TagRecord& tag = *found.tag;
  bool written = false;
  switch (tag.dataKind) {
    case formats::DataKind::Coil:
      written = WriteToPanelMemory(*place, value & 1, 0);
      break;
    case formats::DataKind::RegisterBit: {
      const TagValue word = ReadFromPanelMemory(*place, 2);
      const auto mask = 1u << (tag.bitNumber & 15);
      written =
          word.present &&
          WriteToPanelMemory(*place, (value & 1) != 0 ? word.value | mask : word.value & ~mask, 2);
      break;
    }
    default:
      written = WriteToPanelMemory(*place, value, tag.byteCount == 0 ? 2 : tag.byteCount,
                                   tag.byteCount == 1 && tag.byteSelect == 1);
      break;
  }
  return written ? WriteResult::Written : WriteResult::Refused;
}

}  // namespace orvek::firmware
