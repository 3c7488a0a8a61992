/*
 * Checks the C sources generated for the ASCII ports, the product information and the function
 * blocks in three ways: by searching them for exact text, by compiling them, and by linking or
 * running the result. SendingPort supplies a richly set port to several tests, while the fake
 * firmware and the small tables stand next to the tests that read them. A step that links needs
 * the compile before it, because it picks up the object file left in the test's temporary folder.
 * The expected strings include tabs and line ends, so a mere change of layout in a generator fails
 * here too.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/os/text.h"
#include "studio/fblocks/ascii_source.h"
#include "studio/fblocks/block_sources.h"
#include "studio/fblocks/product_info_source.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::fblocks {
namespace {

using build::test::CompileSource;
using build::test::Failures;

bool Has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

/// The symbols that an object leaves to others.
std::vector<std::string> Undefined(const Path& object) {
  // nm with -u lists only the symbols that the object uses and does not define.
  const auto outcome =
      test::Must(os::RunProgram({.program = "arm-none-eabi-nm", .arguments = {"-u", object}}));
  std::vector<std::string> names;
  for (const std::string_view line : os::Lines(outcome.output)) {
    // Trimmed, an entry such as "U ExecuteLogic" splits into a type letter and a name. Lines of
    // another shape are passed over.
    const auto parts = os::Split(os::Trim(line), ' ');
    if (parts.size() == 2) names.emplace_back(parts[1]);
  }
  return names;
}

// The first number of a pair is its kind, and what a kind means depends on the field. Kind 1 makes
// the timeout the constant 50, while kind 2 makes register 21 name the register that holds the
// count. Start bit 13 is tested as InternalCoil[1] & 32, since 13 / 8 is 1 and the remainder 5
// gives 1 << 5.
model::AsciiPortConfig SendingPort() {
  model::AsciiPortConfig port;
  port.responseTimeout = {1, 50};
  port.responseTimeoutEnabled = 1;
  port.txStartBit = 13;
  port.txStartBitEnabled = 1;
  port.txStart = {0, 20};
  port.txCount = {2, 21};
  port.txFrameRulesEnabled = 1;
  port.txStxEnabled = 1;
  // The count is in bytes but the array holds hexadecimal digits, so one byte takes the two
  // characters '0' and '2' and comes out as 0x02.
  port.txStxCount = 1;
  port.txStx[0] = '0';
  port.txStx[1] = '2';
  port.txChecksumEnabled = 1;
  port.txChecksumSubMethod = 2;
  port.executeBlockEnabled = 1;
  port.blockNameCount = 1;
  // The quotes make the generator escape the name inside a C string literal. The copy needs room
  // for nine characters, the ending zero included.
  std::strcpy(port.blockNames[0].data(), "Got \"it\"");
  return port;
}

TEST(GenerateAsciiCommSource, ALoneAsciiPortLinksWithTheFirmwaresVariables) {
  const test::TemporaryFolder folder;
  const Path data = test::SourceFolder() / "firmware" / "fblocks" / "function_block_data.cpp";
  // Built once before the loop, because both rounds link against the same data.o.
  ASSERT_EQ(
      Failures({.program = "arm-none-eabi-g++",
                .arguments = {"-mcpu=arm7tdmi", "-Os", "-std=gnu++20", "-I",
                              test::SourceFolder().string(), "-c", data.string(), "-o", "data.o"},
                .workingFolder = folder.Get()}),
      "");
  for (const bool ascii : {false, true}) {
    // The first port keeps its defaults and the second is the set one, so the names expected below
    // end in 2. The second asciiPort flag decides whether that port's transmit function gets a
    // body.
    const auto source = GenerateAsciiCommSource(
        {.product = 523, .ports = {{{}, SendingPort()}}, .asciiPort = {false, ascii}});
    ASSERT_TRUE(source);
    ASSERT_EQ(CompileSource(folder.Get(), "ASCIIComm.c", *source), "") << *source;
    EXPECT_EQ(Has(*source, "void ASCIITxCommPort2(void)\n{"), ascii);
    EXPECT_FALSE(Has(*source, "void ASCIITxCommPort1(void)\n{"));
    // With -r the linker joins the objects and tolerates symbols that neither defines, which
    // leaves them for Undefined to list. A variable defined in both objects would still fail here.
    ASSERT_EQ(Failures({.program = "arm-none-eabi-ld",
                        .arguments = {"-r", "ASCIIComm.o", "data.o", "-o", "both.o"},
                        .workingFolder = folder.Get()}),
              "");
    for (const std::string& name : Undefined(folder / "both.o")) {
      // These are the names that the firmware itself has to supply. A variable that the generated
      // source uses and function_block_data.cpp does not define shows up as an extra name.
      EXPECT_TRUE(name == "Data_Reg_Arry" || name == "InternalCoil" || name == "ExecuteLogic" ||
                  name == "SetDirectionPort2" || name == "ASCII_Transmit2_760" ||
                  name == "IntDataToASCII2")
          << name;
    }
  }
}

TEST(GenerateAsciiCommSource, WritesEachSettingAsTheDriverTakesIt) {
  model::AsciiPortConfig port = SendingPort();
  const auto source =
      GenerateAsciiCommSource({.product = 880, .ports = {port}, .asciiPort = {true}});
  ASSERT_TRUE(source);
  // The constant 50 is written as set, and the generated code then raises it to its floor of 80.
  // Checksum sub-method 2 turns into selection 4 with one byte, and the count of kind 2 into two
  // nested register reads.
  for (const char* line :
       {"\tVal=(unsigned short)50;\n\tTimeOut1=Val;\n\tif(TimeOut1<80)\n\t\tTimeOut1 = 80;\n",
        "\tTXD_STX_ARRAY1[0]=0x02;\n\tTXD_STX_ARRAY1[1]=0x00;\n",
        "\tTXD_CRCSelection1=4;\n\tTXD_NoOfCRCBytes1=1;\n",
        "\tVal=AsciiRegister(AsciiRegister(21));\n\tTxNoBytes1=Val;\n",
        "\tVal=(InternalCoil[1])&(32);\n",
        "\tExecuteLogic(1,(unsigned char *)\"Got \\\"it\\\"\");\n",
        "write_serial_byte1(TXD_STX_ARRAY1[0]);", "IntSendCnt1++;"}) {
    EXPECT_TRUE(Has(*source, line)) << line;
  }

  // Switching the frame rules off has to drop the start bytes even though txStxEnabled and
  // txStxCount stay set.
  port.txFrameRulesEnabled = 0;
  const auto unframed = GenerateAsciiCommSource({.ports = {port}, .asciiPort = {true}});
  EXPECT_FALSE(Has(*unframed, "TXD_NoOfSTXBytes1=1;") || Has(*unframed, "TXD_STX_ARRAY1[0]="));

  // A start or end that is not enabled has no bytes, whatever count the record holds: the port
  // neither sends nor waits for bytes that the arrays never got.
  port.txFrameRulesEnabled = 1;
  port.txStxEnabled = 0;
  port.txEtxCount = 1;
  port.rxStxCount = 1;
  const auto unstarted = GenerateAsciiCommSource({.ports = {port}, .asciiPort = {true}});
  for (const char* line :
       {"TXD_NoOfSTXBytes1=0;", "TXD_NoOfETXBytes1=0;", "RXD_NoOfSTXBytes1=0;"}) {
    EXPECT_TRUE(Has(*unstarted, line)) << line;
  }
  port.txStxEnabled = 1;

  port.txFrameRulesEnabled = 1;
  // Index 3 is the second digit of the second byte. The pair is refused although txStxCount is
  // still 1, and the digit left unset at index 2 appears as a blank in the message.
  port.txStx[3] = 'G';
  EXPECT_EQ(test::RefusalText(GenerateAsciiCommSource({.ports = {port}, .asciiPort = {true}})),
            "A start or end byte of the ASCII communication is not two hexadecimal digits: "
            "\" G\".");
}

TEST(GenerateAsciiCommSource, TheLh7a400PanelsSendThroughTheInterruptTransmitter) {
  // The first entry spells out the pair type and the rest convert to it, which is why the ids
  // carry the unsigned suffix.
  for (const auto& [product, interrupt] :
       {std::pair{523u, true}, {721u, true}, {722u, true}, {641u, false}, {880u, false}}) {
    const auto source = GenerateAsciiCommSource(
        {.product = product, .ports = {SendingPort()}, .asciiPort = {true}});
    ASSERT_TRUE(source);
    EXPECT_EQ(Has(*source, "ASCII_Transmit1_760(0);"), interrupt) << product;
  }
}

TEST(BlockSources, CountersAreWordsOnThe760LineAndWithEthernet) {
  // The grouping is not that of the interrupt transmitter: 722 sends through the interrupt, yet
  // does not keep its counters as words.
  for (const auto& [product, words] : {std::pair{523u, true},
                                       {522u, true},
                                       {688u, true},
                                       {721u, true},
                                       {722u, false},
                                       {881u, false}}) {
    EXPECT_EQ(KeepsCountersAsWords(product), words) << product;
  }
}

// Stands in for the firmware so that one call of the generated code can run on this machine.
// Registers are stored low byte first, so 0x88 and 0x13 in bytes 60 and 61 give 0x1388, which is
// 5000. That register would start at byte 10000 of an array of 2000. Only write_serial_byte1
// prints, so the output shows just what port 1 sends.
constexpr const char* kAsciiFirmware = R"(#include <stdio.h>
unsigned char Data_Reg_Arry[2000], InternalCoil[626], OutputCoil[14], InputCoil[14];
void (*ExecuteLogic)(unsigned int command, unsigned char *BlockName);
void write_serial_byte1(unsigned char Byte) { printf("sent %u\n", Byte); }
void write_serial_byte2(unsigned char Byte) { (void)Byte; }
void SetDirectionPort1(void) {}
void SetDirectionPort2(void) {}
void ASCII_Transmit1_760(unsigned int Address) { (void)Address; }
void ASCII_Transmit2_760(unsigned int Address) { (void)Address; }
void IntDataToASCII1(unsigned int Address) { (void)Address; }
void IntDataToASCII2(unsigned int Address) { (void)Address; }
void ASCIICommunication_Call(void);
int main(void) {
  Data_Reg_Arry[60] = 0x88; /* D0030 names D5000, past the last register */
  Data_Reg_Arry[61] = 0x13;
  InternalCoil[1] = 32;
  ASCIICommunication_Call();
  return 0;
}
)";

