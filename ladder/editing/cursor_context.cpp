/*
 * Looks up a ladder cell's instruction in one constant table and returns its help page with the
 * key of the operand range to show. The page depends on the instruction alone, while the key also
 * depends on which part of the element the cell is. Each table entry names a layout that tells
 * which parts hold operands, and RangeKey turns layout and part into one of at most two keys. An
 * instruction without an entry gets the index page and no key. Nothing is stored between calls, so
 * the lookup can be repeated on each cursor move.
 */
#include "ladder/editing/cursor_context.h"

#include <algorithm>
#include <array>

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

/// Which range an operand field shows: one for every part, or one for the first operands and
/// another for the last.
enum class Parts { Any, FirstAndThird, FirstThirdAndFifth, CounterLines, UpDownLines, ThirdOnly };

// One instruction's help page and range keys. The views refer to string literals, which last for
// the whole run, so they can be handed to callers without copying.
struct HelpEntry {
  // Should occur once in the table, because the search stops at the first match and a second entry
  // would have no effect.
  Code code;
  std::string_view page;
  // An entry that gives only code and page falls under Any with an empty first key, so it shows a
  // help page but no range on whatever part the cursor stands.
  Parts parts = Parts::Any;
  // The key for the leading operands, or for every part under Any.
  std::string_view first = {};
  // The key for the last operand. Any and ThirdOnly do not read it.
  std::string_view second = {};
};

