/*
 * Gives analog channels their defaults and carries their configuration to and from a byte section.
 * The section holds the inputs, then the outputs: a count byte, an enabled byte and one block of
 * 70 bytes for each channel that Count allows. WriteChannel and ReadChannel go through the same
 * fields in the same order and have to change together. Among the defaults, a channel whose number
 * equals its index counts as configured, and the registers are handed out by that test.
 */
#include "studio/fblocks/analog_section.h"

#include <algorithm>

namespace orvek::fblocks {
namespace {

using model::AnalogModuleConfig;
using model::Operand;
using Side = AnalogModuleConfig::Side;

// A channel's size in the section. The fields take 20 bytes, an input's port settings 5 more, and
// filler makes up the rest: 45 bytes for an input, 50 for an output.
constexpr std::size_t kChannelBlock = 70;
constexpr std::size_t kChannelRecord = 20;

Refusal Damaged() {
  return Failure("The analog I/O settings of this file are damaged, so it can not be opened.");
}

/// The rows of the input defaults: families, variants, enable code and input count.
struct InputDefault {
  bool (*family)(model::ProductId);
  // Both ends are included; a row for one variant names it twice.
  int firstVariant, lastVariant;
  int enable;
  int count;
};

bool Is50Or140(model::ProductId id) {
  return model::IsModel50Family(id) || model::IsModel140Family(id);
}
bool Is285Or545(model::ProductId id) {
  return model::IsModel285Family(id) || model::IsModel545Family(id);
}

// The first row that fits wins. Variant 6 of the 50 and 140 families meets the row for 5 to 6 and
// gets enable code 4 and four inputs.
constexpr InputDefault kInputDefaults[] = {
    {model::IsModel05Family, 0, 0, 5, 1},
    {model::IsModel05Family, 2, 2, 4, 2},
    {model::IsModel05Family, 3, 3, 4, 1},
    {model::IsModel05Family, 4, 4, 2, 1},
    {model::IsModel10Family, 1, 1, 5, 2},
    {Is50Or140, 1, 2, 5, 4},
    {Is50Or140, 5, 6, 4, 4},
    {Is50Or140, 7, 8, 2, 4},
    {Is285Or545, 1, 2, 5, 4},
};

// Storing i as the number marks the input as configured for SetDefaultAnalogChannels. The count
// belongs to the whole side and is simply set again for each channel.
void SetInput(Side& inputs, int i, int enable, int count) {
  inputs.numbers[i] = i;
  inputs.letters[i] = 'S';
  inputs.enables[i] = enable;
  inputs.count = count;
}

void SetInputDefaults(AnalogModuleConfig& config, model::ProductId product, int inputCount,
                      int variant) {
  Side& inputs = config.inputs;
  inputs.option = 0;
  // The limit keeps a larger input count from running past the channel arrays.
  for (int i = 0; i < std::min(inputCount, model::kAnalogChannels); ++i) {
    inputs.enabled = 1;
    if (model::IsModel230Family(product)) {
      // Variant 1 mixes two kinds: inputs 0 to 3 get enable code 2, those from 4 on get 5.
      if (variant == 1) SetInput(inputs, i, i < 4 ? 2 : 5, 6);
      if (variant == 3 || variant == 4) SetInput(inputs, i, 2, 4);
      continue;
    }
    for (const InputDefault& row : kInputDefaults) {
      if (row.family(product) && variant >= row.firstVariant && variant <= row.lastVariant) {
        SetInput(inputs, i, row.enable, row.count);
        break;
      }
    }
  }
}

// Clears one channel but switches off the whole side, since count and enabled are shared by all
// its outputs.
void ClearOutput(Side& outputs, int j) {
  outputs.numbers[j] = 0;
  outputs.enables[j] = 0;
  outputs.letters[j] = 0;
  outputs.count = 0;
  outputs.enabled = 0;
}

/// A current output: its own number, and the first outputs take D0144 and D0145.
void SetCurrentOutput(Side& outputs, int j, int count) {
  outputs.numbers[j] = j;
  outputs.enables[j] = 1;
  outputs.letters[j] = 'A';
  outputs.count = count;
  outputs.enabled = 1;
}

void SetOutputDefaults(AnalogModuleConfig& config, model::ProductId product, int outputCount,
                       int variant) {
  Side& outputs = config.outputs;
  const bool fourOutputs = Is50Or140(product) || Is285Or545(product);
  for (int j = 0; j < std::min(outputCount, model::kAnalogChannels); ++j) {
    if (model::IsModel230Family(product)) {
      if (variant == 1) {
        // The first pass settles the whole side and returns, so the outer loop does not come round
        // again for this variant.
        outputs.numbers[0] = 0;
        outputs.enables[0] = 3;
        outputs.letters[0] = 'S';
        outputs.count = 1;
        outputs.enabled = 1;
        for (int k = 0; k < std::min(outputCount, model::kAnalogChannels); ++k) {
          // Output 0 passes because its number was just set to 0. Another output passes only if
          // its number already equals its index.
          if (outputs.numbers[k] != k) continue;
          outputs.operand4[k] = {0, 146};
          outputs.operand2[k] = {2, 54};
        }
        return;
      }
      if (variant == 3 || variant == 4) ClearOutput(outputs, j);
    } else if (model::IsModel05Family(product)) {
      if (variant == 0 || variant == 3 || variant == 4) {
        SetCurrentOutput(outputs, j, 1);
        outputs.operand4[j] = {0, 144};
      } else if (variant == 2) {
        ClearOutput(outputs, j);
      }
    } else if (model::IsModel10Family(product) && variant == 1) {
      SetCurrentOutput(outputs, j, 1);
      outputs.operand4[j] = {0, 144};
    } else if (fourOutputs && (variant == 1 || variant == 2 ||
                               (Is50Or140(product) && variant >= 5 && variant <= 8))) {
      SetCurrentOutput(outputs, j, 4);
      outputs.operand4[0] = {0, 144};
      outputs.operand4[1] = {0, 145};
    }
  }
}

// The number of channel blocks that follow a side's two header bytes. A side that is off has none,
// even if its count is not 0. Save and Load both rely on this, which keeps them in step.
int Count(const Side& side) {
  return side.enabled && side.count > 0 ? std::min(side.count, model::kAnalogChannels) : 0;
}

// The option and calibration belong to the side, yet are repeated in each channel's block.
void WriteChannel(const AnalogModuleConfig& config, const Side& side, int i, bool input,
                  ByteWriter& out) {
  out.U8(side.numbers[i]);
  out.U8(side.enables[i]);
  out.U8(side.ranges[i]);
  out.U8(side.option);
  out.U8(side.operand1[i].kind);
  out.U8(side.calibration);
  out.U16(side.operand1[i].number);
  out.U8(side.operand2[i].kind);
  out.U8(side.letters[i]);
  out.U16(side.operand2[i].number);
  out.U8(side.operand3[i].kind);
  out.U8(0);
  out.U16(side.operand3[i].number);
  out.U8(side.operand4[i].kind);
  // An output writes 0 here, so the fields after it keep the same offsets as in an input.
  out.U8(input ? config.inputFilters[i] : 0);
  out.U16(side.operand4[i].number);
  if (input) {
    // The port settings of the MURA board travel in every input's record.
    for (const std::int32_t setting :
         {config.baudRate, config.parity, config.dataBits, config.stopBits, config.slaveAddress}) {
      out.U8(setting);
    }
    out.Fill(kChannelBlock - kChannelRecord - 5);
  } else {
    out.Fill(kChannelBlock - kChannelRecord);
  }
}

// Values shared by the side, and the port settings, are overwritten by each block, so those of the
// last block stand.
void ReadChannel(AnalogModuleConfig& config, Side& side, int i, bool input, ByteReader& in) {
  side.numbers[i] = in.U8();
  side.enables[i] = in.U8();
  side.ranges[i] = in.U8();
  side.option = in.U8();
  side.operand1[i].kind = in.U8();
  side.calibration = in.U8();
  side.operand1[i].number = in.U16();
  side.operand2[i].kind = in.U8();
  side.letters[i] = static_cast<char>(in.U8());
  side.operand2[i].number = in.U16();
  side.operand3[i].kind = in.U8();
  in.Skip(1);
  side.operand3[i].number = in.U16();
  side.operand4[i].kind = in.U8();
  // Read for outputs too, to keep the position, but kept for inputs alone.
  const std::uint8_t filter = in.U8();
  if (input) config.inputFilters[i] = filter;
  side.operand4[i].number = in.U16();
  if (input) {
    for (std::int32_t* setting : {&config.baudRate, &config.parity, &config.dataBits,
                                  &config.stopBits, &config.slaveAddress}) {
      *setting = in.U8();
    }
    in.Skip(kChannelBlock - kChannelRecord - 5);
  } else {
    in.Skip(kChannelBlock - kChannelRecord);
  }
}

}  // namespace

// The two values that survive have to be copied out before the assignment resets the whole
// structure.
void ClearAnalogModuleConfig(AnalogModuleConfig& config) {
  const std::int32_t variant = config.variantNumber;
  const std::uint8_t accepted = config.accepted;
  config = {};
  config.slaveAddress = 1;
  config.variantNumber = variant;
  config.accepted = accepted;
}

// Clears nothing beforehand: what the variant's defaults do not set keeps its earlier value.
void SetDefaultAnalogChannels(AnalogModuleConfig& config, model::ProductId product, int inputCount,
                              int outputCount, int variant) {
  SetInputDefaults(config, product, inputCount, variant);
  SetOutputDefaults(config, product, outputCount, variant);
  // The configured inputs deliver to D0140 upward and take their types from S0048 upward.
  int m = 0;
  for (int i = 0; i < std::min(inputCount, model::kAnalogChannels); ++i) {
    // An input that is passed over uses up no register, because m grows only below. Four
    // configured inputs take D0140 to D0143 and S0048 to S0051.
    if (config.inputs.numbers[i] != i) continue;
    config.inputs.operand4[i] = {0, 140 + m};
    config.inputs.operand2[i] = {2, 48 + m};
    ++m;
  }
}

// With one side enabled both are written, the other as two header bytes without blocks.
void SaveAnalogModuleConfig(const AnalogModuleConfig& config, ByteWriter& out) {
  if (!config.inputs.enabled && !config.outputs.enabled) return;
  for (const Side* side : {&config.inputs, &config.outputs}) {
    out.U8(std::clamp(side->count, 0, model::kAnalogChannels));
    out.U8(side->enabled ? 1 : 0);
    for (int i = 0; i < Count(*side); ++i) {
      WriteChannel(config, *side, i, side == &config.inputs, out);
    }
  }
}

// Runs the real writer in counting mode, so the length follows any change of the format. Four
// enabled inputs and one enabled output give 2 + 280 + 2 + 70 = 354 bytes.
std::size_t AnalogSectionLength(const AnalogModuleConfig& config) {
  ByteWriter counter = ByteWriter::Counting();
  SaveAnalogModuleConfig(config, counter);
  return counter.Size();
}

// On a refusal the configuration holds whatever was read up to then, not its earlier content.
Status LoadAnalogModuleConfig(ByteReader& in, AnalogModuleConfig& config) {
  ClearAnalogModuleConfig(config);
  for (Side* side : {&config.inputs, &config.outputs}) {
    side->count = in.U8();
    side->enabled = in.U8() != 0;
    // Checked before any block is read, so that a count beyond the arrays is refused and not cut
    // down by Count.
    if (side->count > model::kAnalogChannels) return Damaged();
    for (int i = 0; i < Count(*side); ++i) {
      ReadChannel(config, *side, i, side == &config.inputs, in);
    }
    if (!in.Ok()) return Damaged();
  }
  return {};
}

}  // namespace orvek::fblocks
