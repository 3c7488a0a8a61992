// What the results pane shows for a block, and which blocks are refused.
#include <gmock/gmock.h>

#include "ladder/compiler/compiler.h"
#include "tests/ladder/block/support/drawn_block.h"

namespace orvek::ladder {
namespace {

using test::DrawnBlock;
using testing::ElementsAre;
using testing::ElementsAreArray;

const LadderRangeProfile kProfile = StandardRangeProfile(ProfileProduct::Other);

std::vector<std::string> PaneOf(LadderBlockStore block) {
  std::vector<std::string> texts;
  for (const ResultLine& line : CheckLadderBlock(block, kProfile).Lines()) {
    texts.push_back(line.text);
  }
  return texts;
}

std::vector<std::string> PaneOf(const std::vector<std::string>& drawing) {
  return PaneOf(DrawnBlock(drawing));
}

constexpr std::string_view kCompiling = "Compiling . . .";
constexpr std::string_view kSucceeded = "Compilation Successful : 0 Errors 0 Warnings";
constexpr std::string_view kUnsolved = "ERROR: Could not solve branch. Please simplify the logic. ";
constexpr std::string_view kHalted = "Compilation of program halted.";

std::vector<std::string> Failed(std::vector<std::string> errors) {
  const std::string summary =
      "Errors found in program : " + std::to_string(errors.size()) + " Errors 0 Warnings";
  errors.insert(errors.begin(), std::string(kCompiling));
  errors.push_back(summary);
  return errors;
}

TEST(Check, ABlockWithoutEndIsHaltedAndNotSucceeded) {
  LadderBlockStore block = DrawnBlock({"X0000 OUT(Y0000)"});
  block.EditCell(kOutputColumn, 1) = {};
  const CompileReport report = CheckLadderBlock(block, kProfile);
  EXPECT_FALSE(report.CompileSucceeded());
  EXPECT_EQ(report.Outcome(), CompileOutcome::Halted);
  EXPECT_THAT(PaneOf(block), ElementsAre("ERROR:End instruction not found ", kHalted));
}

TEST(Check, ACompleteBlockSucceeds) {
  EXPECT_THAT(PaneOf({"X0000 /X0001 OUT(Y0000)", "X0002 TON-N(K0005,T0031) OUT(Y0001)"}),
              ElementsAre(kCompiling, kSucceeded));
  EXPECT_THAT(PaneOf(std::vector<std::string>{}), ElementsAre(kCompiling, kSucceeded));
}

TEST(Check, FaultsAreReportedWithTheirCells) {
  struct Case {
    std::vector<std::string> drawing;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {{"X0000 . X0001 OUT(Y0000)"}, {"ERROR:Open Circuit at Cell 2, 0"}},
      {{"X0000 |. OUT(Y0000)", "X0001"}, {"ERROR:Open Circuit at Cell 2, 0"}},
      {{"- X0000 OUT(Y0000)"}, {"ERROR:Output shorted to left bus in rung  1"}},
      {{"X0000"}, {"ERROR:Open Circuit at Cell (output missing)11, 0"}},
      // Operands that their check refuses: out of range, or malformed.
      {{"B5000 OUT(Y0000)"}, {"ERROR:No operand specified at 1, 0"}},
      {{"X0000 MOV-W(D0001,U0003)"}, {"ERROR:No operand specified at 11, 0"}},
      {{"X0000 MOV-W(XYZQH,D0003)"}, {"ERROR:No operand specified at 9, 0"}},
      {{"X0000 TON-N(K0005,T0128) OUT(Y0000)"}, {"ERROR:No operand specified at 4, 0"}},
      // The gap left of a counter's reset line, which has no output of its own.
      {{"X0000 UP(K0000000005,C0005) OUT(Y0000)", "."}, {"ERROR:Open Circuit at Cell 1, 1"}},
      // A counter on the last lines of a rung does not hide the next rung's faults.
      {{"X0000 UP(K0000000005,C0005) OUT(Y0000)", "X0001", "X0002 . X0003 OUT(Y0001)"},
       {"ERROR:Open Circuit at Cell 2, 2"}},
      // An up-down counter's first line is tested like any other.
      {{"X0000 . UP/DN(K0000000005,K0000000001,C0005) OUT(Y0000)", "X0001 -", "X0002 -"},
       {"ERROR:Open Circuit at Cell 2, 0"}},
      {{"X0000 A->H(D0001,D0002)"}, {"ERROR:Instruction can not be compiled at 9, 0"}},
      // The input of a timer is the line left of it, with or without an output.
      {{"X0000 OUT(Y0000)", "X0001 . TON-N(K0005,T0031)"}, {"ERROR:Open Circuit at Cell 2, 1"}},
  };
  for (const Case& item : cases) {
    EXPECT_THAT(PaneOf(item.drawing), ElementsAreArray(Failed(item.errors)))
        << testing::PrintToString(item.drawing);
  }
}

TEST(Check, ACutBoxIsAnOpenCircuit) {
  LadderBlockStore block = DrawnBlock({"X0000 TON-N(K0005,T0031) OUT(Y0000)"});
  block.EditCell(4, 0) = {};
  EXPECT_THAT(PaneOf(block), ElementsAreArray(Failed({"ERROR:Open Circuit at Cell 2, 0",
                                                      "ERROR:Open Circuit at Cell 4, 0"})));
  // An output box stands in the output area.
  block = DrawnBlock({"X0000 OUT(Y0000)"});
  block.PutElement(Code::MoveWord, 3, 0);
  EXPECT_THAT(PaneOf(block)[1], "ERROR:Open Circuit at Cell 3, 0");
}

TEST(Check, MissingOperandsAreReported) {
  LadderBlockStore contact = DrawnBlock({"X0000 X0001 OUT(Y0000)"});
  contact.EditCell(2, 0).operand = "     ";
  EXPECT_THAT(PaneOf(contact), ElementsAreArray(Failed({"ERROR:No operand specified at 2, 0"})));

  LadderBlockStore counter = DrawnBlock({"X0000 UP(K0000000005,C0005) OUT(Y0000)", "X0001"});
  counter.EditCell(2, 1).operand = std::string(11, ' ');
  EXPECT_THAT(PaneOf(counter), ElementsAreArray(Failed({"ERROR:No operand specified at 2, 1"})));

  // The constant line of an up-down counter may stay blank; its counter may not.
  LadderBlockStore upDown =
      DrawnBlock({"X0000 UP/DN(K0000000005,K0000000001,C0005) OUT(Y0000)", "X0001", "X0002"});
  upDown.EditCell(2, 1).operand = std::string(11, ' ');
  EXPECT_THAT(PaneOf(upDown), ElementsAre(kCompiling, kSucceeded));
  upDown.EditCell(2, 2).operand = std::string(11, ' ');
  EXPECT_THAT(PaneOf(upDown), ElementsAreArray(Failed({"ERROR:No operand specified at 2, 2"})));

  // A timer runs whether or not its line drives anything.
  LadderBlockStore timer = DrawnBlock({"X0000 OUT(Y0000)", "X0001 TON-N(K0005,T0031)"});
  timer.EditCell(4, 1).operand = "     ";
  EXPECT_THAT(PaneOf(timer), ElementsAreArray(Failed({"ERROR:No operand specified at 4, 1"})));
}

TEST(Check, OperandsAreNormalisedAndListed) {
  LadderBlockStore block = DrawnBlock({"X12 UP(K5,C5) OUT(Y3)", "X7"});
  EXPECT_THAT(PaneOf(block), ElementsAre(kCompiling, kSucceeded));
  CheckLadderBlock(block, kProfile);
  EXPECT_EQ(block.Cell(1, 0).operand, "X0012");
  EXPECT_EQ(block.Cell(2, 0).operand, "K0000000005");
  EXPECT_EQ(block.Cell(2, 1).operand, "      C0005");
  EXPECT_EQ(block.Cell(kOutputColumn, 0).operand, "Y0003");
  std::vector<std::string> listed;
  for (const TagComment& tag : block.tagComments) listed.push_back(tag.operand);
  EXPECT_THAT(listed, ElementsAre("X0012", "Y0003", "X0007", "C0005"));
}

TEST(Check, RungsWhoseCodeCouldNotKeepTheirMeaningAreRefused) {
  const std::vector<std::vector<std::string>> refused = {
      {"X0000 X0001 |X0002 OUT(Y0000)", "X0003"},  // A link with no closing link.
      {"X0000 |TON-N(K0005,T0031) - - |- OUT(Y0000)", "X0001 - - - -"},  // Around a timer.
      {"X0000 |UP(K0000000005,C0005) OUT(Y0000)", "X0001"},  // Between a counter's inputs.
      {"X0000 RISE(B0000) |- OUT(Y0000)", "X0001 -"},        // An edge in a branch.
      {"X0000 TON-N(K0005,T0031) RISE(B0000) OUT(Y0000)"},   // An edge after a box.
      {"X0000 - RISE(B0000) OUT(Y0000)"},                    // An edge after a link.
      {"X0000 X0001 |- OUT(Y0000)", "X0002 X0003 TON-N(K0005,T0031)"},  // A timer's input.
      // What stands right of a timer or counter would be dropped from the line it ends.
      {"X0000 TON-N(K0005,T0031) X0001 OUT(Y0000)"},
      {"X0000 TON-N(K0005,T0031) TON-N(K0005,T0032) OUT(Y0000)"},
      {"X0000 UP(K0000000005,C0005) GT-W(D0001,K0001) OUT(Y0000)", "X0001"},
  };
  for (const auto& drawing : refused) {
    EXPECT_THAT(PaneOf(drawing), ElementsAre(kUnsolved, kHalted))
        << testing::PrintToString(drawing);
  }
  EXPECT_THAT(
      PaneOf({"X0000 X0001 |X0002 OUT(Y0000)", "X0003", "X0000 X0001 |X0002 OUT(Y0000)", "X0003"}),
      ElementsAre(kUnsolved, kHalted, kUnsolved, kHalted));
}

}  // namespace
}  // namespace orvek::ladder

