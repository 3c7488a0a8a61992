/*
 * Runs operand texts through CheckOperand and compares the outcome with what each instruction
 * position allows. A table pairs an instruction code and part with the text as typed and its
 * expected normal form, and a loop feeds each row to the check in a fresh cell, because the check
 * rewrites the cell's operand in place. Further tests pin the exact refusal text and the list of
 * tag comments that ValidateOperandByInstruction keeps in a block. The first two tests share one
 * range profile, so its limits show up both in the table and in the expected messages.
 */
#include "ladder/compiler/operand_check.h"

#include <gmock/gmock.h>

#include "tests/support/outcomes.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

struct Case {
  Code code;
  // Which cell of the instruction holds the operand; the rules differ by part. RetentiveOnTimer
  // takes T0012 in part 3 but refuses T0005 in part 1, where D0007 is accepted.
  int part;
  // Leading blanks count: the text is right-aligned in a field of five characters, or eleven where
  // a double-word constant such as K4294967295 must fit.
  std::string typed;
  /// The normal form; empty when the operand is refused.
  std::string accepted;
};

// Sets the D and R limits explicitly so that the boundary rows hold: R1399 passes and D1000 is
// refused.
LadderRangeProfile Profile() {
  LadderRangeProfile profile = StandardRangeProfile(ProfileProduct::Other);
  profile.dataRegisterMax = 999;
  profile.retentiveRegisterMax = 1399;
  return profile;
}

TEST(OperandCheck, AcceptsAndNormalisesOrRefusesByTheInstructionsRules) {
  const Case cases[] = {
      {NormallyOpen, 0, "X0099", "X0099"},
      {NormallyOpen, 0, "X0100", ""},
      {NormallyOpen, 0, "B4999", "B4999"},
      {NormallyOpen, 0, "B5000", ""},
      {NormallyOpen, 0, "  Y12", "Y0012"},
      {NormallyOpen, 0, "Y12", ""},  // Never completed: the field fills from the right.
      {NormallyOpen, 0, "X00A1", ""},
      {NormallyOpen, 0, "x0001", ""},
      {NormallyOpen, 0, "     ", "     "},
      {ImmediateNormallyOpen, 0, "B0001", ""},
      {Output, 0, "X0001", ""},
      {LeadingEdge, 0, "b0007", "b0007"},
      {RetentiveOnTimer, 3, "  T12", "T0012"},
      {RetentiveOnTimer, 3, "    T", "T0000"},
      {RetentiveOnTimer, 3, "T0128", ""},
      {RetentiveOnTimer, 1, "T0005", ""},
      {RetentiveOnTimer, 1, "   U7", ""},
      {RetentiveOnTimer, 1, "   D7", "D0007"},
      {RetentiveOnTimer, 1, "D1000", ""},
      {MoveWord, 1, "H0F2A", "0F2AH"},
      {MoveWord, 1, "   H7", "0007H"},
      {MoveWord, 1, "    H", "0000H"},
      {MoveWord, 1, "  0FH", ""},
      {MoveWord, 1, "0F2AH", "0F2AH"},
      {MoveWord, 1, "B000H", "B000H"},  // A constant, not an internal coil.
      {MoveWord, 1, "XYZQH", ""},
      {MoveWord, 3, "U0003", ""},
      {MoveWord, 3, "0F2AH", ""},
      {MoveDoubleWord, 1, "C0010", "C0010"},
      {MoveDoubleWord, 1, "T0003", ""},
      {UpCounter, 1, "         K5", "K0000000005"},
      {UpCounter, 1, "K4294967295", "K4294967295"},
      {UpCounter, 1, "K4294967296", ""},
      {UpCounter, 1, "K5000000000", ""},
      {UpCounter, 1, "        D12", "      D0012"},
      {UpCounter, 1, "         U7", ""},
      {UpCounter, 1, "      S0063", "      S0063"},
      {UpCounter, 1, "      S0064", ""},
      {UpCounter, 1, "     D12345", ""},
      {UpCounter, 3, "         C5", "      C0005"},
      {UpCounter, 3, "      C0178", ""},
      {UpDownCounter, 3, "      D0001", ""},
      {UpDownCounter, 3, "         K1", "K0000000001"},
      {UpDownCounter, 5, "      C0177", "      C0177"},
      {EqualWord, 1, "K0100", ""},
      {EqualWord, 3, "K0100", "K0100"},
      {EqualDoubleWord, 1, "C0177", "C0177"},
      {EqualWord, 1, "C0005", ""},
      {AddWord, 5, "K0000", ""},
      {AddWord, 1, "R1399", "R1399"},
      {AddDoubleWord, 1, "J0001", ""},
      {ShiftLeftWord, 3, "K0001", ""},
      {ShiftLeftDoubleWord, 1, "U0001", ""},
      {Log, 3, "K0001", ""},
      {FloatToInteger, 1, "K0001", ""},
      {IntegerToFloat, 1, "K0100", "K0100"},
  };
  for (const Case& item : cases) {
    LadderCell cell{.code = item.code, .part = item.part, .operand = item.typed};
    const Status status = CheckOperand(cell, Profile());
    // A refusal is mapped to the empty string. An accepted blank field keeps its five blanks, so
    // the two outcomes stay distinct.
    EXPECT_EQ(status ? cell.operand : "", item.accepted)
        << static_cast<int>(item.code) << " part " << item.part << " " << item.typed;
    // A refused operand must stay exactly as typed, with no half-finished normalisation left in
    // the cell.
    if (!status) {
      EXPECT_EQ(cell.operand, item.typed);
    }
  }
}

TEST(OperandCheck, ARefusalShowsTheRangesOfItsPosition) {
  LadderCell source{.code = MoveWord, .part = 1, .operand = "C0003"};
  // The comparison is exact, including the padding and the tab before the hexadecimal range.
  EXPECT_EQ(test::RefusalText(CheckOperand(source, Profile())),
            "Invalid operand\nValid format:D0000-D0999\n                    R0000-R1399\n          "
            "          T0000-T0127\n                    K0000-K9999\n                    "
            "@0000-@0999\n                    S0000-S0063\n                    J0000-J0312\n    "
            "                U0000-U0006\n                    L0000-L0006\n\t    0000H-FFFFH");
  LadderCell edge{.code = TrailingEdge, .part = 0, .operand = "X0001"};
  EXPECT_EQ(test::RefusalText(CheckOperand(edge, Profile())),
            "Invalid operand\nValid format:B0000-B4999 ");
}

TEST(OperandCheck, AValidatedOperandIsListedOnceForComments) {
  LadderBlockStore block;
  block.PutElement(Code::NormallyOpen, 1, 0);
  block.EditCell(1, 0).operand = "  D10";
  block.EditCell(1, 0).code = Code::RetentiveOnTimer;
  block.EditCell(1, 0).part = 1;
  ASSERT_OK(ValidateOperandByInstruction(block, 1, 0, Profile()));
  // The second pass meets the already normalised D0010 and must not list it again.
  ASSERT_OK(ValidateOperandByInstruction(block, 1, 0, Profile()));
  ASSERT_EQ(block.tagComments.size(), 1U);
  EXPECT_EQ(block.tagComments[0].operand, "D0010");
  // A constant is valid here but adds no entry, so the count stays at one.
  block.EditCell(1, 0).operand = "K0005";
  ASSERT_OK(ValidateOperandByInstruction(block, 1, 0, Profile()));
  EXPECT_EQ(block.tagComments.size(), 1U);
}

}  // namespace
}  // namespace orvek::ladder
