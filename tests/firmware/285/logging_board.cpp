/*
 * Gives each test a freshly powered board that runs images built once for the suite. Keep stores
 * the temporary home and the application, BuildImages needs both, and Build does the two in that
 * order. SetUp then makes a board per test from those shared images and runs it for six seconds.
 * The register and coil helpers reach the application's memory through Shared, straight in the
 * board's battery RAM.
 */
#include "tests/firmware/285/logging_board.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "emulator/bootloader/image_install.h"
#include "formats/ladder_memory_map.h"
#include "studio/transfer/receiver.h"
#include "tests/studio/transfer/fake_panel.h"
#include "tests/studio/transfer/support/blank_board.h"

namespace orvek::firmware::test {

namespace {

constexpr std::uint32_t kSharedBlock = 0x04002000;
constexpr std::uint32_t kRamBase = 0x04000000;

// Packs two decimal digits into one byte: 26 becomes 2 << 4 | 6 = 0x26. The value must lie in 0 to
// 99 for both digits to fit.
std::uint8_t Bcd(int value) { return static_cast<std::uint8_t>(value / 10 << 4 | value % 10); }

}  // namespace

void LoggingBoardTest::Build(model::Application application) {
  Keep(std::move(application));
  BuildImages();
}

void LoggingBoardTest::Keep(model::Application application) {
  home = std::make_unique<orvek::test::TemporaryHome>();
  app = std::make_unique<model::Application>(std::move(application));
}

void LoggingBoardTest::BuildImages() {
  images = std::make_unique<ApplicationImages>(BuildApplicationImages(*home, *app));
}

void LoggingBoardTest::TearDownTestSuite() {
  images.reset();
  app.reset();
  home.reset();
}

void LoggingBoardTest::SetUp() {
  ASSERT_EQ(images->board, "545mf");
  board_ = std::make_unique<emulator::line285::Board285>(
      *emulator::line285::FindModel285(images->board), emulator::StateFolder(state_.Get()));
  loader_ = std::make_unique<emulator::BootLoader>(*board_);
  InstallApplicationImages(board_->Flash(), board_->FlashLayout(), *images);
  board_->Clock().SetValues({Bcd(0), Bcd(0), Bcd(10), Bcd(26), Bcd(12), 7, Bcd(26), 0});
  board_->PowerUp();
  Run(6000);
}

void LoggingBoardTest::Run(int milliseconds) {
  // A fatal failure here leaves only this helper, so a calling test carries on unless it checks
  // for the failure itself.
  ASSERT_FALSE(board_->Run(emulator::Milliseconds(static_cast<std::uint64_t>(milliseconds))))
      << board_->Stopped()->Describe();
}

std::uint8_t* LoggingBoardTest::Shared(std::size_t offset) {
  // The RAM array starts at kRamBase, so offset 0 is index 0x2000.
  return &board_->BatteryRam()[kSharedBlock - kRamBase + offset];
}

void LoggingBoardTest::SetRegister(unsigned n, std::uint16_t value) {
  // Registers are 16 bits wide with the low byte first: register 3 starts 6 bytes into the array,
  // and 0x1234 is stored as 0x34, 0x12.
  std::uint8_t* at = Shared(offsetof(formats::LadderMemoryMap, Data_Reg_Arry) + 2 * n);
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

bool LoggingBoardTest::Coil(unsigned n) {
  // Eight coils share a byte, lowest bit first: coil 10 is bit 2 of byte 1.
  return (*Shared(offsetof(formats::LadderMemoryMap, SystemCoil) + n / 8) >> n % 8 & 1) != 0;
}

void LoggingBoardTest::SetCoil(unsigned n, bool on) {
  std::uint8_t& byte = *Shared(offsetof(formats::LadderMemoryMap, SystemCoil) + n / 8);
  byte = static_cast<std::uint8_t>(on ? byte | 1u << n % 8 : byte & ~(1u << n % 8));
}

}  // namespace orvek::firmware::test
