#include "tools/scrwatch/monitor/panel_memory.h"

#include <algorithm>
#include <charconv>

#include "formats/tag_info_file.h"
#include "platform/os/files.h"
#include "tools/scrwatch/monitor/modbus_master.h"

namespace orvek::scrwatch {
namespace {

constexpr int kRegisterCapacity = 2000;
constexpr int kCoilCapacity = 800;
/// Coils are polled in runs of this many, each starting at a multiple of it.
constexpr int kCoilRun = 64;

const std::vector<PanelArea> kAreas = {
    {'D', "Data Register", AreaKind::Register, 50000, kRegisterCapacity, 1000,
     "( D0000  to  D0999 )"},
    {'R', "Retentive Register", AreaKind::Register, 30000, kRegisterCapacity, 1400,
     "( R0000  to  R1399 )"},
    {'S', "System Register", AreaKind::Register, 20000, 64, 64, "( S0000  to  S0063 )"},
    {'J', "Internal Register", AreaKind::Register, 42000, kRegisterCapacity, 313,
     "( J0000  to  J0312 )"},
    {'U', "Input Register", AreaKind::Register, 40000, kRegisterCapacity, 7,
     "( U0000  to  U0006 )"},
    {'L', "Output Register", AreaKind::Register, 41000, kRegisterCapacity, 7,
     "( L0000  to  L0006 )"},
    {'C', "Counter Register", AreaKind::Counter, 10000, kRegisterCapacity, 178,
     "( C0000  to  C0177 )"},
    {'T', "Timer Register", AreaKind::Register, 0, kRegisterCapacity, 128, "( T0000  to  T0127 )"},
    {'s', "System Coil", AreaKind::Coil, 20000, kCoilCapacity, 100, "( s0000  to  s0099 )"},
    {'B', "Internal Coil", AreaKind::Coil, 30000, 40000, 5000, "( B0000  to B4999 )"},
    {'X', "Input Coil", AreaKind::Coil, 0, kCoilCapacity, 100, "( X0000  to  X099 )"},
    {'Y', "Output Coil", AreaKind::Coil, 10000, kCoilCapacity, 100, "( Y0000  to  Y099 )"},
    {'K', "constant", AreaKind::Constant, 0, 0, 0, ""},
};

/// The registers' letters in the order of the copy's arrays.
constexpr std::string_view kRegisterLetters = "DRSJULTC";
constexpr std::string_view kCoilLetters = "XYsB";

/// The number within the panel's area, which ends before the copy's.
int LastCoil(char letter) { return FindArea(letter)->blockLimit - 1; }

std::string NameOf(char letter, int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%04d", letter, number);
  return name;
}

bool IsRegisterArea(const PanelArea& area) {
  return area.kind == AreaKind::Register || area.kind == AreaKind::Counter;
}

}  // namespace

const std::vector<PanelArea>& PanelAreas() { return kAreas; }

const PanelArea* FindArea(char letter) {
  for (const PanelArea& area : kAreas) {
    if (area.letter == letter) return &area;
  }
  return nullptr;
}

std::optional<TagAddress> ParseTagAddress(std::string_view text) {
  if (text.empty() || text.size() > kLongestBlockName) return std::nullopt;
  const PanelArea* area = FindArea(text[0]);
  if (area == nullptr) return std::nullopt;
  // The number is the digits that follow the letter, as far as they go.
  int number = 0;
  const std::string_view digits = text.substr(1);
  if (!digits.empty() && digits[0] >= '0' && digits[0] <= '9') {
    // Too many digits for a number is a number beyond every area.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc()) {
      return std::nullopt;
    }
  }
  if (area->kind != AreaKind::Constant && number >= area->capacity) return std::nullopt;
  return TagAddress{area, number};
}

