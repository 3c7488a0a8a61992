// The displays of the 320 x 240 builds on their emulated boards: where a logical pixel lands in
// each build's frame and board setting, the grey palette, the board setting that lets nothing but
// clearing show, and how much of SDRAM a clear writes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/board_760.h"
#include "formats/flash_map.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

using emulator::Board760;
using emulator::Milliseconds;
namespace lcd = formats::board760::lcd;

// Four words shared with the probe: command, colour, x and y. The probe's source repeats this
// address and the command numbers as literals, so both must change together. Command 0 means idle.
constexpr std::uint32_t kCommand = 0xC1F00000;
enum Command : std::uint32_t { kClear = 1, kPixel = 2, kShow = 3, kText = 4 };

// Draws what the test asks for through the board's own primitives.
constexpr const char* kDisplayProbe = R"(
#include "firmware/760/handlers.h"
#include "firmware/common/board.h"
#include "firmware/common/messages.h"
using namespace orvek::firmware;
int main() {
  board760::InitScreen();
  auto* command = reinterpret_cast<volatile std::uint32_t*>(0xC1F00000);
  for (;;) {
    const std::uint32_t asked = command[0];
    if (asked == 0) continue;
    const orvek::raster::Canvas screen = board::Screen();
    if (asked == 1) ClearScreen();
    if (asked == 2) {
      const orvek::raster::Point at = {int(command[2]), int(command[3])};
      screen.Fill(orvek::raster::Rect::At(at, {1, 1}), static_cast<std::uint8_t>(command[1]));
    }
    if (asked == 3) board::draw_buff();
    if (asked == 4) ShowText({2, 3, orvek::formats::FontSize::Font5x7}, "Text");
    command[0] = 0;
  }
}
)";

constexpr std::uint32_t kFrame = 0xC0600000;
// Two pixels share a byte, so a row takes 160 bytes and the frame 38,400.
constexpr std::uint32_t kFrameBytes4 = 320 * 240 / 2;

/// The horizontal or vertical build of a product, with the board that runs it.
struct Build {
  // Also the key under which the linked probe is cached, so two builds must not share a board
  // name.
  const char* board;
  model::ProductId product;
  bool vertical;
};

class SmallDisplay : public testing::Test {
 protected:
  // The linked images stay in probes_ as bytes and do not need their folders any more.
  static void TearDownTestSuite() { folders_.clear(); }

  // Starts a fresh board for each call, yet links the probe only once per board name, as linking
  // is shared by all tests of the suite.
  void Open(const Build& build, std::uint8_t setting) {
    const std::string name = build.board;
    if (!probes_.contains(name)) {
      folders_[name] = std::make_unique<orvek::test::TemporaryFolder>();
      probes_[name] =
          test::LinkProbe(folders_[name]->Get(), kDisplayProbe, build.product, build.vertical);
    }
    // The loader was built on the board, so it goes first; the board in turn goes before the state
    // folder it was given is replaced.
    loader_.reset();
    board_.reset();
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel(build.board),
                                        emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    // Image and setting must be in flash before PowerUp, because the probe calls InitScreen only
    // once, at its start.
    emulator::InstallImage(board_->Flash(), formats::kSmallFlashMap.firmware, probes_[name]);
    board_->Flash().Contents()[formats::board760::kBoardSettingAddress] = setting;
    board_->PowerUp();
    Run(200);
  }

