// The helper library and the logic timer tick, run on this machine against a fake memory map. The
// address sanitizer fails the run at any access outside the arrays.
#include <gtest/gtest.h>

#include "platform/os/process.h"
#include "studio/build/family_routines.h"
#include "studio/build/ladder_sources.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

// Takes the panel's place: it defines the memory arrays, the EEPROM calls and empty hooks for the
// generated sources to link against, then prints its results as text. Offsets into D count bytes,
// so register n starts at 2n, low byte first. The EEPROM write logs address and bytes instead of
// storing them, and the read fills the block with 0x5A. The result of Data_Conversion is not
// printed; its call is there for the sanitizers alone.
constexpr const char* kDriver = R"(#include <stdio.h>
#include <string.h>
extern unsigned int GetBytes(unsigned char, unsigned int, unsigned char);
extern void WriteBytes(unsigned char, unsigned int, unsigned int, unsigned char);
extern void Math(unsigned char, unsigned int, unsigned char, unsigned int, unsigned char,
                 unsigned int, unsigned char, unsigned char);
extern unsigned int DataCompare(unsigned char, unsigned int, unsigned char, unsigned int,
                                unsigned char, unsigned char);
extern void Data_Conversion(unsigned char, unsigned int, unsigned char, unsigned int,
                            unsigned char, unsigned char, unsigned char);
extern void TukLogicTimerISR(void);
extern unsigned char TimerON[16];
extern unsigned int CurrentRateVal[5], PrevRateVal[5];

unsigned char Data_Reg_Arry[2000], TimerRegister[256], CounterRegister[712], Sys_Reg_Arry[256];
unsigned char InternalCoil[626], InputCoil[14], OutputCoil[14], SystemCoil[14];
unsigned char Carry, CounterCoil[16], DnCoil[16];
unsigned int SpRegister[20], CurrentRateVal[5], PrevRateVal[5];
volatile unsigned char SLV_REN;
char _bstart, _bend, _data; /* Of the panel's linker script; unused here. */
unsigned char *DataReg = Data_Reg_Arry, *Coil = InternalCoil;

static char eeprom[256];
unsigned char eeprom_page_WriteBy(unsigned char *block, unsigned char hi, unsigned char lo,
                                  unsigned char size) {
  char *end = eeprom + strlen(eeprom);
  end += sprintf(end, "[%02X%02X", hi, lo);
  while (size--) end += sprintf(end, " %02X", *block++);
  strcat(end, "]");
  return 1;
}
unsigned char EEPROM_sequential_read(unsigned char *block, unsigned char hi, unsigned char lo,
                                     unsigned char size) {
  memset(block, 0x5A, size);
  return size;
}
#define HOOK(name) void name(unsigned int a) { (void)a; }
HOOK(WriteInternalCoil) HOOK(ReadInternalCoil) HOOK(WriteSystemCoil) HOOK(ReadSystemCoil)
HOOK(WriteInputCoil) HOOK(ReadInputCoil) HOOK(WriteOutputCoil) HOOK(ReadOutputCoil)
HOOK(WriteDataRegister) HOOK(ReadDataRegister) HOOK(WriteSystemRegister) HOOK(ReadSystemRegister)
HOOK(WriteTimerRegister) HOOK(ReadTimerRegister) HOOK(WriteCounterRegister)
HOOK(ReadCounterRegister)

static void SetRegister(int n, unsigned v) { Data_Reg_Arry[2*n] = v; Data_Reg_Arry[2*n+1] = v >> 8; }
static unsigned Register(int n) { return Data_Reg_Arry[2*n] | Data_Reg_Arry[2*n+1] << 8; }

