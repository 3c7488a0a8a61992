// The generated C, built with the firmware build's helper sources and run on this machine.
#include <gmock/gmock.h>

#include <random>

#include "ladder/compiler/compiler.h"
#include "ladder/compiler/operand_check.h"
#include "tests/ladder/block/support/drawn_block.h"
#include "tests/ladder/compiler/support/ladder_program.h"

namespace orvek::ladder {
namespace {

using test::DrawnBlock;
using test::RunLadderProgram;

// Draws and compiles a block for the tests below. A failed compilation is reported with the
// drawing and its first error, but the check does not stop the test, so whatever code there is
// still gets returned.
std::string CodeOf(const std::vector<std::string>& lines,
                   ProfileProduct product = ProfileProduct::Other) {
  LadderBlockStore block = DrawnBlock(lines);
  const CompiledBlock compiled = CompileLadderBlock(block, StandardRangeProfile(product));
  EXPECT_TRUE(compiled.report.CompileSucceeded())
      << testing::PrintToString(lines) << " "
      << (compiled.report.errors.empty() ? "" : compiled.report.errors[0].Text());
  return compiled.code;
}

TEST(GeneratedCode, ASealInRungLatchesUntilItsStopOpens) {
  // The link joins the Y0000 contact to X0000 in front of /X0001. The five digits are: idle,
  // started, held by Y0000 after X0000 drops, stopped by X0001, and still off once X0001 is
  // released.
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
  // The loop adds one to tick after the scan that turns the output on, so tick - 1 is the number
  // of ticks needed. T0031 takes ten ticks for each unit of its preset, while T0001 and T0004 in
  // later tests are done with a preset of 2 within three. The limit of 60 ends the loop if the
  // output stays off.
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
  // 17 / 5 leaves 2, which goes to the register after the result, so the box writes D0011 as well
  // as D0010.
  const std::string code = CodeOf({"X0000 DIV-W(K0017,K0005,D0010)"});
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	SetBit(InputCoil,0,1); Scan();
	printf("%u %u", Word(DataReg,10), Word(DataReg,11));
)C"),
            "3 2");
}

}  // namespace
}  // namespace orvek::ladder

namespace orvek::ladder {
namespace {

TEST(GeneratedCode, EdgesPassPowerForOneScan) {
  const std::string code = CodeOf({"X0000 RISE(B0000) OUT(Y0000)", "X0001 FALL(B0001) OUT(Y0001)",
                                   "/X0002 RISE(B0002) OUT(Y0002)"});
  // X0000 and X0001 are on in scans 2 to 4, and X0002 is their opposite. Both rising edges
  // therefore pass in scan 2, the second through a closed contact, and the falling edge in scan 5.
  // X0002 is switched on beforehand so that /X0002 does not start with power.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	int scan;
	SetBit(InputCoil,2,1);
	for(scan=0;scan<8;scan++)
	{
		SetBit(InputCoil,0,scan>=2 && scan<5);
		SetBit(InputCoil,1,scan>=2 && scan<5);
		SetBit(InputCoil,2,!(scan>=2 && scan<5));
		Scan();
		printf("%d%d%d ", Bit(OutputCoil,0), Bit(OutputCoil,1), Bit(OutputCoil,2));
	}
)C"),
            "000 000 101 000 000 010 000 000 ");
}

TEST(GeneratedCode, AnEdgeSkipsTheBlockForOneScanOnly) {
  // In the scan of the edge the second rung is skipped and Y0000 stays off. X0000 is still on in
  // the next scan, but the edge has passed, so the second rung runs.
  const std::string code = CodeOf({"X0000 RISE(B0000) SKIP()", "X0001 OUT(Y0000)"});
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	SetBit(InputCoil,1,1);
	SetBit(InputCoil,0,1); Scan(); printf("%d", Bit(OutputCoil,0));
	Scan(); printf("%d", Bit(OutputCoil,0));
)C"),
            "01");
}

TEST(GeneratedCode, SetAndResetHoldTheirBit) {
  // The set output is read after X0000 has dropped, which an ordinary coil would not survive.
  const std::string code = CodeOf({"X0000 SET(Y0001)", "X0001 RST(Y0001)"});
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	SetBit(InputCoil,0,1); Scan(); SetBit(InputCoil,0,0); Scan(); printf("%d", Bit(OutputCoil,1));
	SetBit(InputCoil,1,1); Scan(); printf("%d", Bit(OutputCoil,1));
)C"),
            "10");
}

TEST(GeneratedCode, AnUpCounterIsDoneAtItsPresetAndResets) {
  // The second line is the counter's reset input. Each counter has four bytes, so the count of
  // C0005 starts at word 10.
  const std::string code =
      CodeOf({"X0000 UP(K0000000003,C0005) OUT(Y0000)", "X0001", "X0002 OUT(Y0001)"});
  // The output is printed before each of the three pulses and once after them: off three times,
  // then on with a count of 3. The first scan, with the input off, lets the first pulse count as a
  // change.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	int pulse;
	Scan();
	for(pulse=0;pulse<3;pulse++)
	{
		printf("%d", Bit(OutputCoil,0));
		SetBit(InputCoil,0,1); Scan(); SetBit(InputCoil,0,0); Scan();
	}
	printf("%d %u ", Bit(OutputCoil,0), Word(CounterRegister,10));
	SetBit(InputCoil,1,1); Scan(); SetBit(InputCoil,1,0);
	printf("%d %u", Bit(OutputCoil,0), Word(CounterRegister,10));
)C"),
            "0001 3 0 0");
}

