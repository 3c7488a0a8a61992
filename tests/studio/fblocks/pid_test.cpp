// The PID loops, run on this machine against a fake firmware.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/os/process.h"
#include "studio/fblocks/block_sources.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::fblocks {
namespace {

// Plays the firmware's part: it fills the registers, calls the loops and prints their outputs. A
// float takes two registers, so those at 1, 3 and 5 sit side by side without overlap. They begin
// at bytes 2, 6 and 10, none a multiple of four, so reading one through a float pointer would trip
// the sanitizer's alignment check. Registers 7 and 11 are never written and read as zero.
constexpr const char* kFirmware = R"(#include <stdio.h>
#include <string.h>
unsigned char Data_Reg_Arry[2000], InternalCoil[626], *DataReg = Data_Reg_Arry;
unsigned char FWD_REV[2],PID_Enablebit[2],Prev_PID_Enablebit[2],SamplingTime_Enablebit[2];
unsigned short S[12],Bumpless_Transfer;
float PID_ferror[12][5];
void PID_CALL(void);
void PID_Main(void);
static void SetFloat(int n, float value) { memcpy(Data_Reg_Arry + 2 * n, &value, 4); }
static void SetRegister(int n, unsigned v) { Data_Reg_Arry[2*n] = v; Data_Reg_Arry[2*n+1] = v >> 8; }
static unsigned Register(int n) { return Data_Reg_Arry[2*n] | Data_Reg_Arry[2*n+1] << 8; }
int main(void) {
  InternalCoil[0] = 1;
  SetFloat(1, 50.0f);  /* An odd register: the set point lies at byte 2. */
  SetRegister(10, 20);
  SetFloat(3, 10.0f);
  SetFloat(5, 1.0f);
  SetRegister(13, 1);
  PID_CALL(); /* The loops see their enable bits, */
  PID_Main();
  PID_CALL(); /* and run from the next sampling on. */
  PID_Main();
  printf("outside the band: forward %u, reverse %u\n", Register(20), Register(21));
  SetRegister(10, 48);
  PID_CALL();
  PID_Main();
  printf("inside the band: forward %u\n", Register(20));
  return 0;
}
)";

// The text must fit its array together with the ending zero, and neither index is checked.
void SetText(model::PidBlockTable& table, int field, int block, const char* text) {
  std::strcpy(table.addresses[field].texts[block].data(), text);
}

// Both loops read the same inputs and differ in direction and output register alone. With the set
// point at 50, a value of 20 is 30 away and drives forward to 4095 and reverse to 0. At 48 the
// distance is 2, and forward drops to 4067.
TEST(GeneratePidSource, DrivesForwardAndReverseLoopsTheirWays) {
  model::PidBlockTable table{.count = 2};
  table.directions[1] = 1;
  for (int block = 0; block < 2; ++block) {
    // These addresses must agree with the registers that the fake firmware fills, such as D0001
    // for the set point. Changing one side alone makes the loops read zeros.
    for (const auto& [field, text] : {std::pair{1, "D0001"},
                                      {2, "D0010"},
                                      {4, "D0003"},
                                      {5, "D0005"},
                                      {6, "D0007"},
                                      {7, "D0011"},
                                      {8, "D0013"}}) {
      SetText(table, field, block, text);
    }
    SetText(table, 3, block, block == 0 ? "D0020" : "D0021");
  }
  const auto source = GeneratePidSource(table);
  // Each setting stands between its pair of comment lines, the closing one followed by a blank.
  for (const char* section : {"\t\t//-----------------MODE---------------\n\t\t\tmode = 0;\n\n"
                              "\t\t//-----------------MODE---------------\n\n",
                              "\t\t\tFWD_REV[0]=FWD_REV[0] | 2;\n"
                              "\t\t//-----------------FORWARD - REVERSE---------------\n\n",
                              "\t\t//-----------------DISPLAY CALCULATED MV---------------\n\n"
                              "\t\t}\n"}) {
    EXPECT_NE(source.find(section), std::string::npos) << section;
  }
  const test::TemporaryFolder folder;
  EXPECT_EQ(build::test::CompileSource(folder.Get(), "PID.c", source), "");
  ASSERT_OK(os::ReplaceFile(folder / "firmware.c", kFirmware));
  // The same source is built again for this machine, with -lm last so that the math library can
  // resolve what the files before it use. A sanitizer finding ends the program, and the output
  // comparison then fails.
  const auto compile = test::Must(
      os::RunProgram({.program = "cc",
                      .arguments = {"-fsanitize=address,undefined", "-fno-sanitize-recover=all",
                                    "PID.c", "firmware.c", "-o", "loops", "-lm"},
                      .workingFolder = folder.Get()}));
  ASSERT_EQ(compile.exitCode, 0) << compile.output;
  const auto run =
      test::Must(os::RunProgram({.program = folder / "loops", .workingFolder = folder.Get()}));
  EXPECT_EQ(run.output,
            "outside the band: forward 4095, reverse 0\ninside the band: forward 4067\n");
}

}  // namespace
}  // namespace orvek::fblocks