// The order of the entries carries no meaning, since they are searched by code. Instructions that
// accept the same operands share keys: all five timers use "Timer1" and "Timer2". A new
// instruction needs a line here, or its cells fall back to the index page.
constexpr HelpEntry kEntries[] = {
    {NormallyOpen, "normallyopen.htm", Parts::Any, "Normally_OC"},
    {NormallyClosed, "normallyclose.htm", Parts::Any, "Normally_OC"},
    {HorizontalLink, "horizontallink.htm"},
    {Output, "output.htm", Parts::Any, "Output_Set_Reset"},
    {RetentiveOnTimer, "retentiveton.htm", Parts::FirstAndThird, "Timer1", "Timer2"},
    {NonRetentiveOnTimer, "nonretentiveton.htm", Parts::FirstAndThird, "Timer1", "Timer2"},
    {VerticalLink, "verticallink.htm"},
    {RetentiveOffTimer, "retentivetoff.htm", Parts::FirstAndThird, "Timer1", "Timer2"},
    {NonRetentiveOffTimer, "nonretentivetoff.htm", Parts::FirstAndThird, "Timer1", "Timer2"},
    {SingleShotTimer, "timerss.htm", Parts::FirstAndThird, "Timer1", "Timer2"},
    {EqualWord, "equaltoword.htm", Parts::FirstAndThird, "Equalto1", "Equalto2"},
    {GreaterWord, "greaterthanword.htm", Parts::FirstAndThird, "Equalto1", "Equalto2"},
    {LessWord, "lessthanword.htm", Parts::FirstAndThird, "Equalto1", "Equalto2"},
    {GreaterOrEqualWord, "gteqtoword.htm", Parts::FirstAndThird, "Equalto1", "Equalto2"},
    {LessOrEqualWord, "lteqtoword.htm", Parts::FirstAndThird, "Equalto1", "Equalto2"},
    {EqualDoubleWord, "equaltodoubleword.htm", Parts::FirstAndThird, "Equaltodouble1",
     "Equaltodouble2"},
    {GreaterDoubleWord, "greaterthandoubleword.htm", Parts::FirstAndThird, "Equaltodouble1",
     "Equaltodouble2"},
    {LessDoubleWord, "lessthandoubleword.htm", Parts::FirstAndThird, "Equaltodouble1",
     "Equaltodouble2"},
    {GreaterOrEqualDoubleWord, "gteqtodoubleword.htm", Parts::FirstAndThird, "Equaltodouble1",
     "Equaltodouble2"},
    {LessOrEqualDoubleWord, "lteqtodoubleword.htm", Parts::FirstAndThird, "Equaltodouble1",
     "Equaltodouble2"},
    {EqualFloat, "equaltofloat.htm", Parts::FirstAndThird, "Equaltofloat1", "Equaltofloat2"},
    {GreaterFloat, "greaterthanfloat.htm", Parts::FirstAndThird, "Equaltofloat1", "Equaltofloat2"},
    {LessFloat, "lessthanfloat.htm", Parts::FirstAndThird, "Equaltofloat1", "Equaltofloat2"},
    {GreaterOrEqualFloat, "gteqtofloat.htm", Parts::FirstAndThird, "Equaltofloat1",
     "Equaltofloat2"},
    {LessOrEqualFloat, "lteqtofloat.htm", Parts::FirstAndThird, "Equaltofloat1", "Equaltofloat2"},
    {AddWord, "additionword.htm", Parts::FirstThirdAndFifth, "Addition1", "Addition2"},
    {SubtractWord, "subtractionword.htm", Parts::FirstThirdAndFifth, "Addition1", "Addition2"},
    {MultiplyWord, "multiplicationword.htm", Parts::FirstThirdAndFifth, "Addition1", "Addition2"},
    {DivideWord, "divisionword.htm", Parts::FirstThirdAndFifth, "Addition1", "Addition2"},
    {AddDoubleWord, "additiondoubleword.htm", Parts::FirstThirdAndFifth, "Additiondouble1",
     "Additiondouble2"},
    {SubtractDoubleWord, "subtractiondoubleword.htm", Parts::FirstThirdAndFifth, "Additiondouble1",
     "Additiondouble2"},
    {MultiplyDoubleWord, "multiplicationdoubleword.htm", Parts::FirstThirdAndFifth,
     "Additiondouble1", "Additiondouble2"},
    {DivideDoubleWord, "divisiondoubleword.htm", Parts::FirstThirdAndFifth, "Additiondouble1",
     "Additiondouble2"},
    {AddFloat, "floataddition.htm", Parts::FirstThirdAndFifth, "Additionfloat1", "Additionfloat2"},
    {SubtractFloat, "floatsubtraction.htm", Parts::FirstThirdAndFifth, "Additionfloat1",
     "Additionfloat2"},
    {MultiplyFloat, "floatmultiplication.htm", Parts::FirstThirdAndFifth, "Additionfloat1",
     "Additionfloat2"},
    {DivideFloat, "floatdivision.htm", Parts::FirstThirdAndFifth, "Additionfloat1",
     "Additionfloat2"},
    {MoveWord, "moveword.htm", Parts::FirstAndThird, "MoveWord1", "MoveWord2"},
    {MoveDoubleWord, "movedoubleword.htm", Parts::FirstAndThird, "MoveDoubleWord1",
     "MoveDoubleWord2"},
    {LeadingEdge, "leadingedge.htm", Parts::Any, "Leading_Trailing Edge"},
    {TrailingEdge, "trailingedge.htm", Parts::Any, "Leading_Trailing Edge"},
    {End, "end.htm"},
    {UpCounter, "counterup.htm", Parts::CounterLines, "Counter1", "Counter2"},
    {DownCounter, "counterdown.htm", Parts::CounterLines, "Counter1", "Counter2"},
    {UpDownCounter, "counterupdn.htm", Parts::UpDownLines, "Counter1", "Counter2"},
    {Set, "set.htm", Parts::Any, "Output_Set_Reset"},
    {Reset, "reset.htm", Parts::Any, "Output_Set_Reset"},
    {ShiftLeftWord, "shiftleftword.htm", Parts::FirstAndThird, "Shift_RotateWord1",
     "Shift_RotateWord2"},
    {ShiftRightWord, "shiftrightword.htm", Parts::FirstAndThird, "Shift_RotateWord1",
     "Shift_RotateWord2"},
    {ShiftLeftDoubleWord, "shiftleftdoubleword.htm", Parts::FirstAndThird,
     "Shift_RotateDoubleWord1", "Shift_RotateDoubleWord2"},
    {ShiftRightDoubleWord, "shiftrightdoubleword.htm", Parts::FirstAndThird,
     "Shift_RotateDoubleWord1", "Shift_RotateDoubleWord2"},
    {RotateLeftWord, "rotateleftword.htm", Parts::FirstAndThird, "Shift_RotateWord1",
     "Shift_RotateWord2"},
    {RotateLeftCarryWord, "rotateleftwordcarry.htm", Parts::FirstAndThird, "Shift_RotateWord1",
     "Shift_RotateWord2"},
    {RotateRightWord, "rotaterightword.htm", Parts::FirstAndThird, "Shift_RotateWord1",
     "Shift_RotateWord2"},
    {RotateRightCarryWord, "rotaterightwordcarry.htm", Parts::FirstAndThird, "Shift_RotateWord1",
     "Shift_RotateWord2"},
    {RotateLeftDoubleWord, "rotateleftdoubleword.htm", Parts::FirstAndThird,
     "Shift_RotateDoubleWord1", "Shift_RotateDoubleWord2"},
    {RotateLeftCarryDoubleWord, "rotateleftdoublewordcarry.htm", Parts::FirstAndThird,
     "Shift_RotateDoubleWord1", "Shift_RotateDoubleWord2"},
    {RotateRightDoubleWord, "rotaterightdoubleword.htm", Parts::FirstAndThird,
     "Shift_RotateDoubleWord1", "Shift_RotateDoubleWord2"},
    {RotateRightCarryDoubleWord, "rotaterightdoublewordcarry.htm", Parts::FirstAndThird,
     "Shift_RotateDoubleWord1", "Shift_RotateDoubleWord2"},
    {Log, "log.htm", Parts::FirstAndThird, "Log_Antilog1", "Log_Antilog2"},
    {NaturalLog, "naturallog.htm", Parts::FirstAndThird, "Log_Antilog1", "Log_Antilog2"},
    {Antilog, "antilog.htm", Parts::FirstAndThird, "Log_Antilog1", "Log_Antilog2"},
    {NaturalAntilog, "naturalantilog.htm", Parts::FirstAndThird, "Log_Antilog1", "Log_Antilog2"},
    {ImmediateNormallyOpen, "immediateno.htm", Parts::Any, "Imm_Normally_OC"},
    {ImmediateNormallyClosed, "immediatenc.htm", Parts::Any, "Imm_Normally_OC"},
    {ImmediateOutput, "immediateoutput.htm", Parts::Any, "Imm_Output_Set_Reset"},
    {ImmediateSet, "immediateset.htm", Parts::Any, "Imm_Output_Set_Reset"},
    {ImmediateReset, "immediatereset.htm", Parts::Any, "Imm_Output_Set_Reset"},
    {SkipBlock, "skip.htm"},
    {IntegerToFloat, "integertofloat.htm", Parts::FirstAndThird, "Log_Antilog1", "Log_Antilog2"},
    {FloatToInteger, "floattointeger.htm", Parts::FirstAndThird, "Log_Antilog1", "Log_Antilog2"},
    {DoubleIntegerToFloat, "floattoDoubleinteger.htm", Parts::ThirdOnly, "Log_Antilog2",
     "Log_Antilog2"},
};

