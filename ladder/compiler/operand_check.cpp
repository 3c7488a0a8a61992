#include "ladder/compiler/operand_check.h"

#include <algorithm>
#include <cstdint>

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

// The texts keep the spacing by which each lines up in its message box.
// clang-format off
constexpr std::string_view kContactRanges = "Invalid operand\nValid format:B0000-B4999\n                   X0000-X0099\n                   Y0000-Y0099\n                   s0000-s0099";
constexpr std::string_view kImmediateContactRanges = "Invalid operand\nValid format:X0000-X0099";
constexpr std::string_view kCoilRanges = "Invalid operand\nValid format:B0000-B4999\n                   Y0000-Y0099\n                   s0000-s0099";
constexpr std::string_view kImmediateCoilRanges = "Invalid operand\nValid format:Y0000-Y0099";
constexpr std::string_view kEdgeRanges = "Invalid operand\nValid format:B0000-B4999 ";
constexpr std::string_view kConversionSourceRanges = "Invalid operand\nValid format:D0000-D0999\n                   @0000-@0999\n                   K0000-K9999";
constexpr std::string_view kConversionTargetRanges = "Invalid operand\nValid format:D0000-D0999\n                  @0000-@0999";
constexpr std::string_view kTimerRanges = "Invalid operand.\nValid ranges : \nFor 10ms timer   - T0000-T0030\nFor 100ms timer - T0031-T0095\nFor 1sec timer    - T0096-T0127";
constexpr std::string_view kTimerPresetRanges = "Invalid operand.\nValid ranges :D0000-D0999\n                      R0000-R0999\n                      K0000-K9999\n                      @0000-@0999\n                      S0000-S0063\n                      J0000-J0312\n                      U0000-U0006\n                      L0000-L0006";
constexpr std::string_view kMoveWordSourceRanges = "Invalid operand\nValid format:D0000-D0999\n                    R0000-R1399\n                    T0000-T0127\n                    K0000-K9999\n                    @0000-@0999\n                    S0000-S0063\n                    J0000-J0312\n                    U0000-U0006\n                    L0000-L0006\n\t    0000H-FFFFH";
constexpr std::string_view kMoveWordTargetRanges = "Invalid operand\nValid format:D0000-D0999\n                    R0000-R1399\n                    T0000-T0127\n                    @0000-@0999\n                    S0000-S0063\n                    J0000-J0312\n                    L0000-L0006";
constexpr std::string_view kMoveDoubleSourceRanges = "Invalid operand\nValid format:D0000-D0999\n                    R0000-R1399\n                    C0000-C0177\n                    K0000-K9999\n                    @0000-@0999\n                    S0000-S0063";
constexpr std::string_view kDoubleRegisterRanges = "Invalid operand\nValid format:D0000-D0999\n                    R0000-R1399\n                    C0000-C0177\n                    @0000-@0999\n                    S0000-S0063";
constexpr std::string_view kCounterPresetRanges = "Invalid operand\nValid format:D0000-D0999\n                    R0000-R0999\n                    K0000000000-K4294967295\n                   @0000-@0999\n                   S0000-S0063\n                   J0000-J0312\n                   U0000-U0006\n                   L0000-L0006";
constexpr std::string_view kCounterRanges = "Invalid operand\nValid format:C0000-C0177";
constexpr std::string_view kUpDownPresetRanges = "Invalid operand\nValid format:D0000-D0999\n                    R0000-R0999\n                   K0000000000-K4294967295\n                   @0000-@0999\n                   S0000-S0063\n                   J0000-J0312\n                   U0000-U0006\n                   L0000-L0006";
constexpr std::string_view kUpDownConstantRanges = "Invalid operand\nValid format:\nK0000000000-K4294967295";
constexpr std::string_view kWordCompareFirstRanges = "Invalid operand\nValid format:D0000-D0999\n                    R0000-R1399\n                    T0000-T0127\n                    @0000-@0999\n                    S0000-S0063\n                    J0000-J0312\n                    U0000-U0006\n                    L0000-L0006";
constexpr std::string_view kWordCompareSecondRanges = "Invalid operand\nValid format:D0000-D0999\n                    R0000-R1399\n                    K0000-K9999\n                    T0000-T0127\n                    @0000-@0999\n                    S0000-S0063\n                    J0000-J0312\n                    U0000-U0006\n                    L0000-L0006";
constexpr std::string_view kDoubleSourceRanges = "Invalid operand\nValid format:D0000-D0999\n                    R0000-R1399\n                    K0000-K9999\n                    C0000-C0177\n                    @0000-@0999\n                    S0000-S0063";
constexpr std::string_view kFloatCompareFirstRanges = "Invalid operand\nValid format:D0000-D0999\n                    @0000-@0999\n";
constexpr std::string_view kFloatCompareSecondRanges = "Invalid operand\nValid format:D0000-D0999\n                    K0000-K9999\n                    @0000-@0999\n";
constexpr std::string_view kWordMathSourceRanges = "Invalid operand\nValid format:D0000-D0999\n                    R0000-R0999\n                    K0000-K9999\n                    T0000-T0127\n                    @0000-@0999\n                    S0000-S0063\n                    J0000-J0312\n                    U0000-U0006\n                    L0000-L0006";
constexpr std::string_view kWordTargetRanges = "Invalid operand\nValid format:D0000-D0999\n                    @0000-@0999\n                    S0000-S0063\n                    J0000-J0312\n                    L0000-L0006";
constexpr std::string_view kDoubleTargetRanges = "Invalid operand\nValid format:D0000-D0999\n                    @0000-@0999\n                    S0000-S0063";
constexpr std::string_view kFloatTargetRanges = "Invalid operand\nValid format:D0000-D0999\n                    @0000-@0999";
constexpr std::string_view kFloatSourceRanges = "Invalid operand\nValid format:D0000-D0999\n                    K0000-K9999\n                    @0000-@0999";
constexpr std::string_view kShiftWordCountRanges = "Invalid operand\nValid format:D0000-D0999\n                    K0000-K9999\n                    @0000-@0999\n                    S0000-S0063\n                    J0000-J0312\n                    U0000-U0006\n                    L0000-L0006";
constexpr std::string_view kShiftDoubleCountRanges = "Invalid operand\nValid format:D0000-D0999\n                    K0000-K9999\n                    @0000-@0999\n                    S0000-S0063";
constexpr std::string_view kRegisterRanges = "Invalid operand\nValid format:D0000-D0999\n                   @0000-@0999";
constexpr std::string_view kLogSourceRanges = "Invalid operand\nValid format:D0000-D0999\n                   K0000-K9999\n                   @0000-@0999";
// clang-format on