Result<std::vector<std::string>> LoadTagAddressList(const Path& tagInfoFile,
                                                    const std::vector<std::string>& userAddresses) {
  const auto file = os::ReadFile(tagInfoFile);
  if (!file) return Refusal{"Error in Opening file STagInfo.bin", "Screen Monitor"};

  std::vector<std::string> addresses;
  const auto add = [&](std::string text) {
    if (!text.empty() && std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
      addresses.push_back(std::move(text));
    }
  };
  formats::ReadTagInfo(*file, [&](std::string_view text) { add(std::string(text)); });
  for (const std::string& address : userAddresses) add(address);
  return addresses;
}

void SortTagAddressList(std::vector<std::string>& addresses) {
  // std::string compares its characters as unsigned bytes.
  std::stable_sort(addresses.begin(), addresses.end());
}

std::vector<MonitorBlock> BuildBlockList(const std::vector<std::string>& addresses, int blockSize) {
  std::vector<MonitorBlock> blocks;
  const auto covering = [&](const PanelArea& area, int number) {
    return std::find_if(blocks.begin(), blocks.end(), [&](const MonitorBlock& block) {
      const auto start = ParseTagAddress(block.name);
      return start->area == &area && number >= start->number && number < start->number + block.size;
    });
  };
  for (const std::string& text : addresses) {
    const auto address = ParseTagAddress(text);
    if (!address) continue;
    const PanelArea& area = *address->area;
    if (IsRegisterArea(area)) {
      if (covering(area, address->number) == blocks.end()) blocks.push_back({text, blockSize});
      continue;
    }
    const int start = address->number / kCoilRun * kCoilRun;
    int size = 0;
    if (area.kind == AreaKind::Coil) {
      size = std::min(kCoilRun, LastCoil(area.letter) - start + 1);
      if (size <= 0) continue;
    }
    MonitorBlock block{NameOf(area.letter, start), size};
    if (std::find_if(blocks.begin(), blocks.end(),
                     [&](const MonitorBlock& b) { return b.name == block.name; }) == blocks.end()) {
      blocks.push_back(block);
    }
  }

  // A register block ends at the last tag within it.
  for (MonitorBlock& block : blocks) {
    const auto start = ParseTagAddress(block.name);
    if (!IsRegisterArea(*start->area)) continue;
    int last = start->number;
    for (const std::string& text : addresses) {
      const auto address = ParseTagAddress(text);
      if (address && address->area == start->area && address->number >= start->number &&
          address->number < start->number + block.size) {
        last = std::max(last, address->number);
      }
    }
    block.size = last - start->number + 1;
  }
  return blocks;
}

RegisterImage::RegisterImage() {
  for (std::size_t i = 0; i < kRegisterLetters.size(); ++i) {
    registers_[i].resize(static_cast<std::size_t>(FindArea(kRegisterLetters[i])->capacity));
  }
  for (std::size_t i = 0; i < kCoilLetters.size(); ++i) {
    coils_[i].resize(static_cast<std::size_t>(FindArea(kCoilLetters[i])->capacity / 8));
  }
}

void RegisterImage::Clear() {
  const std::lock_guard lock(mutex_);
  for (auto& values : registers_) std::fill(values.begin(), values.end(), 0);
  for (auto& bits : coils_) std::fill(bits.begin(), bits.end(), 0);
}

std::vector<std::int32_t>* RegisterImage::Registers(char letter) {
  const auto at = kRegisterLetters.find(letter);
  return at == std::string_view::npos ? nullptr : &registers_[at];
}
const std::vector<std::int32_t>* RegisterImage::Registers(char letter) const {
  return const_cast<RegisterImage*>(this)->Registers(letter);
}
Bytes* RegisterImage::Coils(char letter) {
  const auto at = kCoilLetters.find(letter);
  return at == std::string_view::npos ? nullptr : &coils_[at];
}
const Bytes* RegisterImage::Coils(char letter) const {
  return const_cast<RegisterImage*>(this)->Coils(letter);
}