TEST(GeneratedCode, CountsStayAtTheirLimits) {
  // C0001 starts at its preset, the largest 32-bit value, where one more count would wrap to 0.
  // C0150 is loaded with 2 through its second line and gets four pulses, two more than it needs to
  // reach 0.
  const std::string code = CodeOf({"X0000 UP(K4294967295,C0001) OUT(Y0000)", "X0001",
                                   "X0002 DOWN(K0000000002,C0150) OUT(Y0001)", "X0003"});
  // D0000 and D0001 are filled with 65535 each, so their sum of 131070 shows that counting has not
  // touched them. C0001 stays at FFFFFFFF, C0150 at 0, and both outputs are on.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	int i;
	for(i=4;i<8;i++) CounterRegister[i]=255;
	for(i=0;i<4;i++) Data_Reg_Arry[i]=255;
	SetBit(InputCoil,3,1); Scan(); SetBit(InputCoil,3,0); Scan();
	for(i=0;i<4;i++) { SetBit(InputCoil,0,1); SetBit(InputCoil,2,1); Scan(); SetBit(InputCoil,0,0); SetBit(InputCoil,2,0); Scan(); }
	printf("%02X%02X%02X%02X %u %d%d %u", CounterRegister[4], CounterRegister[5], CounterRegister[6],
		CounterRegister[7], Word(CounterRegister,300), Bit(OutputCoil,0), Bit(OutputCoil,1),
		Word(DataReg,0)+Word(DataReg,1));
)C"),
            "FFFFFFFF 0 11 131070");
}

TEST(GeneratedCode, AnUpDownCounterCountsBothWays) {
  const std::string code =
      CodeOf({"X0000 UP/DN(K0000000003,K0000000000,C0002) OUT(Y0000)", "X0001", "X0002"});
  // Count and output are printed after each pulse. The output comes on at the preset of 3, and the
  // fourth pulse starts over and gives 1 with the output off. One pulse on the down line then
  // brings the count to 0, the lower limit, and the output comes on again.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	int i;
	Scan();
	for(i=0;i<4;i++) { SetBit(InputCoil,0,1); Scan(); SetBit(InputCoil,0,0); Scan(); printf("%u%d ", Word(CounterRegister,4), Bit(OutputCoil,0)); }
	SetBit(InputCoil,1,1); Scan(); SetBit(InputCoil,1,0); Scan(); printf("%u%d", Word(CounterRegister,4), Bit(OutputCoil,0));
)C"),
            "10 20 31 10 01");
}

TEST(GeneratedCode, BoxesCallTheHelpers) {
  // The rungs build on each other in order: D0001 must hold 300 before it is compared with 100 and
  // before 1 is added to it. H0F2A is hexadecimal, 3882 in decimal.
  const std::string code = CodeOf({
      "X0000 MOV-W(K0300,D0001)",
      "X0000 MOV-W(H0F2A,D0002)",
      "GT-W(D0001,K0100) OUT(Y0000)",
      "X0000 ADD-W(K0001,D0001,D0004)",
      "X0000 MOV-D(C0003,D0010)",
  });
  // Byte 12 is the lowest byte of C0003, at four bytes a counter, so the double-word move brings 7
  // to D0010.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	CounterRegister[12]=7;
	SetBit(InputCoil,0,1); Scan(); Scan();
	printf("%u %u %d %u %u", Word(DataReg,1), Word(DataReg,2), Bit(OutputCoil,0), Word(DataReg,4), Word(DataReg,10));
)C"),
            "300 3882 1 301 7");
}