  void Run(int milliseconds) {
    const auto& stop = board_->Run(Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  }

  // Hands one command to the probe and lets the board run. The probe zeroes the command word after
  // drawing, so a zero read back means the work is done. Only the low byte of the colour is used.
  void Ask(Command command, std::uint32_t colour = 0, raster::Point at = {}) {
    board_->Bus().Write32(kCommand + 4, colour);
    board_->Bus().Write32(kCommand + 8, static_cast<std::uint32_t>(at.x));
    board_->Bus().Write32(kCommand + 12, static_cast<std::uint32_t>(at.y));
    // Written last, so the arguments are in place once the probe sees a command other than 0.
    board_->Bus().Write32(kCommand, command);
    Run(200);
    ASSERT_EQ(board_->Bus().Read32(kCommand), 0u) << "the probe took the command";
  }

  std::vector<std::uint8_t> Sdram(std::uint32_t address, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    EXPECT_TRUE(board_->Peek(address, bytes));
    return bytes;
  }
  void FillSdram(std::uint32_t address, std::size_t count, std::uint8_t value) {
    // Writes the board's memory directly, with no bounds check: the address must not lie below the
    // SDRAM base, nor the range run past its end.
    std::fill_n(board_->Sdram().begin() + (address - formats::board760::kSdramBase), count, value);
  }

  /// The frame bytes that differ from `blank`, by their offset.
  std::map<std::size_t, std::uint8_t> Changed(std::size_t count, std::uint8_t blank) {
    std::map<std::size_t, std::uint8_t> changed;
    const std::vector<std::uint8_t> frame = Sdram(kFrame, count);
    // A byte rewritten with the blank value goes unnoticed, so a test needs a blank that its
    // drawing does not produce.
    for (std::size_t i = 0; i < frame.size(); ++i) {
      if (frame[i] != blank) changed[i] = frame[i];
    }
    return changed;
  }

  static inline std::map<std::string, std::unique_ptr<orvek::test::TemporaryFolder>> folders_;
  static inline std::map<std::string, std::vector<std::uint8_t>> probes_;
  // Members are destroyed in reverse order, so the loader goes before the board and the board
  // before its folder.
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

constexpr Build kG2{"760g2", 646, false}, kG{"760g", 646, true}, kC{"760c", 686, true},
    kQ{"760q", 688, false};

TEST_F(SmallDisplay, TheLogicalTopLeftLandsWhereEachBuildAndMountingPutIt) {
  struct Case {
    Build build;
    std::uint8_t setting;
    std::size_t byte;
    std::uint8_t value;  ///< With the rest of the frame 0.
  };
  // The even pixel of a pair is the low half of its byte. Byte 38399 with 0xF0 is the bottom right
  // pixel, byte 0 with 0x0F the top left, byte 38240 = 239 * 160 the bottom left, and byte 159
  // with 0xF0 the top right.
  for (const Case& c : {Case{kG2, 0xFE, 38399, 0xF0}, Case{kG2, 2, 0, 0x0F},
                        Case{kG, 0xFE, 38240, 0x0F}, Case{kG, 2, 319 / 2, 0xF0}}) {
    Open(c.build, c.setting);
    FillSdram(kFrame, kFrameBytes4, 0);
    Ask(kPixel, 0xF0, {0, 0});
    if (c.build.vertical) {
      EXPECT_TRUE(Changed(kFrameBytes4, 0).empty()) << "fw760g shows nothing before draw_buff";
      // This build draws into a buffer of its own. Zeroing it removes whatever it held, which
      // kShow would bring to the frame as further changed bytes; it also wipes the first pixel, so
      // that is drawn again.
      FillSdram(formats::board760::kSdramBase + 0x619000, kFrameBytes4, 0);
      Ask(kPixel, 0xF0, {0, 0});
      Ask(kShow);
    }
    EXPECT_EQ(Changed(kFrameBytes4, 0), (std::map<std::size_t, std::uint8_t>{{c.byte, c.value}}))
        << c.build.board << ", setting " << int(c.setting);
  }

  // Here a pixel is a whole byte that holds the colour unchanged. Offset 319 is the end of the
  // first row, and the pixel arrives without kShow although the build is vertical.
  Open(kC, 0xFE);
  FillSdram(kFrame, 320 * 240, 0);
  Ask(kPixel, 77, {0, 0});
  EXPECT_EQ(Changed(320 * 240, 0), (std::map<std::size_t, std::uint8_t>{{319, 77}}));
}

TEST_F(SmallDisplay, GreyLevelFifteenShowsThirtyOfThirtyOne) {
  Open(kG2, 2);
  // Each palette word holds two levels, the even one in the low half, so word 7 has levels 14 and
  // 15. Level n is 2n in each of three five-bit fields: 14 gives 28, and 15 gives 30 rather than
  // 31.
  const std::uint32_t entries = board_->Bus().Read32(lcd::kBase + lcd::kPalette + 7 * 4);
  const std::uint32_t thirty = 30 | 30 << 5 | 30 << 10;
  EXPECT_EQ(entries, (thirty << 16) | (28 | 28 << 5 | 28 << 10)) << "levels 14 and 15";
  EXPECT_EQ(board_->Bus().Read32(lcd::kBase + lcd::kPalette), 0u | (2 | 2 << 5 | 2 << 10) << 16);
}

TEST_F(SmallDisplay, AnUnknownBoardSettingDrawsNoTextYetClears) {
  for (const Build& build : {kG2, kG}) {
    Open(build, 0x00);
    // Starting from 0 proves that the white comes from the clear; two pixels of level 15 make
    // 0xFF.
    FillSdram(kFrame, kFrameBytes4, 0);
    Ask(kClear);
    EXPECT_TRUE(Changed(kFrameBytes4, 0xFF).empty()) << build.board << ": white, level 15";
    Ask(kText);
    // Colour 0 on white would change half a byte if it were drawn. The kShow after it is for the
    // vertical build, whose drawing would otherwise stay out of the frame.
    Ask(kPixel, 0, {10, 10});
    Ask(kShow);
    EXPECT_TRUE(Changed(kFrameBytes4, 0xFF).empty()) << build.board << " drew";
  }
}

TEST_F(SmallDisplay, AClearOfTheColourBoardWritesItsFrameAndNothingBeyond) {
  Open(kQ, 0xFE);
  // Two bytes a pixel make 153,600, and the 64 bytes after them catch a clear that runs too far.
  const std::size_t around = 320 * 240 * 2 + 64;
  FillSdram(kFrame, around, 0xA5);
  Ask(kClear);
  const std::map<std::size_t, std::uint8_t> written = Changed(around, 0xA5);
  // The last check dereferences rbegin, which an empty map does not allow.
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.size(), 38400u * 4) << "38,400 words";
  // 153,600 different offsets whose highest is 153,599 can only be the whole frame from 0, without
  // a gap.
  EXPECT_EQ(written.rbegin()->first, 38400u * 4 - 1);
}

}  // namespace
}  // namespace orvek::firmware
