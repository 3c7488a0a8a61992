/*
 * Saves, measures, checks and loads the ASCII port settings of a project file. Each record layout
 * is described once, as a template that runs with either a writer or a reader, so the order of the
 * calls in it is the byte order of the file in both directions. Saving uses the full record, while
 * loading picks the full or the old one by the format version. Block names vary in length, so the
 * entries after them have no fixed place and must be reached by reading in order.
 */
#include "studio/fblocks/ascii_section.h"

#include <cstring>

#include "platform/os/text.h"

namespace orvek::fblocks {
namespace {

using model::AsciiPortConfig;

constexpr std::size_t kReserved = 50;
constexpr std::uint8_t kLayoutWithExtensions = 1;
constexpr int kLargestBitInSection = 255;

Refusal Damaged() {
  return Failure("The ASCII port settings of this file are damaged, so it can not be opened.");
}

// The section's entries, written and read by one description of them: `Kind` is a field's low
// byte and a zero byte, `Value` its low 16 bits, `Byte` its low byte, `Character` one character of
// a hexadecimal text and a byte that readers ignore.
class SectionWriter {
 public:
  // Keeps a reference, so the ByteWriter must outlive this object.
  explicit SectionWriter(ByteWriter& out) : out_(out) {}
  static constexpr bool kReading = false;

  void Kind(const std::int32_t& field) { out_.U8(field), out_.U8(0); }
  // Higher bits are lost without a report: 70000 is stored as 4464.
  void Value(const std::int32_t& field) { out_.U16(field); }
  void Byte(const std::int32_t& field) { out_.U8(field); }
  void Byte(const std::uint8_t& field) { out_.U8(field); }
  void Character(const char& c) { out_.U8(c), out_.U8(0); }
  void Reserved(std::size_t count) { out_.Fill(count); }
  // The byte after the kind tells the reader which layout follows. Since it is written as 1, a
  // saved record has the extension entries in place of the reserved bytes.
  std::uint8_t SubVersion(const std::int32_t& kind) {
    out_.U8(kind);
    out_.U8(kLayoutWithExtensions);
    return kLayoutWithExtensions;
  }
  void BlockNames(const AsciiPortConfig& port) {
    const int count = std::clamp(port.blockNameCount, 0, model::kAsciiBlockNames);
    out_.U8(count);
    for (int k = 0; k < count; ++k) {
      const auto& slot = port.blockNames[k];
      // Stops one short of the slot's size, so the length written is one that
      // SectionReader::BlockNames accepts.
      const std::size_t length = strnlen(slot.data(), slot.size() - 1);
      out_.U8(length);
      out_.Put(AsBytes({slot.data(), length}));
    }
  }
  bool Ok() const { return true; }

 private:
  ByteWriter& out_;
};

class SectionReader {
 public:
  explicit SectionReader(ByteReader& in) : in_(in) {}
  static constexpr bool kReading = true;

  void Kind(std::int32_t& field) { field = in_.U8(), in_.Skip(1); }
  void Value(std::int32_t& field) { field = in_.U16(); }
  void Byte(std::int32_t& field) { field = in_.U8(); }
  // Fields of this type are read as flags: a stored 2 comes back as 1. The field's type picks the
  // overload, so changing it from 32 bits to 8 would also change how its values load.
  void Byte(std::uint8_t& field) { field = in_.U8() != 0 ? 1 : 0; }
  void Character(char& c) { c = static_cast<char>(in_.U8()), in_.Skip(1); }
  void Reserved(std::size_t count) { in_.Skip(count); }
  std::uint8_t SubVersion(std::int32_t& kind) {
    kind = in_.U8();
    return in_.U8();
  }
  void BlockNames(AsciiPortConfig& port) {
    port.blockNameCount = in_.U8();
    // The count is tested before the loop because it indexes the fixed array of slots.
    if (port.blockNameCount > model::kAsciiBlockNames) return in_.Fail();
    for (int k = 0; k < port.blockNameCount; ++k) {
      auto& slot = port.blockNames[k];
      const std::size_t length = in_.U8();
      // A length equal to the slot's size is refused too, which leaves room for a terminator.
      if (length >= slot.size()) return in_.Fail();
      const ByteView name = in_.Take(length);
      // Only the name's own bytes are copied and no terminator is written, so the rest of the slot
      // is what ClearAsciiPortConfigs left there. The test avoids giving memcpy the null pointer
      // that an empty view may hold.
      if (!name.empty()) std::memcpy(slot.data(), name.data(), name.size());
    }
  }
  bool Ok() const { return in_.Ok(); }

