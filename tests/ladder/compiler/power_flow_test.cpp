// The folding of branches against a plain simulation of power flowing through a grid of
// contacts: whatever the compiler accepts must switch its output exactly when power reaches it.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <random>
#include <sstream>

#include "ladder/compiler/compiler.h"
#include "tests/ladder/compiler/support/condition_value.h"

namespace orvek::ladder {
namespace {

enum class Piece { Empty, Open, Closed, Link };

/// A rung of contacts: line 0 leads on to an output, the lines below join it through links.
struct Grid {
  int columns = 0;
  std::vector<std::vector<Piece>> cells;  ///< By line, then column from 1.
  /// (column, line): a link along the left edge of the column joins the line to the one below.
  std::vector<std::pair<int, int>> links;

  int Lines() const { return static_cast<int>(cells.size()); }
  /// The input that drives the contact of a cell: one for each contact, in reading order.
  int InputOf(int column, int line) const {
    int input = 0;
    for (int l = 0; l <= line; ++l) {
      for (int c = 1; c <= columns; ++c) {
        if (l == line && c == column) return input;
        input += cells[l][c - 1] == Piece::Open || cells[l][c - 1] == Piece::Closed;
      }
    }
    return input;
  }
  int Inputs() const { return InputOf(columns + 1, Lines() - 1); }
  bool Linked(int column, int line) const {
    return std::ranges::find(links, std::pair{column, line}) != links.end();
  }
};

/// "A B C / D E / . F": letters for contacts ("!" before one for a closed contact), "." empty,
/// "-" a horizontal link.
Grid GridOf(std::string_view drawing, std::vector<std::pair<int, int>> links) {
  Grid grid;
  grid.cells.emplace_back();
  std::istringstream words{std::string(drawing)};
  for (std::string word; words >> word;) {
    if (word == "/") {
      grid.cells.emplace_back();
    } else {
      grid.cells.back().push_back(word == "."      ? Piece::Empty
                                  : word == "-"    ? Piece::Link
                                  : word[0] == '!' ? Piece::Closed
                                                   : Piece::Open);
    }
  }
  for (const auto& line : grid.cells) grid.columns = std::max<int>(grid.columns, line.size());
  for (auto& line : grid.cells) line.resize(grid.columns, Piece::Empty);
  grid.links = std::move(links);
  return grid;
}

/// Power reaches the left edge of every column of every line from the left bus, passes a cell
/// only rightwards and only while it conducts, and is shared by the lines that a link joins.
class PowerFlow {
 public:
  explicit PowerFlow(const Grid& grid)
      : grid_(grid), lines_(grid.Lines()), width_(grid.columns + 2) {
    for (int line = 0; line < lines_; ++line) {
      for (int column = 1; column < width_; ++column) {
        linked_.push_back(line + 1 < lines_ && grid.Linked(column, line));
        input_.push_back(column <= grid.columns ? grid.InputOf(column, line) : 0);
      }
    }
  }

  bool ReachesOutput(unsigned inputs) const {
    std::vector<char> powered(lines_ * width_);
    auto at = [&](int column, int line) -> char& { return powered[line * width_ + column]; };
    for (int line = 0; line < lines_; ++line) at(1, line) = 1;
    for (bool changed = true; changed;) {
      changed = false;
      auto power = [&](int column, int line) {
        if (!at(column, line)) at(column, line) = changed = true;
      };
      for (int line = 0; line < lines_; ++line) {
        for (int column = 1; column < width_; ++column) {
          if (!at(column, line)) continue;
          const int index = line * (width_ - 1) + column - 1;
          if (column <= grid_.columns) {
            const Piece piece = grid_.cells[line][column - 1];
            const bool bit = inputs >> input_[index] & 1;
            if (piece == Piece::Link || (piece == Piece::Open && bit) ||
                (piece == Piece::Closed && !bit)) {
              power(column + 1, line);
            }
          }
          if (linked_[index]) power(column, line + 1);
          if (line > 0 && linked_[index - (width_ - 1)]) power(column, line - 1);
        }
      }
    }
    return at(width_ - 1, 0);
  }

