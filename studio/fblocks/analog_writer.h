// What the writers of the generated analog source share: the kinds of channel, what the
// configuration asks of the program, and the pieces that both boards' programs write alike.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "studio/fblocks/thermocouples.h"
#include "studio/model/function_blocks.h"
#include "studio/model/product.h"

namespace orvek::fblocks::analog {

using model::AnalogModuleConfig;
using model::ProductId;
using Side = AnalogModuleConfig::Side;

/// The codes of an input, and of an output, whose type a register gives.
inline constexpr int kRegisterCode = 19;
inline constexpr int kOutputRegisterCode = 3;
/// Every code an input can have, below the one that a register gives.
inline constexpr int kCodes = 19;

/// The channels that a side lists, at most those of a module.
int CountOf(const Side& side);

/// The converter's 10-bit channels: the first four of these products.
bool HasTenBitChannels(ProductId id);

/// A kind of input channel: its type code, its name in the generated C, and the letter and range
/// of the configuration that give it. The last two are the MURA board's alone.
struct InputKind {
  int code;
  const char* name;
  char letter;
  int range;
  bool muraOnly = false;
};
inline constexpr InputKind kInputKinds[] = {
    {1, "V0_100mV_Lin", 'V', 0},
    {3, "V0_50mV_Lin", 'V', 1},
    {5, "A0_20mA_Lin", 'A', 0},
    {7, "A4_20mA_Lin", 'A', 1},
    {9, "ALPHA1", 'R', 0},
    {10, "ALPHA2", 'R', 1},
    {11, "B", 'T', 0},
    {12, "R", 'T', 1},
    {13, "S", 'T', 2},
    {14, "E", 'T', 3},
    {15, "J", 'T', 4},
    {16, "K", 'T', 5},
    {17, "N", 'T', 6},
    {18, "T", 'T', 7},
    {19, "V0_10V_Lin", 'Z', 0, true},
    {20, "V1_5V_Lin", 'Z', 1, true},
};

const InputKind& KindOf(int code);
/// The code of a letter and range; 0 for one that gives none.
int KindCode(char letter, int range, bool mura);

/// A kind of output: its code and name, the letter that gives it at range 0, and its two
/// calibration points: their variables, the offset of the first in a channel's record on the
/// other boards and its word in the MURA board's record.
struct OutputKind {
  int code;
  const char* name;
  char letter;
  const char* low;
  const char* high;
  int offset;
  int muraWord;
};
inline constexpr OutputKind kOutputKinds[] = {
    {1, "MA_O", 'A', "min_count_Io", "max_count_Io", 12, 11},
    {2, "MV_O", 'V', "min_count_Vo", "max_count_Vo", 16, 13},
};

/// An input or output that the configuration lists at its own place and enables.
bool Configured(const Side& side, int i);
/// The code of an output by its letter; 0 for a range but the first.
int OutputKindCode(const Side& out, int j);

/// The generated text, a line at a time.
class Source {
 public:
  [[gnu::format(printf, 2, 3)]] void Line(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    text_ += buffer;
    text_ += '\n';
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

/// What the configuration asks of the generated program.
struct Plan {
  ProductId product;
  bool panel320;  ///< Display class 52: calibration in EEPROM, the library's maths.
  int inputCount, outputCount, channels;
  bool inputsEnabled, outputsEnabled;
  bool inputCalibration, outputCalibration;
  bool inputsConfigured, outputsConfigured;
  std::vector<int> inputCodes, outputCodes;
  std::array<bool, kCodes + 2> used{};  ///< By input code.
  /// Every table and case is written: an input takes its code from a register (or, on the MURA
  /// board, from the PLC while it calibrates).
  bool everything = false;
  bool libraryMaths = false;  ///< `sqrt` and `exp` of the library, not the firmware's pointers.
  bool mura = false;

  bool Uses(int code) const { return everything || used[std::size_t(code)]; }
  bool UsesAny(int first, int last) const {
    for (int code = first; code <= last; ++code) {
      if (Uses(code)) return true;
    }
    return false;
  }
  bool Converts() const { return inputsConfigured && inputsEnabled; }
  bool Drives() const { return outputsConfigured && outputsEnabled; }
};

Plan PlanOf(const AnalogModuleConfig& config, ProductId product);

/// The names of the codes that both boards have; the MURA board's own follow.
void TypeDefines(Source& out);

/// Fetches, scales and latches the output in hand, and goes on to the next.
void DriveOneOutput(Source& out);
/// Scales the output's `dac_val` between the calibration points of its kind.
void ScaleOutput(Source& out, const std::string& indent);

/// The calibration points of the kinds of input that share them: their variables, the byte
/// offset of the first in a channel's record on the general boards (-1: none there), and its word
/// in the MURA board's record. A resistance thermometer keeps one reading on the general boards.
struct InputPoints {
  int codes[2];
  const char* low;
  const char* high;
  int offset;
  int muraWord;
};
inline constexpr InputPoints kInputPoints[] = {
    {{9, 10}, "current_count", nullptr, 8, 6},
    {{1, 3}, "min_count_mV", "max_count_mV", 0, 0},
    {{5, 7}, "min_count_mA", "max_count_mA", 4, 2},
    {{19, 20}, nullptr, nullptr, -1, 4},
};

/// The test of a code, `code` in C, for the kinds that share points.
std::string IsEither(const char* code, const int (&codes)[2]);
/// The upper point when `maximum`, else the lower: each written one indent in.
void EitherPoint(Source& out, const std::string& indent,
                 const std::function<void(const std::string&)>& upper,
                 const std::function<void(const std::string&)>& lower);

// The thermocouples.

/// The inverse tables of the types in use, for microvolts.
void Tables(const Plan& plan, Source& out);
/// The temperature of the thermocouple inputs, for `LINEARIZE`: microvolts at the junction
/// `Ev`, the cold junction at `sd` degrees.
void ThermocoupleFunction(const Plan& plan, Source& out);
/// The thermocouple types in use, in the order of their cases.
std::vector<const Thermocouple*> ThermocouplesInCaseOrder(const Plan& plan);

// The conversion of every kind.

/// The switch of `LINEARIZE` on the channel's code, `code` in C: a case for each kind in use.
void ConversionCases(const Plan& plan, const char* code, Source& out);

}  // namespace orvek::fblocks::analog
