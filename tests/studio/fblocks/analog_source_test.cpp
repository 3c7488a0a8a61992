// The generated analog source, compiled for the panel and run on this machine against a fake
// converter, EEPROM and calibration flash.
#include "studio/fblocks/analog_source.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <sstream>

#include "platform/os/process.h"
#include "platform/os/text.h"
#include "studio/fblocks/analog_section.h"
#include "studio/fblocks/thermocouples.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::fblocks {
namespace {

using model::AnalogModuleConfig;

// The firmware around the analog source: the converter reads `converter[channel]`, the outputs
// latch into `latched`, and the calibration table lies in flash at its own address.
constexpr const char* kBoard = R"(#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <math.h>
#include <sys/mman.h>
#include "AnalogIO.c"
unsigned char Data_Reg_Arry[2000],*DataReg=Data_Reg_Arry,CounterRegister[712],SystemCoil[14];
unsigned char Sys_Reg_Arry[256];
unsigned int SqrtPtr,ExpPtr,AnaEEPAddr;
unsigned char INPUT_CHNL_NO,OUTPUT_CHNL_NO,TIME_FOR_CJC;
unsigned short adc,dac_val;
short cjcount;
unsigned short converter[32],latched[32];
unsigned char eeprom[4096];
void ADC_INT(void) { adc=converter[INPUT_CHNL_NO]; }
void ADC_WORD(void) { adc=converter[INPUT_CHNL_NO]; }
void DAC_LATCH(void) { latched[OUTPUT_CHNL_NO]=dac_val; }
void ToggleWdi(void) {}
void PRODUCT_NAME(void) {}
unsigned char EEPROM_sequential_read(unsigned char *b,unsigned char h,unsigned char l,unsigned char n)
{ memcpy(b,eeprom+(h<<8|l),n); return 1; }
unsigned char eeprom_page_WriteBy(unsigned char *b,unsigned char h,unsigned char l,unsigned char n)
{ memcpy(eeprom+(h<<8|l),b,n); return 1; }
static unsigned short *flash;
/* The calibration record of a channel: mV min and max, mA min and max, the RTD's reference. */
static void Calibrate(int c,int mvMin,int mvMax,int maMin,int maMax,int reference)
{
	int fields[10]={mvMin,mvMax,maMin,maMax,reference,0,0,4095,0,4095};
	int k;
	if(!flash)
	{
		flash=mmap((void *)0xC8005000UL,0x1000,PROT_READ|PROT_WRITE,
			MAP_PRIVATE|MAP_ANONYMOUS|MAP_FIXED_NOREPLACE,-1,0);
		if(flash!=(void *)0xC8005000UL) { puts("no flash"); exit(1); }
		memset(eeprom,0xff,sizeof eeprom);
	}
	for(k=0;k<10;k++) flash[10*c+k]=(unsigned short)fields[k];
}
static void Start(void)
{
	GET_CAL_COUNT();
	sqrt_ptr=sqrtf;
	exp_ptr=expf;
}
static int Register(int n) { return Data_Reg_Arry[2*n] | Data_Reg_Arry[2*n+1]<<8; }
static void SetRegister(int n,int v) { Data_Reg_Arry[2*n]=v; Data_Reg_Arry[2*n+1]=v>>8; }
)";

/// Runs `body` as the board's main, with the source of `config` for `product`; its output.
std::string RunOnBoard(const AnalogModuleConfig& config, model::ProductId product,
                       const std::string& body) {
  const test::TemporaryFolder folder;
  const std::string source = GenerateAnalogIOSource(config, product);
  EXPECT_EQ(build::test::CompileSource(folder.Get(), "AnalogIO.c", source), "") << source;
  EXPECT_OK(os::ReplaceFile(
      folder / "board.c", std::string(kBoard) + "int main(void)\n{\n" + body + "\nreturn 0;\n}\n"));
  const auto compiled = test::Must(os::RunProgram(
      {.program = "cc",
       .arguments = {"-std=gnu11", "-O1", "-fsanitize=undefined", "-fno-sanitize-recover=all",
                     "-Wno-int-to-pointer-cast", "board.c", "-o", "board", "-lm"},
       .workingFolder = folder.Get()}));
  EXPECT_EQ(compiled.exitCode, 0) << compiled.output;
  const auto run =
      test::Must(os::RunProgram({.program = folder / "board", .workingFolder = folder.Get()}));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return run.output;
}

