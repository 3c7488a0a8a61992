/*
 * Implements the edits and lookups on a block's grid and on its list of operand comments. Placing
 * an element spreads its code over the cells of its box and numbers them, and that number later
 * decides which cells take an operand. Operand records are keyed by the text without padding, so
 * padded and bare forms meet in the same record.
 */
#include "ladder/block/block_store.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace orvek::ladder {
namespace {

constexpr std::string_view kCommentedLetters = "@BCDJLRSTUXYs";

}  // namespace

bool LadderCell::TakesOperand() const {
  switch (Info().family) {
    case Family::Empty:
    case Family::HorizontalLink:
    case Family::VerticalLink:
    case Family::Skip:
    case Family::End:
      return false;
    default:
      // In a five-cell math box parts 1, 3 and 5 take operands, while 2 and 4 do not.
      return part == 0 || part % 2 == 1;
  }
}

std::size_t LadderCell::FieldWidth() const {
  return Info().family == Family::Counter ? kCounterFieldWidth : kOperandFieldWidth;
}

const LadderCell& LadderBlockStore::Cell(int column, int line) const {
  // One shared blank cell answers for positions outside, so the returned reference stays valid.
  static const LadderCell kOutside;
  return Contains(column, line) ? lines[line].cells[column] : kOutside;
}

LadderCell& LadderBlockStore::EditCell(int column, int line) {
  assert(Contains(column, line));
  return lines[line].cells[column];
}

void LadderBlockStore::PutElement(Code code, int column, int line) {
  const Instruction& element = InstructionOf(code);
  for (int index = 0; index < element.Cells(); ++index) {
    const int cellColumn = column + index % element.Columns();
    const int cellLine = line + index / element.Columns();
    if (!Contains(cellColumn, cellLine)) continue;

    LadderCell& cell = EditCell(cellColumn, cellLine);
    // The right side is evaluated before the assignment, so the cell's old link can still be read
    // here. Its old operand and timer family are cleared.
    cell = {.code = code,
            .part = element.Cells() == 1 ? 0 : index + 1,
            .linksDown = code == Code::VerticalLink || (index == 0 && cell.linksDown)};
  }
}

void LadderBlockStore::PutVerticalLink(int column, int line) {
  LadderCell& cell = EditCell(column, line);
  // An occupied cell keeps its instruction and just gains the link.
  if (cell.code == Code::Empty) cell.code = Code::VerticalLink;
  cell.linksDown = true;
}

std::optional<int> LadderBlockStore::EndLine() const {
  for (int line = 0; line < kLineCount; ++line) {
    if (Cell(kOutputColumn, line).code == Code::End) return line;
  }
  return std::nullopt;
}

void LadderBlockStore::AddOperandTag(std::string_view operand) {
  if (kCommentedLetters.find(ParseOperand(operand).letter) == std::string_view::npos) return;
  if (!FindOperandTag(operand)) tagComments.push_back({std::string(WithoutPadding(operand))});
}

const TagComment* LadderBlockStore::FindOperandTag(std::string_view operand) const {
  const auto found = std::ranges::find(tagComments, WithoutPadding(operand), &TagComment::operand);
  return found == tagComments.end() ? nullptr : &*found;
}

TagComment* LadderBlockStore::FindOperandTag(std::string_view operand) {
  // The cast is legal because this overload runs on a block that is not const. Adding a record can
  // invalidate the pointer.
  return const_cast<TagComment*>(std::as_const(*this).FindOperandTag(operand));
}

}  // namespace orvek::ladder