int main(void) {
  union { float f; unsigned u; } value;
  int tick;
  SetRegister(0, 17); SetRegister(1, 5); SetRegister(2, 100); SetRegister(3, 0xAAAA);
  Math('D', 0, 'D', 2, '@', 4, 1, '3');
  printf("divide into @: %u r %u, next %X\n", Register(100), Register(101), Register(3));
  SetRegister(1, 0);
  Math('D', 0, 'D', 2, 'D', 20, 1, '3');
  printf("divide by 0: %u r %u, status %u\n", Register(10), Register(11), SystemCoil[0] & 1);
  Math('D', 0, 'D', 2, 'D', 20, 1, '4');
  printf("no operation: status %u\n", SystemCoil[0] & 1);
  SetRegister(999, 0x1234);
  printf("top of D: %X\n", GetBytes('D', 1998, 2));
  WriteBytes('L', 12, 0x11223344, 2);
  printf("top of L: %X %X\n", OutputCoil[12], OutputCoil[13]);
  SetRegister(0, 1500);
  WriteBytes('@', 0, 0x77, 1);
  printf("pointer out of D: %X\n", GetBytes('@', 0, 1));
  SetRegister(2, 0xBEEF); SetRegister(5, 0xCAFE);
  value.f = 2.5f;
  WriteBytes('D', 6, value.u, 3);
  value.u = GetBytes('D', 6, 3);
  printf("float at D3: %g, neighbours %X %X\n", value.f, Register(2), Register(5));
  WriteBytes('R', 0x3E, 0xAABBCCDD, 2);
  printf("EEPROM: %s\n", eeprom);
  value.u = GetBytes('K', 7, 3);
  printf("K7 as float: %g, compare 5: %u\n", value.f, DataCompare('K', 1, 'K', 1, 1, 5));
  Data_Conversion('K', 0, 'D', 40, 1, 3, 0);

  TimerRegister[62] = 10;
  TimerON[3] = 0x80;
  CounterRegister[8] = 1; CounterRegister[11] = 2;
  for (tick = 1; tick < 100; ++tick) TukLogicTimerISR();
  printf("T31 after 99 ticks: %u\n", TimerRegister[62]);
  TukLogicTimerISR();
  printf("T31 after 100 ticks: %u\n", TimerRegister[62]);
  for (tick = 101; tick < 300; ++tick) TukLogicTimerISR();
  printf("rate before 3 s: %X\n", CurrentRateVal[0]);
  TukLogicTimerISR();
  printf("rate after 3 s: %X\n", CurrentRateVal[0]);
  return 0;
}
)";

// D2 holds 100, so the division through @ at byte 4 puts 17 / 5 into D100 and D101 and leaves D3
// alone. Size 2 covers four bytes, as the R line shows, but OutputCoil ends at index 13, so of
// 0x11223344 just 44 and 33 land. A pointer of 1500 lies past the 1000 registers of D and reads as
// 0. The EEPROM write from 0x3E is split at 0x40, low bytes first.
constexpr const char* kExpected = R"(divide into @: 3 r 2, next AAAA
divide by 0: 0 r 0, status 1
no operation: status 1
top of D: 1234
top of L: 44 33
pointer out of D: 0
float at D3: 2.5, neighbours BEEF CAFE
EEPROM: [003E DD CC][0040 BB AA]
K7 as float: 7, compare 5: 0
T31 after 99 ticks: 1
T31 after 100 ticks: 0
rate before 3 s: 0
rate after 3 s: 2000001
)";

