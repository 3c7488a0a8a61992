#include "studio/build/counter_sources.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

bool Has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

TEST(GenerateCounterSources, RunTheInterruptBlocksAndMeasureRatesOverTheSharedTimer) {
  model::HscChannelTable table;
  model::HscChannel& interrupt = table.channels[1];
  interrupt.interruptEnabled = 1;
  interrupt.interruptEdge = 1;
  std::strcpy(interrupt.interruptBlock.data(), "On \"X1\"");
  for (const int b : {2, 3}) {
    table.channels[b].function = model::HscChannel::CountedByInterrupt;
    table.channels[b].rateEnabled = 1;
    table.channels[b].timeSpan = b == 2 ? 1 : 2;
  }
  const orvek::test::TemporaryFolder folder;
  for (const model::ProductId product : {881U, 641U, 523U}) {
    const auto sources = GenerateCounterSources(table, product);
    ASSERT_TRUE(sources);
    for (const GeneratedFile& file : *sources) {
      if (product == 641) continue;  // Its interrupt code takes the installation's long calls.
      EXPECT_EQ(test::CompileSource(folder.Get(), file.name, file.text), "") << file.text;
    }
  }
  const auto sources = *GenerateCounterSources(table, 881);
  const std::string& interrupts = sources[0].text;
  const std::string& counters = sources[1].text;
  EXPECT_TRUE(Has(interrupts,
                  "\t\tDisExInt(1);\n\t\tExecuteLogic(1,(unsigned char *)"
                  "\"On \\\"X1\\\"\");\n\t\tEnExInt(1,1);\n"));
  EXPECT_TRUE(Has(counters,
                  "InitExInt(1,1,1);\nInitExInt(2,1,1);\nInitExInt(3,1,1);\n"
                  "InitExInt(4,0,0);\n"));
  // Both inputs divide by the 100 ms over which the one timer, set by input 3, counts.
  EXPECT_TRUE(Has(counters, "\t\t\tRateVal[2]=RateVal[2]/(float)(100);\n"));
  EXPECT_TRUE(Has(counters, "\t\tif(Rate_Timer_Count>=(101))\n"));

  EXPECT_TRUE(HasCounterSources(523));
  EXPECT_FALSE(HasCounterSources(701));
}

}  // namespace
}  // namespace orvek::build