TEST(GeneratedCode, ShiftsGuardTheirCounts) {
  // In C, shifting a value by its full width or more is undefined, so counts such as 16 for a word
  // and 40 for a double word need handling of their own.
  const std::string code = CodeOf({
      "X0000 SL-W(K0016,D0001)",
      "X0001 SL-W(K0000,D0002)",
      "X0002 RL-WC(K0001,D0003)",
      "X0003 SR-D(K0040,D0004)",
      "X0004 SL-W(K0001,@0006)",
  });
  // Shifting 1 left by 16 gives 0 and leaves its last bit in the carry. A count of 0 keeps the 5
  // and clears that carry. Turning 0x8001 left through a set carry gives 3 with the carry set
  // again. Shifting 32 set bits right by 40 gives 0 without a carry. The last box reaches D0020
  // through D0006 and doubles 0x0101 to 514.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	SetWord(DataReg,1,1); SetWord(DataReg,2,5); SetWord(DataReg,3,0x8001);
	SetWord(DataReg,4,0xFFFF); SetWord(DataReg,5,0xFFFF);
	SetWord(DataReg,6,20); SetWord(DataReg,20,0x0101);
	SetBit(InputCoil,0,1); Scan(); SetBit(InputCoil,0,0); printf("%u %d ", Word(DataReg,1), Bit(SystemCoil,0));
	SetBit(InputCoil,1,1); Scan(); SetBit(InputCoil,1,0); printf("%u %d ", Word(DataReg,2), Bit(SystemCoil,0));
	SetBit(SystemCoil,0,1);
	SetBit(InputCoil,2,1); Scan(); SetBit(InputCoil,2,0); printf("%u %d ", Word(DataReg,3), Bit(SystemCoil,0));
	SetBit(InputCoil,3,1); Scan(); SetBit(InputCoil,3,0); printf("%u %u %d ", Word(DataReg,4), Word(DataReg,5), Bit(SystemCoil,0));
	SetBit(InputCoil,4,1); Scan(); printf("%u", Word(DataReg,20));
)C"),
            "0 1 5 0 3 1 0 0 0 514");
}

TEST(GeneratedCode, LogarithmsAreFixedPointAndSaturate) {
  // Results are in hundredths. A register operand is read in hundredths too, so 1000 means 10.00
  // and its logarithm is 100, but a constant is taken as it stands: the natural logarithm of 100
  // is 4.605, cut to 460.
  const std::string code = CodeOf({
      "X0000 LOG10(D0010,D0012)",
      "X0000 LOG10(D0014,D0016)",
      "X0000 ALOG10(K0100,D0018)",
      "X0000 LOGe(K0100,@0020)",
  });
  // D0014 is left at 0, whose logarithm does not exist, so the result is the lowest 32-bit value.
  // Ten to the power of 100 is out of range and gives the highest one. The last result lands in
  // D0030, because D0020 holds 30.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	SetWord(DataReg,10,1000); SetWord(DataReg,20,30);
	SetBit(InputCoil,0,1); Scan();
	printf("%u %04X%04X %04X%04X %u", Word(DataReg,12), Word(DataReg,17), Word(DataReg,16),
		Word(DataReg,19), Word(DataReg,18), Word(DataReg,30));
)C"),
            "100 80000000 7FFFFFFF 460");
}

TEST(GeneratedCode, AConversionAfterATimerFollowsTheTimer) {
  // The conversion takes its power from the timer, so it may run only once the timer has expired,
  // not as soon as X0000 comes on.
  const std::string code = CodeOf({"X0000 TON-N(K0002,T0001) I->F(K0007,D0002)"});
  // D0002 and D0003 together hold the float, which is why four bytes are copied from byte 4 on.
  EXPECT_EQ(RunLadderProgram(code, {1}, R"C(
	float value;
	SetBit(InputCoil,0,1); Scan();
	printf("%u ", Word(DataReg,2));
	Tick(); Tick(); Tick(); Scan();
	memcpy(&value, DataReg+4, 4);
	printf("%g", value);
)C"),
            "0 7");
}

TEST(GeneratedCode, AnIndirectPresetOutsideTheRegistersReadsZero) {
  const std::string code = CodeOf({"X0000 TON-N(@0000,T0002) OUT(Y0000)"});
  // D0000 points to register 60000, far outside the area. The two bytes of T0002 start as 9 so
  // that the 0 read at the end must have been written by the timer's code.
  EXPECT_EQ(RunLadderProgram(code, {2}, R"C(
	SetWord(DataReg,0,60000); TimerRegister[4]=9; TimerRegister[5]=9;
	SetBit(InputCoil,0,1); Scan();
	printf("%u", Word(TimerRegister,2));
)C"),
            "0");
}

}  // namespace
}  // namespace orvek::ladder

