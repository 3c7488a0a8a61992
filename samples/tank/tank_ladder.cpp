#include "samples/tank/tank_ladder.h"

#include <string>
#include <vector>

#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "ladder/compiler/compiler.h"
#include "ladder/editing/ladder_editor.h"
#include "samples/tank/tank_memory.h"
#include "studio/build/range_profile.h"

namespace orvek::samples {
namespace {

using ladder::Code;

/// One instruction of a rung with the operands it takes, in the order of its cells.
struct Element {
  Code code;
  std::vector<std::string> operands = {};
};

/// What lies between the left bus and the output column, what the rung drives, and what the
/// rung's comment says of it.
struct Rung {
  std::vector<Element> conditions;
  Element output;
  std::string comment = {};
};

Element Contact(std::string bit) { return {Code::NormallyOpen, {std::move(bit)}}; }
Element NotContact(std::string bit) { return {Code::NormallyClosed, {std::move(bit)}}; }
Element Compare(Code code, std::string a, std::string b) {
  return {code, {std::move(a), std::move(b)}};
}

/// The plant: a pulse once a cycle; its settings kept in their ranges; the pump's automatic control
/// and its overflow stop; the level, which the running pump raises and the open valve lowers, once
/// a cycle, never below empty or above full; and the alarms, judged whenever the level has moved.
std::vector<Rung> TankRungs() {
  using enum Code;
  const Element cycle = Contact(kCyclePulse);
  return {
      {{NotContact(kCyclePulse), {NonRetentiveOnTimer, {kCycleTicks, kCycleTimer}}},
       {Output, {kCyclePulse}},
       "One pulse a second drives the plant"},
      {{cycle, Compare(GreaterWord, kHighLevel, kFullLevelConstant)},
       {MoveWord, {kHighLevelDefault, kHighLevel}},
       "A setting out of its range, as on a new panel, takes its default"},
      {{cycle, Compare(GreaterWord, kLowLevel, kFullLevelConstant)},
       {MoveWord, {kLowLevelDefault, kLowLevel}}},
      {{cycle, Compare(GreaterWord, kFillRate, kHighestRateConstant)},
       {MoveWord, {kFillRateDefault, kFillRate}}},
      {{cycle, Compare(GreaterWord, kDrainRate, kHighestRateConstant)},
       {MoveWord, {kDrainRateDefault, kDrainRate}}},
      {{Contact(kAutomatic), Compare(LessOrEqualWord, kLevel, kLowLevel)},
       {Set, {kPump}},
       "Automatic: the pump starts at the start level"},
      {{Contact(kAutomatic), Compare(GreaterOrEqualWord, kLevel, kHighLevel)},
       {Reset, {kPump}},
       "and stops at the stop level"},
      {{Contact(kOverflowStop)}, {Reset, {kPump}}, "A full tank stops the pump"},
      {{cycle, Contact(kPump)},
       {AddWord, {kLevel, kFillRate, kLevel}},
       "The running pump fills the tank"},
      {{cycle, Contact(kValve), Compare(LessWord, kLevel, kDrainRate)},
       {MoveWord, {"K0", kLevel}},
       "The open valve drains it, down to empty"},
      {{cycle, Contact(kValve), Compare(GreaterOrEqualWord, kLevel, kDrainRate)},
       {SubtractWord, {kLevel, kDrainRate, kLevel}}},
      {{cycle, Compare(GreaterWord, kLevel, kFullLevelConstant)},
       {MoveWord, {kFullLevelConstant, kLevel}},
       "The level never passes full"},
      {{cycle, Compare(GreaterOrEqualWord, kLevel, kFullLevelConstant)},
       {Set, {kOverflowStop}},
       "Alarms: the tank full, until the level falls below very high"},
      {{cycle, Compare(LessWord, kLevel, kVeryHighConstant)}, {Reset, {kOverflowStop}}},
      {{cycle, Compare(GreaterOrEqualWord, kLevel, kVeryHighConstant)},
       {Set, {kLevelVeryHigh}},
       "The level very high"},
      {{cycle, Compare(LessWord, kLevel, kVeryHighConstant)}, {Reset, {kLevelVeryHigh}}},
      {{cycle, Compare(LessOrEqualWord, kLevel, kVeryLowConstant)},
       {Set, {kLevelVeryLow}},
       "The level very low"},
      {{cycle, Compare(GreaterWord, kLevel, kVeryLowConstant)}, {Reset, {kLevelVeryLow}}},
  };
}

/// Draws with the editor as the engineer does: a tool button and a click for each element, then
/// a click into each operand field and the operand typed.
class Drawing {
 public:
  explicit Drawing(ladder::LadderEditor& editor) : editor_(editor) {}

