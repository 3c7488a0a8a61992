// The configuration records of the I/O units' function blocks, as the application holds them.
// Their forms edit them whole and their sections store them, so each has the fixed layout that
// its size asserts; the sections and the generated C are written elsewhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvek::model {

/// A kind code and a number: a register, a constant or a register that holds a register number,
/// as each field says.
struct Operand {
  std::int32_t kind = 0;
  std::int32_t number = 0;

  bool operator==(const Operand&) const = default;
};
static_assert(sizeof(Operand) == 8);

/// A ladder block's name of up to 20 characters; "None" names none.
using BlockName = std::array<char, 21>;
inline constexpr BlockName kNoBlockName = {'N', 'o', 'n', 'e'};

struct HscChannel {
  enum Function : std::uint8_t { Interrupt = 0, CountedByInterrupt = 1, HardwareCounter = 2 };

  std::uint8_t function = Interrupt;
  std::uint8_t interruptEnabled = 0;
  std::uint8_t interruptEdge = 0;
  BlockName interruptBlock = kNoBlockName;
  std::uint8_t counterEnabled = 0;
  std::uint8_t presetCount = 1;  ///< 1 to 4.
  std::uint8_t counterType = 0;  ///< 0 single input, 1 quadrature.
  std::uint8_t countStorage = 0;
  std::int32_t counterRegister = 100;
  std::uint8_t pluginByte1 = 0;
  std::uint8_t direction = 0;  ///< 0 up, 1 down, 2 from the direction input.
  std::int32_t directionOutputBit = 300;
  std::int32_t inputA = 0;  ///< The channel's index by default.
  std::int32_t directionInput = 1;
  std::int32_t alarmBit = 200;
  std::array<std::int32_t, 4> presetOutputBits = {100, 101, 102, 103};
  std::array<std::uint8_t, 4> presetOutputKinds = {};  ///< 0 internal coil, 1 output.
  std::array<std::uint8_t, 4> presetValueKinds = {};   ///< 0 D, 1 EEPROM register, 2 constant.
  std::array<std::int32_t, 4> presetValues = {50, 50, 50, 50};
  std::array<BlockName, 4> fallingBlocks = {kNoBlockName, kNoBlockName, kNoBlockName, kNoBlockName};
  std::array<BlockName, 4> risingBlocks = {kNoBlockName, kNoBlockName, kNoBlockName, kNoBlockName};
  BlockName resetBlock = kNoBlockName;
  std::uint8_t rateEnabled = 0;
  std::uint8_t pluginByte2 = 0;
  std::int32_t rateRegister = 150;
  std::uint8_t timeSpan = 0;  ///< 0 to 3.
  std::uint8_t alarmEnabled = 0;
  std::uint8_t alarmType = 0;
  std::uint8_t highLimitKind = 0;
  std::int32_t highLimit = 30;
  std::uint8_t lowLimitKind = 0;
  std::int32_t lowLimit = 10;
  std::int32_t resetBit = 200;
  std::uint8_t resetBitKind = 0;    ///< 0 internal coil, 1 input.
  std::uint8_t resetValueKind = 2;  ///< 0 D, 1 EEPROM register, 2 constant.
  std::int32_t resetValue = 10;

  bool operator==(const HscChannel&) const = default;
};
static_assert(sizeof(HscChannel) == 316 && offsetof(HscChannel, counterRegister) == 28 &&
              offsetof(HscChannel, fallingBlocks) == 92 &&
              offsetof(HscChannel, rateRegister) == 284);

inline constexpr int kHscChannels = 5;

/// The high-speed counters, each with the defaults that a new application has.
struct HscChannelTable {
  std::array<HscChannel, kHscChannels> channels = MakeDefaults();

  static constexpr std::array<HscChannel, kHscChannels> MakeDefaults() {
    std::array<HscChannel, kHscChannels> defaults = {};
    for (int i = 0; i < kHscChannels; ++i) defaults[i].inputA = i;
    return defaults;
  }
  bool operator==(const HscChannelTable&) const = default;
};
static_assert(sizeof(HscChannelTable) == 5 * 316);