namespace orvek::ladder {
namespace {

TEST(GeneratedText, IsWrittenAsTheFirmwareBuildExpectsIt) {
  // Input 10 is bit 2 of byte 1, hence the mask 4, and output 3 is bit 3 of byte 0, hence 8. The
  // condition has ten terms, one for each column before the output, and an empty link contributes
  // a 1.
  EXPECT_EQ(CodeOf({"X0010 OUT(Y0003)"}),
            "\t\tReadInputCoil(1);\n"
            "\t\tReadOutputCoil(0);\n"
            "\tLadder_Var0=( (*(InputCoil+1) & 4) && 1 && 1 && 1 && 1 && 1 && 1 && 1 && 1 && 1);\n"
            "\tBitOnOff('1',0,8,'0',Ladder_Var0,'0');\n"
            "\t\tWriteOutputCoil(0);\n");
  // Data registers and timers take two bytes each, so D0010 starts at byte 20 and T0005 at byte
  // 10. The box begins in column 9, which leaves eight terms in its condition.
  EXPECT_EQ(CodeOf({"X0000 MOV-W(D0010,T0005)"}),
            "\t\tReadInputCoil(0);\n"
            "if( (*(InputCoil+0) & 1) && 1 && 1 && 1 && 1 && 1 && 1 && 1)\n\t{\n\n"
            "\t\tReadDataRegister(20);\n\t\tReadDataRegister(21);\n"
            "\tMove('D',20,'T',10,1);\n"
            "\t\tWriteTimerRegister(10);\n\t\tWriteTimerRegister(11);\n"
            "\t}");
  EXPECT_EQ(CodeOf({"GT-W(D0010,K0100) OUT(Y0000)"}),
            "\t\tReadDataRegister(20);\n\t\tReadDataRegister(21);\n"
            "\t\tWriteDataRegister(20);\n\t\tWriteDataRegister(21);\n"
            "\t\tReadOutputCoil(0);\n"
            "\tLadder_Var0=( ( DataCompare('D',20,'K',100,1,1) ) && 1 && 1 && 1 && 1 && 1 && 1 && "
            "1 && 1 && 1);\n"
            "\tBitOnOff('1',0,1,'0',Ladder_Var0,'0');\n"
            "\t\tWriteOutputCoil(0);\n");
  // Counter 10: its count at bytes 40 to 43, its flags in bit 2 of byte 1.
  const std::string counter =
      CodeOf({"X0000 UP/DN(D0004,K0000000001,C0010) OUT(Y0000)", "X0001", "X0002"});
  EXPECT_THAT(counter, testing::HasSubstr("\t\t\t\t\t\t*(CounterRegister+40)=Ladder_Var12 & "
                                          "0x000000FF;\n"
                                          "\t\t\t\t\t\t*(CounterRegister+41)=(Ladder_Var12 & "
                                          "0x0000FF00)>>8;\n"
                                          "\t\t\t\t\t\t*(CounterRegister+42)=(Ladder_Var12 & "
                                          "0x00FF0000)>>16;\n"
                                          "\t\t\t\t\t\t*(CounterRegister+43)=(Ladder_Var12 & "
                                          "0xFF000000)>>24;\n\n"));
  // The mask 4 sets the counter's flag, and 251, which is 255 - 4, clears it without touching the
  // seven other counters that share the byte.
  EXPECT_THAT(counter, testing::HasSubstr("\t\t\t\t\t\t CntDnInputFlag[1]=CntDnInputFlag[1] | 4;\n"
                                          "\t\t\t\t\t}\n\t\t\t\t\telse\n\t\t\t\t\t{\n"
                                          "\t\t\t\t\t\t CntDnInputFlag[1]=CntDnInputFlag[1] & "
                                          "251;\n"));
  EXPECT_THAT(CodeOf({"X0000 DOWN(D0004,C0010) OUT(Y0000)", "X0001"}),
              testing::HasSubstr("\t\t\t\t\t\t*(CounterRegister+43)=(Ladder_Var14 & "
                                 "0xFF000000)>>24;\n\n"
                                 "\t\t\t\t\t\tDnCoil[1]=DnCoil[1] & 251;\n\n"));
}

TEST(GeneratedCode, TimersOfEveryKindSwitchAsTheirKindSays) {
  const std::string code = CodeOf({
      "X0000 TON-R(K0003,T0001) OUT(Y0000)",
      "X0001 TOFF-N(K0003,T0002) OUT(Y0001)",
      "X0002 TSS(K0003,T0003) OUT(Y0002)",
  });
  // Each step scans first and then ticks, so a time that runs out shows in a later step. The first
  // output comes on at step 6, only two steps after its input returned, because the time from
  // steps 0 and 1 was kept. The second goes off at step 3 although its input is still on, and the
  // third, started at step 1, comes on at step 4.
  EXPECT_EQ(RunLadderProgram(code, {1, 2, 3}, R"C(
	int step;
	for(step=0;step<12;step++)
	{
		SetBit(InputCoil,0,step<2 || (step>=4 && step<9));
		SetBit(InputCoil,1,step<6);
		SetBit(InputCoil,2,step==1);
		Scan(); Tick();
		printf("%d%d%d ", Bit(OutputCoil,0), Bit(OutputCoil,1), Bit(OutputCoil,2));
	}
)C"),
            // The retentive timer sums its on times; the off timer is on until it expires; the
            // single shot comes on after its time and stays on until it is started again.
            "010 010 010 000 001 001 101 101 101 001 001 001 ");
}

TEST(GeneratedCode, FloatsAndDoubleWordsGoThroughTheHelpers) {
  // The boxes form a chain: 7 becomes a float, is divided by 2 to 3.5, and is rounded to 4 when
  // converted back. The comparison reads the 3.5 in D0006, which is above 3.
  const std::string code = CodeOf({
      "X0000 I->F(K0007,D0002)",
      "X0000 DIV-F(D0002,K0002,D0006)",
      "X0000 F->I(D0006,D0010)",
      "X0000 ADD-D(K0005,C0001,D0012)",
      "GT-F(D0006,K0003) OUT(Y0000)",
  });
  // Setting bytes 4 and 6 gives C0001 the value 65537, with a bit in each word. Adding 5 gives
  // 65542, which comes out right only if both words are used.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	CounterRegister[4]=1; CounterRegister[6]=1;
	SetBit(InputCoil,0,1); Scan(); Scan();
	printf("%u %u %d", Word(DataReg,10), Word(DataReg,12)+(Word(DataReg,13)<<16), Bit(OutputCoil,0));
)C"),
            "4 65542 1");
}

}  // namespace
}  // namespace orvek::ladder