namespace orvek::ladder {
namespace {

TEST(Check, TheHaltingKindIsKeptForTheEditor) {
  LadderBlockStore block;
  EXPECT_EQ(CheckLadderBlock(block, kProfile).LastCompileError(), 7);
  block = test::DrawnBlock({"X0000 OUT(Y0000)"});
  EXPECT_EQ(CheckLadderBlock(block, kProfile).LastCompileError(), 0);
}

TEST(Check, TablesGrowWithTheBlock) {
  // Rungs on every line, more than any fixed table held.
  std::vector<std::string> lines(kLineCount - 1, "X0000 OUT(Y0000)");
  LadderBlockStore block = test::DrawnBlock(lines);
  const CompiledBlock compiled = CompileLadderBlock(block, kProfile);
  EXPECT_TRUE(compiled.report.CompileSucceeded());
  std::size_t outputs = 0;
  for (std::size_t at = 0; (at = compiled.code.find("BitOnOff", at)) != std::string::npos; ++at) {
    ++outputs;
  }
  EXPECT_EQ(outputs, kLineCount - 1U);

  // A condition too long for the panel's compiler: a stack of 420 contacts in parallel.
  std::vector<std::string> stack = {"X0000 |- OUT(Y0000)"};
  for (int line = 1; line < 420; ++line) stack.push_back("X0001 |.");
  stack.push_back("X0002");
  EXPECT_THAT(
      PaneOf(stack),
      ElementsAre("ERROR: Memory overflow. Please remove branch elements at coloumn1", kHalted));
}

}  // namespace
}  // namespace orvek::ladder
