// The ladder image's entry on an I/O unit, with its immediate inputs and outputs, run on this
// machine: the pin tables point at port registers and the output latch at their own addresses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/process.h"
#include "studio/build/ladder_sources.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

// The unit's side of the test, a C program for this machine. It maps pages at the fixed addresses,
// since table entries hold addresses in 32 bits, and returns 1 if a page lands elsewhere. An input
// entry is two words, address and mask; an output entry is three, address, OR mask and AND mask.
// Pins are active low, so a port of 1 is off. New pages read as zero, so a latch shown as 00 was
// not given a visible value. Stages run in sequence on the same ports, and what one stage leaves
// shows in the next.
constexpr const char* kUnit = R"(#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
extern void ExecuteLogic(unsigned int command, unsigned char *BlockName);
extern unsigned int *IPPtr, *OPPtr;
unsigned char InputCoil[14], OutputCoil[14];
void Copy_data_section(void) {}
void SERV_EXECUTE_PLC_LOGIC_BLOCK(unsigned char *name) { (void)name; }
void TukLogicTimerISR(void) {}
void Quicktick(void) {}
void Initanalog(void) {}
void READ_ADC(void) {}
void DAC_WRITE(void) {}
static unsigned int inputs[32], outputs[36];
static volatile unsigned int *ports;
static volatile unsigned char *latch, *smallLatch;
static volatile void *Page(unsigned long address)
{
	return mmap((void *)address, 0x1000, PROT_READ | PROT_WRITE,
		MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
}
/* Both latches, then the port bits of output table entries 0 to 7 (1 = off). */
static void State(const char *what)
{
	int n;
	printf("%s %02X %02X ", what, *latch, *smallLatch);
	for (n = 0; n < 8; n++) printf("%u", ports[16 + n]);
	printf("\n");
}
int main(void)
{
	int n;
	ports = Page(0x10000000UL);
	latch = Page(0xFC000000UL);
	smallLatch = Page(0xF4000000UL);
	if (ports != (void *)0x10000000UL || latch != (void *)0xFC000000UL ||
	    smallLatch != (void *)0xF4000000UL) return 1;
	/* Input n reads bit 0 of port register n, output n drives bit 0 of port register 16 + n. */
	for (n = 0; n < 16; n++) { inputs[2 * n] = 0x10000000u + 4 * n; inputs[2 * n + 1] = 1; }
	for (n = 0; n < 12; n++) { outputs[3 * n] = 0x10000040u + 4 * n; outputs[3 * n + 1] = 1;
		outputs[3 * n + 2] = ~1u; }
	IPPtr = inputs;
	OPPtr = outputs;
	for (n = 0; n < 28; n++) ports[n] = 1;
	ports[0] = 0;
	ports[6] = 0;
	ports[9] = 0;
	ExecuteLogic(100, 0);
	ExecuteLogic(106, 0);
	ExecuteLogic(109, 0);
	ExecuteLogic(116, 0);
	printf("inputs %02X %02X %02X\n", InputCoil[0], InputCoil[1], InputCoil[2]);
	OutputCoil[1] = 0x02;
	ExecuteLogic(39, 0);
	ExecuteLogic(38, 0);
	printf("outputs %u %u\n", ports[16 + 9], ports[16 + 8]);
	OutputCoil[0] = 0xC5;
	ExecuteLogic(30, 0);
	ExecuteLogic(32, 0);
	ExecuteLogic(36, 0);
	ExecuteLogic(37, 0);
	State("on");
	OutputCoil[0] = 0x04;
	for (n = 7; n < 30; n++) ExecuteLogic(n, 0);
	State("none");
	ExecuteLogic(286, 0);
	State("286");
	/* Without its tables the commands do nothing, the latch's outputs too. */
	inputs[0] = 0xFFFFFFFFu;
	ports[1] = 0;
	ExecuteLogic(101, 0);
	printf("absent %02X\n", InputCoil[0]);
	outputs[0] = 0xFFFFFFFFu;
	OutputCoil[0] = 0xFF;
	OutputCoil[1] = 0x00;
	ExecuteLogic(30, 0);
	ExecuteLogic(31, 0);
	ExecuteLogic(36, 0);
	ExecuteLogic(39, 0);
	State("absent");
	printf("past %u\n", ports[16 + 9]);
#ifdef IMMEDIATE_ENTRY_LATCH
	/* Entry 2 names the latch: coils 2 to 9 go to it together, the others by their entries. */
	outputs[0] = 0x10000040u;
	outputs[3 * 2] = 0xFC000000u;
	OutputCoil[0] = 0x0C;
	OutputCoil[1] = 0x02;
	ExecuteLogic(32, 0);
	ExecuteLogic(31, 0);
	State("latched");
#endif
	return 0;
}
)";

