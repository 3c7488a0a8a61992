// One ladder block in memory: its grid of cells and its comments.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ladder/block/instruction.h"
#include "ladder/block/operand.h"

namespace orvek::ladder {

/// Column 0 is the left bus and holds nothing; 1 to 10 are the input columns.
inline constexpr int kFirstColumn = 1;
inline constexpr int kOutputColumn = 11;
inline constexpr int kColumnCount = 12;
inline constexpr int kLineCount = 512;

/// What the editor lets the engineer type, and the block file keeps.
inline constexpr std::size_t kRungCommentLength = 65;
inline constexpr std::size_t kTagCommentLength = 7;

struct LadderCell {
  Code code = Code::Empty;
  /// The cell's place in its box, from 1 in reading order; 0 for an element of one cell.
  int part = 0;
  /// A vertical link along the cell's left edge joins its line to the line below.
  bool linksDown = false;
  /// Kept in the first cell of a timer. The timer's number alone decides its time base.
  std::uint8_t timerFamily = 0;
  /// The operand field: as typed until the operand check rewrites it; empty before that.
  std::string operand = {};

  const Instruction& Info() const { return InstructionOf(code); }
  /// True for an element of one cell and for the first cell of a box.
  bool StartsElement() const { return part <= 1; }
  /// Operands stand in the odd parts of a box. Links, END and "Skip block" have none.
  bool TakesOperand() const;
  /// The width of the cell's operand field.
  std::size_t FieldWidth() const;

  bool operator==(const LadderCell&) const = default;
};

/// The texts that the tag view shows around every use of one operand.
struct TagComment {
  std::string operand;  ///< Without padding: "D0010".
  std::array<std::string, 3> synonyms = {};
  std::array<std::string, 4> comments = {};

  bool operator==(const TagComment&) const = default;
};

/// One record for each operand of a block, in the order in which they were first met.
using TagCommentList = std::vector<TagComment>;

struct LadderLine {
  std::array<LadderCell, kColumnCount> cells;
  std::string rungComment;

  bool operator==(const LadderLine&) const = default;
};

/// A block is a plain value: copy it to try an edit, compare it to see whether one happened.
struct LadderBlockStore {
  /// Always `kLineCount` of them.
  std::vector<LadderLine> lines = std::vector<LadderLine>(kLineCount);
  TagCommentList tagComments;

  static constexpr bool Contains(int column, int line) {
    return column >= 0 && column < kColumnCount && line >= 0 && line < kLineCount;
  }

  /// The cell at a position; a position outside the grid reads as an empty cell.
  const LadderCell& Cell(int column, int line) const;
  /// The cell at a position inside the grid, for changing it.
  LadderCell& EditCell(int column, int line);

  /// Writes the cells of an element whose first cell is at the position, without operands, as far
  /// as they lie inside the grid. Only the first cell keeps a vertical link. No placement rule is
  /// applied.
  void PutElement(Code code, int column, int line);
  /// Joins a line to the one below along the left edge of a cell inside the grid.
  void PutVerticalLink(int column, int line);

  /// The first line that ends in END. Nothing after it is compiled or stored.
  std::optional<int> EndLine() const;
  bool HasEndInstruction() const { return EndLine().has_value(); }

  /// Lists an operand for comments, unless it is listed already or names no device.
  void AddOperandTag(std::string_view operand);
  /// The record of an operand, padded or not; null when it is not listed.
  const TagComment* FindOperandTag(std::string_view operand) const;
  TagComment* FindOperandTag(std::string_view operand);

  bool operator==(const LadderBlockStore&) const = default;
};

}  // namespace orvek::ladder