namespace orvek::build {
namespace {

constexpr const char* kFirmware = R"(#include <stdio.h>
#include <string.h>
unsigned char *DataReg, Data_Reg_Arry[2000], CounterRegister[712], InternalCoil[626];
unsigned char *Coil = InternalCoil, Carry, CounterCoil[16], DnCoil[16], OutputCoil[14];
unsigned char InputCoil[14], SystemCoil[14], preset_flag[6][5];
unsigned int Temp, Totaliser_Count[5], Rate_Counter_Count[5], Rate_Timer_Count;
unsigned int CurrentRateVal[5], PrevRateVal[5];
unsigned char Rate_Counter_Elapse_Flag, Rate_Timer_Elapse_Flag;
float RateVal[5];
volatile unsigned int *PHDR;
unsigned char ReadEEPROM(unsigned char hi, unsigned char lo) {
  return lo == 0x20 ? 7 : lo == 0x24 ? 3 : 0; /* R0016 is 7, R0018 is 3. */
}
static void Run(unsigned int flag, unsigned char *name) {
  if (flag == 1) printf("%s@%u ", name, CounterRegister[12]);
}
static void Quiet(unsigned int flag, unsigned char *name) {}
void (*ExecuteLogic)(unsigned int, unsigned char *) = Run;
void EnExInt(unsigned char a, unsigned char b) {}
void DisExInt(unsigned char a) {}
void InitExInt(char a, char b, char c) {}
void InitTimer3(void) {}
void DisTimer3(void) {}
void ExIntr1ISR(void);
void CheckReset(void);
int main(void) {
  int pulse;
  Data_Reg_Arry[10] = 3; /* D0005: the first preset. */
  for (pulse = 0; pulse < 6; ++pulse) ExIntr1ISR();
  printf("count %u, B0100 %u\n", CounterRegister[12], InternalCoil[12] & 16);
  InternalCoil[25] = 1; /* B0200, the reset bit. */
  CheckReset();
  printf("reset to %u, B0100 %u\n", CounterRegister[12], InternalCoil[12] & 16);
  /* The rate in D0040 against the alarm's limits in R0016 and R0018. */
  InternalCoil[25] = 0;
  ExecuteLogic = Quiet;
  for (pulse = 0; pulse < 3; ++pulse) {
    const float rates[] = {8.0f, 5.0f, 2.0f};
    memcpy(Data_Reg_Arry + 80, &rates[pulse], 4);
    ExIntr1ISR();
    printf("B0300 %u ", InternalCoil[37] >> 4 & 1);
  }
  return 0;
}
)";

TEST(GenerateCounterSources, CountsPulsesThroughItsPresetsAndResets) {
  model::HscChannelTable table;
  model::HscChannel& counter = table.channels[1];
  counter.function = model::HscChannel::CountedByInterrupt;
  counter.counterEnabled = 1;
  counter.counterRegister = 3;
  counter.presetCount = 2;
  counter.presetValues = {5, 16, 5, 5};
  counter.presetValueKinds = {0, 1, 2, 2};  // D0005 and the EEPROM's R0016.
  counter.presetOutputBits = {100, 101, 102, 103};
  std::strcpy(counter.risingBlocks[0].data(), "At 3");
  std::strcpy(counter.risingBlocks[1].data(), "At 7");
  std::strcpy(counter.resetBlock.data(), "Reset");
  counter.resetValueKind = 1;
  counter.resetValue = 16;
  counter.rateEnabled = 1;
  counter.rateRegister = 40;
  counter.alarmEnabled = 1;
  counter.alarmType = 1;  // Off again only below the low limit.
  counter.alarmBit = 300;
  counter.highLimitKind = 1;
  counter.highLimit = 16;
  counter.lowLimitKind = 1;
  counter.lowLimit = 18;
  const auto sources = GenerateCounterSources(table, 881);
  ASSERT_TRUE(sources);
  const orvek::test::TemporaryFolder folder;
  for (const GeneratedFile& file : *sources) {
    ASSERT_OK(os::ReplaceFile(folder / file.name, file.text));
    EXPECT_EQ(test::CompileSource(folder.Get(), file.name, file.text), "") << file.text;
  }
  ASSERT_OK(os::ReplaceFile(folder / "firmware.c", kFirmware));
  const auto compile = orvek::test::Must(
      os::RunProgram({.program = "cc",
                      .arguments = {"-fsanitize=address,undefined", "-fno-sanitize-recover=all",
                                    "ExIntr.c", "Cntr.c", "firmware.c", "-o", "counter"},
                      .workingFolder = folder.Get()}));
  ASSERT_EQ(compile.exitCode, 0) << compile.output;
  const auto run = orvek::test::Must(
      os::RunProgram({.program = folder / "counter", .workingFolder = folder.Get()}));
  EXPECT_EQ(run.output,
            "At 3@3 count 6, B0100 16\nReset@7 reset to 7, B0100 16\nB0300 1 B0300 1 B0300 0 ");
}

}  // namespace
}  // namespace orvek::build