// T31 has its value at byte 62 and its running bit at bit 7 of TimerON[3], as 3 * 8 + 7 = 31. It
// counts down once in ten ticks: 10 has become 1 after 99 ticks and 0 after 100. The rate of
// channel 0 stays 0 for 299 ticks and takes the counter's value at the 300th, so 3 s are 300 ticks
// of 10 ms.
TEST(LadderHelpers, ComputeWithinTheirAreasAndTimeAsTheTicksSay) {
  LadderSourceSettings settings{.kind = WriteKind::Simulation};
  settings.taskBlocks = {"Timer"};
  // Counter 2 takes four bytes from CounterRegister[8]. The driver puts 1 in byte 8 and 2 in byte
  // 11, which read low byte first as 0x2000001, the rate expected after 3 s.
  settings.channels[0] = {.function = 1,
                          .counterEnabled = true,
                          .rateEnabled = true,
                          .timeSpan = 0,
                          .counterRegister = 2};
  ladder::LibraryBlocks library;
  library.push_back({.name = "Timer"});
  const LadderSourceSet sources = GenerateLadderSources(settings, library);
  // The library's block carries no code, so timer 31 reaches the tick routine through this list.
  std::vector<LadderBlockCode> blocks = {{.name = "Timer", .timers = {31}}};

  const test::TemporaryFolder folder;
  ASSERT_OK(WriteSourceSet(folder.Get(), sources));
  // Written after the source set, so that this form of the tick routine is the one compiled.
  ASSERT_OK(os::ReplaceFile(folder / "tuktimerisr.c", TimerTickSource(settings, blocks)));
  ASSERT_OK(os::ReplaceFile(folder / "driver.c", kDriver));
  // With -fno-sanitize-recover=all a finding of either sanitizer ends the program with a failing
  // exit code. -fcommon merges uninitialised globals that more than one source defines, and -lm
  // comes after the sources so that their maths calls are resolved.
  const auto compile = test::Must(os::RunProgram(
      {.program = "cc",
       .arguments = {"-std=gnu11", "-fcommon", "-fno-strict-aliasing", "-include", "stdlib.h",
                     "-fsanitize=address,undefined", "-fno-sanitize-recover=all", "Ladder.c",
                     "tuktimerisr.c", "driver.c", "-o", "checks", "-lm"},
       .workingFolder = folder.Get()}));
  // Stops the test here with the compiler's output, as there would be no program to run.
  ASSERT_EQ(compile.exitCode, 0) << compile.output;
  const auto run =
      test::Must(os::RunProgram({.program = folder / "checks", .workingFolder = folder.Get()}));
  // Checked apart from the text, since a sanitizer's failure shows in the exit code too.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, kExpected);
}

// The Oki unit's EEPROM lines at their own addresses; the data line reads back as the input
// register says, so that a line nobody pulls low is a device that does not answer.
constexpr const char* kEepromLine = R"(#include <stdio.h>
#include <sys/mman.h>
volatile unsigned char SLV_REN;
int main(void)
{
	unsigned int *port = mmap((void *)0xb7a01000UL, 0x1000, PROT_READ | PROT_WRITE,
		MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
	unsigned char bytes[2] = {1, 2};
	if (port != (void *)0xb7a01000UL) return 1;
	port[0x84 / 4] = 0;
	printf("%d ", eeprom_page_WriteBy(bytes, 0, 10, 2));
	port[0x84 / 4] = 0x08;
	printf("%d %d", eeprom_page_WriteBy(bytes, 0, 10, 2), EEPROM_sequential_read(bytes, 0, 10, 2));
	return 0;
}
)";

// The word at offset 0x84 of the mapped page, index 33 in 4-byte words, decides the answer. At 0
// the data line reads low, which counts as an acknowledge, and the write returns 1. With 0x08 set
// the line reads high, and both the write and the read return 0.
TEST(EepromRoutines, AWriteThatNoDeviceAcknowledgesFails) {
  const test::TemporaryFolder folder;
  // Routines and main form one source, with the routines first, so that main can call them without
  // declarations.
  ASSERT_OK(
      os::ReplaceFile(folder / "eeprom.c", EepromRoutines(ProcessorFamily::Oki) + kEepromLine));
  const auto compile = test::Must(
      os::RunProgram({.program = "cc",
                      .arguments = {"-std=gnu11", "-Wno-int-conversion", "-fsanitize=undefined",
                                    "-fno-sanitize-recover=all", "eeprom.c", "-o", "eeprom"},
                      .workingFolder = folder.Get()}));
  ASSERT_EQ(compile.exitCode, 0) << compile.output;
  const auto run =
      test::Must(os::RunProgram({.program = folder / "eeprom", .workingFolder = folder.Get()}));
  // If the page can not be mapped at its fixed address, main returns before it prints, so this
  // comparison fails then as well.
  EXPECT_EQ(run.output, "1 0 0");
}

}  // namespace
}  // namespace orvek::build
