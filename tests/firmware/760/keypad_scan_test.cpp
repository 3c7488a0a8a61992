// The keypad scan of the 760 keypad boards, run scan by scan by a probe on the emulated board whose
// keys the test holds and lets go.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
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

// Shared with the probe, whose source spells the same address as a literal, so the two change
// together. The report follows the command word: four entries from offset 4, then the write
// pointer at 20.
constexpr std::uint32_t kCommand = 0xC1F00000;
// Zero is no command: the probe waits while it reads zero and writes zero once it has answered.
enum Command : std::uint32_t { kScan = 1, kScanWhileServed = 2, kEmpty = 3 };

// Scans once for each command; a key that is being served has its press tasks run, as the key task
// marks it.
constexpr const char* kKeypadProbe = R"(
#include "firmware/760/handlers.h"
#include "firmware/common/key_tasks.h"
extern "C" void CopyFirmwraeToSDRAM();
using namespace orvek::firmware;
int main() {
  CopyFirmwraeToSDRAM();
  auto* command = reinterpret_cast<volatile std::uint32_t*>(0xC1F00000);
  volatile std::uint32_t* report = command + 1;
  for (;;) {
    const std::uint32_t asked = *command;
    if (asked == 0) continue;
    if (asked == 3) {
      for (volatile std::uint32_t& entry : KeyBuffer.entries) entry = kNoKey;
      KeyBuffer.writePtr = 0;
    } else {
      KeyBuffer.pressDun = asked == 2 ? 255 : 0;
      board760::KeyScan();
    }
    for (int i = 0; i < kKeyBufferLength; ++i) report[i] = KeyBuffer.entries[i];
    report[4] = KeyBuffer.writePtr;
    *command = 0;
  }
}
)";

// Must equal the firmware's kNoKey, which the probe writes into each entry on kEmpty.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

struct Buffer {
  std::array<std::uint32_t, 4> entries;
  std::uint32_t writePtr;
  bool operator==(const Buffer&) const = default;
};

// GoogleTest prints a failed comparison through this; in hex, an entry that holds two keys reads
// as two bytes.
void PrintTo(const Buffer& buffer, std::ostream* out) {
  *out << std::hex << "{" << buffer.entries[0] << ", " << buffer.entries[1] << ", "
       << buffer.entries[2] << ", " << buffer.entries[3] << "; " << buffer.writePtr << "}";
}

class KeypadScan : public testing::Test {
 protected:
  // The probe is linked once for the suite; each Open installs it on a new board.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<orvek::test::TemporaryFolder>();
    probe_ = test::LinkProbe(folder_->Get(), kKeypadProbe);
  }
  static void TearDownTestSuite() { folder_.reset(); }

  /// A new keypad board with the board setting at flash 0x3C.
  void Open(std::uint8_t setting) {
    // The loader was built on the old board, so it goes first, and the board goes before its state
    // folder is replaced.
    loader_.reset();
    board_.reset();
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel("760"),
                                        emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    emulator::InstallImage(board_->Flash(), formats::kLargeFlashMap.firmware, probe_);
    // Set before power-up, so that the probe runs with it from the start.
    board_->Flash().Contents()[formats::board760::kBoardSettingAddress] = setting;
    board_->PowerUp();
    Run(500);
  }

  void Run(int milliseconds) {
    const auto& stop = board_->Run(Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  }

  // The probe clears the command word last, so a zero there means that the report below it is
  // complete.
  Buffer Ask(Command command) {
    board_->Bus().Write32(kCommand, command);
    Run(5);
    EXPECT_EQ(board_->Bus().Read32(kCommand), 0u) << "the probe took the command";
    Buffer buffer{};
    for (std::uint32_t i = 0; i < 4; ++i)
      buffer.entries[i] = board_->Bus().Read32(kCommand + 4 + 4 * i);
    buffer.writePtr = board_->Bus().Read32(kCommand + 20);
    return buffer;
  }

  emulator::Keypad& Keys() { return *board_->Keys(); }

  static inline std::unique_ptr<orvek::test::TemporaryFolder> folder_;
  static inline std::vector<std::uint8_t> probe_;
  // Members are destroyed in reverse order: the loader, then the board, then the folder that the
  // board was given.
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

TEST_F(KeypadScan, AHeldKeyIsOneEntryAndItsReleaseEndsTheKeyBeingServed) {
  Open(0xFE);
  Keys().Press(1);
  EXPECT_EQ(Ask(kScan), (Buffer{{1, kNone, kNone, kNone}, 1}));
  EXPECT_EQ(Ask(kScanWhileServed), (Buffer{{1, kNone, kNone, kNone}, 1})) << "held: no new entry";
  Keys().Release(1);
  // The release empties the served entry but leaves the write pointer at 1.
  EXPECT_EQ(Ask(kScanWhileServed), (Buffer{{kNone, kNone, kNone, kNone}, 1}));

  // Two keys of two scan lines: key 2 (line 0, return 1) low, key 7 (line 1, return 2) high.
  Ask(kEmpty);
  Keys().Press(2);
  Keys().Press(7);
  // Keys down in the same scan share one entry: 7 << 8 | 2 is 0x0702.
  EXPECT_EQ(Ask(kScan), (Buffer{{0x0702, kNone, kNone, kNone}, 1}));
  Keys().ReleaseAll();
  // kEmpty resets only the entries and the write pointer, so a scan sees the keys up before the
  // next ones go down.
  Ask(kScan);

  // Three entries wait: a fourth key is dropped.
  Ask(kEmpty);
  // These scans run with no key being served, so the releases leave the entries waiting.
  for (const int key : {1, 2, 3, 4}) {
    Keys().Press(key);
    Ask(kScan);
    Keys().Release(key);
    Ask(kScan);
  }
  EXPECT_EQ(Ask(kScan), (Buffer{{1, 2, 3, kNone}, 3}));
}

TEST_F(KeypadScan, TheAlternativeLayoutSwapsTheKeysOfEachGroupOfEightInPairs) {
  struct Case {
    int key;
    std::uint32_t code;
  };
  // Counted from 0 within its group of eight, a key's place is XORed with 5 in the second layout:
  // key 13 is place 4 of the group 9 to 16, 4 ^ 5 is 1, which is key 10.
  for (const auto& [setting, cases] :
       {std::pair{std::uint8_t{0xFE}, std::array{Case{1, 1}, Case{13, 13}, Case{24, 24}}},
        std::pair{std::uint8_t{1}, std::array{Case{1, 6}, Case{13, 10}, Case{24, 19}}}}) {
    Open(setting);
    for (const Case& c : cases) {
      Ask(kEmpty);
      Keys().Press(c.key);
      EXPECT_EQ(Ask(kScan).entries[0], c.code) << "setting " << int(setting) << ", key " << c.key;
      Keys().Release(c.key);
      // Lets the scan see the release, so that the next key is read alone.
      Ask(kScan);
    }
  }
}

}  // namespace
}  // namespace orvek::firmware