namespace orvek::ladder {
namespace {

TEST(GeneratedText, NeverReachesPastTheTopOfAnArea) {
  // D0999 ends at byte 1999 and J0312 at byte 625. Boxes and presets that work on double words
  // would take the next two bytes as well, so the code for these operands must not mention 2000,
  // 2001 or 626.
  for (const std::vector<std::string>& drawing :
       std::vector<std::vector<std::string>>{{"X0000 SL-D(K0001,D0999)"},
                                             {"X0000 LOG10(D0999,D0998)"},
                                             {"X0000 UP(D0999,C0001) OUT(Y0000)", "X0001"},
                                             {"X0000 UP(J0312,C0001) OUT(Y0000)", "X0001"}}) {
    const std::string code = CodeOf(drawing);
    EXPECT_THAT(code, testing::Not(testing::HasSubstr("DataReg+2000")));
    EXPECT_THAT(code, testing::Not(testing::HasSubstr("DataReg+2001")));
    EXPECT_THAT(code, testing::Not(testing::HasSubstr("InternalCoil+626")));
  }
}

}  // namespace
}  // namespace orvek::ladder

namespace orvek::ladder {
namespace {

TEST(GeneratedCode, CountersOfThe760FamilyGoThroughTheHelpers) {
  const std::string code =
      CodeOf({"X0000 UP(K0000000002,C0004) OUT(Y0000)", "X0001"}, ProfileProduct::Family760);
  // C0004 starts at byte 16, at four bytes a counter. For this product the count is read through a
  // call, not byte by byte.
  EXPECT_THAT(code, testing::HasSubstr("GetBytes('C',16,2)"));
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	int i;
	Scan();
	for(i=0;i<2;i++) { SetBit(InputCoil,0,1); Scan(); SetBit(InputCoil,0,0); Scan(); }
	printf("%u %d", Word(CounterRegister,8), Bit(OutputCoil,0));
)C"),
            "2 1");
}

TEST(GeneratedCode, PresetsComeFromTheRetentiveRegisters) {
  const std::string code = CodeOf({"X0000 DOWN(R0005,C0003) OUT(Y0000)", "X0001"});
  // R0005 lies at byte 10 of the memory, two bytes a register. The pulse on the second line loads
  // its 2 into the counter, and two pulses on the first line count it down to 0, where the output
  // comes on.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	int i;
	Eeprom[10]=2;
	SetBit(InputCoil,1,1); Scan(); SetBit(InputCoil,1,0); Scan();
	printf("%u ", Word(CounterRegister,6));
	for(i=0;i<2;i++) { SetBit(InputCoil,0,1); Scan(); SetBit(InputCoil,0,0); Scan(); }
	printf("%u %d", Word(CounterRegister,6), Bit(OutputCoil,0));
)C"),
            "2 0 1");
}

TEST(GeneratedCode, TheHighSpeedTimerCoilStartsAndStopsIt) {
  const std::string code = CodeOf({"X0000 OUT(s0001)"});
  // The second scan with the coil on leaves the start count at 1, so it is the change of the coil
  // that acts, not each scan. Switching it off clears FastTimer and brings the count to 2.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	SetBit(InputCoil,0,1); Scan(); Scan(); printf("%d%d ", FastTimer, QuicktickStarts);
	SetBit(InputCoil,0,0); Scan(); printf("%d%d", FastTimer, QuicktickStarts);
)C"),
            "11 02");
}

TEST(GeneratedCode, ArithmeticReportsInTheCarryBit) {
  const std::string code = CodeOf({
      "X0000 MUL-W(K0300,K0300,D0020)",
      "X0000 SUB-W(K0005,K0007,D0022)",
      "X0001 RR-WC(K0001,D0024)",
      "X0002 ALOGe(K0002,D0026)",
      "X0003 F->ID(D0030,D0032)",
  });
  // 300 * 300 is 90000, stored as 1 * 65536 + 24464 over two registers. 5 - 7 wraps to 65534 and
  // sets the carry. Turning 3 right through a cleared carry gives 1 and sets it again. The square
  // of e is 7.389, cut to 738, while the conversion to an integer rounds 2.6 up to 3.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	float half=2.6f;
	memcpy(DataReg+60,&half,4);
	SetBit(InputCoil,0,1); Scan(); SetBit(InputCoil,0,0);
	printf("%u %u %u %d ", Word(DataReg,20), Word(DataReg,21), Word(DataReg,22), Bit(SystemCoil,0));
	SetWord(DataReg,24,3); SetBit(SystemCoil,0,0);
	SetBit(InputCoil,1,1); Scan(); SetBit(InputCoil,1,0);
	printf("%u %d ", Word(DataReg,24), Bit(SystemCoil,0));
	SetBit(InputCoil,2,1); SetBit(InputCoil,3,1); Scan();
	printf("%u %u", Word(DataReg,26), Word(DataReg,32));
)C"),
            "24464 1 65534 1 1 1 738 3");
}

}  // namespace
}  // namespace orvek::ladder

