/*
 * Compiles generated ladder code for the host and returns what the resulting program prints.
 * RunLadderProgram writes the header, the program source and the timer source from the build
 * library into a temporary folder, beside kRuntime and a main.c made of kDriverHead and the
 * caller's driver. It then calls cc through the shell and reads the program's standard output
 * through a pipe. A file that can not be written, a failed compile and a pipe that can not be
 * opened each throw std::runtime_error.
 */
#include "tests/ladder/compiler/support/ladder_program.h"

#include <array>
#include <cstdio>
#include <stdexcept>

#include "studio/build/ladder_helpers.h"
#include "studio/build/ladder_sources.h"
#include "tests/support/folders.h"

namespace orvek::test {
namespace {

// What the panel's ladder runtime gives the program: its memory areas, the EEPROM and the
// terminals, here plain memory.
constexpr std::string_view kRuntime = R"C(
unsigned char Data_Reg_Arry[2000],TimerRegister[256],CounterRegister[712],InternalCoil[626];
unsigned char *DataReg=Data_Reg_Arry,*Coil=InternalCoil;
unsigned char Carry,CounterCoil[16],DnCoil[16],OutputCoil[14],SystemCoil[14],InputCoil[14];
unsigned char Sys_Reg_Arry[256];
volatile unsigned char SLV_REN;
unsigned int SpRegister[20],CurrentRateVal[5],PrevRateVal[5];
unsigned char Eeprom[4096];
int QuicktickStarts;
char _bstart,_bend,_data,_edata;
void ReadTimerRegister(unsigned int TagAddr) { (void)TagAddr; }
void WriteTimerRegister(unsigned int TagAddr) { (void)TagAddr; }
unsigned char EEPROM_sequential_read(unsigned char *block,unsigned char HiAddr,unsigned char LoAddr,unsigned char size)
{
	unsigned int i;
	for(i=0;i<size;i++) block[i]=Eeprom[(HiAddr*256+LoAddr+i)%4096];
	return size;
}
unsigned char eeprom_page_WriteBy(unsigned char *block,unsigned char HiAddr,unsigned char LoAddr,unsigned char size)
{
	unsigned int i;
	for(i=0;i<size;i++) Eeprom[(HiAddr*256+LoAddr+i)%4096]=block[i];
	return size;
}
unsigned char ReadEEPROM(unsigned char HiAddr,unsigned char LoAddr) { return Eeprom[HiAddr*256+LoAddr]; }
void WriteEEPROM(unsigned char HiAddr,unsigned char LoAddr,unsigned char Byte) { Eeprom[HiAddr*256+LoAddr]=Byte; }
void QuicktickInit(void) { QuicktickStarts++; }
void Quicktick(void) {}
void ImmediateInputs(unsigned char Byte,unsigned char Bit) { (void)Byte; (void)Bit; }
void ImmediateOutputs(unsigned char Byte,unsigned char Bit) { (void)Byte; (void)Bit; }
)C";

// Ends inside an open main(), so whatever is appended must close the brace, as RunLadderProgram
// does after the driver. Words lie low byte first: SetWord with Number 5 and Value 0x1234 puts
// 0x34 in Area[10] and 0x12 in Area[11]. Bits count from the lowest of each byte, so Number 10 is
// bit 2 of byte 1.
constexpr std::string_view kDriverHead = R"C(#include <stdio.h>
#include "Ladder.h"
extern unsigned char Eeprom[4096];
extern int QuicktickStarts;
extern void TukLogicTimerISR(void);
static void Scan(void) { SERV_EXECUTE_PLC_LOGIC_BLOCK((unsigned char *)"Main"); }
static void Tick(void) { TukLogicTimerISR(); }
static unsigned int Word(unsigned char *Area,unsigned int Number) { return Area[2*Number]|(Area[2*Number+1]<<8); }
static void SetWord(unsigned char *Area,unsigned int Number,unsigned int Value) { Area[2*Number]=Value&255; Area[2*Number+1]=(Value>>8)&255; }
static int Bit(unsigned char *Area,unsigned int Number) { return (Area[Number/8]>>(Number%8))&1; }
static void SetBit(unsigned char *Area,unsigned int Number,int On) { if(On) Area[Number/8]|=1<<(Number%8); else Area[Number/8]&=~(1<<(Number%8)); }
int main(void)
{
)C";

void Write(const Path& file, std::string_view text) {
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (!out) throw std::runtime_error("can not write " + file.string());
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
}

// The quotes keep a path with spaces one word for the shell.
std::string Quoted(const Path& path) { return "'" + path.string() + "'"; }

}  // namespace

std::string RunLadderProgram(std::string_view code, const std::vector<int>& timers,
                             std::string_view driver) {
  build::LadderSourceSettings settings;
  settings.family = build::ProcessorFamily::None;
  // The same name has to stand here, in the block list below and in the Scan() of kDriverHead.
  settings.taskBlocks = {"Main"};
  const std::vector<build::LadderBlockCode> blocks = {{"Main", std::string(code), timers}};

  // Sources, log and program lie in this folder, so it has to live until the output is read.
  const TemporaryFolder folder;
  Write(folder / "Ladder.h", build::LadderHeaderSource(settings));
  Write(folder / "Ladder.c", build::LadderProgramSource(settings, blocks));
  Write(folder / "tuktimerisr.c", build::TimerTickSource(settings, blocks));
  Write(folder / "runtime.c", kRuntime);
  Write(folder / "main.c", std::string(kDriverHead) + std::string(driver) + "\n\treturn 0;\n}\n");

  const Path program = folder / "program";
  // The cd lets the file names stay relative and puts compile.log in the folder. Warnings are
  // silenced with -w, so the log holds what stopped the build. With -fno-sanitize-recover=all the
  // first address or undefined behaviour error ends the program instead of letting it run on.
  const std::string compile =
      "cd " + Quoted(folder.Get()) +
      " && cc -std=gnu99 -w -g -fsanitize=address,undefined -fno-sanitize-recover=all -o program "
      "Ladder.c tuktimerisr.c runtime.c "
      "main.c -lm > compile.log 2>&1";
  if (std::system(compile.c_str()) != 0) {
    const Path log = folder / "compile.log";
    std::string text;
    // When the cd itself fails there is no log, and the exception then carries its heading alone.
    if (std::FILE* in = std::fopen(log.c_str(), "r")) {
      std::array<char, 4096> buffer;
      while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), in)) {
        text.append(buffer.data(), read);
      }
      std::fclose(in);
    }
    throw std::runtime_error("the ladder program does not compile:\n" + text.substr(0, 6000));
  }
  std::string output;
  std::FILE* run = popen(Quoted(program).c_str(), "r");
  if (!run) throw std::runtime_error("can not run the ladder program");
  std::array<char, 4096> buffer;
  // Reads until the program closes its end of the pipe, before pclose waits for it. Mode "r"
  // passes on standard output, not standard error.
  while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), run)) {
    output.append(buffer.data(), read);
  }
  pclose(run);
  return output;
}

}  // namespace orvek::test
