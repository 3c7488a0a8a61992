// The panel's memory as the screen monitor sees it: the areas that a tag's letter names, the
// blocks in which they are polled, and the monitor's copy of what it last read.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/bytes.h"
#include "platform/os/files.h"
#include "platform/os/status.h"

namespace orvek::scrwatch {

class ModbusMaster;

enum class AreaKind : std::uint8_t { Register, Counter, Coil, Constant };

/// One area of the panel's memory, as its slave map serves it.
struct PanelArea {
  char letter;
  const char* name;  ///< As the block dialog words it.
  AreaKind kind;
  int wireAddress;    ///< Of number 0.
  int capacity;       ///< Of the monitor's copy: values, counters or coils.
  int blockLimit;     ///< A new block must end within this many.
  const char* range;  ///< As the block dialog shows it.
};

/// The letters in the order of the block dialog's list of ranges.
const std::vector<PanelArea>& PanelAreas();
const PanelArea* FindArea(char letter);

/// A tag's address as the monitor can poll it: its area and its number within the copy.
struct TagAddress {
  const PanelArea* area;
  int number;
};

/// A block is named by the text of its first tag, which therefore holds no more.
inline constexpr std::size_t kLongestBlockName = 11;

/// The letter and the decimal number after it. None for a text that the monitor cannot poll: too
/// long, of an unknown letter, or with a number beyond the copy of its area. Such a row keeps the
/// text it has.
std::optional<TagAddress> ParseTagAddress(std::string_view text);

/// A stretch of one area that is read with one request.
struct MonitorBlock {
  std::string name;  ///< The address of its first element.
  int size = 0;      ///< Registers, counters or coils.

  bool operator==(const MonitorBlock&) const = default;
};

/// The addresses of "STagInfo.bin" without repeats, then the user's blocks' addresses that are
/// not among them. A file that cannot be read is refused with its message, and adds nothing.
Result<std::vector<std::string>> LoadTagAddressList(const Path& tagInfoFile,
                                                    const std::vector<std::string>& userAddresses);

/// Sorts as the grid does, byte by byte.
void SortTagAddressList(std::vector<std::string>& addresses);

/// The blocks that cover the addresses, of at most `blockSize` registers from the first tag to the
/// last one within them, and coils in aligned runs of 64 up to the end of their area.
std::vector<MonitorBlock> BuildBlockList(const std::vector<std::string>& addresses,
                                         int blockSize = 16);

/// The monitor's copy of the panel's memory: a value for each register (a counter's two words as
/// one), and each coil as a bit. The polling thread writes it while the window reads it.
class RegisterImage {
 public:
  RegisterImage();
  void Clear();

  std::int32_t Value(const TagAddress& at) const;
  /// A coil becomes 1 only for the value 1.
  void Store(const TagAddress& at, std::int32_t value);
  void StoreCoilBytes(const PanelArea& area, int firstByte, ByteView bytes);

  /// What the Value column shows for the address: the copy's value, a constant's own number, or
  /// none for a row whose cell keeps its text.
  std::optional<std::string> Shown(std::string_view address) const;

 private:
  std::vector<std::int32_t>* Registers(char letter);
  const std::vector<std::int32_t>* Registers(char letter) const;
  Bytes* Coils(char letter);
  const Bytes* Coils(char letter) const;

  std::array<std::vector<std::int32_t>, 8> registers_;
  std::array<Bytes, 4> coils_;
  mutable std::mutex mutex_;
};

/// Reads one block into the copy; the copy changes only when the read succeeds. True as well for
/// a block that no request reads.
bool ReadBlock(ModbusMaster& master, const MonitorBlock& block, int tries, RegisterImage& image);

/// Writes a value typed in the Value column of the address to the panel, and into the copy only
/// once the panel has taken it. A counter is written word by word, its low word first.
std::uint16_t WriteValue(ModbusMaster& master, std::string_view address, std::int64_t value,
                         RegisterImage& image);

/// The largest value that may be typed for the address: "1" for coils, "65535" otherwise.
std::string LargestValueText(std::string_view address);

}  // namespace orvek::scrwatch
