// A project's ladder block the whole way: compiled as the ladder editor compiles it, built into
// the 760 images by the firmware build, downloaded with an application that runs it in its global
// list, and run by the firmware on the emulated board.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/flash_map.h"
#include "studio/build/unit_build.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using emulator::Milliseconds;
using formats::kLargeFlashMap;

constexpr const char* kBlock = "Logic";
constexpr int kRunning = 20;

/// Every scan sets B20; B0 drives B10; B1 starts a 1.0 s timer on T31 that drives B11; B2 moves
/// 1234 into the retentive R0, which every scan copies into D500; B3 adds the floats at D201 and
/// D203 into D205.
const std::vector<std::string> kRungs = {
    "/B99 OUT(B20)",      "B0 OUT(B10)",         "B1 TON-N(K10,T31) OUT(B11)",
    "B2 MOV-W(K1234,R0)", "/B99 MOV-W(R0,D500)", "B3 ADD-F(D201,D203,D205)",
};

struct Images {
  Bytes firmware, ladder, application;
  std::uint32_t coils = 0, registers = 0;
};

/// The images of a 523 project whose global list runs the block.
Images BuildImages(const orvek::test::TemporaryHome& home) {
  build::test::StoreCompiledBlock(home, kBlock, kRungs);
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = kBlock});
  model::Screen first;
  first.number = 1;
  first.name = "Main";
  app.screens.InsertScreenSorted(std::move(first));
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  const Bytes image = build::test::WriteDownloadImage(app, home);
  std::vector<os::Notice> notices;
  EXPECT_OK(build::BuildUnitImages(app, home, build::test::PanelToolchain(), nullptr, notices));

  const Path folder = home.Resolve("..\\Tuk\\Object\\760");
  Images images{.firmware = orvek::test::Must(os::ReadFile(folder / build::kFirmwareImage)),
                .ladder = orvek::test::Must(os::ReadFile(folder / build::kLadderImage))};
  ByteReader in(image);
  const std::uint32_t panelPart = in.U32();
  images.application.assign(image.begin(), image.begin() + panelPart);
  images.coils = build::test::SymbolAddress(folder / "MainLadder.o", "InternalCoil").value_or(0);
  images.registers =
      build::test::SymbolAddress(folder / "MainLadder.o", "Data_Reg_Arry").value_or(0);
  return images;
}

class LadderOnBoard : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    images = std::make_unique<Images>(BuildImages(*home));
  }
  static void TearDownTestSuite() {
    images.reset();
    home.reset();
  }

  void SetUp() override {
    ASSERT_NE(images->coils, 0U);
    board_ = std::make_unique<emulator::Board760>(*emulator::FindBoardModel("760tx"),
                                                  emulator::StateFolder(state_.Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.firmware, images->firmware);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.ladder, images->ladder);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.application, images->application);
    Start();
  }

  /// Powers the board up and runs it until the block has run once.
  void Start() {
    board_->PowerUp();
    for (int waited = 0; waited < 10'000 && !Coil(kRunning); waited += 10) Run(10);
    ASSERT_TRUE(Coil(kRunning)) << "the block never ran";
    // The first run goes on past its first rung.
    Run(100);
  }
  void Run(int milliseconds) {
    const auto& stop = board_->Run(Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  }

  std::uint8_t Byte(std::uint32_t address) {
    std::uint8_t byte = 0;
    EXPECT_TRUE(board_->Peek(address, {&byte, 1}));
    return byte;
  }
  bool Coil(int n) { return (Byte(images->coils + n / 8) >> n % 8 & 1) != 0; }
  void SetCoil(int n, bool on) {
    const std::uint8_t byte = Byte(images->coils + n / 8);
    const auto bit = static_cast<std::uint8_t>(1u << n % 8);
    board_->Bus().Write8(images->coils + n / 8, on ? byte | bit : byte & ~bit);
  }
  std::uint16_t Register(int n) {
    return static_cast<std::uint16_t>(Byte(images->registers + 2 * n) |
                                      Byte(images->registers + 2 * n + 1) << 8);
  }
  void SetRegister(int n, std::uint16_t value) {
    board_->Bus().Write8(images->registers + 2 * n, value & 0xFF);
    board_->Bus().Write8(images->registers + 2 * n + 1, value >> 8);
  }
  float Float(int n) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(Register(n) | Register(n + 1) << 16));
  }
  void SetFloat(int n, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    SetRegister(n, bits & 0xFFFF);
    SetRegister(n + 1, static_cast<std::uint16_t>(bits >> 16));
  }

  inline static std::unique_ptr<orvek::test::TemporaryHome> home;
  inline static std::unique_ptr<Images> images;

  orvek::test::TemporaryFolder state_;
  std::unique_ptr<emulator::Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

TEST_F(LadderOnBoard, ACoilFollowsItsContact) {
  EXPECT_FALSE(Coil(10));
  SetCoil(0, true);
  Run(100);
  EXPECT_TRUE(Coil(10));
  SetCoil(0, false);
  Run(100);
  EXPECT_FALSE(Coil(10));
}

TEST_F(LadderOnBoard, AK10TimerOnT31SwitchesAfterOneSecond) {
  SetCoil(1, true);
  Run(950);
  EXPECT_FALSE(Coil(11));
  Run(100);
  EXPECT_TRUE(Coil(11));
  SetCoil(1, false);
  Run(100);
  EXPECT_FALSE(Coil(11));
}

TEST_F(LadderOnBoard, AMoveToARetentiveRegisterSurvivesAPowerCycle) {
  EXPECT_EQ(Register(500), 0xFFFF) << "a new board's EEPROM is erased";
  SetCoil(2, true);
  Run(200);
  EXPECT_EQ(Register(500), 1234);
  SetCoil(2, false);
  board_->PowerDown();
  Start();
  // The RAM starts cleared, so only the EEPROM can have kept it.
  EXPECT_FALSE(Coil(2));
  EXPECT_EQ(Register(500), 1234);
}

TEST_F(LadderOnBoard, AFloatAddAtOddRegistersLeavesTheNeighboursAlone) {
  SetRegister(200, 0xAAAA);
  SetFloat(201, 1.5F);
  SetFloat(203, 2.25F);
  SetRegister(207, 0x5555);
  SetCoil(3, true);
  Run(100);
  EXPECT_EQ(Float(205), 3.75F);
  EXPECT_EQ(Register(200), 0xAAAA);
  EXPECT_EQ(Float(201), 1.5F);
  EXPECT_EQ(Float(203), 2.25F);
  EXPECT_EQ(Register(207), 0x5555);
}

}  // namespace
}  // namespace orvek::firmware