/// Inputs 0 to count - 1 of one letter and range, each into D(first + i).
AnalogModuleConfig Inputs(int count, char letter, int range, int first = 100) {
  AnalogModuleConfig config;
  config.inputs.enabled = 1;
  config.inputs.count = count;
  for (int i = 0; i < count; ++i) {
    config.inputs.numbers[i] = i;
    config.inputs.enables[i] = 1;
    config.inputs.letters[i] = letter;
    config.inputs.ranges[i] = range;
    config.inputs.operand4[i] = {0, first + i};
  }
  return config;
}

const Thermocouple& TypeOf(char letter) {
  for (const Thermocouple& type : Thermocouples()) {
    if (type.letter == letter) return type;
  }
  throw std::logic_error("no such type");
}

/// The table that a reading after the cold junction takes.
std::size_t RangeOf(const Thermocouple& type, double microvolts) {
  for (std::size_t k = 0; k < type.limits.size(); ++k) {
    if (type.nextAtLimit ? microvolts < type.limits[k] : microvolts <= type.limits[k]) return k;
  }
  return type.limits.size();
}

/// The cold junction's microvolts at 0 degrees: only type K's are not 0.
double ReferenceAtZero(const Thermocouple& type) {
  double e = std::strtod(Rescaled(type.reference[0], 3).c_str(), nullptr);
  if (!type.exponential.empty()) {
    const double a0 = std::strtod(Rescaled(type.exponential[0], 3).c_str(), nullptr);
    const double a1 = std::strtod(type.exponential[1], nullptr);
    const double a2 = std::strtod(type.exponential[2], nullptr);
    e += a0 * std::exp(a1 * a2 * a2);
  }
  return e;
}

/// Every thermocouple type on its own input, B to T on inputs 0 to 7.
AnalogModuleConfig EveryThermocouple() {
  AnalogModuleConfig config = Inputs(8, 'T', 0);
  for (int i = 0; i < 8; ++i) config.inputs.ranges[i] = i;
  return config;
}

TEST(GenerateAnalogIOSource, ThermocouplesReadTheirTemperaturesAndMarkers) {
  struct Case {
    char type;
    int microvolts;
    int reads;
    int within;
  };
  const Case cases[] = {
      {'K', 4096, 1000, 1},   {'J', 5269, 1000, 1},   {'T', 4279, 1000, 1},   {'E', 6319, 1000, 1},
      {'N', 2774, 1000, 1},   {'R', 10506, 10000, 2}, {'S', 9587, 10000, 2},  {'B', 4834, 10000, 2},
      {'K', -3554, -1000, 0}, {'K', -5892, -2010, 0}, {'J', 69554, 12010, 0}, {'B', 290, 0, 0},
      {'J', -8096, -2110, 0}, {'T', 20873, 4010, 0},  {'E', 76374, 10010, 0},
  };
  // The cold junction's reference at 0 degrees needs only the maths of the firmware.
  std::string body = "exp_ptr=expf;\n";
  for (const Case& c : cases) {
    body += os::Format("printf(\"%%d\\n\",(int)THERMOCOUPLE(%d,%d,%d,0));\n", TypeOf(c.type).code,
                       TypeOf(c.type).code - 11, c.microvolts);
  }
  // At a table's edge: J's last table takes 69553, R's first 1923.
  body += "printf(\"%d\\n\",(int)THERMOCOUPLE(15,4,69553,0));\n";
  body += "THERMOCOUPLE(12,1,1923,0);\nprintf(\"%.6f\\n\",Thermo_Cal[1]);\n";
  std::istringstream out(RunOnBoard(EveryThermocouple(), 901, body));
  for (const Case& c : cases) {
    int read = 0;
    out >> read;
    EXPECT_NEAR(read, c.reads, c.within) << c.type << " " << c.microvolts;
  }
  int edge = 0;
  out >> edge;
  EXPECT_NEAR(edge, 12000, 2) << "table 2, not the marker 12010";
  double r1923 = 0;
  out >> r1923;
  const Thermocouple& r = TypeOf('R');
  EXPECT_LT(std::abs(r1923 - InverseInDouble(r, 0, 1923)),
            std::abs(r1923 - InverseInDouble(r, 1, 1923)));
}