 private:
  ByteReader& in_;
};

// Both ends are included, so 0 to 9 is ten characters and takes 20 bytes. The text is const when
// saving and writable when loading, which is why its type is a parameter.
template <typename Codec, typename Port>
void CharacterRange(Codec& codec, Port& text, int first, int last) {
  for (int i = first; i <= last; ++i) codec.Character(text[i]);
}

/// Entries 1 to 8: the transmit bits, address and count, which every format version has.
template <typename Codec, typename Port>
std::uint8_t TransmitHead(Codec& codec, Port& port) {
  const std::uint8_t subVersion = codec.SubVersion(port.txStartBitKind);
  codec.Value(port.txStartBit);
  codec.Kind(port.txDoneBitKind);
  codec.Value(port.txDoneBit);
  codec.Kind(port.txStart.kind);
  codec.Value(port.txStart.number);
  codec.Kind(port.txCount.kind);
  codec.Value(port.txCount.number);
  return subVersion;
}

/// Entries 27 to 34: the byte order and the receive bits, address and count.
template <typename Codec, typename Port>
void ReceiveHead(Codec& codec, Port& port) {
  codec.Kind(port.byteFormat);
  codec.Value(port.rxPageBit);
  codec.Kind(port.rxDoneBitKind);
  codec.Value(port.rxDoneBit);
  codec.Kind(port.rxStart.kind);
  codec.Value(port.rxStart.number);
  codec.Kind(port.rxCount.kind);
  codec.Value(port.rxCount.number);
}

// Takes five bytes: one for the flag, two for the kind and two for the number.
template <typename Codec, typename Port>
void Setting(Codec& codec, auto& enabled, Port& operand) {
  codec.Byte(enabled);
  codec.Kind(operand.kind);
  codec.Value(operand.number);
}

// Without block names a record takes 277 bytes, and each name adds its length and one byte more.
// Moving, adding or dropping a call here shifts the entries after it, and files already saved
// would then load wrongly.
template <typename Codec, typename Port>
void FullRecord(Codec& codec, Port& port) {
  const bool extensions = TransmitHead(codec, port) >= kLayoutWithExtensions;
  codec.Byte(port.txChecksumEnabled);
  codec.Byte(port.txChecksumMethod);
  codec.Byte(port.txChecksumSubMethod);
  Setting(codec, port.startSilenceEnabled, port.startSilence);
  Setting(codec, port.endSilenceEnabled, port.endSilence);
  codec.Byte(port.txStartBitEnabled);
  codec.Byte(port.txDoneBitEnabled);
  codec.Byte(port.txFrameRulesEnabled);
  codec.Byte(port.txStxEnabled);
  codec.Byte(port.txStxCount);
  CharacterRange(codec, port.txStx, 0, 9);
  codec.Byte(port.txEtxEnabled);
  codec.Byte(port.txEtxCount);
  CharacterRange(codec, port.txEtx, 0, 9);
  // The extensions fill exactly the 50 bytes that are reserved otherwise: 2 for the format and
  // size, 40 for twenty characters and 8 spare. A new entry must take its bytes from the spare
  // ones.
  if (extensions) {
    codec.Byte(port.txDataFormat);
    codec.Byte(port.txIntegerSize);
    // Characters 10 to 19 alternate between the two texts, unlike the first ten, which are stored
    // one text after the other.
    for (int i = 10; i < 20; ++i) {
      codec.Character(port.txStx[i]);
      codec.Character(port.txEtx[i]);
    }
    codec.Reserved(8);
  } else {
    codec.Reserved(kReserved);
  }
  ReceiveHead(codec, port);
  codec.Byte(port.rxDoneBitEnabled);
  codec.Byte(port.ruleByCount);
  codec.Byte(port.ruleOnByte);
  codec.Byte(port.rxStxEnabled);
  codec.Byte(port.rxStxCount);
  CharacterRange(codec, port.rxStx, 0, 9);
  codec.Byte(port.rxEtxEnabled);
  codec.Byte(port.rxEtxCount);
  CharacterRange(codec, port.rxEtx, 0, 9);
  Setting(codec, port.ruleOnBit, port.rxEnableBit);
  Setting(codec, port.ruleAfterBreak, port.breakTime);
  codec.Byte(port.rxChecksumEnabled);
  codec.Byte(port.rxChecksumMethod);
  codec.Byte(port.rxChecksumSubMethod);
  codec.Byte(port.rxChecksumErrorBitEnabled);
  // Kind and number take one byte each here, not the two that Setting gives them, hence the limit
  // that CheckAsciiPorts puts on the number.
  codec.Byte(port.rxChecksumErrorBit.kind);
  codec.Byte(port.rxChecksumErrorBit.number);
  Setting(codec, port.responseTimeoutEnabled, port.responseTimeout);
  Setting(codec, port.responseTimeoutBitEnabled, port.responseTimeoutBit);
  Setting(codec, port.interFrameDelayEnabled, port.interFrameDelay);
  Setting(codec, port.retryCountEnabled, port.retryCount);
  codec.BlockNames(port);
  codec.Byte(port.executeBlockEnabled);
  if (extensions) {
    codec.Byte(port.rxDataFormat);
    for (int i = 10; i < 20; ++i) {
      codec.Character(port.rxStx[i]);
      codec.Character(port.rxEtx[i]);
    }
    // Nine spare bytes here, since this half has one byte before its characters: 1 + 40 + 9 = 50.
    codec.Reserved(9);
  } else {
    codec.Reserved(kReserved);
  }
}

// A fixed 132 bytes: two heads of 16 and two reserved runs of 50. The layout byte that
// TransmitHead returns is ignored, and settings that are not in the heads keep their cleared
// values.
template <typename Codec, typename Port>
void OldRecord(Codec& codec, Port& port) {
  TransmitHead(codec, port);
  codec.Reserved(kReserved);
  ReceiveHead(codec, port);
  codec.Reserved(kReserved);
}

}  // namespace

void ClearAsciiPortConfigs(AsciiPorts& ports) { ports = {}; }

// Call this before saving, as SaveAsciiPortConfigs does not test the number itself: 256 would be
// stored as 0. The first port out of range ends the check, and the message counts ports from 1.
Status CheckAsciiPorts(const AsciiPorts& ports) {
  for (std::size_t k = 0; k < ports.size(); ++k) {
    const model::Operand& bit = ports[k].rxChecksumErrorBit;
    if (bit.number < 0 || bit.number > kLargestBitInSection) {
      return Refusal{
          os::Format("The checksum error bit of port %zu must be B0000 to B0255.", k + 1), "Error"};
    }
  }
  return {};
}

void SaveAsciiPortConfigs(const AsciiPorts& ports, ByteWriter& out) {
  SectionWriter writer(out);
  for (const AsciiPortConfig& port : ports) FullRecord(writer, port);
}

// Runs the real save into a counting writer, so the length follows the block names and any change
// to the record.
std::size_t AsciiSectionLength(const AsciiPorts& ports) {
  ByteWriter counter = ByteWriter::Counting();
  SaveAsciiPortConfigs(ports, counter);
  return counter.Size();
}

// The former settings are cleared first, so after a refusal the ports hold what was read up to
// then and should not be used.
Status LoadAsciiPortConfigs(ByteReader& in, int formatVersion, AsciiPorts& ports) {
  ClearAsciiPortConfigs(ports);
  SectionReader reader(in);
  for (AsciiPortConfig& port : ports) {
    if (formatVersion >= kFullAsciiSectionVersion) {
      FullRecord(reader, port);
    } else {
      OldRecord(reader, port);
    }
    // Tested once a port, after its whole record, so the record functions need no checks of their
    // own.
    if (!reader.Ok()) return Damaged();
  }
  return {};
}

}  // namespace orvek::fblocks
