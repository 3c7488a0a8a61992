/*
 * Fills channels 1 to 3 of a counter table with an up counter, a down counter and a quadrature
 * counter, whose numbers the counting tests rely on; the other channels keep their defaults.
 */
#include "tests/firmware/760/support/counting_channels.h"

namespace orvek::firmware::test {

using model::HscChannel;

model::HscChannelTable CountingChannels() {
  model::HscChannelTable table;
  auto& channels = table.channels;
  // Value kind 2 means the number itself, so the preset is 20 and the reset value 10. Output kind
  // 1 makes bit 3 the output Y3, and reset kind 1 makes bit 5 the input X5.
  channels[1] = {.function = HscChannel::HardwareCounter,
                 .counterEnabled = 1,
                 .counterRegister = kUpCounter,
                 .inputA = 1,
                 .presetOutputBits = {3, 101, 102, 103},
                 .presetOutputKinds = {1},
                 .presetValueKinds = {2},
                 .presetValues = {20},
                 .rateEnabled = 1,
                 .rateRegister = 300,
                 .timeSpan = 1,
                 .resetBit = 5,
                 .resetBitKind = 1,
                 .resetValueKind = 2,
                 .resetValue = 10};
  // Value kind 0 names a data register: 402 and 400 are where the values are read, not the values.
  channels[2] = {.function = HscChannel::HardwareCounter,
                 .counterEnabled = 1,
                 .counterRegister = kDownCounter,
                 .direction = 1,
                 .inputA = 2,
                 .presetOutputBits = {910, 101, 102, 103},
                 .presetValueKinds = {0},
                 .presetValues = {402},
                 .resetBit = 900,
                 .resetValueKind = 0,
                 .resetValue = 400};
  // Counter type 1 takes its direction from a second input, here X4.
  channels[3] = {.function = HscChannel::HardwareCounter,
                 .counterEnabled = 1,
                 .counterType = 1,
                 .counterRegister = kPairCounter,
                 .directionOutputBit = 920,
                 .inputA = 3,
                 .directionInput = 4,
                 .presetOutputBits = {921, 101, 102, 103},
                 .presetValueKinds = {2},
                 .presetValues = {5}};
  return table;
}

}  // namespace orvek::firmware::test