namespace orvek::ladder {
namespace {

TEST(GeneratedText, AnOutputFollowsItsOwnLine) {
  // The timer stands on the line below without an output of its own. Its code must come after the
  // coil of the first line and must not make that coil depend on the timer.
  const std::string code = CodeOf({"X0000 OUT(Y0000)", "X0001 TON-N(K0005,T0031)"});
  EXPECT_THAT(code, testing::HasSubstr("\tLadder_Var0=( (*(InputCoil+0) & 1) && 1"));
  EXPECT_THAT(code, testing::Not(testing::HasSubstr("\tif(Carry)")));
  EXPECT_LT(code.find("BitOnOff"), code.find("switch(TimerState[31])"));
}

}  // namespace
}  // namespace orvek::ladder

namespace orvek::ladder {
namespace {

/// Rungs drawn at random from every kind of element, each with operands its check accepts.
std::vector<std::vector<std::string>> RandomRungs(int count) {
  struct Element {
    std::string_view word;
    // Advances the column while a line is put together, so it has to match the width that the
    // instruction has when drawn.
    int columns;
  };
  const Element inputs[] = {
      {"X0001", 1},
      {"/X0002", 1},
      {"RISE(B0010)", 1},
      {"FALL(b0011)", 1},
      {"I-NO(X0004)", 1},
      {"-", 1},
      {"TON-N(K0005,T0031)", 3},
      {"TSS(R0002,T0003)", 3},
      {"TOFF-R(@0003,T0100)", 3},
      {"GT-W(D0001,K0005)", 3},
      {"EQ-F(D0002,K0001)", 3},
      {"LTEQ-D(C0003,R0004)", 3},
  };
  const Element outputs[] = {
      {"OUT(Y0001)", 1},
      {"SET(B0002)", 1},
      {"RST(s0001)", 1},
      {"SKIP()", 1},
      {"I-O/p(Y0003)", 1},
      {"MOV-W(H0F2A,D0002)", 3},
      {"MOV-D(C0001,D0004)", 3},
      {"ADD-W(D0001,K0002,D0006)", 5},
      {"DIV-D(D0001,K0000,D0008)", 5},
      {"MUL-F(D0002,K0003,@0007)", 5},
      {"SL-D(K0003,D0010)", 3},
      {"RR-WC(D0001,@0012)", 3},
      {"RL-D(S0004,S0062)", 3},
      {"LOG10(D0014,D0016)", 3},
      {"ALOGe(@0014,@0018)", 3},
      {"I->F(D0001,D0020)", 3},
      {"F->ID(D0020,D0022)", 3},
  };
  // The seed is fixed, and the picks use the remainder of the generator's numbers. The standard
  // prescribes that sequence but not the results of its distributions, so each platform draws the
  // same rungs.
  std::mt19937 random(7);
  std::vector<std::vector<std::string>> rungs;
  for (int rung = 0; rung < count; ++rung) {
    const Element& output = outputs[random() % std::size(outputs)];
    std::string line;
    int column = 1;
    // The last column left for inputs: 10 for an output of one column, 8 for a box of three and 6
    // for a box of five.
    const int last = kOutputColumn - output.columns;
    if (random() % 4 == 0 && last >= 4) {
      const bool upDown = random() % 2 == 0;
      line = upDown ? "X0005 UP/DN(D0020,K0000000002,C0007) " : "X0005 DOWN(K0000000003,C0160) ";
      // An up-down counter has three input lines and a down counter two, so the third line is
      // taken off again for the latter.
      rungs.push_back({line + std::string(output.word), "X0006", "X0007"});
      if (!upDown) rungs.back().pop_back();
      continue;
    }
    while (true) {
      const Element& input = inputs[random() % std::size(inputs)];
      // A pick that does not fit ends the line instead of being replaced. One in five of the
      // others ends it too, which gives lines of different lengths, some without any input.
      if (column + input.columns - 1 > last || random() % 5 == 0) break;
      line += std::string(input.word) + " ";
      column += input.columns;
    }
    std::vector<std::string> drawing = {line + std::string(output.word)};
    // About a third of the lines that have an input get a vertical link and a second line. The
    // compiler may refuse such a rung, and the caller then leaves it out.
    if (random() % 3 == 0 && column > 2) drawing = {"|" + line + std::string(output.word), "X0009"};
    rungs.push_back(drawing);
  }
  return rungs;
}

TEST(GeneratedCode, EveryAcceptedRungIsValidC) {
  std::string body;
  int accepted = 0;
  for (const std::vector<std::string>& rung : RandomRungs(300)) {
    LadderBlockStore block = DrawnBlock(rung);
    const CompiledBlock compiled =
        CompileLadderBlock(block, StandardRangeProfile(ProfileProduct::Other));
    if (!compiled.report.CompileSucceeded()) continue;
    // Braces give each rung a scope of its own, so declarations in one cannot clash with those in
    // the next when all of them are built as one program.
    body += "\n{\n" + compiled.code + "\n}\n";
    ++accepted;
  }
  // Without a lower limit the test would also pass if the compiler refused nearly everything and
  // there was little or nothing to build.
  EXPECT_GT(accepted, 150);
  // Lists the three timers that the input elements use. X0001 and X0005 change at different rates,
  // so contacts and counter inputs switch during the run.
  EXPECT_EQ(RunLadderProgram(body, {3, 31, 100}, R"C(
	int scan;
	for(scan=0;scan<20;scan++) { SetBit(InputCoil,1,scan%2); SetBit(InputCoil,5,scan%3==0); Scan(); Tick(); }
	printf("ran");
)C"),
            "ran");
}

}  // namespace
}  // namespace orvek::ladder

