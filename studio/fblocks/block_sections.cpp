/*
 * Writes and reads the fixed layouts of six function-block records. A saver and its loader walk
 * the same fields in the same order, reserved bytes included, because the sections carry no names
 * or offsets: a field changed on one side alone shifts whatever follows it. Where a section starts
 * with a channel count, the saver clamps it and the loader refuses one that is too large. A loader
 * accepts the record only if the reader did not run short and the record passes its form check;
 * after a refusal the record may be partly filled and must not be used.
 */
#include "studio/fblocks/block_sections.h"

#include <algorithm>
#include <cstring>

#include "studio/fblocks/block_tables.h"

namespace orvek::fblocks {
namespace {

using model::Operand;

// Filler after a channel's fields. Loaders skip it unread, so its length has to be the same on
// both sides.
constexpr std::size_t kReserved = 50;

Refusal Damaged(const char* what) {
  return Failure(std::string("The ") + what +
                 " of this file are damaged, so it can not be opened.");
}

// A kind is stored as its low byte and a zero byte, a number as its low 16 bits.
void PutKind(ByteWriter& out, std::int32_t kind) {
  out.U8(kind);
  out.U8(0);
}
// Takes four bytes: kind, zero, then the number. A number above 65535 loses its upper bits, so
// 65537 would come back as 1.
void PutOperand(ByteWriter& out, const Operand& operand) {
  PutKind(out, operand.kind);
  out.U16(operand.number);
}
std::int32_t TakeKind(ByteReader& in) {
  const std::int32_t kind = in.U8();
  in.Skip(1);
  return kind;
}
Operand TakeOperand(ByteReader& in) {
  const std::int32_t kind = TakeKind(in);
  return {kind, in.U16()};
}

/// The count at the head of a section, refused above the record's room.
bool TakeCount(ByteReader& in, std::int32_t& count, int capacity) {
  // The count comes from one byte and cannot be negative, so the upper bound is enough to keep the
  // channel loops inside the arrays. It is stored even when refused, which is why callers must
  // return at once.
  count = TakeKind(in);
  return count <= capacity;
}

}  // namespace

void SaveLinearizationTable(const model::LinearizationTable& table, ByteWriter& out) {
  // The point loop writes the full point arrays whatever extraPoints says, so a channel has a
  // fixed size: 14 bytes of settings, 12 for each point pair and 50 reserved.
  const int count = std::clamp(table.count, 0, model::kLinearizationChannels);
  PutKind(out, count);
  for (int c = 0; c < count; ++c) {
    PutKind(out, table.modes[c]);
    PutKind(out, table.extraPoints[c]);
    PutOperand(out, table.inputs[c]);
    PutOperand(out, table.outputs[c]);
    PutKind(out, table.dataTypes[c]);
    for (int p = 0; p < model::kLinearizationPoints; ++p) {
      for (const auto* point : {&table.inputPoints[c][p], &table.engineeringPoints[c][p]}) {
        PutKind(out, point->attribute);
        PutKind(out, point->kind);
        out.U16(point->value);
      }
    }
    out.Fill(kReserved);
  }
}

Status LoadLinearizationTable(ByteReader& in, model::LinearizationTable& table) {
  table = {};
  if (!TakeCount(in, table.count, model::kLinearizationChannels)) {
    return Damaged("linearization tables");
  }
  for (int c = 0; c < table.count; ++c) {
    table.modes[c] = TakeKind(in);
    table.extraPoints[c] = TakeKind(in);
    // Two points are part of every table and only the further ones are counted, so the limit is
    // two below the array size. The source generator adds those two back.
    if (table.extraPoints[c] > model::kLinearizationPoints - 2) {
      return Damaged("linearization tables");
    }
    table.inputs[c] = TakeOperand(in);
    table.outputs[c] = TakeOperand(in);
    table.dataTypes[c] = TakeKind(in);
    for (int p = 0; p < model::kLinearizationPoints; ++p) {
      for (auto* point : {&table.inputPoints[c][p], &table.engineeringPoints[c][p]}) {
        point->attribute = TakeKind(in);
        point->kind = TakeKind(in);
        point->value = in.U16();
      }
    }
    in.Skip(kReserved);
  }
  // Reading past the end is not tested inside the loop, which is bounded by the checked count. One
  // test here covers the whole section, and the form check runs only on a record that was read
  // completely.
  if (!in.Ok() || !WithinItsForm(ShowLinearizationTable(table)))
    return Damaged("linearization tables");
  return {};
}

void SavePidBlocks(const model::PidBlockTable& table, ByteWriter& out) {
  const int count = std::clamp(table.count, 0, model::kPidBlocks);
  PutKind(out, count);
  for (int b = 0; b < count; ++b) {
    out.U8(table.modes[b]);
    out.U8(table.directions[b]);
    std::size_t last = 0;
    for (int f = 0; f < model::kPidAddresses; ++f) {
      const auto& text = table.addresses[f].texts[b];
      // Neither the stored length nor the terminator is relied on alone: the shorter wins, at most
      // 5. The text D0100 goes out as the byte 5 and five characters.
      const std::size_t length = std::min<std::size_t>(
          std::clamp(table.addresses[f].lengths[b], 0, 5), strnlen(text.data(), text.size()));
      out.U8(length);
      out.Put(AsBytes({text.data(), length}));
      last = length;
    }
    // An empty bumpless text keeps the room of a full one.
    if (last == 0) out.Fill(5);
    // The loader skips the same 44 bytes. An empty text other than the last one is just its zero
    // length byte, without padding.
    out.Fill(44);
  }
}

Status LoadPidBlocks(ByteReader& in, model::PidBlockTable& table) {
  table = {};
  if (!TakeCount(in, table.count, model::kPidBlocks)) return Damaged("PID blocks");
  for (int b = 0; b < table.count; ++b) {
    table.modes[b] = in.U8();
    table.directions[b] = in.U8();
    for (int f = 0; f < model::kPidAddresses; ++f) {
      const std::size_t length = in.U8();
      auto& text = table.addresses[f].texts[b];
      // A length equal to the array size is refused as well, which leaves at least one zero behind
      // the text as its terminator.
      if (length >= text.size()) return Damaged("PID blocks");
      // Mirrors the saver's padding: an empty last text is followed by five filler bytes that must
      // be skipped, or the next block would be read five bytes early.
      if (f == model::kPidAddresses - 1 && length == 0) {
        in.Skip(5);
        continue;
      }
      const ByteView bytes = in.Take(length);
      text = {};
      std::ranges::copy(bytes, text.begin());
      table.addresses[f].lengths[b] = static_cast<std::int32_t>(length);
    }
    in.Skip(44);
  }
  if (!in.Ok() || !WithinItsForm(ShowPidBlocks(table))) return Damaged("PID blocks");
  return {};
}

void SaveTimePropPwmTable(const model::TimePropPwmTable& table, ByteWriter& out) {
  const int count = std::clamp(table.count, 0, model::kTimePropPwmChannels);
  PutKind(out, count);
  for (int c = 0; c < count; ++c) {
    // The order enable, cycle time, output, duty cycle is the file's order and is repeated in the
    // loader. A channel takes 16 bytes and 50 reserved.
    for (const Operand* operand :
         {&table.enableBits[c], &table.cycleTimes[c], &table.outputBits[c], &table.dutyCycles[c]}) {
      PutOperand(out, *operand);
    }
    out.Fill(kReserved);
  }
}

Status LoadTimePropPwmTable(ByteReader& in, model::TimePropPwmTable& table) {
  table = {};
  if (!TakeCount(in, table.count, model::kTimePropPwmChannels)) return Damaged("PWM channels");
  for (int c = 0; c < table.count; ++c) {
    for (Operand* operand :
         {&table.enableBits[c], &table.cycleTimes[c], &table.outputBits[c], &table.dutyCycles[c]}) {
      *operand = TakeOperand(in);
    }
    in.Skip(kReserved);
  }
  if (!in.Ok() || !WithinItsForm(ShowTimePropPwmTable(table))) return Damaged("PWM channels");
  return {};
}

void SaveTotalizerTable(const model::TotalizerTable& table, ByteWriter& out) {
  const int count = std::clamp(table.count, 0, model::kTotalizerChannels);
  PutKind(out, count);
  for (int c = 0; c < count; ++c) {
    // Three operands of four bytes and the reserve make 62 bytes a channel.
    for (const Operand* operand : {&table.enableBits[c], &table.inputs[c], &table.outputs[c]}) {
      PutOperand(out, *operand);
    }
    out.Fill(kReserved);
  }
}

Status LoadTotalizerTable(ByteReader& in, model::TotalizerTable& table) {
  table = {};
  if (!TakeCount(in, table.count, model::kTotalizerChannels)) return Damaged("totalizers");
  for (int c = 0; c < table.count; ++c) {
    for (Operand* operand : {&table.enableBits[c], &table.inputs[c], &table.outputs[c]}) {
      *operand = TakeOperand(in);
    }
    in.Skip(kReserved);
  }
  if (!in.Ok() || !WithinItsForm(ShowTotalizerTable(table))) return Damaged("totalizers");
  return {};
}

void SavePulseOutputConfig(const model::PulseOutputConfig& config, ByteWriter& out) {
  // There is no count: both channels are written, used or not. A channel has a PWM half of 66
  // bytes and a pulse train half of 82, each with its own reserve, so the section is 296 bytes
  // long.
  for (int c = 0; c < 2; ++c) {
    PutKind(out, config.channelBytes[c]);
    PutKind(out, config.pwmSelectors[c]);
    for (const Operand* operand :
         {&config.pwmEnableBits[c], &config.pwmFrequencies[c], &config.pwmDutyCycles[c]}) {
      PutOperand(out, *operand);
    }
    out.Fill(kReserved);
    PutKind(out, config.trainSelectors[c]);
    PutOperand(out, config.trainEnableBits[c]);
    // The pulse count needs 32 bits, so it can not go through PutOperand, which would keep the low
    // 16.
    PutKind(out, config.pulseCounts[c].kind);
    out.U32(config.pulseCounts[c].number);
    for (const Operand* operand :
         {&config.accelerationTimes[c], &config.decelerationTimes[c], &config.maximumFrequencies[c],
          &config.minimumFrequencies[c], &config.maximumFrequencyTimes[c]}) {
      PutOperand(out, *operand);
    }
    out.Fill(kReserved);
  }
}

Status LoadPulseOutputConfig(ByteReader& in, model::PulseOutputConfig& config) {
  config = {};
  for (int c = 0; c < 2; ++c) {
    config.channelBytes[c] = static_cast<std::uint8_t>(TakeKind(in));
    config.pwmSelectors[c] = static_cast<std::uint8_t>(TakeKind(in));
    for (Operand* operand :
         {&config.pwmEnableBits[c], &config.pwmFrequencies[c], &config.pwmDutyCycles[c]}) {
      *operand = TakeOperand(in);
    }
    in.Skip(kReserved);
    config.trainSelectors[c] = static_cast<std::uint8_t>(TakeKind(in));
    config.trainEnableBits[c] = TakeOperand(in);
    config.pulseCounts[c].kind = TakeKind(in);
    config.pulseCounts[c].number = in.I32();
    for (Operand* operand :
         {&config.accelerationTimes[c], &config.decelerationTimes[c], &config.maximumFrequencies[c],
          &config.minimumFrequencies[c], &config.maximumFrequencyTimes[c]}) {
      *operand = TakeOperand(in);
    }
    in.Skip(kReserved);
  }
  if (!in.Ok() || !WithinItsForm(ShowPulseOutputConfig(config))) return Damaged("pulse outputs");
  return {};
}

void SaveHstConfig(const model::HstConfig& config, ByteWriter& out) {
  const model::HstTimer& timer = config.timers[0];
  // Kinds take a single byte in this section, without the zero byte that PutKind adds. The name is
  // written at its full array size.
  out.U8(timer.enabled);
  out.U8(timer.bitKind);
  out.U16(timer.bit);
  out.U8(timer.presetKind);
  out.U32(timer.preset);
  out.Put(AsBytes({timer.block.data(), timer.block.size()}));
  out.Fill(kReserved);
}

Status LoadHstConfig(ByteReader& in, model::HstConfig& config) {
  config = {};
  model::HstTimer& timer = config.timers[0];
  timer.enabled = in.U8();
  timer.bitKind = in.U8();
  timer.bit = in.U16();
  timer.presetKind = in.U8();
  timer.preset = in.I32();
  const ByteView name = in.Take(timer.block.size());
  in.Skip(kReserved);
  // Tested before the copy, because the copy takes its length from the bytes obtained and a
  // section cut short must not reach the name.
  if (!in.Ok()) return Damaged("high-speed timer settings");
  std::memcpy(timer.block.data(), name.data(), name.size());
  // Forces a terminator, so a name that fills the whole field loses its last character.
  timer.block.back() = 0;
  if (!WithinItsForm(ShowHighSpeedTimer(config))) return Damaged("high-speed timer settings");
  return {};
}

}  // namespace orvek::fblocks
