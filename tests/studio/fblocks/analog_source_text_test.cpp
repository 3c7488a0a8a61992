// The generated analog sources, text for text: a digest of what both generators write for every
// kind of channel on every kind of unit, so that a change of how they are written shows whether
// it changed a byte of what they write.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "studio/fblocks/analog_source.h"
#include "studio/model/product.h"

namespace orvek::fblocks {
namespace {

using model::AnalogModuleConfig;

struct Kind {
  char letter;
  int range;
};

/// Every letter and range an input can have, and two that give no type.
constexpr Kind kInputKinds[] = {{'A', 0}, {'A', 1}, {'V', 0}, {'V', 1}, {'R', 0},
                                {'R', 1}, {'T', 0}, {'T', 1}, {'T', 2}, {'T', 3},
                                {'T', 4}, {'T', 5}, {'T', 6}, {'T', 7}, {'D', 0},
                                {'S', 0}, {'Z', 0}, {'Z', 1}, {'A', 2}, {'X', 0}};
constexpr Kind kOutputKinds[] = {{'A', 0}, {'V', 0}, {'D', 0}, {'S', 0}, {'A', 1}, {'X', 0}};

void SetChannel(AnalogModuleConfig::Side& side, int i, Kind kind, int first) {
  side.numbers[i] = i;
  side.enables[i] = 1;
  side.letters[i] = kind.letter;
  side.ranges[i] = kind.range;
  side.operand2[i] = {2, 40 + i};
  side.operand4[i] = {0, first + i};
}

/// Nothing; each kind of input on four channels, with and without calibration, with and without
/// outputs; eight inputs of mixed kinds with every kind of output; and sides that are configured
/// but not enabled.
std::vector<AnalogModuleConfig> EveryShapeOfConfiguration() {
  std::vector<AnalogModuleConfig> configs(1);
  for (const Kind kind : kInputKinds) {
    for (int shape = 0; shape < 4; ++shape) {
      AnalogModuleConfig config;
      config.inputs.enabled = 1;
      config.inputs.count = 4;
      config.inputs.calibration = shape & 1;
      for (int i = 0; i < 4; ++i) SetChannel(config.inputs, i, kind, 100);
      config.inputFilters[1] = 97;
      if (shape & 2) {
        config.outputs.enabled = 1;
        config.outputs.count = 2;
        config.outputs.calibration = shape & 1;
        SetChannel(config.outputs, 0, {'A', 0}, 200);
        SetChannel(config.outputs, 1, {'V', 0}, 200);
      }
      configs.push_back(config);
    }
  }
  for (int calibration = 0; calibration < 2; ++calibration) {
    AnalogModuleConfig mixed;
    mixed.inputs.enabled = mixed.outputs.enabled = 1;
    mixed.inputs.calibration = mixed.outputs.calibration = calibration;
    mixed.inputs.count = 8;
    mixed.outputs.count = 6;
    for (int i = 0; i < 8; ++i) SetChannel(mixed.inputs, i, kInputKinds[(3 * i) % 20], 300);
    mixed.inputs.numbers[5] = 4;  // an entry whose number is not its place
    mixed.inputs.enables[6] = 0;
    for (int j = 0; j < 6; ++j) SetChannel(mixed.outputs, j, kOutputKinds[j], 400);
    mixed.baudRate = 3;
    mixed.parity = 2;
    mixed.dataBits = 8;
    mixed.stopBits = 1;
    mixed.slaveAddress = 17;
    configs.push_back(mixed);
    AnalogModuleConfig disabled = mixed;
    disabled.inputs.enabled = 0;
    configs.push_back(disabled);
    disabled = mixed;
    disabled.outputs.enabled = 0;
    configs.push_back(disabled);
  }
  return configs;
}

std::uint64_t Digest(const std::vector<std::string>& texts) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const std::string& text : texts) {
    for (const char c : text + '\0') {
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
  }
  return hash;
}

TEST(AnalogSourceText, EveryKindOfChannelOnEveryKindOfUnitIsWrittenAsBefore) {
  const std::vector<AnalogModuleConfig> configs = EveryShapeOfConfiguration();
  // One unit of each kind that the text depends on; 701 is the MURA board's own generator.
  const struct {
    model::ProductId product;
    std::uint64_t digest;
  } units[] = {
      {901, 11472582526521568410ULL}, {881, 10259635594914716086ULL},
      {801, 8313973806160834712ULL},  {821, 902772550740059220ULL},
      {601, 13009205968883732840ULL}, {603, 3131949608967904570ULL},
      {605, 15858642077263542458ULL}, {921, 8416886956456416252ULL},
      {931, 15549780692795201576ULL}, {641, 10071741257688474943ULL},
      {701, 12498247551364731914ULL},
  };
  for (const auto& unit : units) {
    std::vector<std::string> texts;
    for (const AnalogModuleConfig& config : configs) {
      texts.push_back(unit.product == 701 ? GenerateMuraAnalogIOSource(config)
                                          : GenerateAnalogIOSource(config, unit.product));
    }
    EXPECT_EQ(Digest(texts), unit.digest) << unit.product;
  }
}

/// The text that a unit's build writes into its AnalogIO.c, as the build chooses the generator.
TEST(AnalogSourceText, EveryProductWithItsOwnIOIsWrittenAsBefore) {
  const std::vector<AnalogModuleConfig> configs = EveryShapeOfConfiguration();
  std::vector<std::string> texts;
  int products = 0;
  for (const model::Product& row : model::ProductTable()) {
    for (model::ProductId id = row.first; id <= row.last; ++id) {
      if (model::IsModelWithoutBuiltInIO(id) || id == 514) continue;
      ++products;
      for (const AnalogModuleConfig& config : configs) {
        texts.push_back(id == 701 ? GenerateMuraAnalogIOSource(config)
                                  : GenerateAnalogIOSource(config, id));
      }
    }
  }
  EXPECT_EQ(Digest(texts), 6352260828239867796ULL) << products << " products";
}

}  // namespace
}  // namespace orvek::fblocks