struct HstTimer {
  std::uint8_t enabled = 0;
  std::int32_t bit = 50;
  std::uint8_t bitKind = 0;     ///< 0 internal coil, other values an output.
  std::uint8_t presetKind = 0;  ///< 0 data register, 2 constant, 3 indirect.
  std::int32_t preset = 0;
  BlockName block = kNoBlockName;

  bool operator==(const HstTimer&) const = default;
};
static_assert(sizeof(HstTimer) == 40 && offsetof(HstTimer, block) == 16);

struct HstConfig {
  std::array<HstTimer, 2> timers = {};
  bool operator==(const HstConfig&) const = default;
};

inline constexpr int kPidBlocks = 12;
inline constexpr int kPidAddresses = 10;

/// Arrays first by field, then by block.
struct PidBlockTable {
  struct AddressField {
    std::array<std::int32_t, kPidBlocks> lengths;
    std::array<std::array<char, 6>, kPidBlocks> texts;
    bool operator==(const AddressField&) const = default;
  };

  std::int32_t count = 0;
  std::array<std::int32_t, kPidBlocks> modes = {};
  std::array<std::int32_t, kPidBlocks> directions = {};  ///< 0 forward, other values reverse.
  /// The enable bit, set point, process and manipulated variables, dead band, gain, reset
  /// time, derivative gain, sampling time and bumpless factor.
  std::array<AddressField, kPidAddresses> addresses = MakeDefaults();

  static constexpr std::array<AddressField, kPidAddresses> MakeDefaults() {
    std::array<AddressField, kPidAddresses> fields = {};
    for (int f = 0; f < kPidAddresses; ++f) {
      for (int b = 0; b < kPidBlocks; ++b) {
        fields[f].lengths[b] = 5;
        fields[f].texts[b] = {f == 0 ? 'B' : 'D', '0', '0', '0', '0', 0};
      }
    }
    return fields;
  }
  bool operator==(const PidBlockTable&) const = default;
};
static_assert(sizeof(PidBlockTable) == 1300);

inline constexpr int kLinearizationChannels = 32;
inline constexpr int kLinearizationPoints = 16;

struct LinearizationTable {
  struct Point {
    std::int32_t attribute = 0;
    std::int32_t kind = 0;
    std::int32_t value = 0;
    bool operator==(const Point&) const = default;
  };
  using Points = std::array<Point, kLinearizationPoints>;

  std::int32_t count = 0;
  std::array<std::int32_t, kLinearizationChannels> modes = {};
  std::array<std::int32_t, kLinearizationChannels> extraPoints = {};  ///< Beyond the first two.
  std::array<std::int32_t, kLinearizationChannels> dataTypes = {};
  std::array<Operand, kLinearizationChannels> inputs = {};
  std::array<Operand, kLinearizationChannels> outputs = {};
  std::array<Points, kLinearizationChannels> inputPoints = {};
  std::array<Points, kLinearizationChannels> engineeringPoints = {};

  bool operator==(const LinearizationTable&) const = default;
};
static_assert(sizeof(LinearizationTable) == 13188);

inline constexpr int kTimePropPwmChannels = 12;

struct TimePropPwmTable {
  std::int32_t count = 0;
  std::array<Operand, kTimePropPwmChannels> enableBits = {};
  std::array<Operand, kTimePropPwmChannels> cycleTimes = {};
  std::array<Operand, kTimePropPwmChannels> outputBits = {};
  std::array<Operand, kTimePropPwmChannels> dutyCycles = {};  ///< 0 to 4095.

  bool operator==(const TimePropPwmTable&) const = default;
};
static_assert(sizeof(TimePropPwmTable) == 388);

inline constexpr int kTotalizerSlots = 16;
inline constexpr int kTotalizerChannels = 12;