 private:
  const Grid& grid_;
  int lines_;
  int width_;
  std::vector<char> linked_;
  std::vector<int> input_;
};

/// Draws the grid into a block whose lines below the grid's are empty.
void Draw(const Grid& grid, LadderBlockStore& block) {
  std::fill(block.lines.begin(), block.lines.begin() + grid.Lines() + 1, LadderLine());
  block.tagComments.clear();
  for (int line = 0; line < grid.Lines(); ++line) {
    for (int column = 1; column <= grid.columns; ++column) {
      const Piece piece = grid.cells[line][column - 1];
      if (piece == Piece::Empty) continue;
      if (piece == Piece::Link) {
        block.PutElement(Code::HorizontalLink, column, line);
        continue;
      }
      block.PutElement(piece == Piece::Open ? Code::NormallyOpen : Code::NormallyClosed, column,
                       line);
      const int input = grid.InputOf(column, line);
      block.EditCell(column, line).operand =
          "X00" + std::to_string(input / 10) + std::to_string(input % 10);
    }
  }
  for (int column = grid.columns + 1; column < kOutputColumn; ++column) {
    block.PutElement(Code::HorizontalLink, column, 0);
  }
  block.PutElement(Code::Output, kOutputColumn, 0);
  block.EditCell(kOutputColumn, 0).operand = "Y0000";
  for (const auto& [column, line] : grid.links) block.PutVerticalLink(column, line);
  for (int column = 1; column < kOutputColumn; ++column) {
    block.PutElement(Code::HorizontalLink, column, grid.Lines());
  }
  block.PutElement(Code::End, kOutputColumn, grid.Lines());
}

/// What the compiler made of a rung: refused, or the condition by which its output is driven.
struct Outcome {
  bool accepted = false;
  std::string condition;
};

Outcome Compile(const Grid& grid) {
  // One block for all grids: making one of 512 lines costs more than compiling a rung.
  static LadderBlockStore block;
  Draw(grid, block);
  const CompiledBlock compiled =
      CompileLadderBlock(block, StandardRangeProfile(ProfileProduct::Other));
  if (!compiled.report.CompileSucceeded()) return {};
  return {true, test::OutputCondition(compiled.code)};
}

/// Empty when the rung is refused or means what the simulation says; else the first input
/// pattern on which they differ.
std::string Disagreement(const Grid& grid) {
  const Outcome outcome = Compile(grid);
  if (!outcome.accepted) return {};
  if (outcome.condition.empty()) return "no output statement";
  const PowerFlow flow(grid);
  for (unsigned inputs = 0; inputs < 1U << grid.Inputs(); ++inputs) {
    const bool compiled = test::ConditionValue(outcome.condition, {.inputs = inputs});
    if (compiled != flow.ReachesOutput(inputs)) {
      return "inputs " + std::to_string(inputs) + ": " + outcome.condition;
    }
  }
  return {};
}

TEST(PowerFlow, OrdinaryRungsAreAcceptedAndMeanWhatTheyShow) {
  const std::vector<Grid> rungs = {
      GridOf("A B !C", {}),
      GridOf("A / B", {{2, 0}}),
      GridOf("A !B / C", {{2, 0}}),   // Seal-in.
      GridOf("A B / C D", {{3, 0}}),  // Two series paths in parallel.
      GridOf("A B / C", {{2, 0}}),
      GridOf("A B / C D / E", {{3, 0}, {2, 1}}),  // Nested.
      GridOf("A B C / D / E", {{2, 0}, {2, 1}}),  // Three in parallel.
      GridOf("A B C / . D", {{2, 0}, {3, 0}}),    // A contact bridging a link.
      GridOf("A B C D / . E F", {{2, 0}, {4, 0}}),
      GridOf("A B C / D E / . F / G", {{3, 0}, {2, 1}, {3, 1}, {2, 2}}),
      GridOf("A B C D / E F G H / . I J", {{3, 0}, {5, 0}, {2, 1}, {4, 1}}),
  };
  for (const Grid& grid : rungs) {
    const Outcome outcome = Compile(grid);
    EXPECT_TRUE(outcome.accepted) << testing::PrintToString(grid.links);
    EXPECT_EQ(Disagreement(grid), "");
  }
}

TEST(PowerFlow, ARungThatCanNotBeFoldedSoundlyIsRefused) {
  EXPECT_FALSE(Compile(GridOf("A B C / D E", {{4, 0}})).accepted);
  EXPECT_FALSE(Compile(GridOf("A B / C", {{4, 0}})).accepted);  // A lone link.
}

/// Every grid of the sizes given, each cell empty, a contact or a link, with every set of links.
void ExpectAllGridsSound(int lines, int columns) {
  const int cells = lines * columns;
  const int linkPlaces = (lines - 1) * (columns + 1);
  int checked = 0;
  std::vector<int> pieces(cells);
  for (long index = 0; index < std::lround(std::pow(3, cells)); ++index) {
    long rest = index;
    for (int& piece : pieces) {
      piece = rest % 3;
      rest /= 3;
    }
    for (int linkSet = 0; linkSet < 1 << linkPlaces; ++linkSet) {
      Grid grid;
      grid.columns = columns;
      grid.cells.assign(lines, std::vector<Piece>(columns));
      bool anyContact = false;
      for (int cell = 0; cell < cells; ++cell) {
        const Piece piece = std::array{Piece::Empty, Piece::Open, Piece::Link}[pieces[cell]];
        grid.cells[cell / columns][cell % columns] = piece;
        anyContact = anyContact || piece == Piece::Open;
      }
      if (!anyContact) continue;
      for (int place = 0; place < linkPlaces; ++place) {
        if (linkSet >> place & 1)
          grid.links.push_back({1 + place % (columns + 1), place / (columns + 1)});
      }
      ASSERT_EQ(Disagreement(grid), "")
          << lines << "x" << columns << " grid " << index << " links " << linkSet;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(PowerFlow, EverySmallGridIsRefusedOrSound) {
  ExpectAllGridsSound(2, 2);
  ExpectAllGridsSound(2, 3);
  ExpectAllGridsSound(3, 2);
}

TEST(PowerFlow, RandomGridsAreRefusedOrSound) {
  std::mt19937 random(20261228);
  int accepted = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    Grid grid;
    grid.columns = 3 + random() % 4;
    const int lines = 2 + random() % 3;
    grid.cells.assign(lines, std::vector<Piece>(grid.columns));
    for (auto& line : grid.cells) {
      for (Piece& piece : line) {
        const unsigned roll = random() % 10;
        piece = roll < 2   ? Piece::Empty
                : roll < 3 ? Piece::Link
                : roll < 5 ? Piece::Closed
                           : Piece::Open;
      }
    }
    grid.cells[0][0] = Piece::Open;
    for (int line = 0; line + 1 < lines; ++line) {
      for (int column = 2; column <= grid.columns + 1; ++column) {
        if (random() % 3 == 0) grid.links.push_back({column, line});
      }
    }
    if (grid.Inputs() > 14) continue;
    ASSERT_EQ(Disagreement(grid), "") << "trial " << trial;
    accepted += Compile(grid).accepted;
  }
  // Most random grids have a gap somewhere; enough of them are not refused to mean something.
  EXPECT_GT(accepted, 100);
}

}  // namespace
}  // namespace orvek::ladder