/// The entry and the immediate I/O built with a unit's `flags`, run on the fake unit; `lines`
/// are those that the project's entry gives where the product decides them.
std::string RunUnit(const std::vector<std::string>& flags, int lines) {
  const orvek::test::TemporaryFolder folder;
  // The entry is generated from settings alone, with an empty block library, so ExecuteLogic has
  // no ladder blocks of a project to run. The number of lines matters to the units built with
  // IMMEDIATE_LINES_OF_PRODUCT; the other cases pass 0 and give their numbers by flags.
  const LadderSourceSet sources = GenerateLadderSources({.kind = WriteKind::Download,
                                                         .eepromFamily = ProcessorFamily::Oki,
                                                         .builtInAnalog = true,
                                                         .immediateLines = lines},
                                                        {});
  EXPECT_OK(WriteSourceSet(folder.Get(), sources));
  // This is the file in the oki folder, not the one directly under ladder-runtime that the
  // firmware build test installs.
  const Path immediate =
      orvek::test::SourceFolder() / "firmware" / "ladder-runtime" / "oki" / "ImmediateIO.c";
  EXPECT_OK(os::CopyFile(immediate, folder / "ImmediateIO.c"));
  // The panel's compiler must accept the source too. Its object is not run: the program below is
  // made from the same C files by this machine's compiler.
  EXPECT_EQ(test::Failures(test::PanelToolchain().Compile(folder.Get(), "ImmediateIO.c")), "");
  EXPECT_OK(os::ReplaceFile(folder / "unit.c", kUnit));
  // The sanitizer checks shifts, indexes and the like as the commands run. Without recovery a
  // finding ends the program with a failing exit code, which the check after the run reports.
  std::vector<std::string> arguments = {"-std=gnu11", "-fsanitize=undefined",
                                        "-fno-sanitize-recover=all"};
  arguments.insert(arguments.end(), flags.begin(), flags.end());
  // The flags and these files go into one command, so the definitions reach unit.c as well. That
  // is how IMMEDIATE_ENTRY_LATCH also switches on the last stage of the program, the one that
  // prints the latched line.
  for (const char* file : {"ExecuteLogic.c", "ImmediateIO.c", "unit.c", "-o", "unit"})
    arguments.emplace_back(file);
  const auto compiled = orvek::test::Must(
      os::RunProgram({.program = "cc", .arguments = arguments, .workingFolder = folder.Get()}));
  // EXPECT is used throughout because GoogleTest's ASSERT macros return without a value and can
  // not stand in a function that returns a string.
  EXPECT_EQ(compiled.exitCode, 0) << compiled.output;
  const auto run = orvek::test::Must(
      os::RunProgram({.program = folder / "unit", .workingFolder = folder.Get()}));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return run.output;
}