namespace orvek::build {
namespace {

TEST(GenerateCounterConfigHeaders, NameEachInputsFunctionForTheCounterCode) {
  model::HscChannelTable table;
  table.channels[1] = {.function = model::HscChannel::HardwareCounter,
                       .counterEnabled = 1,
                       .counterType = 1,
                       .counterRegister = 4,
                       .directionInput = 3};
  table.channels[2] = {
      .function = model::HscChannel::HardwareCounter, .counterEnabled = 1, .counterRegister = 105};
  const std::vector<GeneratedFile> headers = GenerateCounterConfigHeaders(table, 881);
  const std::string& h = headers[0].text;
  const std::string& irq = headers[1].text;
  for (const char* line :
       {"#define\t\tOKI\n\n#define\t\tTuk\n\n#define\t\tNORMAL_CNTR2\n\n#define\t\tQUAD_CNTR1\n\n",
        "volatile unsigned char X1_FUNC =QC1;\nvolatile unsigned char X3_FUNC =QC1;\n",
        "#define\t\tCNT_REG_OFFSET_NC2  105\n", "#define\t\tX3_INPUTB_Q1\n"}) {
    EXPECT_NE(h.find(line), std::string::npos) << line;
  }
  // The second input of the quadrature counter is not idle, though its own record is.
  EXPECT_EQ(h.find("X3_FUNC =NA"), std::string::npos);
  EXPECT_NE(h.find("X4_FUNC =NA"), std::string::npos);
  EXPECT_NE(irq.find("X1_HSC =1;\nX3_HSC =1;\n"), std::string::npos);

  // The counters start their inputs, reset and take over their counts as the others do.
  const auto sources = GenerateCounterSources(table, 881);
  ASSERT_TRUE(sources);
  const std::string& counters = (*sources)[1].text;
  EXPECT_NE(counters.find("{\nInitExInt(1,1,1);\nInitExInt(3,1,1);\nInitExInt(2,1,1);\n"),
            std::string::npos)
      << counters;
  EXPECT_NE(counters.find("Totaliser_Count[2]=Ladder_Var19;"), std::string::npos);
  EXPECT_NE(counters.find("\t\tTotaliser_Count[1]|=(*(CounterRegister+16));\n"), std::string::npos);
  const orvek::test::TemporaryFolder folder;
  for (const GeneratedFile& file : *sources) {
    EXPECT_EQ(test::CompileSource(folder.Get(), file.name, file.text), "") << file.text;
  }
  for (const int second : {0, 1, 5}) {
    table.channels[1].directionInput = second;
    EXPECT_EQ(orvek::test::RefusalText(GenerateCounterSources(table, 881)),
              "The second input of the quadrature counter of input X1 must be another of X1 to "
              "X4.")
        << second;
  }
}

// A hardware counter of a type other than 0 and 1 (from a damaged or older file) arms no input;
// its preset can not come from the EEPROM, which its interrupt can not read.
TEST(GenerateCounterSources, AHardwareCounterArmsOnlyWhatItCountsAndRefusesAnEepromPreset) {
  model::HscChannelTable table;
  table.channels[1] = {
      .function = model::HscChannel::HardwareCounter, .counterEnabled = 1, .counterType = 2};
  table.channels[2] = {
      .function = model::HscChannel::HardwareCounter, .counterEnabled = 1, .counterType = 0};
  const auto sources = GenerateCounterSources(table, 642);
  ASSERT_TRUE(sources);
  const std::string& counters = (*sources)[1].text;
  EXPECT_NE(counters.find("void InitHiSpeedCntrs(void)\n{\nInitExInt(2,1,1);\n"), std::string::npos)
      << counters;
  EXPECT_EQ(counters.find("InitExInt(1,"), std::string::npos);

  table.channels[2].presetValueKinds[0] = 1;
  EXPECT_EQ(orvek::test::RefusalText(GenerateCounterSources(table, 642)),
            "The preset of the hardware counter of input X2 can not be kept in the EEPROM: give "
            "it as a data register or a constant.");
  EXPECT_TRUE(GenerateCounterSources(table, 509)) << "a unit whose counters do not run builds";
  table.channels[2].function = model::HscChannel::CountedByInterrupt;
  EXPECT_TRUE(GenerateCounterSources(table, 642)) << "only a hardware counter refuses it";
}

}  // namespace
}  // namespace orvek::build