TEST(GenerateAsciiCommSource, AStartAddressPastTheRegistersSendsAZeroByte) {
  model::AsciiPortConfig port;
  // Kind 1 takes the start address from register 30 instead of starting at register 30 itself.
  port.txStart = {1, 30};
  port.txCount = {1, 3};
  port.txStartBit = 13;
  port.txStartBitEnabled = 1;
  const auto source =
      GenerateAsciiCommSource({.product = 880, .ports = {port}, .asciiPort = {true}});
  ASSERT_TRUE(source);
  const test::TemporaryFolder folder;
  ASSERT_OK(os::ReplaceFile(folder / "ASCIIComm.c", *source));
  ASSERT_OK(os::ReplaceFile(folder / "firmware.c", kAsciiFirmware));
  const Path data = test::SourceFolder() / "firmware" / "fblocks" / "function_block_data.cpp";
  // A read outside Data_Reg_Arry stops the program at once, so the expected output would not
  // appear. The -c in this list keeps it from being reused for the link.
  const std::vector<std::string> sanitize = {"-fsanitize=address,undefined",
                                             "-fno-sanitize-recover=all", "-c"};
  for (const auto& [compiler, file] : {std::pair<std::string, std::string>{"cc", "ASCIIComm.c"},
                                       {"cc", "firmware.c"},
                                       {"c++", data.string()}}) {
    std::vector<std::string> arguments = sanitize;
    // Each object is named after the stem of its source, so function_block_data.cpp becomes
    // function_block_data.o in the working folder. The link command relies on these names.
    arguments.insert(arguments.end(), {"-std=" + std::string(compiler == "cc" ? "c11" : "gnu++20"),
                                       "-I", test::SourceFolder().string(), file, "-o",
                                       Path(file).stem().string() + ".o"});
    const auto compiled = test::Must(os::RunProgram(
        {.program = compiler, .arguments = arguments, .workingFolder = folder.Get()}));
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
  }
  // One object is C++, so the C++ driver does the linking. The sanitizer option is repeated
  // because it also brings in the runtime library.
  const auto linked = test::Must(
      os::RunProgram({.program = "c++",
                      .arguments = {"-fsanitize=address,undefined", "ASCIIComm.o", "firmware.o",
                                    "function_block_data.o", "-o", "ascii"},
                      .workingFolder = folder.Get()}));
  ASSERT_EQ(linked.exitCode, 0) << linked.output;
  const auto run =
      test::Must(os::RunProgram({.program = folder / "ascii", .workingFolder = folder.Get()}));
  EXPECT_EQ(run.output, "sent 0\n");
}

