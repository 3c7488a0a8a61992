/*
 * Turns lines of text into a LadderBlockStore for the tests. DrawLine walks the words of a line
 * and keeps the current column, ElementOf translates a word into a code and its operands, and
 * TypeOperands writes those operands into the cells that PutElement has laid out. An element
 * therefore has to be placed before its operands are typed.
 */
#include "tests/ladder/block/support/drawn_block.h"

#include <algorithm>
#include <stdexcept>

#include "platform/os/text.h"

namespace orvek::test {
namespace {

using namespace ladder;

struct Element {
  Code code;
  std::vector<std::string_view> operands = {};
};

Code CodeOf(std::string_view mnemonic) {
  if (mnemonic == "OUT") return Code::Output;
  if (mnemonic == "RISE") return Code::LeadingEdge;
  if (mnemonic == "FALL") return Code::TrailingEdge;
  const auto found = std::ranges::find(Instructions(), mnemonic, &Instruction::mnemonic);
  // An unknown mnemonic throws, so a misspelt drawing fails its test instead of being drawn as
  // something else.
  if (found == Instructions().end()) throw std::invalid_argument(std::string(mnemonic));
  return found->code;
}

Element ElementOf(std::string_view word) {
  if (word == ".") return {Code::Empty};
  if (word == "-") return {Code::HorizontalLink};
  if (word.starts_with('/')) return {Code::NormallyClosed, {word.substr(1)}};

  const std::size_t open = word.find('(');
  if (open == std::string_view::npos) return {Code::NormallyOpen, {word}};
  // Takes off both brackets: in "TON-N(K5,T31)" the bracket is at 5 of 13 characters, which leaves
  // 13 - 5 - 2 = 6, "K5,T31". The word must end with its closing bracket.
  const std::string_view operands = word.substr(open + 1, word.size() - open - 2);
  return {CodeOf(word.substr(0, open)), os::Split(operands, ',')};
}

// Visits the element's cells row by row, so the operands of a tall box run on into the lines
// below. Cells that take no operand are skipped without using one up.
void TypeOperands(LadderBlockStore& block, const Element& element, int column, int line) {
  const Instruction& shape = InstructionOf(element.code);
  auto operand = element.operands.begin();
  for (int index = 0; index < shape.Cells() && operand != element.operands.end(); ++index) {
    LadderCell& cell =
        block.EditCell(column + index % shape.Columns(), line + index / shape.Columns());
    if (!cell.TakesOperand()) continue;
    // An operand must fit its field, since the subtraction is unsigned. "X12" in a field of five
    // gets two blanks in front.
    cell.operand = std::string(cell.FieldWidth() - operand->size(), ' ') + std::string(*operand);
    ++operand;
  }
}

void DrawLine(LadderBlockStore& block, std::string_view text, int line) {
  int column = kFirstColumn;
  for (std::string_view word : os::Split(text, ' ')) {
    if (word.empty()) continue;
    if (word.starts_with('|')) {
      block.PutVerticalLink(column, line);
      word.remove_prefix(1);
    }

    const Element element = ElementOf(word);
    const Instruction& shape = InstructionOf(element.code);
    if (shape.IsOutput() || element.code == Code::End) {
      // Moves the element to the right edge: with twelve columns a box of three starts at column
      // 9, and the columns passed over become links.
      while (column + shape.Columns() < kColumnCount) {
        block.PutElement(Code::HorizontalLink, column++, line);
      }
    }
    if (element.code != Code::Empty) block.PutElement(element.code, column, line);
    TypeOperands(block, element, column, line);
    column += shape.Columns();
  }
}

}  // namespace

LadderBlockStore DrawnBlock(const std::vector<std::string>& lines) {
  LadderBlockStore block;
  int line = 0;
  for (const std::string& text : lines) DrawLine(block, text, line++);
  DrawLine(block, "END()", line);
  return block;
}

}  // namespace orvek::test