struct TotalizerTable {
  std::int32_t count = 0;
  std::array<Operand, kTotalizerSlots> enableBits = {};
  std::array<Operand, kTotalizerSlots> inputs = {};
  std::array<Operand, kTotalizerSlots> outputs = {};

  bool operator==(const TotalizerTable&) const = default;
};
static_assert(sizeof(TotalizerTable) == 388);

/// Two channels of PWM and pulse-train outputs.
struct PulseOutputConfig {
  std::array<std::uint8_t, 2> channelBytes = {};
  std::array<std::uint8_t, 2> pwmSelectors = {};  ///< 0 selects the PWM output.
  std::array<Operand, 2> pwmEnableBits = {};
  std::array<Operand, 2> pwmFrequencies = {};
  std::array<Operand, 2> pwmDutyCycles = {};
  std::array<std::uint8_t, 2> trainSelectors = {};  ///< 0 selects the pulse train.
  std::array<Operand, 2> trainEnableBits = {};
  std::array<Operand, 2> accelerationTimes = {};
  std::array<Operand, 2> decelerationTimes = {};
  std::array<Operand, 2> maximumFrequencies = {};
  std::array<Operand, 2> minimumFrequencies = {};
  std::array<Operand, 2> maximumFrequencyTimes = {};
  std::array<Operand, 2> pulseCounts = {};

  bool operator==(const PulseOutputConfig&) const = default;
};
static_assert(sizeof(PulseOutputConfig) == 168 &&
              offsetof(PulseOutputConfig, trainEnableBits) == 56);

inline constexpr int kAnalogChannels = 32;

/// The analog inputs and outputs of a model that has them.
struct AnalogModuleConfig {
  struct Side {
    std::uint8_t enabled = 0;
    std::uint8_t calibration = 0;
    std::array<std::uint8_t, 2> reserved = {};
    std::int32_t count = 0;
    std::int32_t option = 0;
    std::array<char, kAnalogChannels> letters = {};
    std::array<std::int32_t, kAnalogChannels> numbers = {};
    std::array<std::int32_t, kAnalogChannels> enables = {};
    std::array<std::int32_t, kAnalogChannels> ranges = {};
    std::array<Operand, kAnalogChannels> operand1 = {};
    std::array<Operand, kAnalogChannels> operand2 = {};  ///< Holds the type code of 'D' and 'S'.
    std::array<Operand, kAnalogChannels> operand3 = {};
    std::array<Operand, kAnalogChannels> operand4 = {};  ///< The data register of the value.
    bool operator==(const Side&) const = default;
  };

  Side inputs;
  Side outputs;
  std::int32_t baudRate = 0;
  std::int32_t parity = 0;
  std::int32_t dataBits = 0;
  std::int32_t stopBits = 0;
  std::int32_t slaveAddress = 0;
  std::array<std::int32_t, kAnalogChannels> inputFilters = {};
  std::int32_t chosenOrientation = 0;
  std::int32_t variantNumber = 0;
  std::uint8_t accepted = 0;
  std::array<std::uint8_t, 3> reserved = {};

  bool operator==(const AnalogModuleConfig&) const = default;
};
static_assert(sizeof(AnalogModuleConfig::Side) == 1452);
static_assert(sizeof(AnalogModuleConfig) == 3064 &&
              offsetof(AnalogModuleConfig, chosenOrientation) == 3052);

inline constexpr int kAsciiBlockNames = 50;

/// What one port's universal serial driver sends and receives.
struct AsciiPortConfig {
  using HexBytes = std::array<char, 20>;  ///< Ten two-digit hexadecimal texts.