// Each unit as its model folder builds the object. Input 6 is X0006, output 6 Y0006, which an
// h05 with analog channels does not have; input 9 is X0009, output 9 Y0009, both past the first
// eight; command 286 is 30, and 7 to 29 do nothing.
TEST(ImmediateIO, EachCommandReachesItsOwnPinAsTheUnitWiresItAndNoneBeyond) {
  // Coils 0xC5 have bits 0, 2, 6 and 7 on. A latch takes all eight inverted, so it shows 3A;
  // separate entries give 01011100, a 0 for each output that is on. The coils then become 0x04 and
  // command 286 acts as 30: a latch is rewritten whole as FB, while with separate entries only
  // output 0 goes off, giving 11011100. Outputs 6 and 7 stay on there, since no command named them
  // again.
  const struct {
    const char* unit;
    // Compile-time definitions that choose the numbers of inputs and outputs, the latch address
    // and the way outputs reach it.
    std::vector<std::string> flags;
    // Read by the generator, not by the C compiler; 8 or 6 where the product decides, otherwise 0.
    int lines;
    // Inputs 0, 6 and 9 are on, so sixteen lines give 41 02, eight give 41 00 and six give 01 00;
    // command 116 is past them all. An all-ones address in entry 0 marks a table as absent, so
    // input 1 does not join the 41 and the outputs hold. In the latched line coils 0x0C and 0x02
    // form 0x020C; shifted down by two that is 0x83, and inverted 7C.
    const char* output;
  } cases[] = {
      {"h140: outputs 0 to 7 on its latch, 8 to 11 by their entries",
       {"-DIMMEDIATE_INPUTS=16", "-DIMMEDIATE_OUTPUTS=12", "-DIMMEDIATE_LATCH=0xFC000000ul"},
       0,
       "inputs 41 02 00\n"
       "outputs 0 1\n"
       "on 3A 00 11111111\n"
       "none 3A 00 11111111\n"
       "286 FB 00 11111111\n"
       "absent 41\n"
       "absent FB 00 11111111\n"
       "past 0\n"},
      {"h05: eight of each, all by their entries",
       {"-DIMMEDIATE_LINES_OF_PRODUCT"},
       8,
       "inputs 41 00 00\n"
       "outputs 1 1\n"
       "on 00 00 01011100\n"
       "none 00 00 01011100\n"
       "286 00 00 11011100\n"
       "absent 41\n"
       "absent 00 00 11011100\n"
       "past 1\n"},
      {"h10: its own latch, outputs 6 and 7 also by entries 0 and 1",
       {"-DIMMEDIATE_INPUTS=8", "-DIMMEDIATE_OUTPUTS=8", "-DIMMEDIATE_LATCH=0xF4000000ul",
        "-DIMMEDIATE_LATCH_MIRRORED"},
       0,
       "inputs 41 00 00\n"
       "outputs 1 1\n"
       "on 00 3A 00111111\n"
       "none 00 3A 00111111\n"
       "286 00 FB 00111111\n"
       "absent 41\n"
       "absent 00 FB 00111111\n"
       "past 1\n"},
      {"230: every output by its entry, 2 to 9 on the latch where entry 2 names it",
       {"-DIMMEDIATE_INPUTS=16", "-DIMMEDIATE_OUTPUTS=12", "-DIMMEDIATE_ENTRY_LATCH"},
       0,
       "inputs 41 02 00\n"
       "outputs 0 1\n"
       "on 00 00 01011100\n"
       "none 00 00 01011100\n"
       "286 00 00 11011100\n"
       "absent 41\n"
       "absent 00 00 11011100\n"
       "past 0\n"
       "latched 7C 00 11011100\n"},
      {"h05 with analog channels: six of each, the last two lines being theirs",
       {"-DIMMEDIATE_LINES_OF_PRODUCT"},
       6,
       "inputs 01 00 00\n"
       "outputs 1 1\n"
       "on 00 00 01011111\n"
       "none 00 00 01011111\n"
       "286 00 00 11011111\n"
       "absent 01\n"
       "absent 00 00 11011111\n"
       "past 1\n"},
  };
  // Each unit is built and run on its own, and a mismatch names the unit and lets the next ones
  // run.
  for (const auto& unit : cases)
    EXPECT_EQ(RunUnit(unit.flags, unit.lines), unit.output) << unit.unit;
}