constexpr OperandRule kContact = {"BXYs", kContactRanges};
constexpr OperandRule kImmediateContact = {"X", kImmediateContactRanges};
constexpr OperandRule kCoil = {"BYs", kCoilRanges};
constexpr OperandRule kImmediateCoil = {"Y", kImmediateCoilRanges};
constexpr OperandRule kEdge = {"Bb", kEdgeRanges};
constexpr OperandRule kConversionSource = {"D@K", kConversionSourceRanges};
constexpr OperandRule kFloatConversionSource = {"D@", kRegisterRanges};
constexpr OperandRule kConversionTarget = {"D@", kConversionTargetRanges};
constexpr OperandRule kTimerPreset = {"DK@SRJUL", kTimerPresetRanges};
constexpr OperandRule kTimer = {"T", kTimerRanges};
constexpr OperandRule kMoveWordSource = {"DR@SKTJUL", kMoveWordSourceRanges, true};
constexpr OperandRule kMoveWordTarget = {"DR@STJL", kMoveWordTargetRanges};
constexpr OperandRule kMoveDoubleSource = {"DR@SKC", kMoveDoubleSourceRanges};
constexpr OperandRule kMoveDoubleTarget = {"DR@SC", kDoubleRegisterRanges};
constexpr OperandRule kCounterPreset = {"DR@SJULK", kCounterPresetRanges};
constexpr OperandRule kCounter = {"C", kCounterRanges};
constexpr OperandRule kUpDownPreset = {"DR@SJULK", kUpDownPresetRanges};
constexpr OperandRule kUpDownConstant = {"K", kUpDownConstantRanges};
constexpr OperandRule kWordCompareFirst = {"D@RTSJUL", kWordCompareFirstRanges};
constexpr OperandRule kWordCompareSecond = {"D@RTSJULK", kWordCompareSecondRanges};
constexpr OperandRule kDoubleCompareFirst = {"D@RCS", kDoubleRegisterRanges};
constexpr OperandRule kDoubleCompareSecond = {"D@RCSK", kDoubleSourceRanges};
constexpr OperandRule kFloatCompareFirst = {"D@", kFloatCompareFirstRanges};
constexpr OperandRule kFloatCompareSecond = {"D@K", kFloatCompareSecondRanges};
constexpr OperandRule kWordMathSource = {"D@RKTSJUL", kWordMathSourceRanges};
constexpr OperandRule kWordTarget = {"D@SJL", kWordTargetRanges};
constexpr OperandRule kDoubleMathSource = {"D@RKCS", kDoubleSourceRanges};
constexpr OperandRule kDoubleTarget = {"D@S", kDoubleTargetRanges};
constexpr OperandRule kFloatMathSource = {"D@K", kFloatSourceRanges};
constexpr OperandRule kFloatTarget = {"D@", kFloatTargetRanges};
constexpr OperandRule kShiftWordCount = {"DK@SJUL", kShiftWordCountRanges};
constexpr OperandRule kShiftDoubleCount = {"DK@S", kShiftDoubleCountRanges};
constexpr OperandRule kLogSource = {"DK@", kLogSourceRanges};
constexpr OperandRule kLogTarget = {"D@", kRegisterRanges};