TEST(GenerateAnalogIOSource, SinglePrecisionStaysWithinACountOfThePolynomialsInDouble) {
  std::string body = "exp_ptr=expf;\n";
  for (const Thermocouple& type : Thermocouples()) {
    body += os::Format(
        "{ int uv; for(uv=%d;uv<=%d;uv+=10) printf(\"%c %%d %%d\\n\",uv,"
        "(int)THERMOCOUPLE(%d,%d,uv,0)); }\n",
        type.lower, type.upper, type.letter, type.code, type.code - 11);
  }
  std::istringstream out(RunOnBoard(EveryThermocouple(), 901, body));
  std::map<char, int> checked;
  char letter = 0;
  int microvolts = 0, read = 0;
  while (out >> letter >> microvolts >> read) {
    const Thermocouple& type = TypeOf(letter);
    const double e = microvolts + ReferenceAtZero(type);
    if (e < type.lower || e > type.upper) continue;
    const double reference = 10 * InverseInDouble(type, RangeOf(type, e), e);
    ASSERT_LE(std::abs(read - std::trunc(reference)), 1) << letter << " " << microvolts;
    ++checked[letter];
  }
  EXPECT_EQ(checked.size(), 8u);
  EXPECT_GT(checked['E'], 8000);
}

TEST(GenerateAnalogIOSource, ReadingsReachTheirRegistersWithTheirSigns) {
  // K on input 0 at -3555 uV, an RTD on input 1 at 138.48 ohm and input 2 at -200 degrees, an
  // open RTD on input 3, and a current input whose calibration has no span on input 4.
  AnalogModuleConfig config = Inputs(5, 'R', 0);
  config.inputs.letters[0] = 'T';
  config.inputs.ranges[0] = 5;
  config.inputs.letters[4] = 'A';
  const std::string body = R"(
Calibrate(0,3000,21000,0,0,0);
Calibrate(1,0,30000,0,0,30000);
Calibrate(2,0,30000,0,0,30000);
Calibrate(3,0,30000,0,0,0);
Calibrate(4,0,0,500,500,0);
Start();
converter[0]=289;
converter[1]=42827;
converter[2]=3200;
converter[3]=65535;
converter[4]=500;
{ int i; for(i=0;i<5;i++) READ_ADC(); }
{ int n; for(n=100;n<105;n++) printf("%04X\n",Register(n)); }
)";
  EXPECT_THAT(os::Lines(RunOnBoard(config, 901, body)),
              testing::ElementsAre("FC18", testing::AnyOf("03E8", "03E7", "03E9"),
                                   testing::AnyOf("F830", "F82F", "F831"), "2134", "0FFF"));
}

TEST(GenerateAnalogIOSource, AReadingWithoutASpanOrARootReadsItsChannelsUpperLimit) {
  // On a 140: type K whose mV points are one, and an RTD of alpha 0.00392 left open. On a 603,
  // a 10-bit current input whose mA points are one.
  AnalogModuleConfig unit = Inputs(2, 'R', 1);
  unit.inputs.letters[0] = 'T';
  unit.inputs.ranges[0] = 5;
  const std::string open = R"(
Calibrate(0,3000,3000,0,0,0);
Calibrate(1,0,30000,0,0,0);
Start();
converter[0]=3000;
converter[1]=65535;
READ_ADC(); READ_ADC();
printf("%d %d",Register(100),Register(101));
)";
  EXPECT_EQ(RunOnBoard(unit, 901, open), "13730 4570");
  const std::string flat = R"(
