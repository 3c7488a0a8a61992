// The start-up of the eight 285/545 builds on their emulated boards, with the images that the
// project's own build links: the screens that keep a panel from running, and those of its start.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "emulator/boards/b285/board_285.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/application_header.h"
#include "formats/board_285.h"
#include "formats/flash_map.h"
#include "formats/pc_link.h"
#include "tests/firmware/285/panel_screen.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

using emulator::Milliseconds;
using formats::FontSize;

struct Build {
  const char* board;  ///< The emulated board's model, which runs the build of its name.
  bool upright;
  bool colour;
};

const Build kBuilds[] = {{"545", true, true},    {"545f", true, true},   {"545m", false, true},
                         {"545mf", false, true}, {"285", true, false},   {"285f", true, false},
                         {"285m", false, false}, {"285mf", false, false}};

using test::Text;

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

/// A ladder image that does nothing: its entry returns at once.
const std::vector<std::uint8_t> kEmptyLadder = {0x1E, 0xFF, 0x2F, 0xE1};

std::vector<std::uint8_t> Application(std::uint16_t product, std::uint8_t orientation) {
  formats::ApplicationHeader header;
  header.common.panelPartLength = sizeof header;
  header.common.productId = product;
  header.extension.orientation = formats::Orientation{orientation};
  return {formats::StartOf(header), formats::EndOf(header)};
}

class Line285Start : public testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<emulator::line285::Board285>(
        *emulator::line285::FindModel285(GetParam().board), emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    const std::string build = std::string("fw") + GetParam().board;
    firmware_ = ReadBytes(std::filesystem::path(ORVEK_285_BUILDS) / (build + ".bin"));
    ASSERT_FALSE(firmware_.empty());
  }

  const formats::FlashMap& Map() const { return board_->FlashLayout(); }
  void Install(const formats::FlashArea& area, const std::vector<std::uint8_t>& image) {
    emulator::InstallImage(board_->Flash(), area, image);
  }

  testing::AssertionResult RunUntilShown(const std::vector<Text>& texts, int seconds) {
    return test::RunUntilShown(*board_, texts, seconds);
  }

  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<emulator::line285::Board285> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
  std::vector<std::uint8_t> firmware_;
};

TEST_P(Line285Start, WithoutLadderAsksForOne) {
  Install(Map().firmware, firmware_);
  board_->PowerUp();
  EXPECT_TRUE(RunUntilShown({{2, 3, "No ladder found,"}, {2, 4, "Download ladder"}}, 5));
  // The 545's palette is the panel's, but entry 76, which the panel shows as red 30, blue 26.
  if (GetParam().colour) {
    EXPECT_EQ(board_->Bus().Read32(formats::board285::kLcdBase + 0x200 + 76 * 2) & 0xFFFF, 0x681Eu);
  }
}

// A length word that the area cannot hold is no application, whatever the check byte says.
TEST_P(Line285Start, AnApplicationLongerThanItsAreaCountsAsNone) {
  Install(Map().firmware, firmware_);
  Install(Map().ladder, kEmptyLadder);
  Install(Map().application, Application(GetParam().colour ? 521 : 513, 2));
  const std::uint32_t length = 0x00400000;
  std::memcpy(&board_->Flash().Contents()[Map().application.TrailerAddress()], &length, 4);
  board_->PowerUp();
  EXPECT_TRUE(RunUntilShown(
      {{2, 3, std::string(28, ' ')}, {2, 3, "No setup loaded."}, {2, 4, "Download application."}},
      5));
}

TEST_P(Line285Start, WithoutApplicationAsksForOne) {
  Install(Map().firmware, firmware_);
  Install(Map().ladder, kEmptyLadder);
  board_->PowerUp();
  EXPECT_TRUE(RunUntilShown(
      {{2, 3, std::string(28, ' ')}, {2, 3, "No setup loaded."}, {2, 4, "Download application."}},
      5));
}