/// The rules of a box by the part that holds the operand: the first, the third and the fifth.
struct BoxRules {
  const OperandRule* first;
  const OperandRule* third = nullptr;
  const OperandRule* fifth = nullptr;
};

BoxRules RulesOf(const Instruction& instruction) {
  const bool word = instruction.kind == ValueKind::Word;
  const bool doubleWord = instruction.kind == ValueKind::DoubleWord;
  switch (instruction.family) {
    case Family::Contact:
      return {instruction.IsImmediate() ? &kImmediateContact : &kContact};
    case Family::Coil:
      return {instruction.IsImmediate() ? &kImmediateCoil : &kCoil};
    case Family::Edge:
      return {&kEdge};
    case Family::Timer:
      return {&kTimerPreset, &kTimer};
    case Family::Counter:
      if (instruction.code == UpDownCounter) return {&kUpDownPreset, &kUpDownConstant, &kCounter};
      return {&kCounterPreset, &kCounter};
    case Family::Move:
      if (word) return {&kMoveWordSource, &kMoveWordTarget};
      return {&kMoveDoubleSource, &kMoveDoubleTarget};
    case Family::Compare:
      if (word) return {&kWordCompareFirst, &kWordCompareSecond};
      if (doubleWord) return {&kDoubleCompareFirst, &kDoubleCompareSecond};
      return {&kFloatCompareFirst, &kFloatCompareSecond};
    case Family::Math:
      if (word) return {&kWordMathSource, &kWordMathSource, &kWordTarget};
      if (doubleWord) return {&kDoubleMathSource, &kDoubleMathSource, &kDoubleTarget};
      return {&kFloatMathSource, &kFloatMathSource, &kFloatTarget};
    case Family::Shift:
      if (word) return {&kShiftWordCount, &kWordTarget};
      return {&kShiftDoubleCount, &kDoubleTarget};
    case Family::Logarithm:
      return {&kLogSource, &kLogTarget};
    case Family::Conversion:
      if (instruction.code == FloatToInteger) return {&kFloatConversionSource, &kConversionTarget};
      return {&kConversionSource, &kConversionTarget};
    default:
      return {nullptr};
  }
}

constexpr std::size_t kDigits = 4;
constexpr std::size_t kConstantDigits = 10;
constexpr std::uint32_t kShortConstantMax = 9999;

