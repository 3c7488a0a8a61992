// The function blocks of a project, built into its firmware and run on the emulated 523.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/flash_map.h"
#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "studio/appfile/application_image.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/build/unit_build.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::firmware {
namespace {

using emulator::Milliseconds;
using formats::kLargeFlashMap;
using model::Operand;

std::vector<std::uint8_t> ReadBytes(const Path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void SetText(model::PidBlockTable& pid, int field, int block, const char* text) {
  pid.addresses[field].texts[block] = {};
  std::strncpy(pid.addresses[field].texts[block].data(), text, 5);
  pid.addresses[field].lengths[block] = static_cast<std::int32_t>(std::strlen(text));
}

// The registers and bits of the project below.
constexpr int kRawRegister = 10, kEngineeringRegister = 11;
// The PID floats start at odd registers, two bytes off a word boundary: ARMv4 reads such a word
// rotated, and the board stops on it.
constexpr int kSetPoint = 21, kProcess = 19, kManipulated = 20, kDeadBand = 23, kGain = 25,
              kResetTime = 27, kDerivative = 29, kSampling = 32, kBumpless = 34;
constexpr int kPidEnable = 0, kPwmEnable = 1, kPwmOutput = 16;
constexpr int kTimerCount = 50, kTimerBit = 100;
constexpr int kTotalEnable = 2, kTotalInput = 60, kTotal = 62;

/// A linearization curve, a PID loop and a PWM channel.
model::Application ProjectWithBlocks() {
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28, 9, 0, 0}, "");
  model::Screen screen;
  screen.number = 1;
  screen.name = "Blocks";
  app.screens.InsertScreenSorted(std::move(screen));
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  model::FunctionBlocks& blocks = app.functionBlocks;

  model::LinearizationTable& curve = blocks.linearization;
  curve.count = 1;
  curve.modes[0] = 1;
  curve.extraPoints[0] = 1;
  curve.inputs[0] = {1, kRawRegister};
  curve.outputs[0] = {1, kEngineeringRegister};
  const int raw[] = {0, 100, 200}, engineering[] = {0, 1000, 1500};
  for (int p = 0; p < 3; ++p) {
    curve.inputPoints[0][p] = {.kind = 0, .value = raw[p]};
    curve.engineeringPoints[0][p] = {.kind = 0, .value = engineering[p]};
  }

  model::PidBlockTable& pid = blocks.pid;
  pid.count = 1;
  const int registers[] = {kPidEnable, kSetPoint,  kProcess,    kManipulated, kDeadBand,
                           kGain,      kResetTime, kDerivative, kSampling,    kBumpless};
  for (int f = 0; f < model::kPidAddresses; ++f) {
    char text[6];
    std::snprintf(text, sizeof text, "%c%04d", f == 0 ? 'B' : 'D', registers[f]);
    SetText(pid, f, 0, text);
  }

  // The high-speed timer runs "Tick", which counts in D0050; every pass of the global list runs
  // "Start", which starts the timer through the system coil s0001 whenever it has stopped.
  model::HstTimer& timer = blocks.highSpeedTimer.timers[0];
  timer = {.enabled = 1, .bit = kTimerBit, .bitKind = 0, .presetKind = 2, .preset = 1};
  std::strcpy(timer.block.data(), "Tick");
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Start"});

  model::TotalizerTable& totals = blocks.totalizers;
  totals.count = 1;
  totals.enableBits[0] = {0, kTotalEnable};
  totals.inputs[0] = {0, kTotalInput};
  totals.outputs[0] = {0, kTotal};

  model::TimePropPwmTable& pwm = blocks.timeProportionalPwm;
  pwm.count = 1;
  pwm.enableBits[0] = {0, kPwmEnable};
  pwm.cycleTimes[0] = {1, 1};     // 100 ticks of 10 ms
  pwm.dutyCycles[0] = {1, 1024};  // a quarter
  pwm.outputBits[0] = {0, kPwmOutput};
  return app;
}