// Chooses the key by the cell's part, counted from 1 at the start of the element. An empty result
// means that the part holds no operand with a range to show; it is a normal answer, not an error.
std::string_view RangeKey(const HelpEntry& entry, int part) {
  switch (entry.parts) {
    // The part is ignored, so every cell of the element gives the same key.
    case Parts::Any:
      return entry.first;
    // For MoveWord, part 1 gives "MoveWord1", part 3 gives "MoveWord2", and part 2 between them
    // gives nothing.
    case Parts::FirstAndThird:
      return part == 1 ? entry.first : part == 3 ? entry.second : "";
    // Two sources and a result: for AddWord, parts 1 and 3 both give "Addition1" and part 5 gives
    // "Addition2", while parts 2 and 4 give nothing.
    case Parts::FirstThirdAndFifth:
      return part == 1 || part == 3 ? entry.first : part == 5 ? entry.second : "";
    // Here the operands are taken in adjacent pairs of parts: an UpCounter gives "Counter1" on
    // parts 1 and 2 and "Counter2" on parts 3 and 4.
    case Parts::CounterLines:
      return part == 1 || part == 2 ? entry.first : part == 3 || part == 4 ? entry.second : "";
    // The second pair lies further on than in CounterLines: an UpDownCounter gives "Counter2" on
    // parts 5 and 6, and parts 3 and 4 show no range.
    case Parts::UpDownLines:
      return part == 1 || part == 2 ? entry.first : part == 5 || part == 6 ? entry.second : "";
    // Parts 1 and 3 both give the first key, so the second one in such an entry has no effect.
    case Parts::ThirdOnly:
      return part == 1 || part == 3 ? entry.first : "";
  }
  // Every enumerator returns above, so this line is reached only by a value outside the
  // enumeration. It keeps the function from ending without a result, which would be undefined
  // behaviour.
  return "";
}

}  // namespace

// Reads only the code and the part of the cell, not its operand, so an element shows its range
// before anything has been typed into it. The views returned point into the constant table and
// stay valid after the cell changes.
CursorContext CursorContextOf(const LadderCell& cell) {
  // The projection compares the code member of each entry in turn. A linear search is enough for a
  // table of this size.
  const auto entry = std::ranges::find(kEntries, cell.code, &HelpEntry::code);
  // The end position must not be dereferenced. The empty braces give the defaults of
  // CursorContext, so a cell with the code Empty yields "index.htm" and an empty key.
  if (entry == std::end(kEntries)) return {};
  // For part 3 of an AddFloat cell this gives "floataddition.htm" and "Additionfloat1"; moving on
  // to part 5 changes only the key, to "Additionfloat2".
  return {entry->page, RangeKey(*entry, cell.part)};
}

}  // namespace orvek::ladder