std::int32_t RegisterImage::Value(const TagAddress& at) const {
  const std::lock_guard lock(mutex_);
  const auto n = static_cast<std::size_t>(at.number);
  if (const auto* values = Registers(at.area->letter)) return (*values)[n];
  if (const auto* bits = Coils(at.area->letter)) return (*bits)[n / 8] >> n % 8 & 1;
  return at.number;
}

void RegisterImage::Store(const TagAddress& at, std::int32_t value) {
  const std::lock_guard lock(mutex_);
  const auto n = static_cast<std::size_t>(at.number);
  if (auto* values = Registers(at.area->letter)) {
    (*values)[n] = value;
  } else if (auto* bits = Coils(at.area->letter)) {
    const auto mask = static_cast<std::uint8_t>(1u << n % 8);
    (*bits)[n / 8] =
        static_cast<std::uint8_t>(value == 1 ? (*bits)[n / 8] | mask : (*bits)[n / 8] & ~mask);
  }
}

void RegisterImage::StoreCoilBytes(const PanelArea& area, int firstByte, ByteView bytes) {
  const std::lock_guard lock(mutex_);
  Bytes* bits = Coils(area.letter);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(firstByte) + i;
    if (at < bits->size()) (*bits)[at] = bytes[i];
  }
}

std::optional<std::string> RegisterImage::Shown(std::string_view text) const {
  const auto address = ParseTagAddress(text);
  if (!address) return std::nullopt;
  return std::to_string(Value(*address));
}

bool ReadBlock(ModbusMaster& master, const MonitorBlock& block, int tries, RegisterImage& image) {
  const auto start = ParseTagAddress(block.name);
  if (!start) return true;
  const PanelArea& area = *start->area;
  const int n = start->number;
  switch (area.kind) {
    case AreaKind::Register:
    case AreaKind::Counter: {
      const bool counter = area.kind == AreaKind::Counter;
      std::vector<std::uint16_t> values;
      const int address = area.wireAddress + (counter ? 2 * n : n);
      if (master.ReadHoldingRegisters(address, counter ? 2 * block.size : block.size, values,
                                      tries) != kOk) {
        return false;
      }
      for (int k = 0; k < block.size && n + k < area.capacity; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const std::int32_t value =
            counter ? static_cast<std::int32_t>(std::uint32_t{values[2 * at + 1]} << 16 |
                                                values[2 * at])
                    : values[at];
        image.Store({&area, n + k}, value);
      }
      return true;
    }
    case AreaKind::Coil: {
      Bytes bits;
      if (master.ReadCoils(area.wireAddress + n, block.size, bits, tries) != kOk) return false;
      image.StoreCoilBytes(area, n / 8, bits);
      return true;
    }
    case AreaKind::Constant:
      break;
  }
  return true;
}

std::uint16_t WriteValue(ModbusMaster& master, std::string_view text, std::int64_t value,
                         RegisterImage& image) {
  const auto address = ParseTagAddress(text);
  if (!address) return kOk;
  const PanelArea& area = *address->area;
  const int n = address->number;
  const auto stored = static_cast<std::int32_t>(value);
  std::uint16_t status = kOk;
  switch (area.kind) {
    case AreaKind::Register:
      status = master.WriteSingleRegister(area.wireAddress + n, stored);
      break;
    case AreaKind::Counter:
      status = master.WriteSingleRegister(area.wireAddress + 2 * n, stored & 0xFFFF);
      if (status == kOk) {
        status = master.WriteSingleRegister(
            area.wireAddress + 2 * n + 1,
            static_cast<std::int32_t>(static_cast<std::uint32_t>(stored) >> 16));
      }
      break;
    case AreaKind::Coil:
      status = master.WriteSingleCoil(area.wireAddress + n, stored);
      break;
    case AreaKind::Constant:
      return kOk;
  }
  if (status == kOk) image.Store(*address, stored);
  return status;
}

std::string LargestValueText(std::string_view text) {
  const PanelArea* area = text.empty() ? nullptr : FindArea(text[0]);
  return area != nullptr && area->kind == AreaKind::Coil ? "1" : "65535";
}

}  // namespace orvek::scrwatch