// After the product id come nine values for the horizontal unit and then nine for the vertical
// one. For 601 the vertical set is 21 to 29, so its index 8 is 29.
constexpr const char* kUnitParameters =
    "523|1|2|3|4|5|6|7|8|9|11|12|13|14|15|16|17|18|19|\n"
    "601|0|0|0|0|0|0|0|0|0|21|22|23|24|25|26|27|28|29|\n";
// The third field is the protocol and the fourth the number of texts. That number leaves out the
// Err fields: with 3, the first row yields A, B and C, passing over Err and stopping before D.
constexpr const char* kDriverMessages =
    "53|1|9|3|\"A\"|Err|\"B\"|\"C\"|\"D\"|\n53|1|10|1|\"X\"|Err|Err|Err|Err|\n";

TEST(GenerateProductInfoSource, TakesTheLayoutAndDriverTextsOfTheUnit) {
  EXPECT_EQ(FindUnitLayout(kUnitParameters, 523, false), (UnitLayout{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(FindUnitLayout(kUnitParameters, 601, true)[8], 29);
  // A product without a row gets a layout of defaults, not an error.
  EXPECT_EQ(FindUnitLayout(kUnitParameters, 506, false), UnitLayout{});
  const auto messages =
      FindDriverMessages(kDriverMessages, model::DisplayClass::Graphic192x64, true, 9, 1);
  ASSERT_TRUE(messages);
  EXPECT_EQ(messages->count, 3);
  EXPECT_EQ(messages->texts, (std::vector<std::string>{"\"A\"", "\"B\"", "\"C\""}));
  EXPECT_FALSE(FindDriverMessages(kDriverMessages, model::DisplayClass::Graphic192x64, true,
                                  std::nullopt, 1));
}

TEST(GenerateProductInfoSource, CompilesForEachKindOfUnit) {
  const test::TemporaryFolder folder;
  ProductInfoInputs panel{.product = 523,
                          .version = "OVK 1.0",
                          .modelName = "760 \"N\"",
                          .powerOnMessage = "Hello\\world"};
  ProductInfoInputs unit{.product = 601,
                         .vertical = true,
                         .inputCount = 6,
                         .outputCount = 1,
                         .inputCalibration = true,
                         .version = "2"};
  // Driver texts carry their own quotes and are copied into the source as they are, whereas the
  // version, model name and message are plain text that the generator quotes and escapes.
  unit.drivers[0] = DriverMessages{.count = 2, .texts = {"\"A\"", "\"B\""}};
  const ProductInfoInputs zeta{.product = 922};
  for (const auto& [inputs, simulation] :
       {std::pair{panel, false}, {unit, false}, {unit, true}, {zeta, false}}) {
    const std::string source = GenerateProductInfoSource(inputs, simulation);
    EXPECT_EQ(CompileSource(folder.Get(), "Product_Info.c", source), "") << source;
  }
  const std::string panelSource = GenerateProductInfoSource(panel, false);
  EXPECT_TRUE(Has(panelSource, "\tMSG[0]=\"OVK 1.0\";\n\tMSG_USB[0]=\"OVK 1.0\";\n"));
  EXPECT_TRUE(Has(panelSource, "\tMSG[2]=\"Hello\\\\world\";\n"));
  EXPECT_TRUE(Has(panelSource, "\tModelName=\"760 \\\"N\\\"\";\n"));
  EXPECT_FALSE(Has(panelSource, "get_ptr();"));
  const std::string unitSource = GenerateProductInfoSource(unit, false);
  EXPECT_TRUE(Has(unitSource, "\tMsg_Cnt1=2;\n\tDriver1[0]=\"A\";\n\tDriver1[1]=\"B\";\n"));
  // A count in the messages file above the texts it gives names only the texts written.
  for (const int count : {9, 40}) {
    ProductInfoInputs overcounted = unit;
    overcounted.drivers[0]->count = count;
    EXPECT_TRUE(Has(GenerateProductInfoSource(overcounted, false),
                    "\tMsg_Cnt1=2;\n\tDriver1[0]=\"A\";\n\tDriver1[1]=\"B\";\n\t"))
        << count;
  }
  EXPECT_TRUE(Has(unitSource, "#define NO_IP_CHANNEL 6\n"));
  EXPECT_TRUE(Has(unitSource, "\tget_ptr();\n"));
  // In a simulation the hardware functions keep their names but lose their work: CALIBRATION is
  // empty and ReadEEP2By returns 0.
  const std::string simulated = GenerateProductInfoSource(unit, true);
  EXPECT_TRUE(Has(simulated, "void CALIBRATION(void)\n{\n}\n"));
  EXPECT_TRUE(Has(simulated, "int ReadEEP2By(void)\n{\n\treturn 0;\n}\n"));
  EXPECT_FALSE(Has(GenerateProductInfoSource(zeta, false), "ModelName="));
}

// Default tables have no rows in use, and the generators must still write sources that compile.
TEST(BlockSources, AProjectWithoutBlocksGetsEveryFunctionTheFirmwareCalls) {
  const test::TemporaryFolder folder;
  model::LinearizationTable curve{.count = 2};
  curve.modes = {1, 0};
  curve.inputs[0] = {1, 100};
  curve.outputs[0] = {1, 101};
  // For curve points kind 0 is the constant, unlike the ASCII timeout, where the constant is kind
  // 1.
  curve.inputPoints[0][1] = {.kind = 0, .value = 4000};
  curve.engineeringPoints[0][1] = {.kind = 0, .value = 1000};
  const std::vector<std::pair<std::string, std::string>> sources = {
      {"Channel16.c", GenerateLinearizationSource({})},
      {"Curve.c", GenerateLinearizationSource(curve)},
      {"PID.c", GeneratePidSource({})},
      {"TimePropPWM.c", GenerateTimePropPwmSource({})},
      {"TotalizerInfo.c", GenerateTotalizerSource({}, false, false)},
      {"TotalizerTimer.c", GenerateTotalizerSource({}, true, false)}};
  for (const auto& [name, text] : sources) {
    EXPECT_EQ(CompileSource(folder.Get(), name, text), "") << text;
  }
  // Index 1 is the Curve.c entry, so the order of the list above matters.
  const std::string& curveText = sources[1].second;
  EXPECT_TRUE(Has(curveText, "\tMode[1]=(unsigned short)0;\n\tfor(x=0;"));
  EXPECT_TRUE(Has(curveText, "\tVal=(unsigned short)4000;\n\tInputVal[0][1]=Val;\n"));
  // Register n occupies bytes 2n and 2n + 1, so the high byte of output register 101 goes to byte
  // 203.
  EXPECT_TRUE(Has(curveText, "\t\tData_Reg_Arry[((101)*2)+1]=OutputTagVal[0]>>8;\n"));

  // Row 0 stays at its defaults while the count takes it in, so a row that was never filled in has
  // to compile as well.
  model::TotalizerTable sampled{.count = 2};
  sampled.inputs[1] = {1, 20};
  sampled.outputs[1] = {2, 30};
  EXPECT_EQ(CompileSource(folder.Get(), "Sampled.c", GenerateTotalizerSource(sampled, true, false)),
            "");
}

}  // namespace
}  // namespace orvek::fblocks