Calibrate(0,0,0,500,500,0);
Start();
converter[0]=500;
READ_ADC();
printf("%d",Register(100));
)";
  EXPECT_EQ(RunOnBoard(Inputs(1, 'A', 0), 603, flat), "1023");
}

TEST(GenerateAnalogIOSource, EveryConfiguredChannelHasItsOwnRegister) {
  // Seven current inputs store seven registers; the four outputs of a 140 each take their own.
  AnalogModuleConfig config = Inputs(7, 'A', 0);
  AnalogModuleConfig defaults;
  SetDefaultAnalogChannels(defaults, 901, 7, 4, 1);
  config.outputs = defaults.outputs;
  ASSERT_EQ(config.outputs.count, 4);
  config.outputs.operand4[2] = {0, 146};
  config.outputs.operand4[3] = {0, 147};
  const std::string body = R"(
{ int c; for(c=0;c<7;c++) { Calibrate(c,0,0,0,18000,0); converter[c]=1000*(c+1); } }
Start();
{ int i; for(i=0;i<7;i++) READ_ADC(); }
{ int n; for(n=100;n<107;n++) printf("%d ",Register(n)); }
SetRegister(144,11); SetRegister(145,22); SetRegister(146,33); SetRegister(147,5000);
{ int j; for(j=0;j<4;j++) DAC_WRITE(); }
{ int j; for(j=0;j<4;j++) printf("%d ",latched[j]); }
)";
  // 1 mA is 15 uV over the first 10000 of 100 mV: 1000 counts of 18000 are 1/18 of the span.
  const std::string out = RunOnBoard(config, 901, body);
  std::istringstream values(out);
  std::vector<int> read(11);
  for (int& value : read) values >> value;
  for (int c = 0; c < 7; ++c) {
    const double mv = (10000 + 90000.0 * 1000 * (c + 1) / 18000) / 1000;
    EXPECT_NEAR(read[c], int(mv * 40.95), 1) << c;
  }
  EXPECT_THAT(std::vector<int>(read.begin() + 7, read.end()),
              testing::ElementsAre(11, 22, 33, 4095));
}

TEST(GenerateAnalogIOSource, ARegisterGivesTheTypeBeforeEveryConversion) {
  AnalogModuleConfig config = Inputs(1, 'D', 0);
  config.inputs.operand2[0] = {0, 50};
  // Product 603's voltage inputs of range 0 are currents: its 0 to 20 mA.
  AnalogModuleConfig voltage = Inputs(1, 'V', 0);
  EXPECT_EQ(InputTypeCode(voltage, 603, 0), 5);
  EXPECT_EQ(InputTypeCode(voltage, 901, 0), 1);
  const std::string body = R"(
Calibrate(0,0,18000,0,18000,0);
converter[0]=9000;
SetRegister(50,5);
Start();
READ_ADC(); printf("%d ",Register(100));
SetRegister(50,0);
READ_ADC(); printf("%d ",Register(100));
SetRegister(50,1);
READ_ADC(); printf("%d ",Register(100));
)";
  // Half the span: 55 of 100 mV, or of 20 mA as its 100.
  EXPECT_EQ(RunOnBoard(config, 901, body), "2252 0 2252 ");
}