// The upright builds refuse only the horizontal byte 0, those on their side only the vertical 1.
TEST_P(Line285Start, RefusesOnlyTheOtherOrientation) {
  Install(Map().firmware, firmware_);
  Install(Map().ladder, kEmptyLadder);
  const std::uint16_t product = GetParam().colour ? 521 : 513;
  Install(Map().application, Application(product, GetParam().upright ? 0 : 1));
  board_->PowerUp();
  if (GetParam().upright) {
    EXPECT_TRUE(RunUntilShown({{2, 2, "Orientation mismatch."},
                               {2, 3, "Please download application and "},
                               {2, 4, "firmware. "}},
                              5));
  } else {
    EXPECT_TRUE(RunUntilShown(
        {{2, 2, "Orientation mismatch."}, {2, 3, "Please download application and firmware. "}},
        5));
  }
}

TEST_P(Line285Start, AnyOtherOrientationByteStartsAndShowsTheBootVersion) {
  Install(Map().firmware, firmware_);
  Install(Map().ladder, kEmptyLadder);
  Install(Map().application, Application(GetParam().colour ? 521 : 513, 2));
  board_->PowerUp();
  const FontSize font = GetParam().upright ? FontSize::Font5x7 : FontSize::Font10x14;
  EXPECT_TRUE(RunUntilShown(
      {{1, 1, "Boot version : ", font}, {16, 1, "E", font}, {1, 2, "Firmware version:3.12", font}},
      10));
}

// The PC answers each frame of an upload with a byte that the panel ignores and, at once, its 1:
// two bytes a byte time apart, of which a receiver without its FIFO keeps the first until it is
// read. The answers come at delays that step through a whole tick period, and now and then the
// tick's work holds the poll up for longer than a byte.
TEST(Line285Upload, TakesEachOfTwoBytesThatThePcSendsBackToBack) {
  constexpr std::size_t kFrames = 21;
  constexpr std::uint64_t kStepMicroseconds = 5;
  static_assert(kFrames * kStepMicroseconds >= 100, "the steps span the 100-us tick");
  orvek::test::TemporaryFolder state;
  emulator::line285::Board285 board(*emulator::line285::FindModel285("545mf"),
                                    emulator::StateFolder(state.Get()));
  emulator::BootLoader loader(board);
  const formats::FlashMap& map = board.FlashLayout();
  emulator::InstallImage(board.Flash(), map.firmware,
                         ReadBytes(std::filesystem::path(ORVEK_285_BUILDS) / "fw545mf.bin"));
  emulator::InstallImage(board.Flash(), map.ladder, kEmptyLadder);
  std::vector<std::uint8_t> application = Application(521, 2);
  application.resize(kFrames * formats::UploadFrame::kDataLength, 0x5A);
  emulator::InstallImage(board.Flash(), map.application, application);

  struct AnsweringPc : emulator::SerialPeer {
    emulator::line285::Board285* board = nullptr;
    std::vector<std::uint8_t> got;
    std::size_t answered = 0;
    emulator::Event answer{[this] {
      board->Serial(1).Receive(0x00);
      board->Serial(1).Receive(formats::kFrameAccepted);
    }};
    void Transmitted(std::uint8_t byte, const emulator::SerialFrame&) override {
      got.push_back(byte);
      const std::size_t frames = (got.size() - 2) / sizeof(formats::UploadFrame);
      if (got.size() > 2 && (got.size() - 2) % sizeof(formats::UploadFrame) == 0 &&
          frames < kFrames) {
        board->Queue().ScheduleIn(answer, emulator::Microseconds(answered++ * kStepMicroseconds));
      }
    }
  } pc;
  pc.board = &board;
  board.Serial(1).Connect(&pc);
  board.PowerUp();
  const auto run = [&board](std::uint64_t milliseconds) {
    const auto& stop = board.Run(Milliseconds(milliseconds));
    ASSERT_FALSE(stop) << stop->Describe();
  };
  run(5000);
  for (const std::uint8_t byte : {std::uint8_t(formats::PcLinkCommand::Upload), std::uint8_t('T'),
                                  std::uint8_t('E'), std::uint8_t('V'), std::uint8_t('O')}) {
    board.Serial(1).Receive(byte);
    run(2);
  }
  run(kFrames * 120 + 500);
  EXPECT_EQ(pc.answered, kFrames - 1);
  EXPECT_EQ(pc.got.size(),
            2 + kFrames * sizeof(formats::UploadFrame) + sizeof(formats::UploadEndFrame))
      << "the upload stopped after frame " << pc.answered;
  board.Serial(1).Connect(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Builds, Line285Start, testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.board); });

}  // namespace
}  // namespace orvek::firmware