// The analog board's registers at their addresses; a converter that ends each conversion soon
// after it starts, and a tick that counts the settling delay.
constexpr const char* kAnalogBoard = R"(#include <pthread.h>
#include <stdio.h>
#include <sys/mman.h>
#include <unistd.h>
extern unsigned short adc;
extern unsigned char INPUT_CHNL_NO, ADCChData[8];
extern unsigned int AnaArry[18];
void ADC_INT(void);
void Initanalog(void);
void ToggleWdi(void);
void WriteAnaPort(unsigned char, unsigned char);
unsigned char ReadAnaPort(unsigned char);
void FF_DLAY(void);
volatile int ANA_DLY_FLAG = -1;
static volatile int ticking = 1;
static int calibrated;
void GET_CAL_COUNT(void) { calibrated++; }
static volatile unsigned int *Page(unsigned long address)
{
	return mmap((void *)address, 0x1000, PROT_READ | PROT_WRITE,
		MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
}
static volatile unsigned int *converter, *gpio, *watchdog, *flash;
static void *Convert(void *unused)
{
	for (;;) {
		if (converter[1] & 0x10) {
			converter[5 + (converter[1] & 3)] = 100 * ((converter[1] & 3) + 1);
			converter[1] &= ~0x10u;
		}
		/* The board's tick counts as the processor adds, wrapping past the largest count. */
		if (ticking && ANA_DLY_FLAG != -1) ANA_DLY_FLAG = (int)((unsigned int)ANA_DLY_FLAG + 1u);
		usleep(100);
	}
	return unused;
}
int main(void)
{
	pthread_t thread;
	int k;
	converter = Page(0xB6001000UL);
	gpio = Page(0xB7A01000UL);
	watchdog = Page(0xB7E00000UL);
	flash = Page(0xC8006000UL);
	if (converter != (void *)0xB6001000UL || gpio != (void *)0xB7A01000UL ||
	    watchdog != (void *)0xB7E00000UL || flash != (void *)0xC8006000UL) return 1;
	for (k = 0; k < 18; k++) flash[0x500 / 4 + k] = k;
	/* Analog port 1 is bit 0 of GPIO register 0x10, on by OR 1 and off by AND ~1. */
	flash[0x500 / 4] = 0xB7A01010u;
	flash[0x500 / 4 + 1] = 0x03;
	flash[0x500 / 4 + 2] = ~1u;
	pthread_create(&thread, 0, Convert, 0);
	Initanalog();
	printf("mode %u calibrated %d ports %u %u enable %u watchdog %02X\n", converter[2], calibrated,
	       AnaArry[1], AnaArry[17], gpio[0x28 / 4], watchdog[0]);
	INPUT_CHNL_NO = 2;
	ADC_INT();
	printf("adc %u bytes %u %u\n", adc, ADCChData[4], ADCChData[5]);
	INPUT_CHNL_NO = 5;
	ADC_INT();
	printf("adc %u\n", adc);
	WriteAnaPort(1, 1);
	printf("port %u %u", gpio[4], ReadAnaPort(1));
	gpio[4] = 0x02;
	printf(" %u", ReadAnaPort(1));
	WriteAnaPort(1, 0);
	printf(" %u\n", gpio[4]);
	ToggleWdi();
	printf("watchdog %02X", watchdog[0]);
	ToggleWdi();
	printf(" %02X\n", watchdog[0]);
	FF_DLAY();
	/* At least two ticks; how many more pass before this reads it is up to the machine. */
	printf("delay %d", ANA_DLY_FLAG >= 2);
	ticking = 0;
	usleep(1000);
	ANA_DLY_FLAG = 0x7FFFFFFF;
	ticking = 1;
	FF_DLAY();
	printf(" %d\n", ANA_DLY_FLAG < 0);
	return 0;
}
)";

// Channel 2 converts to 100 * 3 = 300, stored low byte first as 44 and 1, since 300 = 256 + 44.
// Channel 5 leaves adc at 300; had it been cut to its low two bits, it would have read 200. Port 1
// has OR mask 3 and AND mask ~1: switching on gives 3, it still reads 1 when only bit 1 is set,
// and switching off leaves that bit, hence the 2.
TEST(AnalogBoard, ConvertsSwitchesItsPortsAndWaitsForTheTick) {
  const orvek::test::TemporaryFolder folder;
  ASSERT_OK(os::ReplaceFile(folder / "board.c", kAnalogBoard));
  const Path source = orvek::test::SourceFolder();
  // The board's code is C++ and the harness is C, so each -x sets the language of the file after
  // it and -x none ends the forcing. The harness calls the functions by their plain names, so they
  // must keep C linkage to be found at the link.
  const auto compiled = orvek::test::Must(os::RunProgram(
      {.program = "c++",
       .arguments = {"-std=gnu++20", "-O1", "-fsanitize=undefined", "-fno-sanitize-recover=all",
                     "-I" + source.string(), "-x", "c++",
                     (source / "firmware" / "ladder-runtime" / "oki" / "analog_board.cpp").string(),
                     "-x", "c", "board.c", "-x", "none", "-o", "board", "-lpthread"},
       .workingFolder = folder.Get()}));
  ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
  // The harness runs a second thread as converter and tick, so the waits in the code under test
  // really wait; if a conversion bit or tick were not seen, the run would not end. The second
  // delay starts at 0x7FFFFFFF and must return with the count already negative.
  const auto run = orvek::test::Must(
      os::RunProgram({.program = folder / "board", .workingFolder = folder.Get()}));
  // The program returns 1 when a register page could not be mapped at its address, so this failure
  // may come from the machine and not from the board's code.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Initialising retriggers the watchdog (0xC3 then 0x3C) and copies the 18 words of the ports.
  EXPECT_EQ(run.output,
            "mode 3 calibrated 1 ports 3 17 enable 4 watchdog 3C\n"
            "adc 300 bytes 44 1\n"
            "adc 300\n"
            "port 3 1 1 2\n"
            "watchdog C3 3C\n"
            "delay 1 1\n")
      << "the delay ends across the counter's wrap";
}

}  // namespace
}  // namespace orvek::build
