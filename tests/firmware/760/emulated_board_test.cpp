/*
 * Boots panel firmware on an emulated 760 board and checks what shows on its display, on serial
 * port 1 and in memory. The suite builds one set of images per orientation; a test opens a fresh
 * board, installs images straight into its flash and then powers it up. Serial bytes and touches
 * are injected between runs of emulated time, and the outcome is read after a run long enough for
 * the firmware to react. Where the display cannot tell enough, tests find a firmware variable by
 * its symbol and read the memory there. A probe program can also take the firmware's place and
 * leave its findings at a fixed address.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/application_header.h"
#include "formats/flash_map.h"
#include "formats/pc_link.h"
#include "raster/frame_surface.h"
#include "raster/palette.h"
#include "raster/pixel_image.h"
#include "raster/text.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using emulator::Board760;
using emulator::Milliseconds;
using formats::FontSize;
using formats::kLargeFlashMap;

using test::CellText;

/// What the PC at the other end of serial port 1 has received.
struct Pc : emulator::SerialPeer {
  // Grows until Open() clears it, so a test compares the whole conversation since the board was
  // opened, not just the latest answer.
  std::vector<std::uint8_t> got;
  void Transmitted(std::uint8_t byte, const emulator::SerialFrame&) override {
    got.push_back(byte);
  }
};

// An application that is nothing but its header, with no screens. The two orientations differ in
// one field, so a mismatch message can come from that field alone.
std::vector<std::uint8_t> Application(formats::Orientation orientation) {
  formats::ApplicationHeader header;
  header.common.panelPartLength = sizeof header;
  header.common.productId = 523;
  header.extension.orientation = orientation;
  return {formats::StartOf(header), formats::EndOf(header)};
}

// Follows the download or upload command byte. The panel acknowledges the download command by
// itself, but hands over to the boot loader only once these four bytes have come.
constexpr std::uint8_t kWord[] = {'T', 'E', 'V', 'O'};

// Expected for both kinds of mismatch: a vertical application on a horizontal panel and the
// reverse.
const std::vector<CellText> kMismatch = {
    {5, 2, FontSize::Font10x14, "Orientation mismatch."},
    {5, 3, FontSize::Font10x14, "Please download application and firmware."}};

// Holds one board at a time. A test calls Open() first, since it creates the board and selects the
// orientation, then installs images, then calls Start(). Calling Open() again within a test gives
// a new board with none of the old one's state.
class EmulatedPanel : public testing::Test {
 protected:
  // The firmware build's images of an empty project, in both orientations.
  static void SetUpTestSuite() {
    // The bool is also the array index: false fills slot 0 with the horizontal build, true fills
    // slot 1 with the vertical one, the slots that Images() picks from.
    for (const bool vertical : {false, true}) {
      homes[vertical] = std::make_unique<orvek::test::TemporaryHome>();
      images[vertical] = test::BuildPanelImages(*homes[vertical], vertical);
    }
  }
  // Drops the folders when the suite ends; as static members they would otherwise live until the
  // program exits.
  static void TearDownTestSuite() {
    homes[0].reset();
    homes[1].reset();
  }

  void Open(bool vertical) {
    vertical_ = vertical;
    // The boot loader was constructed on the board, so it goes first. The board goes before its
    // state folder is replaced below.
    loader_.reset();
    board_.reset();
    pc_.got.clear();
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel(vertical ? "760txp" : "760tx"),
                                        emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    board_->Uart1().Connect(&pc_);
  }

  const test::PanelImages& Images() const { return images[vertical_ ? 1 : 0]; }
  // Writes flash directly, without a serial download. It also works on a board that is already
  // running; the tests then power-cycle it so that start-up finds the new image.
  void Install(const formats::FlashArea& area, const std::vector<std::uint8_t>& image) {
    emulator::InstallImage(board_->Flash(), area, image);
  }
  // The firmware's orientation comes from Open(), the application's from the argument. Passing a
  // different one here is how a test sets up a mismatch.
  void InstallAll(formats::Orientation orientation) {
    Install(kLargeFlashMap.firmware, Images().firmware);
    Install(kLargeFlashMap.ladder, Images().ladder);
    Install(kLargeFlashMap.application, Application(orientation));
  }

  /// Powers the board up, and lets start-up run its course.
  void Start() {
    board_->PowerUp();
    // KeepsTheClockRunningOverAPowerCycle counts this start-up time in its bounds, so a change
    // here must be carried over there.
    Run(3500);
  }
  // The Board760 object stays, so images in flash and the contents of the EEPROM are still there
  // at the next start.
  void PowerCycle() {
    board_->PowerDown();
    Start();
  }

  // An unexpected stop of the board is a fatal failure, but the assertion returns from this helper
  // alone: the calling test carries on with its next statement.
  void Run(int milliseconds) {
    const auto& stop = board_->Run(Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  }
  // Each byte gets 2 ms of running, so the firmware can fetch it from the receive register before
  // the next arrives. Sending the four bytes of kWord thus takes 8 ms of emulated time.
  void Send(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
      board_->Uart1().Receive(byte);
      Run(2);
    }
  }
  void Send(std::uint8_t byte) { Send(std::span(&byte, 1)); }

  // A missing symbol is recorded as a failure and yields address 0, so the test goes on and its
  // later reads mean nothing.
  std::uint32_t Symbol(const char* name) {
    const auto address = test::SymbolAddress(Images().firmwareElf, name);
    EXPECT_TRUE(address) << name;
    return address.value_or(0);
  }
  // The result has `count` bytes even if the read fails, so callers can index it without a check
  // of their own.
  std::vector<std::uint8_t> Peek(std::uint32_t address, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    EXPECT_TRUE(board_->Peek(address, bytes));
    return bytes;
  }

  /// Whether the display shows exactly these texts on the firmware's background, in the fonts of
  /// the board's flash and the screen's orientation.
  testing::AssertionResult Shows(const std::vector<CellText>& texts) {
    return test::ShowsOnly(*board_, texts, vertical_);
  }

  inline static std::unique_ptr<orvek::test::TemporaryHome> homes[2];
  inline static test::PanelImages images[2];

  // Members are destroyed from the last to the first: the boot loader, then the board, then the
  // state folder, and last the peer that the board's port points to.
  Pc pc_;
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
  bool vertical_ = false;
};

// Each stage supplies what the last message asked for and so uncovers the next check of start-up:
// first the ladder, then the application, then the application's orientation.
TEST_F(EmulatedPanel, ShowsWhatKeepsItFromRunning) {
  Open(false);
  Install(kLargeFlashMap.firmware, Images().firmware);
  Start();
  EXPECT_TRUE(Shows({{5, 4, FontSize::Font10x14, "No ladder found"},
                     {5, 6, FontSize::Font10x14, "Download ladder"}}));

  Install(kLargeFlashMap.ladder, Images().ladder);
  PowerCycle();
  EXPECT_TRUE(Shows({{2, 3, FontSize::Font5x7, "                            "},
                     {5, 4, FontSize::Font10x14, "No setup loaded."},
                     {5, 6, FontSize::Font10x14, "Download application."}}));

  Install(kLargeFlashMap.application, Application(formats::Orientation::Vertical));
  PowerCycle();
  EXPECT_TRUE(Shows(kMismatch));
}

TEST_F(EmulatedPanel, ShowsTheMismatchOfAHorizontalApplicationUpright) {
  Open(true);
  InstallAll(formats::Orientation::Horizontal);
  Start();
  EXPECT_TRUE(Shows(kMismatch));
}

TEST_F(EmulatedPanel, HandsADownloadToTheBootLoaderOnlyAfterTheWord) {
  Open(false);
  InstallAll(formats::Orientation::Horizontal);
  Start();
  Send(static_cast<std::uint8_t>(formats::PcLinkCommand::Application));
  Run(100);
  // After 100 ms there is still just the acknowledgement, which shows that the command alone does
  // not start the download.
  EXPECT_EQ(pc_.got, (std::vector<std::uint8_t>{0xF0}));
  Send(kWord);
  Run(300);
  EXPECT_EQ(pc_.got, (std::vector<std::uint8_t>{0xF0, 0xEE})) << "the boot loader answers";
  EXPECT_TRUE(Shows({{5, 4, FontSize::Font10x14, "Receiving application"},
                     {5, 6, FontSize::Font10x14, "on IBM port."}}));
}

TEST_F(EmulatedPanel, UploadsTheApplicationAsItLiesInFlash) {
  Open(false);
  InstallAll(formats::Orientation::Horizontal);
  Start();
  Send(static_cast<std::uint8_t>(formats::PcLinkCommand::Upload));
  Send(kWord);
  Run(500);
  const std::vector<std::uint8_t>& got = pc_.got;
  // The header-only application fits into one data frame. The two bytes ahead of it are the
  // answers checked next, and the end frame follows although the PC has not answered the data
  // frame.
  ASSERT_EQ(got.size(), 2u + sizeof(formats::UploadFrame) + sizeof(formats::UploadEndFrame));
  EXPECT_EQ(got[0], 0xBD);
  EXPECT_EQ(got[1], 0xBB);
  // A view into the received bytes, as is the end frame found behind it. Both are used before the
  // PC sends again, because a further byte from the panel may make the vector reallocate.
  const auto& frame = formats::RecordAt<formats::UploadFrame>(&got[2]);
  const std::uint8_t* flash = &board_->Flash().Contents()[kLargeFlashMap.application.start];
  EXPECT_EQ(std::memcmp(frame.data, flash, sizeof frame.data), 0);
  EXPECT_EQ(frame.check, formats::CheckByte(frame.data));
  const auto& end = formats::RecordAfter<formats::UploadEndFrame>(frame);
  EXPECT_EQ(end.marker, formats::UploadEndFrame::kMarker);
  EXPECT_EQ(end.check, frame.check);

  Send(formats::kEndOfSession);
  Run(3000);
  // Three seconds after the end of the session the count is unchanged, so the panel has sent
  // nothing more.
  EXPECT_EQ(got.size(), 2u + sizeof(formats::UploadFrame) + sizeof(formats::UploadEndFrame));
  // The application of the test has no screens.
  EXPECT_TRUE(Shows({{4, 2, FontSize::Font10x14, "Screen not defined "}}))
      << "the firmware runs again";
}

// The PC answers a frame with its 1 and, at once, a byte that the panel ignores: two bytes a byte
// time apart, which the receive register holds one at a time. The answers come at delays that
// step through a whole tick period, so that one of them falls wherever the tick happens to be.
TEST_F(EmulatedPanel, AnUploadTakesEachOfTwoBytesThatThePcSendsBackToBack) {
  constexpr std::size_t kFrames = 21;
  // The 20 answers come after 0, 5, 10 and so on up to 95 us, which covers a 100-us tick period in
  // steps of 5 us.
  constexpr std::uint64_t kStepMicroseconds = 5;
  static_assert(kFrames * kStepMicroseconds >= 100, "the steps span the 100-us tick");
  struct AnsweringPc : emulator::SerialPeer {
    // Set after Open(), which creates the board; the answer event dereferences it.
    Board760* board = nullptr;
    std::vector<std::uint8_t> got;
    std::size_t answered = 0;
    emulator::Event answer{[this] {
      board->Uart1().Receive(formats::kFrameAccepted);
      board->Uart1().Receive(0x00);
    }};
    void Transmitted(std::uint8_t byte, const emulator::SerialFrame&) override {
      got.push_back(byte);
      const std::size_t frames = (got.size() - 2) / sizeof(formats::UploadFrame);
      // Behind the first two bytes, a data frame is complete whenever the count is a multiple of
      // its size. The size test also discards the wrapped difference while fewer than two bytes
      // are there. The last frame gets no answer, since the end frame follows it unasked.
      if (got.size() > 2 && (got.size() - 2) % sizeof(formats::UploadFrame) == 0 &&
          frames < kFrames) {
        board->Queue().ScheduleIn(answer, emulator::Microseconds(answered++ * kStepMicroseconds));
      }
    }
  } pc;

  Open(false);
  Install(kLargeFlashMap.firmware, Images().firmware);
  Install(kLargeFlashMap.ladder, Images().ladder);
  std::vector<std::uint8_t> application = Application(formats::Orientation::Horizontal);
  // Pads the header with 0x5A to exactly 21 frames of data, which is why InstallAll(), with its
  // header-only application, is not used here.
  application.resize(kFrames * formats::UploadFrame::kDataLength, 0x5A);
  Install(kLargeFlashMap.application, application);
  Start();
  pc.board = board_.get();
  board_->Uart1().Connect(&pc);
  Send(static_cast<std::uint8_t>(formats::PcLinkCommand::Upload));
  Send(kWord);
  // Allows 120 ms a frame and 500 ms on top: 21 * 120 + 500 = 3020 ms.
  Run(int(kFrames) * 120 + 500);
  EXPECT_EQ(pc.answered, kFrames - 1);
  ASSERT_EQ(pc.got.size(),
            2 + kFrames * sizeof(formats::UploadFrame) + sizeof(formats::UploadEndFrame))
      << "the upload stopped after frame " << pc.answered;
  // The local peer ends with this test body while the board lives on in the fixture, so the port
  // goes back to the fixture's peer.
  board_->Uart1().Connect(&pc_);
}

// With nothing but the firmware installed, the panel still sends its two answers, one data frame
// and the end frame. The start-up message at the end shows that it has restarted without the PC
// closing the session.
TEST_F(EmulatedPanel, AnUploadFromAPanelWithoutLadderEndsAfterTheSilence) {
  Open(false);
  Install(kLargeFlashMap.firmware, Images().firmware);
  Start();
  Send(static_cast<std::uint8_t>(formats::PcLinkCommand::Upload));
  Send(kWord);
  Run(500);
  ASSERT_EQ(pc_.got.size(), 2u + sizeof(formats::UploadFrame) + sizeof(formats::UploadEndFrame));
  // The PC says nothing more: after 10 s the panel starts again.
  Run(11000);
  EXPECT_TRUE(Shows({{5, 4, FontSize::Font10x14, "No ladder found"},
                     {5, 6, FontSize::Font10x14, "Download ladder"}}));
}

TEST_F(EmulatedPanel, KeepsTheClockRunningOverAPowerCycle) {
  Open(false);
  // The comparison below uses the time of day alone; a run across midnight would make the
  // difference negative.
  board_->Clock().SetValues({0x00, 0x00, 0x12, 0x28, 0x12, 0x02, 0x26, 0});  // far from midnight
  InstallAll(formats::Orientation::Horizontal);
  Start();
  const std::uint32_t time = Symbol("Sys_Reg_Arry") + 26;
  const std::vector<std::uint8_t> before = Peek(time, 5);
  Run(3000);
  PowerCycle();
  const std::vector<std::uint8_t> after = Peek(time, 5);
  // Hours, minutes and seconds lie in every other byte: 12, 0 and 5 give 12 * 3600 + 5 = 43205.
  const auto seconds = [](const std::vector<std::uint8_t>& t) {
    return t[0] * 3600 + t[2] * 60 + t[4];
  };
  // 3 s of running, then the start-up of 3.5 s after the power cycle.
  EXPECT_GE(seconds(after) - seconds(before), 6) << "the clock lost time";
  // 3 + 3.5 = 6.5 s pass between the readings, which whole seconds show as 6 or 7; the upper bound
  // leaves one second more.
  EXPECT_LE(seconds(after) - seconds(before), 8);
}

// Reads a register of the EEPROM into SDRAM, then writes the next value into it.
constexpr const char* kEepromProbe = R"(
#include "firmware/760/registers.h"
#include "firmware/common/board.h"
using namespace orvek::firmware;
int main() {
  using namespace board760;
  MakeOutput(gpio::A, 1u << line::kClockEnable | 1u << line::kSerialClock | 1u << line::kSerialData);
  auto* report = reinterpret_cast<volatile std::uint8_t*>(0xC1F00000);
  std::uint8_t value[2] = {};
  report[0] = static_cast<std::uint8_t>(board::ReadEeprom(0x0042, value));
  report[1] = value[0];
  report[2] = value[1];
  const std::uint8_t next[2] = {static_cast<std::uint8_t>(value[0] + 1), 0x5A};
  report[3] = board::WriteEeprom(0x0042, next) ? 1 : 0;
  report[4] = 0xD0;
  for (;;) {
  }
}
)";

TEST_F(EmulatedPanel, KeepsAnEepromRegisterOverAPowerCycle) {
  orvek::test::TemporaryFolder probeFolder;
  const std::vector<std::uint8_t> probe = test::LinkProbe(probeFolder.Get(), kEepromProbe);
  Open(false);
  // The probe takes the firmware's place and runs afresh at each power-up. No ladder or
  // application is needed.
  Install(kLargeFlashMap.firmware, probe);
  Start();
  // The report holds the count of bytes read, the two bytes, the success of the write, and a mark
  // that the probe got to its end. This first run reads 0xFF, so it stores 0xFF + 1, which wraps
  // to 0x00, and 0x5A for the next run to find.
  EXPECT_EQ(Peek(0xC1F00000, 5), (std::vector<std::uint8_t>{2, 0xFF, 0xFF, 1, 0xD0}))
      << "a new EEPROM reads all ones";
  PowerCycle();
  EXPECT_EQ(Peek(0xC1F00000, 5), (std::vector<std::uint8_t>{2, 0x00, 0x5A, 1, 0xD0}))
      << "the value written before the power cycle";
  PowerCycle();
  EXPECT_EQ(Peek(0xC1F00000, 5), (std::vector<std::uint8_t>{2, 0x01, 0x5A, 1, 0xD0}));
}

TEST_F(EmulatedPanel, ATouchLandsWithinTwoPixelsAfterTheCalibration) {
  struct Touch {
    raster::Point glass;   ///< Where the finger is, on the display as it is wired.
    raster::Point screen;  ///< Where the application sees it.
  };
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    Open(vertical);
    InstallAll(vertical ? formats::Orientation::Vertical : formats::Orientation::Horizontal);
    // Spoil the stored calibration, so that only a new one can place the touches.
    const formats::TouchCalibration spoilt = {1, 0, 1, 0};
    // Must follow Open(), which brings a new flash, and precede the power-up.
    std::memcpy(&board_->Flash().Contents()[kLargeFlashMap.touchCalibration.start], &spoilt,
                sizeof spoilt);

    emulator::TouchController& touch = *board_->Touch();
    // A finger held down during power-up brings up the calibration, so the test powers the board
    // itself instead of calling Start().
    touch.Touch({400, 300});
    board_->PowerUp();
    Run(1300);
    // The crosses, where the calibration draws them on the glass.
    for (const raster::Point cross :
         {raster::Point{vertical ? 39 : 40, 560}, raster::Point{760, 40}}) {
      // Upright, screen y is 799 minus the glass's x. A cross at screen y 40 therefore lies at 759
      // on the glass, and one at 760 lies at 39.
      touch.Touch({vertical && cross.x == 760 ? 759 : cross.x, cross.y});
      Run(2500);
      touch.Release();
      Run(300);
    }
    Run(4000);

    // On the vertical panel the glass's y becomes screen x: glass (100, 500) is seen at (500, 799
    // - 100) = (500, 699).
    const Touch touches[] = {
        {{100, 500}, vertical ? raster::Point{500, 699} : raster::Point{100, 500}},
        {{700, 100}, vertical ? raster::Point{100, 99} : raster::Point{700, 100}},
    };
    const std::uint32_t queue = Symbol("_ZN5orvek8firmware5touch18KeyBufferIntrBasedE");
    // The newest point of the touch queue, taken before the application's key tasks use it up.
    const auto queued = [&]() -> std::optional<raster::Point> {
      const std::vector<std::uint8_t> entries = Peek(queue, 32);
      std::optional<raster::Point> newest;
      for (std::size_t i = 0; i < entries.size(); i += 4) {
        // Entries are little-endian with x in the upper half: 0x006401F4 is the point (100, 500).
        // All bits set marks a lift, not a point.
        const std::uint32_t entry = entries[i] | entries[i + 1] << 8 | entries[i + 2] << 16 |
                                    std::uint32_t{entries[i + 3]} << 24;
        if (entry != 0xFFFFFFFF) newest = raster::Point{int(entry >> 16), int(entry & 0xFFFF)};
      }
      return newest;
    };
    std::vector<raster::Point> points;
    for (const Touch& t : touches) {
      const std::optional<raster::Point> before = queued();
      touch.Touch({t.glass.x, t.glass.y});
      std::optional<raster::Point> point;
      // Looks every 5 ms, for up to 300 ms, until a point differs from the one seen before the
      // press. The scan covers all eight slots whatever the write position, so an older point may
      // still be among them.
      for (int step = 0; step < 60 && (!point || point == before); ++step) {
        Run(5);
        point = queued();
      }
      if (point) points.push_back(*point);
      touch.Release();
      Run(200);
    }
    ASSERT_EQ(points.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_LE(std::abs(points[i].x - touches[i].screen.x), 2) << i;
      EXPECT_LE(std::abs(points[i].y - touches[i].screen.y), 2) << i;
    }
  }
}

// A quick click is pressed and released before the controller can measure it. The touch that
// follows must still land, whatever the taps and drags before it.
TEST_F(EmulatedPanel, TakesTouchesAfterAZeroLengthTapATenMillisecondTapAndADrag) {
  Open(false);
  InstallAll(formats::Orientation::Horizontal);
  Start();
  emulator::TouchController& touch = *board_->Touch();
  const std::uint32_t queue = Symbol("_ZN5orvek8firmware5touch18KeyBufferIntrBasedE");
  const auto queued = [&] {
    // Eight entries, then the write position.
    const std::vector<std::uint8_t> bytes = Peek(queue, 33);
    std::vector<std::uint32_t> entries;
    // Stops at the write position, so leftovers in the slots behind it are not mistaken for new
    // entries.
    for (std::size_t i = 0; i < std::size_t{bytes[32]} * 4; i += 4) {
      entries.push_back(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                        std::uint32_t{bytes[i + 3]} << 24);
    }
    return entries;
  };
  const auto at = [](int x, int y) { return std::uint32_t(x) << 16 | std::uint32_t(y); };
  constexpr std::uint32_t kLifted = 0xFFFFFFFF;

  // No time passes between press and release, so this tap must leave no entry.
  touch.Touch({100, 100});
  touch.Release();
  Run(100);
  touch.Touch({200, 200});
  Run(10);
  touch.Release();
  Run(100);
  touch.Touch({300, 300});
  Run(20);
  // Five moves of 20 pixels, 5 ms apart. The drag is expected to add no points of its own: just
  // the one where it began, and its lift.
  for (int x = 320; x <= 400; x += 20) {
    touch.Touch({x, 300});
    Run(5);
  }
  touch.Release();
  Run(100);
  // Still held when the queue is read, so its point has no lift after it: 2 + 2 + 1 = 5 entries.
  touch.Touch({500, 400});
  Run(100);

  const std::vector<std::uint32_t> entries = queued();
  ASSERT_EQ(entries.size(), 5u) << "a point and a lift for each measured touch";
  const std::uint32_t expected[] = {at(200, 200), kLifted, at(300, 300), kLifted, at(500, 400)};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (expected[i] == kLifted) {
      EXPECT_EQ(entries[i], kLifted) << i;
      continue;
    }
    EXPECT_LE(std::abs(int(entries[i] >> 16) - int(expected[i] >> 16)), 2) << i;
    EXPECT_LE(std::abs(int(entries[i] & 0xFFFF) - int(expected[i] & 0xFFFF)), 2) << i;
  }
}

// A pen lifted at any moment of the measurement leaves the queue with a lift after each point it
// took, so that the key tasks never wait for a lift that has come and gone.
TEST_F(EmulatedPanel, ATapLiftedWhileItIsMeasuredIsFollowedByItsLift) {
  Open(false);
  InstallAll(formats::Orientation::Horizontal);
  Start();
  emulator::TouchController& touch = *board_->Touch();
  const std::uint32_t queue = Symbol("_ZN5orvek8firmware5touch18KeyBufferIntrBasedE");
  constexpr std::uint32_t kLifted = 0xFFFFFFFF;
  int measured = 0;
  // Tries 49 tap lengths, from 0 to 12 ms in steps of 250 us, so that the lift falls at different
  // moments of the measurement.
  for (std::uint64_t length = 0; length <= emulator::Milliseconds(12);
       length += emulator::Microseconds(250)) {
    SCOPED_TRACE(length);
    // Byte 32, behind the eight 4-byte entries, is the write position. Clearing it makes the count
    // read below belong to this tap alone.
    board_->Bus().Write8(queue + 32, 0);  // empties the queue, as the key tasks do
    touch.Touch({200, 200});
    ASSERT_FALSE(board_->Run(length));
    touch.Release();
    Run(30);
    const std::vector<std::uint8_t> bytes = Peek(queue, 33);
    const std::size_t entries = bytes[32];
    // A tap too short to be measured leaves nothing, a measured one its point and its lift. One
    // entry would be a point whose lift got lost.
    ASSERT_TRUE(entries == 0 || entries == 2) << entries << " entries";
    if (entries == 0) continue;
    ++measured;
    const std::uint32_t last =
        bytes[4] | bytes[5] << 8 | bytes[6] << 16 | std::uint32_t{bytes[7]} << 24;
    EXPECT_EQ(last, kLifted);
  }
  // Without this, the test would pass even if no tap had been long enough to be measured.
  EXPECT_GT(measured, 0);
}

}  // namespace
}  // namespace orvek::firmware
