/*
 * Holds the fixed contents of the instruction bars and hands them out by reference. A button of
 * the two toolbox bars either carries an instruction or names a family bar, whose instructions
 * FamilyBarOf then supplies. Nothing here changes after start-up, so the spans and references
 * returned stay valid while the program runs.
 */
#include "ladder/editing/instruction_bars.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;
using B = InstructionBarState;

// A button with the code Empty and a family opens that family's bar. "Select" leaves both at their
// defaults and so stands for neither.
constexpr ToolboxButton kToolbox1[] = {
    {"Select"},
    {"Normally open", NormallyOpen},
    {"Normally closed", NormallyClosed},
    {"Horizontal link", HorizontalLink},
    {"Vertical link", VerticalLink},
    {"Leading edge", LeadingEdge},
    {"Trailing edge", TrailingEdge},
    {"Output", Output},
    {"Counters", Empty, B::Counters},
    {"Data compare", Empty, B::Compare},
    {"Math", Empty, B::Math},
    {"Data move", Empty, B::Move},
    {"End instruction", End},
};

constexpr ToolboxButton kToolbox2[] = {
    {"Set", Set},
    {"Reset", Reset},
    {"Shift", Empty, B::Shift},
    {"Rotate", Empty, B::Rotate},
    {"Log and Antilog", Empty, B::Log},
    {"Immediate I-O", Empty, B::Immediate},
    {"Skip block", SkipBlock},
    {"Timers", Empty, B::Timers},
    {"Data Conversion", Empty, B::Conversion},
    {"Floating Point Math", Empty, B::FloatMath},
    {"Floating Point Compare", Empty, B::FloatCompare},
};

// The closing number counts the leading codes that have a button: 4 of the 6 under Conversion, and
// the whole list elsewhere. Codes reached by keys alone must therefore come last, and reordering a
// list also moves its function keys. The vectors are built at start-up, so other static
// initialisers must not rely on them.
const std::vector<FamilyBar> kFamilies = {
    {B::Math,
     "Math",
     {AddWord, SubtractWord, MultiplyWord, DivideWord, AddDoubleWord, SubtractDoubleWord,
      MultiplyDoubleWord, DivideDoubleWord},
     8},
    {B::Compare,
     "Data compare",
     {EqualWord, GreaterWord, LessWord, GreaterOrEqualWord, LessOrEqualWord, EqualDoubleWord,
      GreaterDoubleWord, LessDoubleWord, GreaterOrEqualDoubleWord, LessOrEqualDoubleWord},
     10},
    {B::Counters, "Counters", {UpCounter, DownCounter, UpDownCounter}, 3},
    {B::Shift,
     "Shift",
     {ShiftLeftWord, ShiftLeftDoubleWord, ShiftRightWord, ShiftRightDoubleWord},
     4},
    {B::Rotate,
     "Rotate",
     {RotateLeftWord, RotateLeftCarryWord, RotateLeftDoubleWord, RotateLeftCarryDoubleWord,
      RotateRightWord, RotateRightCarryWord, RotateRightDoubleWord, RotateRightCarryDoubleWord},
     8},
    {B::Log, "Log and Antilog", {Log, NaturalLog, Antilog, NaturalAntilog}, 4},
    {B::Move, "Data move", {MoveWord, MoveDoubleWord}, 2},
    {B::Immediate,
     "Immediate I-O",
     {ImmediateNormallyOpen, ImmediateNormallyClosed, ImmediateOutput, ImmediateSet,
      ImmediateReset},
     5},
    {B::Timers,
     "Timers",
     {RetentiveOnTimer, RetentiveOffTimer, SingleShotTimer, NonRetentiveOnTimer,
      NonRetentiveOffTimer},
     5},
    // The text conversions are reached by their keys alone.
    {B::Conversion,
     "Data Conversion",
     {IntegerToFloat, FloatToInteger, DoubleIntegerToFloat, FloatToDoubleInteger, AsciiToHex,
      HexToAscii},
     4},
    {B::FloatMath, "Floating Point Math", {AddFloat, SubtractFloat, MultiplyFloat, DivideFloat}, 4},
    {B::FloatCompare,
     "Floating Point Compare",
     {EqualFloat, GreaterFloat, LessFloat, GreaterOrEqualFloat, LessOrEqualFloat},
     5},
};

}  // namespace

// Any number other than 1 selects the second bar.
std::span<const ToolboxButton> ToolboxButtons(int bar) {
  if (bar == 1) return kToolbox1;
  return kToolbox2;
}

const FamilyBar& FamilyBarOf(InstructionBarState bar) {
  for (const FamilyBar& family : kFamilies) {
    if (family.bar == bar) return family;
  }
  // Main has no entry and ends up here, so it yields the first family, Math. Putting another
  // family first would change this fallback.
  return kFamilies.front();
}

}  // namespace orvek::ladder
