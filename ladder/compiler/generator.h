// Turns a checked block into the statements of "Ladder.c", cell by cell. Each instruction
// family writes its own text; this holds what they share while a block is generated.
#pragma once

#include <string>
#include <vector>

#include "ladder/block/block_store.h"
#include "ladder/block/range_profile.h"
#include "ladder/compiler/code_forms.h"
#include "ladder/compiler/rung_terms.h"

namespace orvek::ladder {

class Generator {
 public:
  /// The conditions are the builder's; the edges rewrite some of them.
  Generator(const LadderBlockStore& block, RungTerms& terms, const LadderRangeProfile& profile)
      : block_(block), terms_(terms), profile_(profile) {}

  std::string WriteLadderCFile();

 private:
  /// A contact's tests, and the statements of the edge that follows it.
  struct EdgeRecord {
    std::string test;
    std::string opposite;
    std::string raw;  ///< True while the contact's bit is 1.
    std::string set;
    std::string clear;
  };

  void GenerateRung(int first, int next);
  void GenerateCellCode(int column, int line);
  int ConditionCellsBelow(int first, int next, int lastInput) const;

  // The families.
  void Contact(const LadderCell& cell);
  void Edge(const LadderCell& cell, int column, int line);
  void Coil(const LadderCell& cell, int line);
  void Timer(const LadderCell& cell, int column, int line);
  void CounterBox(const LadderCell& cell, int column, int line);
  void UpDownCounterBox(const LadderCell& cell, int column, int line);
  void CompareHooks(const LadderCell& cell, int column, int line);
  void Move(const LadderCell& cell, int column, int line);
  void Math(const LadderCell& cell, int column, int line);
  void Conversion(const LadderCell& cell, int column, int line);
  void Shift(const LadderCell& cell, int column, int line);
  void Logarithm(const LadderCell& cell, int column, int line);

  // The shared forms.
  /// A timer or counter left of column 10 makes the line's output follow the box.
  void BoxScan(int line);
  void CarryForm();
  void PendingEdges(std::string_view writeHook = {});
  void EndBox(Code code, bool conditioned);
  /// The conditions of the columns left of a box, "1" for a box at the left bus.
  std::string InputCondition(int line, int cellsLeft) const;
  bool UsesHelperCounterAccess() const;

  const LadderBlockStore& block_;
  RungTerms& terms_;
  const LadderRangeProfile& profile_;
  CodeText out_;

  /// Contacts and edges since the last output or box of the line.
  int conditionCount_ = 0;
  /// The timer or counter that the line's output follows; Empty for none.
  Code boxMemo_ = Code::Empty;
  int counterNumber_ = 0;
  EdgeRecord staged_;
  std::vector<EdgeRecord> edges_;
  /// The operands of a box, kept from its first cell for the hooks of the others.
  Operand boxTarget_;
  unsigned boxTargetBytes_ = 0;
};

}  // namespace orvek::ladder
