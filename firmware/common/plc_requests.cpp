#include "firmware/common/plc_requests.h"

#include <algorithm>
#include <atomic>
#include <iterator>

#include "firmware/common/application_area.h"
#include "firmware/common/bcd.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/plc_engine.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/slave_image.h"
#include "firmware/common/tag_values.h"
#include "firmware/common/variant.h"
#include "firmware/common/wait.h"
#include "formats/node_records.h"

namespace orvek::firmware {

PortFormats portFormats[3];

namespace {

/// The drivers whose floats take the port's float word order; port 3 adds two of its own.
constexpr std::uint8_t kFloatOrderCodes[] = {58, 9};
constexpr std::uint8_t kFloatOrderCodesPort3[] = {58, 9, 132, 183};
/// Written four registers a request.
constexpr std::uint8_t kFourRegisterWritePlc = 2;
/// Drivers whose addresses count bytes, so that a block of n registers spans 2n.
constexpr std::uint8_t kByteAddressedPlcs[] = {77, 29};
/// The driver whose address texts hold eight hexadecimal digits after their first character.
constexpr std::uint8_t kHexAddressedPlc = 176;
constexpr std::size_t kHexDigits = 8;

/// The engine of a PLC port; the Ethernet port's only while it runs as a master.
PlcPort* EngineOf(int port) {
  if (port == 3 && !EthernetMasterRuns()) return nullptr;
  if (port < 1 || port > kPlcPorts) return nullptr;
  return &PlcPortOf(port);
}

template <std::size_t N>
bool Among(const std::uint8_t (&codes)[N], std::uint8_t code) {
  return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

bool WordsExchange(int port, std::uint8_t plcCode, bool isFloat) {
  const PortFormats& formats = portFormats[port - 1];
  if (isFloat) {
    const bool driverAsks =
        port == 3 ? Among(kFloatOrderCodesPort3, plcCode) : Among(kFloatOrderCodes, plcCode);
    return formats.floatWordOrder && driverAsks;
  }
  return formats.integerWordOrder;
}

std::uint16_t Swapped(std::uint16_t word) {
  return static_cast<std::uint16_t>(word >> 8 | (word & 0xFF) << 8);
}

/// A register as it goes on the line, or as it came: both ways the port's byte order applies.
std::uint16_t OnLine(int port, std::uint16_t word) {
  return portFormats[port - 1].byteSwap ? Swapped(word) : word;
}

/// Waits while the entry is busy, keeping the PC link alive. False when the node went away or
/// the port did not finish in time.
bool AwaitFree(PlcPort& engine, std::uint16_t node) {
  // A serial port's nodes have 8-bit addresses.
  if (node > 0xFF) return false;
  const auto address = static_cast<std::uint8_t>(node);
  const bool ended = WaitServing(kCommandWaitSteps, [&] {
    // The Ethernet port's requests go out from the main thread, this wait's too.
    if (engine.transmit != nullptr) CheckEthComm();
    return engine.command.pending == 0 || !NodeIsAttached(engine, address);
  });
  return ended && engine.command.pending == 0 && NodeIsAttached(engine, address);
}

/// Drops a request that was given up, so that the engine does not send it later.
void Drop(PlcPort& engine) {
  engine.command.pending = 0;
  engine.command.letter = 0;
}

/// What the node of a PLC tag needs of a request.
struct Request {
  int port;
  std::uint16_t node;
  std::uint8_t plcCode;
};

Request RequestOf(const FoundTag& tag) {
  return {static_cast<int>(tag.node->port), tag.node->address, tag.node->plc.plcCode};
}

/// Fills the entry's head; the caller fills the data and raises `pending` last.
void FillHead(PlcPort& engine, const Request& request, char letter, std::string_view address,
              unsigned bytes) {
  CommandEntry& command = engine.command;
  command.writing = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  command.letter = letter;
  command.node = static_cast<std::uint8_t>(request.node);
  const std::size_t length = std::min(address.size(), sizeof(command.address));
  std::copy_n(address.data(), length, command.address);
  command.addressLength = static_cast<std::uint8_t>(length);
  command.dataBytes = static_cast<std::uint8_t>(bytes);
  std::fill(std::begin(command.words), std::end(command.words), std::uint16_t{0});
}

void Raise(PlcPort& engine) {
  // The engine's interrupt reads the entry once `pending` is up: everything is in it before.
  std::atomic_signal_fence(std::memory_order_release);
  engine.command.pending = 1;
  engine.command.writing = 0;
}

/// Writes `words` registers from `address` on, as one request.
bool QueueWords(const Request& request, char letter, std::string_view address,
                std::span<const std::uint16_t> words, unsigned bytes) {
  PlcPort* engine = EngineOf(request.port);
  if (engine == nullptr || !AwaitFree(*engine, request.node)) return false;
  FillHead(*engine, request, letter, address, bytes);
  for (std::size_t i = 0; i < words.size() && i < std::size(engine->command.words); ++i) {
    engine->command.words[i] = OnLine(request.port, words[i]);
  }
  Raise(*engine);
  return true;
}

/// Reads registers from `address` on into `words`, waiting for the answer.
bool FetchWords(const Request& request, std::string_view address, std::span<std::uint16_t> words,
                unsigned bytes) {
  PlcPort* engine = EngineOf(request.port);
  if (engine == nullptr || !AwaitFree(*engine, request.node)) return false;
  engine->taskIgnore = 0;
  FillHead(*engine, request, 'R', address, bytes);
  Raise(*engine);
  if (!AwaitFree(*engine, request.node) || engine->taskIgnore != 0) {
    Drop(*engine);
    return false;
  }
  for (std::size_t i = 0; i < words.size() && i < std::size(engine->command.words); ++i) {
    words[i] = OnLine(request.port, engine->command.words[i]);
  }
  return true;
}

unsigned BytesOf(const formats::TagRecord& tag) {
  return tag.byteCount == 0 || tag.byteCount > 4 ? 2 : tag.byteCount;
}

}  // namespace

void LoadPortFormats() {
  const formats::UnitSettingsBlock& unit = ApplicationHeader().unit;
  portFormats[0] = {unit.byteSwap1 != 0, unit.floatWordOrder1 != 0, unit.integerWordOrder1 != 0};
  portFormats[1] = {unit.byteSwap2 != 0, unit.floatWordOrder2 != 0, unit.integerWordOrder2 != 0};
  const std::uint8_t port3 = unit.port3Formats;
  portFormats[2] = {(port3 & formats::UnitSettingsBlock::kPort3ByteSwap) != 0,
                    (port3 & formats::UnitSettingsBlock::kPort3FloatWordOrder) != 0,
                    (port3 & formats::UnitSettingsBlock::kPort3IntegerWordOrder) != 0};
}

bool NodePresent(int port, std::uint16_t node) {
  const PlcPort* engine = EngineOf(port);
  return engine != nullptr && node < 256 &&
         NodeIsAttached(*engine, static_cast<std::uint8_t>(node));
}

bool IsPlcTag(const FoundTag& tag) {
  return tag && tag.node->type != formats::NodeType::Own && !ServedByPanel(*tag.node) &&
         !InSlaveImage(*tag.node);
}

bool SendPortCommand(const FoundTag& tag, std::uint32_t value, bool isFloat) {
  if (!IsPlcTag(tag)) return false;
  const Request request = RequestOf(tag);
  const unsigned bytes = BytesOf(*tag.tag);
  std::uint16_t words[2] = {static_cast<std::uint16_t>(value & 0xFFFF),
                            static_cast<std::uint16_t>(value >> 16)};
  if (bytes == 4 && WordsExchange(request.port, request.plcCode, isFloat)) {
    std::swap(words[0], words[1]);
  }
  return QueueWords(request, 'W', tag.tag->Address(), std::span(words).first(bytes == 4 ? 2 : 1),
                    bytes);
}

std::optional<std::uint32_t> SendEntryToCMDQ(const FoundTag& tag, bool isFloat) {
  if (!IsPlcTag(tag)) return std::nullopt;
  const Request request = RequestOf(tag);
  const unsigned bytes = BytesOf(*tag.tag);
  std::uint16_t words[2] = {};
  if (!FetchWords(request, tag.tag->Address(), words, bytes)) return std::nullopt;
  if (bytes == 4 && WordsExchange(request.port, request.plcCode, isFloat)) {
    std::swap(words[0], words[1]);
  }
  return static_cast<std::uint32_t>(words[0]) | (bytes == 4 ? std::uint32_t{words[1]} << 16 : 0);
}

void SetAddressNumber(std::span<char> text, std::uint32_t number, std::uint8_t plcCode) {
  if (plcCode == kHexAddressedPlc) {
    for (std::size_t i = 0; i < kHexDigits && 1 + i < text.size(); ++i) {
      const unsigned digit = number >> (4 * (kHexDigits - 1 - i)) & 0xF;
      text[1 + i] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
    }
    return;
  }
  // The first character is never a digit of the number: it names the memory.
  for (std::size_t at = text.size(); at > 1 && number != 0;) {
    --at;
    if (text[at] < '0' || text[at] > '9') continue;
    text[at] = static_cast<char>('0' + number % 10);
    number /= 10;
  }
}

std::uint32_t AddressTextNumber(std::string_view text, std::uint8_t plcCode) {
  std::uint32_t number = 0;
  if (plcCode == kHexAddressedPlc) {
    for (std::size_t i = 1; i <= kHexDigits && i < text.size(); ++i) {
      const char c = text[i];
      const unsigned digit = c >= 'A' ? static_cast<unsigned>(c - 'A' + 10) : c - '0';
      number = number << 4 | (digit & 0xF);
    }
    return number;
  }
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (text[at] >= '0' && text[at] <= '9') number = number * 10 + (text[at] - '0');
  }
  return number;
}

namespace {

/// A run of PLC registers: where it starts and how many go in one request.
struct BlockRun {
  Request request;
  char address[16] = {};
  std::size_t addressLength = 0;
  std::uint32_t first = 0;
  unsigned chunk = 1;
  unsigned step = 1;   ///< Address units a register.
  bool slave = false;  ///< The panel serves the node itself: its memory is the block.
  SlaveImage image;    ///< Or the slave port's own area is.
};

/// At most what the port's entry holds: a larger block of the node goes in several requests.
constexpr unsigned kMostWordsARequest =
    sizeof(CommandEntry::words) / sizeof(CommandEntry::words[0]);

std::optional<BlockRun> RunOf(const FoundTag& tag, bool writing) {
  if (!tag) return std::nullopt;
  BlockRun run;
  run.request = RequestOf(tag);
  run.slave = ServedByPanel(*tag.node);
  if (InSlaveImage(*tag.node)) run.image = SlaveImageOf(static_cast<int>(tag.node->port));
  const std::string_view address = tag.tag->Address();
  run.addressLength = std::min(address.size(), sizeof(run.address));
  std::copy_n(address.data(), run.addressLength, run.address);
  run.first = AddressTextNumber({run.address, run.addressLength}, run.request.plcCode);
  unsigned chunk = tag.block != nullptr ? tag.block->Layout().words : 1;
  if (run.request.plcCode == formats::kPlcSingleRegister) chunk = 1;
  if (writing && run.request.plcCode == kFourRegisterWritePlc) chunk = 4;
  run.chunk = std::clamp(chunk, 1u, kMostWordsARequest);
  run.step = Among(kByteAddressedPlcs, run.request.plcCode) ? 2 : 1;
  return run;
}

std::string_view AddressAt(BlockRun& run, std::uint32_t offset) {
  SetAddressNumber({run.address, run.addressLength}, run.first + offset * run.step,
                   run.request.plcCode);
  return {run.address, run.addressLength};
}

/// The last counter and system register addresses that a block copy reaches: fewer than a
/// single tag of the served node may name.
constexpr std::uint32_t kBlockCounterLast = 10192;
constexpr std::uint32_t kBlockSystemFirst = 20001, kBlockSystemLast = 20064;
constexpr std::uint32_t kSystemAddressesEnd = 30000;

/// Where a block copy's register of the panel's own memory lies, by the Modbus address that it
/// serves; empty past the block copies' map.
std::optional<PanelPlace> BlockCopyPlace(std::uint32_t address) {
  if (address > kBlockCounterLast && address < kBlockSystemFirst) return std::nullopt;
  if (address > kBlockSystemLast && address < kSystemAddressesEnd) return std::nullopt;
  return MapSlaveAddress(false, address);
}

/// A register of the panel's own memory by a Modbus address that it serves.
TagValue ReadFromIntMemory(std::uint32_t address) {
  const std::optional<PanelPlace> place = BlockCopyPlace(address);
  if (!place) return {0, false};
  return ReadFromPanelMemory(*place, 2);
}

void WriteToIntMemory(std::uint32_t address, std::uint16_t word) {
  if (const std::optional<PanelPlace> place = BlockCopyPlace(address)) {
    (void)WriteToPanelMemory(*place, word, 2);
  }
}

/// Writes the registers of `words` from `offset` of the run on, in chunks.
bool WriteRun(BlockRun& run, std::uint32_t offset, std::span<const std::uint16_t> words) {
  for (std::size_t done = 0; done < words.size();) {
    const std::size_t count = std::min<std::size_t>(run.chunk, words.size() - done);
    const auto at = static_cast<std::uint32_t>(offset + done);
    if (run.image) {
      // A register past the area is left out.
      for (std::size_t i = 0; i < count; ++i) {
        (void)run.image.SetRegister(run.first + at + static_cast<std::uint32_t>(i),
                                    words[done + i]);
      }
    } else if (run.slave) {
      for (std::size_t i = 0; i < count; ++i) {
        WriteToIntMemory(run.first + at + static_cast<std::uint32_t>(i), words[done + i]);
      }
    } else if (!QueueWords(run.request, 'B', AddressAt(run, at), words.subspan(done, count),
                           static_cast<unsigned>(2 * count))) {
      return false;
    }
    done += count;
  }
  return true;
}

struct ClockCopy {
  bool armed = false;
  std::uint32_t dueAt = 0;
};
ClockCopy clockCopy;

}  // namespace

bool WriteTagValue(const FoundTag& tag, std::uint32_t value, bool isFloat) {
  if (IsScreenRegister(tag) && !ScreenChangesAllowed()) return false;
  switch (WriteTag(tag, value)) {
    case WriteResult::Written:
      return true;
    case WriteResult::Refused:
      return false;
    case WriteResult::ForPlc:
      break;
  }
  if (tag.tag->dataKind == formats::DataKind::RegisterBit) {
    // The register as the PLC holds it now; one that cannot be read starts from 0.
    const bool writeOnly = tag.tag->access == formats::TagAccess::WriteOnly;
    const std::optional<std::uint32_t> word =
        writeOnly ? std::optional<std::uint32_t>(0) : SendEntryToCMDQ(tag, false);
    if (!word) return false;
    const std::uint32_t mask = 1u << (tag.tag->bitNumber & 15);
    value = (value & 1) != 0 ? *word | mask : *word & ~mask;
  } else if (tag.tag->dataKind == formats::DataKind::Coil) {
    value &= 1;
  }
  return SendPortCommand(tag, value, isFloat);
}

bool WriteTagWords(const FoundTag& tag, std::span<const std::uint16_t> words) {
  if (!tag) return false;
  if (!IsPlcTag(tag) && !InSlaveImage(*tag.node)) {
    std::optional<PanelPlace> place = PanelPlaceOf(tag);
    if (!place) return false;
    for (const std::uint16_t word : words) {
      if (!WriteToPanelMemory(*place, word, 2)) return false;
      ++place->number;
    }
    return true;
  }
  std::optional<BlockRun> run = RunOf(tag, true);
  return run && WriteRun(*run, 0, words);
}

void CopyPLCBlkToRecipe(const formats::PlcBlockTask& task) {
  const FoundTag destination = SearchTag(task.destination);
  std::optional<BlockRun> run = RunOf(SearchTag(task.source), false);
  if (!destination || !run) return;
  std::optional<PanelPlace> place = PanelPlaceOf(destination);
  if (!place) return;
  const unsigned count = task.count;
  std::uint16_t words[kMostWordsARequest] = {};
  bool read[kMostWordsARequest] = {};
  for (unsigned done = 0; done < count;) {
    const unsigned chunk = std::min(run->chunk, count - done);
    std::fill(std::begin(read), std::end(read), true);
    if (run->image) {
      for (unsigned i = 0; i < chunk; ++i) {
        const std::optional<std::uint16_t> value = run->image.Register(run->first + done + i);
        words[i] = value.value_or(0);
        read[i] = value.has_value();
      }
    } else if (run->slave) {
      // A register outside the served map reads nothing, and its destination keeps its value.
      for (unsigned i = 0; i < chunk; ++i) {
        const TagValue value = ReadFromIntMemory(run->first + done + i);
        words[i] = static_cast<std::uint16_t>(value.value);
        read[i] = value.present;
      }
    } else if (!FetchWords(run->request, AddressAt(*run, done), std::span(words).first(chunk),
                           2 * chunk)) {
      return;
    }
    for (unsigned i = 0; i < chunk; ++i) {
      if (read[i]) (void)WriteToPanelMemory(*place, words[i], 2);
      ++place->number;
    }
    done += chunk;
  }
}

void CopyRecipeToPLCBlk(const formats::PanelBlockTask& task) {
  std::optional<BlockRun> run = RunOf(SearchTag(task.destination), true);
  if (!run) return;
  formats::TagReference source = task.source;
  const unsigned count = task.count;
  std::uint16_t words[kMostWordsARequest] = {};
  for (unsigned done = 0; done < count;) {
    const unsigned chunk = std::min(run->chunk, count - done);
    for (unsigned i = 0; i < chunk; ++i) {
      const TagValue value = ReadDataFromTagTable(source);
      // A register that could not be read ends the copy: no 0 goes out in its place.
      if (!value.present) return;
      words[i] = static_cast<std::uint16_t>(value.value);
      source.number = static_cast<std::uint16_t>(source.number + 1);
    }
    if (!WriteRun(*run, done, std::span(words).first(chunk))) return;
    done += chunk;
  }
}

void CopyRTCToPLCBlk(const formats::ClockCopyTask& task) {
  const std::uint32_t now = board::TenMilliseconds();
  if (task.periodSeconds != 0) {
    if (clockCopy.armed && static_cast<std::int32_t>(now - clockCopy.dueAt) < 0) return;
    clockCopy.armed = true;
    clockCopy.dueAt = now + 100u * task.periodSeconds;
  }
  std::optional<BlockRun> run = RunOf(SearchTag(task.destination), true);
  if (!run) return;
  const bool bcd = ThisBuild().plc.clockInBcd;
  auto value = [bcd](std::uint8_t packed) {
    return static_cast<std::uint16_t>(bcd ? packed : BCDToInt(packed));
  };
  const std::uint16_t words[] = {value(clock::Read_Hr()),      value(clock::Read_Min()),
                                 value(clock::Read_Sec()),     value(clock::Read_Day()),
                                 value(clock::Read_Month()),   value(clock::Read_Year()),
                                 value(clock::Read_Day_Week())};
  (void)WriteRun(*run, 0, words);
}

void ResetClockCopy() { clockCopy = {}; }

}  // namespace orvek::firmware
