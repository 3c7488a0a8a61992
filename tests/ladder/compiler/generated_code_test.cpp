// The generated C, built with the firmware build's helper sources and run on this machine.
#include <gmock/gmock.h>

#include "ladder/compiler/compiler.h"
#include "tests/ladder/block/support/drawn_block.h"
#include "tests/ladder/compiler/support/ladder_program.h"

namespace orvek::ladder {
namespace {

using test::DrawnBlock;
using test::RunLadderProgram;

std::string CodeOf(const std::vector<std::string>& lines) {
  LadderBlockStore block = DrawnBlock(lines);
  const CompiledBlock compiled =
      CompileLadderBlock(block, StandardRangeProfile(ProfileProduct::Other));
  EXPECT_TRUE(compiled.report.CompileSucceeded())
      << testing::PrintToString(compiled.report.Lines().size()) << " "
      << (compiled.report.errors.empty() ? "" : compiled.report.errors[0].Text());
  return compiled.code;
}

TEST(GeneratedCode, ASealInRungLatchesUntilItsStopOpens) {
  const std::string code = CodeOf({"X0000 |/X0001 OUT(Y0000)", "Y0000"});
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	Scan(); printf("%d", Bit(OutputCoil,0));
	SetBit(InputCoil,0,1); Scan(); printf("%d", Bit(OutputCoil,0));
	SetBit(InputCoil,0,0); Scan(); printf("%d", Bit(OutputCoil,0));
	SetBit(InputCoil,1,1); Scan(); printf("%d", Bit(OutputCoil,0));
	SetBit(InputCoil,1,0); Scan(); printf("%d", Bit(OutputCoil,0));
)C"),
            "01100");
}

TEST(GeneratedCode, AnOnTimerOfFiveTenthsSwitchesAfterFiftyTicks) {
  const std::string code = CodeOf({"X0000 TON-N(K0005,T0031) OUT(Y0000)"});
  EXPECT_EQ(RunLadderProgram(code, {31}, R"C(
	int tick;
	SetBit(InputCoil,0,1);
	Scan();
	for(tick=1;tick<=60 && !Bit(OutputCoil,0);tick++) { Tick(); Scan(); }
	printf("%d ", tick-1);
	SetBit(InputCoil,0,0); Scan(); printf("%d", Bit(OutputCoil,0));
)C"),
            "50 0");
}

TEST(GeneratedCode, WordDivisionGivesTheQuotientAndTheRemainder) {
  const std::string code = CodeOf({"X0000 DIV-W(K0017,K0005,D0010)"});
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	SetBit(InputCoil,0,1); Scan();
	printf("%u %u", Word(DataReg,10), Word(DataReg,11));
)C"),
            "3 2");
}

}  // namespace
}  // namespace orvek::ladder