class BlocksOnThePanel : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    // The coil B0099 is never set, so its closed contact always passes.
    build::test::StoreCompiledBlock(*home, "Start", {"/B99 SET(s1)"});
    build::test::StoreCompiledBlock(*home, "Tick", {"/B99 ADD-W(D50,K1,D50)"});
    const model::Application app = ProjectWithBlocks();
    std::vector<os::Notice> notices;
    ASSERT_OK(build::BuildUnitImages(app, *home, build::test::PanelToolchain(), nullptr, notices));
    appfile::PanelObjectRecords records;
    orvek::test::ScriptedPrompts prompts;
    application = orvek::test::Must(appfile::WriteApplicationImage(
        app, appfile::OutputKind::Download, {*home, records, prompts}));
    firmware = ReadBytes(home->Resolve("..\\Tuk\\Object\\760\\Firmware.abs"));
    ladder = ReadBytes(home->Resolve("..\\Tuk\\Object\\760\\Ladder.bin"));
    elf = home->Resolve("..\\Tuk\\Object\\760\\obj545.o");
  }
  static void TearDownTestSuite() { home.reset(); }

  void SetUp() override {
    board = std::make_unique<emulator::Board760>(*emulator::FindBoardModel("760tx"),
                                                 emulator::StateFolder(state.Get()));
    loader = std::make_unique<emulator::BootLoader>(*board);
    emulator::InstallImage(board->Flash(), kLargeFlashMap.firmware, firmware);
    emulator::InstallImage(board->Flash(), kLargeFlashMap.ladder, ladder);
    emulator::InstallImage(board->Flash(), kLargeFlashMap.application, application);
    registers = Symbol("Data_Reg_Arry");
    coils = Symbol("InternalCoil");
    board->PowerUp();
    Run(3000);
  }

  std::uint32_t Symbol(const char* name) {
    const auto address = build::test::SymbolAddress(elf, name);
    EXPECT_TRUE(address) << name;
    return address.value_or(0);
  }
  void Run(int milliseconds) {
    const auto& stop = board->Run(Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  }

  void SetRegister(int n, std::uint16_t value) { board->Bus().Write16(registers + 2 * n, value); }
  std::uint16_t Register(int n) {
    std::uint8_t bytes[2] = {};
    EXPECT_TRUE(board->Peek(registers + 2 * n, bytes));
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }
  void SetFloat(int n, float value) {
    std::uint32_t word;
    std::memcpy(&word, &value, 4);
    SetRegister(n, static_cast<std::uint16_t>(word));
    SetRegister(n + 1, static_cast<std::uint16_t>(word >> 16));
  }
  void SetCoil(int n) {
    std::uint8_t byte = 0;
    EXPECT_TRUE(board->Peek(coils + n / 8, std::span(&byte, 1)));
    board->Bus().Write8(coils + n / 8, byte | 1u << (n % 8));
  }
  bool Coil(int n) {
    std::uint8_t byte = 0;
    EXPECT_TRUE(board->Peek(coils + n / 8, std::span(&byte, 1)));
    return (byte >> (n % 8) & 1) != 0;
  }

  inline static std::unique_ptr<orvek::test::TemporaryHome> home;
  inline static std::vector<std::uint8_t> firmware, ladder, application;
  inline static Path elf;

  orvek::test::TemporaryFolder state;
  std::unique_ptr<emulator::Board760> board;
  std::unique_ptr<emulator::BootLoader> loader;
  std::uint32_t registers = 0, coils = 0;
};

TEST_F(BlocksOnThePanel, ALinearizationTableInterpolatesBetweenItsPoints) {
  struct Case {
    std::uint16_t raw, engineering;
  };
  // Below the first point, between points, on an inner point and past the last.
  for (const Case& test :
       {Case{50, 500}, Case{100, 1000}, Case{150, 1250}, Case{199, 1495}, Case{300, 1500}}) {
    SetRegister(kRawRegister, test.raw);
    Run(50);
    EXPECT_EQ(Register(kEngineeringRegister), test.engineering) << test.raw;
  }
}

TEST_F(BlocksOnThePanel, APidLoopBringsAProcessToItsSetPoint) {
  SetFloat(kSetPoint, 1000.0f);
  SetFloat(kDeadBand, 100.0f);
  SetFloat(kGain, 2.0f);
  SetFloat(kResetTime, 2.0f);
  SetFloat(kDerivative, 0.0f);
  SetRegister(kSampling, 1);
  SetCoil(kPidEnable);
  // A process that settles at half the output, a fifth of the way each second.
  double process = 0;
  std::vector<int> seen;
  for (int second = 0; second < 40; ++second) {
    Run(1000);
    process += (Register(kManipulated) * 0.5 - process) * 0.2;
    SetRegister(kProcess, static_cast<std::uint16_t>(process));
    seen.push_back(static_cast<int>(process));
  }
  for (std::size_t s = 30; s < seen.size(); ++s) {
    EXPECT_NEAR(seen[s], 1000, 10) << "second " << s;
  }
  EXPECT_GT(*std::max_element(seen.begin(), seen.begin() + 10), 900) << "it drove the process";
}