TEST(GenerateAnalogIOSource, EachBoardKeepsItsCalibrationWhereItBelongs) {
  AnalogModuleConfig config = Inputs(2, 'A', 0);
  config.inputs.calibration = 1;
  // The 320 x 240 boards keep it in EEPROM, the others in flash.
  const std::string eeprom = GenerateAnalogIOSource(config, 641);
  EXPECT_EQ(eeprom.find("CAL_START_ADDRESS"), std::string::npos);
  EXPECT_NE(eeprom.find("void WriteEEP2By(unsigned int value)\n{"), std::string::npos);
  const std::string flash = GenerateAnalogIOSource(config, 901);
  EXPECT_NE(flash.find("#define CAL_START_ADDRESS\t0xC8005000"), std::string::npos);
  EXPECT_EQ(flash.find("void WriteEEP2By(unsigned int value)\n{"), std::string::npos);
  EXPECT_EQ(flash.find("WriteEEP2By("), flash.rfind("WriteEEP2By(")) << "declared, never called";
  // Only the 05 family's analog source defines where the calibration word is read.
  EXPECT_NE(GenerateAnalogIOSource(config, 801).find("\nunsigned int AnaEEPAddr;"),
            std::string::npos);
  EXPECT_NE(flash.find("extern unsigned int AnaEEPAddr;"), std::string::npos);

  // A calibration point of input 1's maximum goes into the image of the flash table.
  const std::string body = R"(
Calibrate(0,0,0,0,18000,0);
Calibrate(1,0,0,0,18000,0);
Start();
converter[1]=1234;
SystemCoil[3]=3;
Sys_Reg_Arry[126]=2;
READ_ADC(); READ_ADC();
printf("%d %d",Data_Reg_Arry[20+6] | Data_Reg_Arry[20+7]<<8,max_count_mA[1]);
)";
  EXPECT_EQ(RunOnBoard(config, 901, body), "1234 1234");
}

TEST(GenerateAnalogIOSource, CompilesForEveryKindOfUnit) {
  AnalogModuleConfig every = EveryThermocouple();
  every.inputs.calibration = 1;
  AnalogModuleConfig defaults;
  SetDefaultAnalogChannels(defaults, 901, 8, 4, 1);
  every.outputs = defaults.outputs;
  every.outputs.calibration = 1;
  const test::TemporaryFolder folder;
  for (const model::ProductId product : {901u, 641u, 801u, 603u, 921u, 821u}) {
    for (const AnalogModuleConfig& config : {AnalogModuleConfig{}, every, Inputs(3, 'S', 0)}) {
      const std::string source = GenerateAnalogIOSource(config, product);
      EXPECT_EQ(build::test::CompileSource(folder.Get(), "AnalogIO.c", source), "")
          << product << "\n"
          << source;
    }
  }
  const std::string empty = GenerateAnalogIOSource({}, 901);
  EXPECT_NE(empty.find("#define NO_IP_CHANNEL\t0\n#define NO_OP_CHANNEL\t0\n"), std::string::npos);
  EXPECT_NE(empty.find("void READ_ADC(void)\n{\n}\n"), std::string::npos);
}

// The MURA board around its analog source: the PLC's register area, the converter and the
// calibration flash, read a word at a time.
constexpr const char* kMuraBoard = R"(#include <stdio.h>
#include <string.h>
#include "AnalogIO.c"
unsigned char Common_Area_strt[260];
unsigned short adc,converter[8],flash[0x800];
unsigned int Address;
unsigned short DataToEEprom;
unsigned char baud_rate,Parity,No_of_bits,Stop_bits,My_addr;
void ADC_WORD(void) { adc=converter[INPUT_CHNL_NO]; }
void DAC_LATCH(void) {}
void ToggleWdi(void) {}
void stop_watchdog(void) {}
unsigned short load_from_flash(unsigned int address) { return flash[(address-0xF000)/2]; }
void erase_page(void) {}
void WriteToEeprom(void) { flash[(Address-0xF000)/2]=DataToEEprom; }
void Copy_Flash_to_Ram(void) {}
void Restart_with_led(void) {}
)";

