/*
 * Writes and reads the high-speed counter table as a plain run of bytes with no field tags, so the
 * order of the calls is the format. Section takes each channel through Head, four times Preset,
 * and Tail; the codec it is given decides the direction, Writer for saving and Reader for loading.
 * LayoutOf turns a format number into the switches that leave out what older formats lack. Read
 * errors gather in the ByteReader and are checked once, after the last field.
 */
#include "studio/fblocks/counter_section.h"

#include <cstring>

namespace orvek::fblocks {
namespace {

using model::HscChannel;

struct Layout {
  int channels;
  bool shortHead;    ///< Only the counter fields, without the interrupt and alarm bits.
  bool presetKinds;  ///< The preset output kind and the reset bit kind are stored.
  bool resetNames;   ///< Each preset record also holds the channel's reset block name.
  bool closingByte;
};

// A number outside 0 to 3 gets the current layout. The switches also fix the length of a section:
// in format 3 a channel takes 42 bytes of head, 4 * 50 of presets and 27 of tail, so five channels
// and the closing byte make 5 * 269 + 1 = 1346.
Layout LayoutOf(int format) {
  switch (format) {
    case 0:
      return {4, true, false, false, false};
    case 1:
      return {4, false, false, false, false};
    case 2:
      return {4, false, true, false, false};
    case 3:
      return {5, false, true, false, true};
    default:
      return {5, false, true, true, true};
  }
}

// Written and read by one description of the fields, as `Byte`s, 16-bit `Short`s, 32-bit `Long`s
// and `Name`s of 21 bytes.
class Writer {
 public:
  explicit Writer(ByteWriter& out) : out_(out) {}
  void Byte(const std::uint8_t& field) { out_.U8(field); }
  void Short(const std::int32_t& field) { out_.U16(field); }
  void Long(const std::int32_t& field) { out_.U32(field); }
  void Name(const model::BlockName& name) {
    out_.Put({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
  }

 private:
  ByteWriter& out_;
};

class Reader {
 public:
  explicit Reader(ByteReader& in) : in_(in) {}
  void Byte(std::uint8_t& field) { field = in_.U8(); }
  void Short(std::int32_t& field) { field = in_.U16(); }
  void Long(std::int32_t& field) { field = in_.I32(); }
  void Name(model::BlockName& name) {
    const ByteView bytes = in_.Take(name.size());
    // An empty view leaves the name as it was and keeps the memcpy from reading bytes that are not
    // there.
    if (bytes.empty()) return;
    std::memcpy(name.data(), bytes.data(), name.size());
    // The last byte is forced to zero, so a stored name without a terminator still ends inside its
    // 21 bytes.
    name.back() = 0;
  }

 private:
  ByteReader& in_;
};

template <typename Codec, typename Channel>
void Head(Codec& codec, Channel& channel, const Layout& layout) {
  if (!layout.shortHead) {
    codec.Byte(channel.function);
    codec.Byte(channel.interruptEnabled);
    codec.Byte(channel.interruptEdge);
    codec.Name(channel.interruptBlock);
  }
  codec.Byte(channel.counterEnabled);
  codec.Byte(channel.presetCount);
  codec.Byte(channel.counterType);
  codec.Byte(channel.countStorage);
  codec.Long(channel.counterRegister);
  codec.Byte(channel.direction);
  if (!layout.shortHead) codec.Byte(channel.pluginByte1);
  codec.Short(channel.directionOutputBit);
  codec.Short(channel.inputA);
  codec.Short(channel.directionInput);
  if (!layout.shortHead) codec.Short(channel.alarmBit);
}

template <typename Codec, typename Channel>
void Preset(Codec& codec, Channel& channel, int k, const Layout& layout) {
  codec.Short(channel.presetOutputBits[k]);
  if (layout.presetKinds) codec.Byte(channel.presetOutputKinds[k]);
  codec.Byte(channel.presetValueKinds[k]);
  codec.Long(channel.presetValues[k]);
  codec.Name(channel.fallingBlocks[k]);
  codec.Name(channel.risingBlocks[k]);
  // The name belongs to the channel, yet it stands in its four preset records: saving writes it
  // four times, and loading keeps the one read last.
  if (layout.resetNames) codec.Name(channel.resetBlock);
}

template <typename Codec, typename Channel>
void Tail(Codec& codec, Channel& channel, const Layout& layout) {
  codec.Byte(channel.rateEnabled);
  codec.Byte(channel.pluginByte2);
  codec.Long(channel.rateRegister);
  codec.Byte(channel.timeSpan);
  codec.Byte(channel.alarmEnabled);
  codec.Byte(channel.alarmType);
  codec.Byte(channel.highLimitKind);
  codec.Long(channel.highLimit);
  codec.Byte(channel.lowLimitKind);
  codec.Long(channel.lowLimit);
  codec.Short(channel.resetBit);
  if (layout.presetKinds) codec.Byte(channel.resetBitKind);
  codec.Byte(channel.resetValueKind);
  codec.Long(channel.resetValue);
}

template <typename Codec, typename Table>
void Section(Codec& codec, Table& table, const Layout& layout) {
  for (int c = 0; c < layout.channels; ++c) {
    // `auto&` takes over the constness of the table, so one walk serves both the const table of a
    // save and the writable one of a load.
    auto& channel = table.channels[c];
    Head(codec, channel, layout);
    for (int k = 0; k < 4; ++k) Preset(codec, channel, k, layout);
    Tail(codec, channel, layout);
  }
}

}  // namespace

void SaveHscChannels(const model::HscChannelTable& table, ByteWriter& out) {
  Writer writer(out);
  Section(writer, table, LayoutOf(kCounterSectionFormat));
  // Formats 3 and 4 end with this byte; loading skips it without looking at its value.
  out.U8(0);
}

Status LoadHscChannels(ByteReader& in, int format, model::HscChannelTable& table) {
  // The fifth channel also stays at its defaults when the format is 0 to 2, which store four.
  table = {};
  const Layout layout = LayoutOf(format);
  Reader reader(in);
  Section(reader, table, layout);
  if (layout.closingByte) in.Skip(1);
  if (!in.Ok()) {
    return Failure(
        "The high-speed counter settings of this file are damaged, so it can not be "
        "opened.");
  }
  return {};
}

}  // namespace orvek::fblocks