bool AllOf(std::string_view text, std::string_view characters) {
  return text.find_first_not_of(characters) == std::string_view::npos;
}

std::uint32_t HighestOf(char letter, const LadderRangeProfile& profile) {
  switch (letter) {
    case kDataRegisterLetter:
    case kIndirectLetter:
      return profile.dataRegisterMax;
    case kRetentiveLetter:
      return profile.retentiveRegisterMax;
    case kConstantLetter:
      return kShortConstantMax;
    default:
      return DeviceOf(letter).highest;
  }
}

std::string Padded(std::string_view digits, std::size_t width) {
  return std::string(width - std::min(width, digits.size()), '0') + std::string(digits);
}

/// The normal form of a hexadecimal constant, or nothing for a text that is none.
std::optional<std::string> HexadecimalForm(std::string_view typed) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEFabcdef";
  const bool endsInH = typed.back() == kHexConstantLetter;
  if (endsInH && typed.size() == kOperandFieldWidth) {
    // As stored: four digits and H.
    const std::string_view digits = typed.substr(0, kDigits);
    if (!AllOf(digits, kHexDigits)) return std::string();
    return std::string(typed);
  }
  if (typed.front() == kHexConstantLetter) {
    // As typed: H and up to four digits.
    const std::string_view digits = typed.substr(1);
    if (!AllOf(digits, kHexDigits)) return std::string();
    return Padded(digits, kDigits) + kHexConstantLetter;
  }
  if (endsInH) return std::string();
  return std::nullopt;
}

}  // namespace

const OperandRule* OperandRuleOf(const LadderCell& cell) {
  if (!cell.TakesOperand()) return nullptr;
  const BoxRules rules = RulesOf(cell.Info());
  switch (cell.part) {
    case 0:
    case 1:
      return rules.first;
    case 3:
      return rules.third;
    case 5:
      return rules.fifth;
    default:
      return nullptr;
  }
}

Status CheckOperand(LadderCell& cell, const LadderRangeProfile& profile) {
  const OperandRule* rule = OperandRuleOf(cell);
  if (!rule || IsBlankOperand(cell.operand)) return {};
  const Refusal refusal{std::string(rule->message), std::string(kOperandRefusalCaption)};

  // The field fills from the right, so a text shorter than the field was never completed.
  const std::size_t width = cell.FieldWidth();
  if (cell.operand.size() != width) return refusal;
  const std::string_view typed = WithoutPadding(cell.operand);

  if (rule->hexadecimal) {
    if (const std::optional<std::string> hex = HexadecimalForm(typed)) {
      if (hex->empty()) return refusal;
      cell.operand = *hex;
      return {};
    }
  }

  const char letter = typed.front();
  const std::string_view digits = typed.substr(1);
  if (rule->letters.find(letter) == std::string_view::npos || !AllOf(digits, "0123456789")) {
    return refusal;
  }

  const bool counterField = width == kCounterFieldWidth;
  if (counterField && letter == kConstantLetter) {
    if (std::stoull("0" + std::string(digits)) > UINT32_MAX) return refusal;
    cell.operand = kConstantLetter + Padded(digits, kConstantDigits);
    return {};
  }
  if (digits.size() > kDigits) return refusal;
  // A single digit is within the limit of every letter but U and L, whose limit is 6.
  const bool compared = digits.size() > 1 || letter == 'U' || letter == 'L';
  if (compared && !digits.empty() && std::stoul(std::string(digits)) > HighestOf(letter, profile)) {
    return refusal;
  }
  const std::string normal = letter + Padded(digits, kDigits);
  cell.operand = counterField ? std::string(width - normal.size(), ' ') + normal : normal;
  return {};
}

Status ValidateOperandByInstruction(LadderBlockStore& block, int column, int line,
                                    const LadderRangeProfile& profile) {
  if (!LadderBlockStore::Contains(column, line)) return {};
  LadderCell& cell = block.EditCell(column, line);
  ORVEK_TRY(CheckOperand(cell, profile));
  block.AddOperandTag(cell.operand);
  return {};
}

}  // namespace orvek::ladder