namespace orvek::ladder {
namespace {

TEST(GeneratedCode, ARestartedTimerRunsItsFullTime) {
  // The timer routine reports the expiry after the input dropped; the next start must not see it.
  const std::string code = CodeOf({"X0000 TON-N(K0002,T0004) OUT(Y0000)"});
  // Three ticks are enough for the preset of 2, but the input drops before a scan has seen the
  // timer expire. After the restart two scans must leave the output off, and three new ticks must
  // bring it on.
  EXPECT_EQ(RunLadderProgram(code, {4}, R"C(
	SetBit(InputCoil,0,1); Scan(); Tick(); Tick(); Tick();
	SetBit(InputCoil,0,0); Scan();
	SetBit(InputCoil,0,1); Scan(); Scan();
	printf("%d", Bit(OutputCoil,0));
	Tick(); Tick(); Tick(); Scan();
	printf("%d", Bit(OutputCoil,0));
)C"),
            "01");
}

}  // namespace
}  // namespace orvek::ladder

namespace orvek::ladder {
namespace {

TEST(GeneratedCode, RotatesTurnTheBitsRound) {
  const std::string code = CodeOf({
      "X0000 RL-W(K0004,D0001)",
      "X0001 RR-D(K0008,D0002)",
      "X0002 SR-W(K0001,D0004)",
      "X0003 ID->F(D0040,D0042)",
  });
  // 0x1234 turned left by 4 gives 0x2341, and the last bit to go round was a 1. 0x12345678 turned
  // right by 8 gives 0x78123456, and the last bit was a 0, which clears the carry. 3 shifted right
  // once gives 1 with the carry set. 70000 is split over two registers as 4464 and 1, so the
  // conversion must read both.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	float value;
	SetWord(DataReg,1,0x1234); SetWord(DataReg,2,0x5678); SetWord(DataReg,3,0x1234);
	SetWord(DataReg,4,3); SetWord(DataReg,40,70000&0xFFFF); SetWord(DataReg,41,1);
	SetBit(InputCoil,0,1); Scan(); SetBit(InputCoil,0,0);
	printf("%04X %d ", Word(DataReg,1), Bit(SystemCoil,0));
	SetBit(InputCoil,1,1); Scan(); SetBit(InputCoil,1,0);
	printf("%04X%04X %d ", Word(DataReg,3), Word(DataReg,2), Bit(SystemCoil,0));
	SetBit(InputCoil,2,1); Scan(); SetBit(InputCoil,2,0);
	printf("%u %d ", Word(DataReg,4), Bit(SystemCoil,0));
	SetBit(InputCoil,3,1); Scan();
	memcpy(&value, DataReg+84, 4);
	printf("%g", value);
)C"),
            "2341 1 78123456 0 1 1 70000");
}

TEST(GeneratedCode, RotatesThroughTheCarryTurnUpToOneLessThanTheirWidth) {
  // Turning a ring of 33 bits left by 31 is the same as turning it right by 2. Bit 1 of the 2 in
  // D0001 moves into the carry, and the carry moves to bit 30, which gives 0x40000000. The turn to
  // the right is the mirror image, and the word boxes do the same in a ring of 17 bits with 15
  // steps.
  const std::string code = CodeOf({
      "X0000 RL-DC(K0031,D0001)",
      "X0001 RR-DC(K0031,D0003)",
      "X0002 RL-WC(K0015,D0005)",
      "X0003 RR-WC(K0015,D0006)",
  });
  // The carry and the value turn as one ring of width + 1 bits.
  EXPECT_EQ(RunLadderProgram(code, {}, R"C(
	int i;
	SetWord(DataReg,1,2); SetWord(DataReg,3,0); SetWord(DataReg,4,0x4000);
	SetWord(DataReg,5,2); SetWord(DataReg,6,0x4000);
	for(i=0;i<4;i++)
	{
		SetBit(SystemCoil,0,1); SetBit(InputCoil,i,1); Scan(); SetBit(InputCoil,i,0);
		printf("%d ", Bit(SystemCoil,0));
	}
	printf("%04X%04X %04X%04X %04X %04X", Word(DataReg,2), Word(DataReg,1), Word(DataReg,4),
		Word(DataReg,3), Word(DataReg,5), Word(DataReg,6));
)C"),
            "1 1 1 1 40000000 00000002 4000 0002");
}

}  // namespace
}  // namespace orvek::ladder

