// The values of tags: read by the `TagReference` that screens and tasks name them by, from the
// panel's own memory or from a PLC port's tag table, and written into the panel's memory by the
// tag that the node section describes.
#pragma once

#include <cstdint>
#include <optional>

#include "firmware/common/application_reader.h"
#include "formats/tag_reference.h"

namespace orvek::firmware {

struct TagValue {
  /// A bit reads 0 or 1, a byte 0 to 255; wider values have their least significant byte first.
  std::uint32_t value = 0;
  /// False for a PLC value that has not been read or whose last read failed, or a tag outside the
  /// memory it names. A failed PLC value still reads as last received (0 before any), so that a
  /// picture drawn while the port engine marks it failed shows that value, never a made-up 0.
  bool present = true;
};

/// The present value of a tag. A PLC double word takes slot n as its low word and n + 1 as its
/// high word; on a slave port the number is a Modbus address of the panel's own memory.
TagValue ReadDataFromTagTable(const formats::TagReference& reference);

/// The areas of the panel's own memory, by the first letter of a tag's address.
enum class PanelArea : char {
  InternalCoil = 'B',
  SystemCoil = 's',
  InputCoil = 'X',
  OutputCoil = 'Y',
  Timer = 'T',
  InternalCoilWord = 'J',
  InputCoilWord = 'U',
  OutputCoilWord = 'L',
  SystemRegister = 'S',
  DataRegister = 'D',
  Counter = 'C',
  Eeprom = 'R',
};

/// A place in the panel's memory: an area and its register or coil counted from 0. A counter
/// names both its halves, or one of them alone.
struct PanelPlace {
  enum class Half : std::uint8_t { Both, Low, High };

  PanelArea area;
  std::uint32_t number = 0;
  Half half = Half::Both;
};

/// Where a Modbus address of a node that the panel serves itself lies in its memory: for a bit
/// tag among the coils, else among the registers. Empty outside the map.
std::optional<PanelPlace> MapSlaveAddress(bool bit, std::uint32_t address);

/// Writes the `bytes` least significant bytes of `value` to a register, or a coil's bit (0 or 1),
/// or with `highByte` one byte to a register's high byte. False, with nothing written, when the
/// place lies outside its area. The retentive registers that the build keeps are left as they
/// are, and the others written.
bool WriteToPanelMemory(const PanelPlace& place, std::uint32_t value, unsigned bytes,
                        bool highByte = false);

/// Reads the word or coil at a place; `present` is false outside its area.
TagValue ReadFromPanelMemory(const PanelPlace& place, unsigned bytes);

/// Whether the panel itself serves a node as Modbus slave, so that its tags lie in panel memory:
/// an RTU slave of any but the older model, or a TCP slave of model 1.
bool ServedByPanel(const formats::NodeRecord& node);

/// Where a tag of the own node, or of a node that the panel serves, lies in panel memory.
std::optional<PanelPlace> PanelPlaceOf(const FoundTag& found);

enum class WriteResult : std::uint8_t {
  Written,  ///< Into the panel's memory.
  ForPlc,   ///< The tag lies in a PLC: its value goes out through the port's command queue.
  Refused,  ///< The tag names no memory of the panel.
};

/// Whether a tag is the screen register, whole, in the panel's memory or a node it serves.
bool IsScreenRegister(const FoundTag& found);

/// Writes a tag of the panel's memory, or of a node that the panel serves itself as Modbus slave:
/// a coil takes bit 0 of `value`, a bit of a register changes that bit alone, a register takes
/// its byte count.
WriteResult WriteTag(const FoundTag& tag, std::uint32_t value);

/// The register or coil number of a panel tag's address text, as the configuration program
/// numbers it.
std::uint32_t AddressNumber(std::string_view address);

}  // namespace orvek::firmware