TEST_F(BlocksOnThePanel, ATimeProportionalOutputKeepsItsDutyFromItsSecondCycleOn) {
  SetCoil(kPwmEnable);
  // Samples every tick of 10 ms: a quarter of each cycle of 100 ticks on.
  std::vector<int> onTicks;
  std::vector<int> starts;
  bool was = false;
  for (int tick = 0; tick < 600; ++tick) {
    Run(10);
    const bool on = Coil(kPwmOutput);
    if (on && !was) {
      starts.push_back(tick);
      onTicks.push_back(0);
    }
    if (on && !onTicks.empty()) ++onTicks.back();
    was = on;
  }
  ASSERT_GE(starts.size(), 5u);
  for (std::size_t cycle = 1; cycle + 1 < starts.size(); ++cycle) {
    EXPECT_NEAR(onTicks[cycle], 25, 2) << "cycle " << cycle;
    EXPECT_NEAR(starts[cycle + 1] - starts[cycle], 100, 2) << "cycle " << cycle;
  }
}

TEST_F(BlocksOnThePanel, ThePowerOnMessagesAreTheTextsOfTheProductList) {
  const auto text = [this](std::uint32_t pointer) {
    std::string read;
    for (char c = 0; read.size() < 80; read += c) {
      EXPECT_TRUE(board->Peek(pointer + static_cast<std::uint32_t>(read.size()),
                              std::span(reinterpret_cast<std::uint8_t*>(&c), 1)));
      if (c == 0) break;
    }
    return read;
  };
  const auto entry = [this](const char* table, int index) {
    std::uint32_t pointer = 0;
    EXPECT_TRUE(board->Peek(Symbol(table) + 4 * static_cast<std::uint32_t>(index),
                            std::span(reinterpret_cast<std::uint8_t*>(&pointer), 4)));
    return pointer;
  };
  // The version of the 760 section's first model, "by" and the power-on message.
  EXPECT_EQ(text(entry("MSG", 0)), "V1.00");
  EXPECT_EQ(text(entry("MSG", 1)), "Orvek");
  EXPECT_EQ(text(entry("MSG", 2)), "Orvek operator panel");
  EXPECT_EQ(text(entry("MSG_USB", 0)), "V1.00");
  std::uint8_t row = 0;
  EXPECT_TRUE(board->Peek(Symbol("ROW_UNIT"), std::span(&row, 1)));
  EXPECT_EQ(row, 4) << "the layout of the unit's line in UnitParameter.txt";
}

TEST_F(BlocksOnThePanel, TheHighSpeedTimerRunsItsBlockEachTimeItExpires) {
  // A preset of 1 is one period of the timer, 1845 ticks of its slow clock: under a second.
  Run(2500);
  const std::uint16_t first = Register(kTimerCount);
  Run(2000);
  const std::uint16_t second = Register(kTimerCount);
  EXPECT_GT(first, 0) << "the timer expired and ran its block";
  EXPECT_GT(second, first) << "and it ran again once the global list restarted it";
}

TEST_F(BlocksOnThePanel, ATotalizerFed3600AnHourRisesByOneASecond) {
  SetRegister(kTotalInput, 3600);
  SetCoil(kTotalEnable);
  Run(1000);
  const auto total = [this] { return Register(kTotal) | Register(kTotal + 1) << 16; };
  const unsigned before = total();
  Run(10000);
  EXPECT_NEAR(static_cast<double>(total() - before), 10.0, 1.0);
}

TEST(BlocksOnThe760, AProjectWithCalibratedAnalogInputsLinks) {
  // The calibration of the product code reaches the data registers through the firmware's
  // pointer to them.
  orvek::test::TemporaryHome home;
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28, 9, 0, 0}, "");
  app.functionBlocks.analog.inputs.calibration = 1;
  std::vector<os::Notice> notices;
  EXPECT_OK(build::BuildUnitImages(app, home, build::test::PanelToolchain(), nullptr, notices));
}

}  // namespace
}  // namespace orvek::firmware