  Status Draw(const std::vector<Rung>& rungs) {
    int line = 0;
    for (const Rung& rung : rungs) ORVEK_TRY(DrawRung(rung, line++));
    ORVEK_TRY(Place({Code::End}, ladder::kOutputColumn, line));
    // A click elsewhere checks the operand typed last.
    return editor_.Click(ladder::kFirstColumn, line + 1, true);
  }

 private:
  Status DrawRung(const Rung& rung, int line) {
    int column = ladder::kFirstColumn;
    for (const Element& element : rung.conditions) {
      ORVEK_TRY(Place(element, column, line));
      column += ladder::InstructionOf(element.code).Columns();
    }
    const int outputStart =
        ladder::kOutputColumn + 1 - ladder::InstructionOf(rung.output.code).Columns();
    for (; column < outputStart; ++column) ORVEK_TRY(Place({Code::HorizontalLink}, column, line));
    ORVEK_TRY(Place(rung.output, outputStart, line));
    // As the rung comment dialog stores it, on the line of the rung's output.
    editor_.Block().lines[static_cast<std::size_t>(line)].rungComment = rung.comment;
    return {};
  }

  Status Place(const Element& element, int column, int line) {
    const Status placed = PlaceAndType(element, column, line);
    if (placed) return placed;
    return Failure(placed.Why().text + " at line " + std::to_string(line) + ", column " +
                   std::to_string(column) + ": " +
                   std::string(ladder::InstructionOf(element.code).name));
  }

  Status PlaceAndType(const Element& element, int column, int line) {
    editor_.ArmInstruction(element.code);
    ORVEK_TRY(editor_.Click(column, line));
    const ladder::Instruction& shape = ladder::InstructionOf(element.code);
    auto operand = element.operands.begin();
    for (int cell = 0; cell < shape.Cells() && operand != element.operands.end(); ++cell) {
      const int at = column + cell % shape.Columns();
      if (!editor_.Block().Cell(at, line).TakesOperand()) continue;
      ORVEK_TRY(editor_.Click(at, line, true));
      for (const char character : *operand++) {
        ORVEK_TRY(editor_.Key({.key = ladder::EditKey::Character, .character = character}));
      }
    }
    return {};
  }

  ladder::LadderEditor& editor_;
};

}  // namespace

Status StoreTankLadder(const os::Installation& installation, model::ProductId product) {
  ORVEK_TRY(build::WriteLadderRangeProfile(installation, product));
  ladder::LadderEditor editor(
      ladder::ReadLadderRangeProfile(installation.Resolve(ladder::kRangeProfileName)));
  ORVEK_TRY(Drawing(editor).Draw(TankRungs()));

  ladder::LadderBlockStore block = editor.Block();
  const ladder::CompiledBlock compiled = ladder::CompileLadderBlock(
      block, ladder::ReadLadderRangeProfile(installation.Resolve(ladder::kRangeProfileName)));
  if (!compiled.report.CompileSucceeded() || compiled.code.empty()) {
    std::string text = "The tank's ladder block does not compile:";
    for (const ladder::CompileError& error : compiled.report.errors) text += "\n" + error.Text();
    return Failure(text);
  }
  const ladder::LadderBlockLibrary library(installation.WorkingFolder() / ladder::kLibraryFileName);
  return library.SaveBlockToLibrary(
      {.name = kTankBlock,
       .description = "Tank level control: pump, drain valve and level alarms",
       .block = {ladder::WriteBlockFile(block), {compiled.code}}});
}

}  // namespace orvek::samples