  std::int32_t txStartBitKind = 0;
  std::int32_t txStartBit = 0;
  std::int32_t txDoneBitKind = 0;
  std::int32_t txDoneBit = 0;
  Operand txStart;
  Operand txCount;
  std::int32_t txChecksumEnabled = 0;
  std::int32_t txChecksumMethod = 0;
  std::int32_t txChecksumSubMethod = 0;
  std::int32_t txStxEnabled = 0;
  std::int32_t txStxCount = 0;
  HexBytes txStx = {};
  std::int32_t txEtxEnabled = 0;
  std::int32_t txEtxCount = 0;
  HexBytes txEtx = {};
  std::int32_t txStartBitEnabled = 0;
  std::int32_t endSilenceEnabled = 0;
  Operand endSilence;
  std::int32_t txBitOptionEnabled = 0;
  Operand txBitOption;
  Operand txChecksumErrorBit;
  std::int32_t txChecksumErrorBitEnabled = 0;
  std::int32_t txFrameRulesEnabled = 0;
  Operand startSilence;
  std::int32_t startSilenceEnabled = 0;
  std::int32_t txDoneBitEnabled = 0;
  std::uint8_t txDataFormat = 0;  ///< 1 integer, 0 ASCII.
  std::array<std::uint8_t, 3> padding1 = {};
  std::int32_t txIntegerSize = 0;  ///< 0 two bytes, 1 four.
  std::int32_t byteFormat = 0;     ///< 0 low byte first.
  std::int32_t rxPageBit = 0;
  std::int32_t rxDoneBitKind = 0;
  std::int32_t rxDoneBit = 0;
  Operand rxStart;
  Operand rxCount;
  HexBytes rxStx = {};
  std::int32_t rxStxCount = 0;
  HexBytes rxEtx = {};
  std::int32_t rxEtxCount = 0;
  std::int32_t rxStxEnabled = 0;
  std::int32_t rxEtxEnabled = 0;
  std::int32_t rxOptionFlag = 0;
  Operand rxTimeout;
  std::int32_t rxTimeoutEnabled = 0;
  Operand rxTimeoutBit;
  Operand rxChecksumErrorBit;
  Operand rxEnableBit;
  std::int32_t rxTimeoutBitEnabled = 0;
  std::int32_t rxChecksumEnabled = 0;
  std::int32_t rxChecksumMethod = 0;
  std::int32_t rxChecksumSubMethod = 0;
  std::int32_t rxChecksumErrorBitEnabled = 0;
  std::int32_t ruleOnByte = 0;
  std::int32_t ruleOnBit = 0;
  Operand breakTime;
  std::int32_t ruleAfterBreak = 0;
  std::int32_t rxDoneBitEnabled = 0;
  std::int32_t ruleByCount = 0;
  std::array<std::array<char, 50>, kAsciiBlockNames> blockNames = {};
  std::int32_t blockNameCount = 0;
  std::int32_t executeBlockEnabled = 0;
  std::uint8_t rxDataFormat = 0;
  std::array<std::uint8_t, 3> padding2 = {};
  Operand responseTimeout;
  std::int32_t responseTimeoutEnabled = 0;
  Operand responseTimeoutBit;
  std::int32_t responseTimeoutBitEnabled = 0;
  Operand interFrameDelay;
  std::int32_t interFrameDelayEnabled = 0;
  Operand retryCount;
  std::int32_t retryCountEnabled = 0;

  bool operator==(const AsciiPortConfig&) const = default;
};
static_assert(sizeof(AsciiPortConfig) == 2904 && offsetof(AsciiPortConfig, txStx) == 52 &&
              offsetof(AsciiPortConfig, txDataFormat) == 160 &&
              offsetof(AsciiPortConfig, rxStx) == 200 &&
              offsetof(AsciiPortConfig, blockNames) == 344 &&
              offsetof(AsciiPortConfig, rxDataFormat) == 2852);

/// Every function block record of an application.
struct FunctionBlocks {
  HscChannelTable highSpeedCounters;
  HstConfig highSpeedTimer;
  PidBlockTable pid;
  LinearizationTable linearization;
  TimePropPwmTable timeProportionalPwm;
  TotalizerTable totalizers;
  PulseOutputConfig pulseOutputs;
  AnalogModuleConfig analog;
  std::array<AsciiPortConfig, 3> asciiPorts = {};

  bool operator==(const FunctionBlocks&) const = default;
};

}  // namespace orvek::model