namespace orvek::ladder {
namespace {

/// Blocks of every instruction at random places, with boxes cut, links anywhere and operands
/// from every device: the compiler refuses them or writes C that builds and runs.
TEST(GeneratedCode, RandomBlocksAreRefusedOrBuild) {
  const std::string_view operands[] = {
      "X0001", "  Y12", "B4999",   "s0001",       "D0999",       "@0003",       "K0007",
      "T0031", "C0177", "R0002",   "J0312",       "U0006",       "H0F2A",       "S0063",
      "b0001", "     ", "     K5", "         C5", "K0000000003", "      D0010", "L0006"};
  const LadderRangeProfile profile = StandardRangeProfile(ProfileProduct::Other);
  std::mt19937 random(11);
  std::string body;
  int accepted = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    LadderBlockStore block;
    const int lines = 1 + random() % 5;
    for (int line = 0; line < lines; ++line) {
      for (int column = 1; column < kOutputColumn; ++column) {
        block.PutElement(Code::HorizontalLink, column, line);
      }
      // The bound is drawn again on each pass, so a line gets at most two extra elements and often
      // none.
      for (int placed = 0; placed < static_cast<int>(random() % 3); ++placed) {
        const Instruction& element = Instructions()[random() % Instructions().size()];
        if (element.IsOutput() || element.code == Code::End) continue;
        // The column is picked without regard to what stands there already, so one box can
        // overwrite part of another.
        block.PutElement(element.code, 1 + random() % 9, line);
      }
      const Instruction* output = &Instructions()[random() % Instructions().size()];
      // Draws until an output comes up. The two ASCII conversions are left out: A->H, for one,
      // cannot be compiled and would have the whole block refused.
      while (!output->IsOutput() || output->code == Code::AsciiToHex ||
             output->code == Code::HexToAscii) {
        output = &Instructions()[random() % Instructions().size()];
      }
      // The first line gets an output in each trial, the others in about half the cases. The box
      // is placed so that it ends in the last column.
      if (line == 0 || random() % 2 == 0) {
        block.PutElement(output->code, kColumnCount - output->Columns(), line);
      }
    }
    // Operands need a pass of their own after all elements are placed, because a tall box reaches
    // into the lines below and a later element can replace cells.
    for (int line = 0; line < lines; ++line) {
      for (int column = 1; column < kColumnCount; ++column) {
        LadderCell& cell = block.EditCell(column, line);
        // Emptying a single cell now and then cuts a box apart, which placing whole elements would
        // not do on its own.
        if (random() % 400 == 0) cell = {};
        if (random() % 200 == 0) block.PutVerticalLink(column, line);
        // Mostly an operand that the cell's check takes, sometimes any.
        for (int attempt = 0; attempt < 200; ++attempt) {
          std::string operand(operands[random() % std::size(operands)]);
          // Short operands are moved to the right end of the field, as DrawnBlock does. Longer
          // ones stay as they are and are left for the check to refuse.
          if (operand.size() < cell.FieldWidth()) {
            operand.insert(0, cell.FieldWidth() - operand.size(), ' ');
          }
          // The check gets a copy, so the cell keeps the operand exactly as it was drawn.
          LadderCell tried = cell;
          tried.operand = operand;
          cell.operand = operand;
          // If none of the 200 attempts is accepted, the last one stays in the cell, and that is
          // how operands of the wrong kind get into a block.
          if (CheckOperand(tried, profile) && !IsBlankOperand(operand)) break;
        }
      }
    }
    // END gets a line of its own below the others, linked from column 1. A block without END is
    // halted, and nothing else in it would be tested.
    for (int column = 1; column < kOutputColumn; ++column) {
      block.PutElement(Code::HorizontalLink, column, lines);
    }
    block.PutElement(Code::End, kOutputColumn, lines);
    const CompiledBlock compiled = CompileLadderBlock(block, profile);
    if (!compiled.report.CompileSucceeded()) continue;
    body += "\n{\n" + compiled.code + "\n}\n";
    ++accepted;
  }
  // Most random blocks may be refused. The limit only makes sure that the program built below
  // contains some generated code.
  EXPECT_GT(accepted, 20);
  // Multiples of 37 and 11 change several inputs at once from scan to scan. The printed word shows
  // that the program was built and ran to its end, not that its results are right.
  EXPECT_EQ(RunLadderProgram(body, {31}, R"C(
	int scan;
	for(scan=0;scan<10;scan++) { InputCoil[0]=scan*37; InputCoil[1]=scan*11; Scan(); Tick(); }
	printf("ran");
)C"),
            "ran");
}

}  // namespace
}  // namespace orvek::ladder