std::string RunOnMura(const AnalogModuleConfig& config, const std::string& body) {
  const test::TemporaryFolder folder;
  const std::string source = GenerateMuraAnalogIOSource(config);
  EXPECT_EQ(build::test::CompileSource(folder.Get(), "AnalogIO.c", source), "") << source;
  EXPECT_OK(os::ReplaceFile(folder / "board.c", std::string(kMuraBoard) + "int main(void)\n{\n" +
                                                    body + "\nreturn 0;\n}\n"));
  const auto compiled = test::Must(
      os::RunProgram({.program = "cc",
                      .arguments = {"-std=gnu11", "-O1", "-fsanitize=address,undefined",
                                    "-fno-sanitize-recover=all", "board.c", "-o", "board", "-lm"},
                      .workingFolder = folder.Get()}));
  EXPECT_EQ(compiled.exitCode, 0) << compiled.output;
  const auto run =
      test::Must(os::RunProgram({.program = folder / "board", .workingFolder = folder.Get()}));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return run.output;
}

TEST(GenerateMuraAnalogIOSource, FiltersScalesAndPublishesThroughTheRegisterArea) {
  // A 1 to 5 V input ('Z', range 1) on channel 0, and filters of 0, 97 and 120 on the first three.
  AnalogModuleConfig config = Inputs(3, 'Z', 1);
  config.inputFilters[0] = 0;
  config.inputFilters[1] = 97;
  config.inputFilters[2] = 120;
  const std::string body = R"(
flash[4]=0; flash[5]=9000;
GET_CAL_COUNT();
printf("%d %d %d ",NF[0],NF[1],NF[2]);
converter[0]=2000; norm[0]=2000;
fill_flag=1;
READ_ADC();
printf("%d %d ",Common_Area_strt[0] << 8 | Common_Area_strt[1],Common_Area_strt[216]);
)";
  // 2000 counts of 9000 are 30 of the range's 100: 2047 of 4095. No outputs, no product code.
  EXPECT_EQ(RunOnMura(config, body), "2 99 99 2047 0 ");
  EXPECT_NE(
      GenerateMuraAnalogIOSource(config).find("#define V0_10V_Lin 19\n#define V1_5V_Lin 20\n"),
      std::string::npos)
      << "the voltage inputs' own codes";
}

TEST(GenerateMuraAnalogIOSource, ThermocouplesReadFromMinusFiftyDegrees) {
  AnalogModuleConfig config = Inputs(2, 'T', 4);
  config.inputs.ranges[1] = 0;
  const std::string body = R"(
printf("%d %d %d",(int)THERMOCOUPLE(J,0,-2432,0),(int)THERMOCOUPLE(J,0,-2431,0),
       (int)THERMOCOUPLE(B,1,290,0));
)";
  const std::string out = RunOnMura(config, body);
  std::istringstream values(out);
  int below = 0, above = 0, b = 0;
  values >> below >> above >> b;
  EXPECT_EQ(below, -510);
  EXPECT_NEAR(above, -500, 1);
  EXPECT_EQ(b, 0);
}

TEST(GenerateMuraAnalogIOSource, CompilesForThePanelWithEveryFeature) {
  AnalogModuleConfig every = EveryThermocouple();
  every.inputs.calibration = 1;
  every.outputs.enabled = 1;
  every.outputs.calibration = 1;
  every.outputs.count = 2;
  for (int j = 0; j < 2; ++j) {
    every.outputs.numbers[j] = j;
    every.outputs.enables[j] = 1;
    every.outputs.letters[j] = j == 0 ? 'A' : 'V';
  }
  const test::TemporaryFolder folder;
  for (const AnalogModuleConfig& config : {AnalogModuleConfig{}, every, Inputs(4, 'R', 1)}) {
    const std::string source = GenerateMuraAnalogIOSource(config);
    EXPECT_EQ(build::test::CompileSource(folder.Get(), "AnalogIO.c", source), "") << source;
  }
  EXPECT_NE(GenerateMuraAnalogIOSource(every).find("Common_Area_strt[216]=Product_code >> 8;"),
            std::string::npos);
}

}  // namespace
}  // namespace orvek::fblocks
