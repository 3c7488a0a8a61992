// The keypads of the two 320 x 240 keypad boards, scan by scan on their emulated boards: fw760q's
// six keys beside its touch screen and fw760k's 24 keys with their LEDs.
#include <gtest/gtest.h>

#include <memory>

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

// The mailbox shared with the probe: word 0 holds the command, word 1 its value, words 2 and 3 the
// answer. The probe's text spells out the same address, so the two change together.
constexpr std::uint32_t kCommand = 0xC1F00000;
// These numbers are compared as plain literals inside kProbe. Zero is no command: it is what the
// probe waits on and what it writes back when it is done.
enum Command : std::uint32_t { kScan = 1, kEmpty = 2, kTouchHeld = 3, kLeds = 4 };
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// One scan, one emptied buffer, the touch screen held or let go, or the LEDs, for each command.
constexpr const char* kProbe = R"(
#include "firmware/760/handlers.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/task_interpreter.h"
#include "firmware/common/touch.h"
using namespace orvek::firmware;
int main() {
  auto* command = reinterpret_cast<volatile std::uint32_t*>(0xC1F00000);
  for (;;) {
    const std::uint32_t asked = command[0];
    if (asked == 0) continue;
    if (asked == 1) board760::KeyScan();
    if (asked == 2) {
      for (volatile std::uint32_t& entry : KeyBuffer.entries) entry = kNoKey;
      KeyBuffer.writePtr = 0;
    }
    if (asked == 3) touch::Touch_Hold = static_cast<std::uint8_t>(command[1]);
    if (asked == 4) {
      LED_0 = static_cast<std::uint8_t>(command[1]);
      board760::RefreshLed();
    }
    command[2] = KeyBuffer.entries[0];
    command[3] = KeyBuffer.writePtr;
    command[0] = 0;
  }
}
)";

// Linking a probe is done once for each board and shared through the static members, while the
// state folder, board and loader are made anew by Open for every test.
class SmallKeypad : public testing::Test {
 protected:
  static void TearDownTestSuite() {
    folders_[0].reset();
    folders_[1].reset();
  }

  // Index 1 and product 722 stand for the board with LEDs, index 0 and product 688 for the one
  // with a touch screen. The image goes into flash before power-up, and the 100 ms afterwards let
  // the probe reach its loop before the first command.
  void Open(bool leds) {
    const int n = leds ? 1 : 0;
    if (!folders_[n]) {
      folders_[n] = std::make_unique<orvek::test::TemporaryFolder>();
      probes_[n] = test::LinkProbe(folders_[n]->Get(), kProbe, leds ? 722 : 688);
    }
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel(leds ? "760k" : "760q"),
                                        emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    emulator::InstallImage(board_->Flash(), formats::kSmallFlashMap.firmware, probes_[n]);
    board_->PowerUp();
    Run(100);
  }

  // A failed ASSERT leaves only this method, so a caller carries on after a stopped board and may
  // report further failures.
  void Run(int milliseconds) {
    const auto& stop = board_->Run(Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  }

  /// The first entry of the key buffer and its write position after the command.
  std::pair<std::uint32_t, std::uint32_t> Ask(Command command, std::uint32_t value = 0) {
    // The value goes in first, because the probe acts as soon as it sees word 0 change.
    board_->Bus().Write32(kCommand + 4, value);
    board_->Bus().Write32(kCommand, command);
    Run(2);
    // The probe clears word 0 after writing its answer, so a zero here also means that words 2 and
    // 3 belong to this command.
    EXPECT_EQ(board_->Bus().Read32(kCommand), 0u) << "the probe took the command";
    return {board_->Bus().Read32(kCommand + 8), board_->Bus().Read32(kCommand + 12)};
  }
  /// Scans `scans` times with the key held, then lets it go for four scans.
  std::pair<std::uint32_t, std::uint32_t> Hold(int key, int scans) {
    // Emptying the buffer first makes the answer this key's alone: an accepted key 5 gives {5, 1},
    // a hold that is too short {kNone, 0}.
    Ask(kEmpty);
    board_->Keys()->Press(key);
    std::pair<std::uint32_t, std::uint32_t> seen;
    for (int scan = 0; scan < scans; ++scan) seen = Ask(kScan);
    board_->Keys()->Release(key);
    // These scans let the release settle before the next Hold; the pair returned was taken while
    // the key was still down.
    for (int scan = 0; scan < 4; ++scan) Ask(kScan);
    return seen;
  }

  static inline std::unique_ptr<orvek::test::TemporaryFolder> folders_[2];
  static inline std::vector<std::uint8_t> probes_[2];
  // Members are destroyed in reverse order, so the loader goes before the board it refers to, and
  // the board before its state folder.
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

TEST_F(SmallKeypad, TheTouchBoardTakesAKeyHeldForFourScansAndNoneWhileTheScreenIsTouched) {
  Open(false);
  EXPECT_EQ(Hold(5, 3), (std::pair{kNone, 0u})) << "30 ms";
  EXPECT_EQ(Hold(5, 4), (std::pair{5u, 1u})) << "40 ms";
  for (int key = 1; key <= 6; ++key) EXPECT_EQ(Hold(key, 4).first, std::uint32_t(key));
  Ask(kTouchHeld, 1);
  EXPECT_EQ(Hold(2, 8), (std::pair{kNone, 0u})) << "while touched";
  Ask(kTouchHeld, 0);
  // Eight scans are twice what a key needs, yet the write position is 1: a key held this long is
  // entered once.
  EXPECT_EQ(Hold(2, 8), (std::pair{2u, 1u}));
}

TEST_F(SmallKeypad, TheLedBoardNumbersItsTwentyFourKeysAndLightsItsLeds) {
  Open(true);
  for (int key = 1; key <= 24; ++key) {
    EXPECT_EQ(Hold(key, 4), (std::pair{std::uint32_t(key), 1u})) << "key " << key;
  }
  EXPECT_EQ(Hold(9, 3).first, kNone) << "debounced like the other";

  Ask(kLeds, 1);
  const std::uint32_t portH = formats::board760::gpio::kData[formats::board760::gpio::H];
  // The shift binds tighter than the mask, so this picks out bit 5 alone.
  EXPECT_EQ(board_->Bus().Read32(portH) >> 5 & 1, 1u) << "LED_0 = 1 lights port H bit 5";
  for (std::size_t led = 0; led < 6; ++led) EXPECT_EQ(board_->LedLit(led), led == 0);
  // 0x3E is binary 111110: bit 0 is clear and bits 1 to 5 are set, the reverse of the pattern
  // before.
  Ask(kLeds, 0x3E);
  for (std::size_t led = 0; led < 6; ++led) EXPECT_EQ(board_->LedLit(led), led != 0);
}

}  // namespace
}  // namespace orvek::firmware
