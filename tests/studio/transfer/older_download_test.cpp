/*
 * Runs downloads to the older panel models and checks the bytes that reach the line, the texts
 * told to the user and the speed set on the port. The transfer gets its port from an opener: the
 * near end of a pseudo-terminal, or a FakeLink where a write has to fail. ScriptedPanel plays the
 * far end on its own thread. A test first lays down the script, then starts it, runs the download
 * and asks for what was heard, which waits for that thread to end.
 */
#include "studio/transfer/older_download.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "formats/check_byte.h"
#include "formats/pc_link.h"
#include "tests/studio/transfer/fake_panel.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::test {
namespace {

using namespace std::chrono_literals;
using transfer::OlderDownload;
using transfer::OlderImage;

/// The protocol's pauses pass at once; its time-outs take real time, as the line does.
class HurriedClock final : public os::Clock {
 public:
  os::Duration Now() const override {
    return std::chrono::duration_cast<os::Duration>(
               std::chrono::steady_clock::now().time_since_epoch()) +
           skipped_;
  }
  // Only the offset moves, so a deadline measured with Now still sees the pause as passed: after a
  // Sleep of 2 s, Now is at least 2 s later.
  void Sleep(os::Duration duration) override { skipped_ += duration; }
  os::DateTime LocalTime() const override { return {}; }

 private:
  os::Duration skipped_{};
};

/// A panel on the far end of a pseudo-terminal that answers as its script says: each step takes
/// so many bytes from the PC and then sends its answer.
class ScriptedPanel {
 public:
  // The other end can be opened only after grantpt and unlockpt. O_NOCTTY keeps the terminal from
  // becoming the test process's controlling one.
  ScriptedPanel() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
    EXPECT_EQ(::grantpt(master_), 0);
    EXPECT_EQ(::unlockpt(master_), 0);
  }
  ~ScriptedPanel() {
    // The thread uses master_, so it must end before the descriptor is closed. A std::thread
    // destroyed while still joinable would also end the program.
    if (thread_.joinable()) thread_.join();
    ::close(master_);
  }

  Path Device() const { return ::ptsname(master_); }

  ScriptedPanel& Then(std::size_t count, Bytes answer, std::chrono::milliseconds delay = 0ms) {
    steps_.push_back({count, std::move(answer), delay});
    return *this;
  }
  void Start() {
    thread_ = std::thread([this] {
      for (const Step& step : steps_) {
        // The 5 s are counted anew for each byte. A step that gets too few ends the script without
        // its answer, so the PC meets silence from then on.
        if (Take(step.count, 5s).size() < step.count) return;
        // The line's speed as the PC set it, read from this end of the pair.
        termios line{};
        // Zero stands for a speed not yet read, so later steps leave the first one alone. It is
        // taken before the answer lets the PC go on.
        if (speed_ == 0 && ::tcgetattr(master_, &line) == 0) speed_ = ::cfgetospeed(&line);
        std::this_thread::sleep_for(step.delay);
        if (!step.answer.empty()) {
          EXPECT_EQ(::write(master_, step.answer.data(), step.answer.size()),
                    ssize_t(step.answer.size()));
        }
      }
    });
  }
  /// What the PC sent while the script ran.
  const Bytes& Heard() {
    if (thread_.joinable()) thread_.join();
    return heard_;
  }
  /// What else the PC sends within `wait`.
  Bytes Later(std::chrono::milliseconds wait) { return Take(SIZE_MAX, wait); }
  /// The speed of the line when the PC's first bytes came.
  speed_t Speed() {
    if (thread_.joinable()) thread_.join();
    return speed_;
  }

 private:
  struct Step {
    std::size_t count;
    Bytes answer;
    std::chrono::milliseconds delay;
  };

  // Waits up to `wait` for each byte, not for all of them, and returns fewer than `count` when the
  // line falls quiet. Reading one byte at a time leaves what follows `count` to the next step.
  // Bytes caught by Later join heard_ too.
  Bytes Take(std::size_t count, std::chrono::milliseconds wait) {
    Bytes got;
    pollfd readable{.fd = master_, .events = POLLIN, .revents = 0};
    while (got.size() < count && ::poll(&readable, 1, int(wait.count())) == 1) {
      std::uint8_t byte = 0;
      if (::read(master_, &byte, 1) != 1) break;
      got.push_back(byte);
      heard_.push_back(byte);
    }
    return got;
  }

  int master_;
  speed_t speed_ = 0;
  std::vector<Step> steps_;
  Bytes heard_;
  std::thread thread_;
};

// The values wrap after 255: Counting(400, 3) has 0 at index 253.
Bytes Counting(std::size_t size, std::uint8_t from) {
  Bytes bytes(size);
  std::iota(bytes.begin(), bytes.end(), from);
  return bytes;
}

class OlderDownloadTest : public testing::Test {
 protected:
  OlderDownload Download(OlderImage image, model::ProductId product, std::size_t imageSize) {
    OlderDownload download;
    download.image = image;
    download.product = product;
    download.memoryCode = 24;
    download.applicationFile = folder / "dnld_ovk.ovz";
    download.imageSize = imageSize;
    download.drivers = {{.name = "Modbus RTU", .driver = 9}, {.name = "DF1", .driver = 12}};
    return download;
  }
  transfer::DownloadPortOpener Opener(model::ProductId product) {
    return [this, product] { return transfer::OpenDownloadPort(panel.Device(), product); };
  }
  Path Write(const char* name, const Bytes& bytes) {
    const Path file = folder / name;
    EXPECT_OK(os::ReplaceFile(file, bytes));
    return file;
  }

  TemporaryFolder folder;
  ScriptedPanel panel;
  HurriedClock clock;
  RecordingView view;
  ManualClock unused;
  FakeLink noPort{unused};
  transfer::TransferSession session{noPort, clock, view};
};

TEST_F(OlderDownloadTest, ASmallModelTakesFiftyBytesAFrameEachWithItsPlace) {
  // An image of 120 bytes, of which the trailer is not the panel's.
  const Bytes image = Counting(130, 7);
  Write("dnld_ovk.ovz", image);
  // The steps follow the PC's messages: the command, the setup frame, then frames of a length
  // byte, two place bytes, the data and a check byte. The 120 bytes go as 50 + 50 + 20, hence 54,
  // 54 and 24. The closing pair is 0xCC and the check byte of all the data.
  panel.Then(1, {0xEE})
      .Then(20, {0x02})
      .Then(54, {0x01})
      .Then(54, {0x01})
      .Then(24, {0x01})
      .Then(2, {0xCC});
  panel.Start();
  const auto outcome = transfer::DownloadOlderModelThread(
      session, Download(OlderImage::Application, 40, 120), Opener(40));
  EXPECT_OK(outcome.status);
  EXPECT_EQ(view.Last(), "\nDownload is completed successfully.");

  const Bytes& heard = panel.Heard();
  ASSERT_EQ(heard.size(), 1u + 20 + 54 + 54 + 24 + 2);
  EXPECT_EQ(heard[0], 0xEE);
  EXPECT_THAT(Bytes(heard.begin() + 1, heard.begin() + 5), testing::ElementsAre(20, 40, 0, 24));
  EXPECT_THAT(Bytes(heard.begin() + 11, heard.begin() + 15), testing::Each(0))
      << "the small models are told no length";
  // Data frames start after the command and the setup frame, at 1 + 20. Their places count from
  // 256, low byte first: 0x0100, 0x0132, 0x0164.
  std::size_t at = 21;
  std::uint8_t total = 0;
  for (const auto& [length, offsetLow] : {std::pair{50, 0x00}, {50, 0x32}, {20, 0x64}}) {
    EXPECT_THAT(Bytes(heard.begin() + at, heard.begin() + at + 3),
                testing::ElementsAre(length, offsetLow, 0x01));
    const ByteView data(heard.data() + at + 3, std::size_t(length));
    EXPECT_EQ(heard[at + 3 + length], formats::CheckByte(data));
    // The running check byte covers the data alone, not the lengths, places or check bytes of the
    // frames.
    total = formats::CheckByte(data, total);
    at += 4 + length;
  }
  EXPECT_THAT(Bytes(heard.begin() + at, heard.end()), testing::ElementsAre(0xCC, total));
  EXPECT_TRUE(panel.Later(200ms).empty()) << "no trailer";
  EXPECT_EQ(panel.Speed(), speed_t{B9600});
}

TEST_F(OlderDownloadTest, AnImagePastTheLastPlaceOfTheFramesIsRefusedBeforeAnyIsSent) {
  // The frames place their bytes by 16 bits from 256: 65,280 bytes is the most that fits.
  Write("dnld_ovk.ovz", Bytes(65281, 0x5A));
  panel.Start();
  const auto outcome = transfer::DownloadOlderModelThread(
      session, Download(OlderImage::Application, 40, 65281), Opener(40));
  EXPECT_EQ(RefusalText(outcome.status),
            "\nApplication is too large for the unit.\nCan not proceed.");
  EXPECT_TRUE(panel.Later(200ms).empty());

  // A driver binary is placed from 0.
  OlderDownload driver = Download(OlderImage::Driver, 40, 0);
  driver.firstPlc = {.driver = 9, .plcName = "Modbus RTU"};
  driver.driverFile = Write("009040.abs", Bytes(65537, 1));
  EXPECT_EQ(RefusalText(transfer::DownloadOlderModelThread(session, driver, Opener(40)).status),
            "\nDriver file is too large for the unit.\nCan not proceed.");
  EXPECT_TRUE(panel.Later(200ms).empty());
}

TEST_F(OlderDownloadTest, AFrameThatCannotBeWrittenIsToldByItsNumber) {
  Write("dnld_ovk.ovz", Counting(120, 7));
  // The line takes the command and the setup frame, then fails.
  const auto opener = [this]() -> Result<std::unique_ptr<transfer::Link>> {
    auto link = std::make_unique<FakeLink>(unused);
    FakeLink* line = link.get();
    // The count runs on across writes: byte 1 is the command and byte 21 the last of the setup
    // frame. Writes fail only from there, so data frame 1 is the first one lost. The raw pointer
    // stays good because moving the unique_ptr does not move the link.
    line->onByte = [line, heard = std::size_t{0}](std::uint8_t) mutable {
      ++heard;
      if (heard == 1) line->Answer(0xEE);
      if (heard == 21) {
        line->Answer(0x01);
        line->failWrites = true;
      }
    };
    return std::unique_ptr<transfer::Link>(std::move(link));
  };
  const auto outcome = transfer::DownloadOlderModelThread(
      session, Download(OlderImage::Application, 40, 120), opener);
  EXPECT_EQ(RefusalText(outcome.status), "\nError in writing the frame of number 1");
}

TEST_F(OlderDownloadTest, TheOlderBootCodeTakesItsOwnDriverAndItsCheckByte) {
  const Bytes newest = Counting(60, 1);
  const Bytes older = Counting(30, 100);
  OlderDownload download = Download(OlderImage::Driver, 480, 0);
  download.firstPlc = {.driver = 9, .plcName = "Modbus RTU"};
  download.driverFile = Write("009480.abs", newest);
  download.olderBootDriverFile = Write("009121.abs", older);
  // The answer 0x98 to the command 0x99 brings out the older driver. After the setup frame the PC
  // sends that driver's check byte by itself and gets it back, and only then the single frame of
  // 30 + 4 bytes.
  panel.Then(1, {0x98})
      .Then(20, {0x01})
      .Then(1, {formats::CheckByte(older)})
      .Then(34, {0x01})
      .Then(2, {0xCC});
  panel.Start();
  EXPECT_OK(transfer::DownloadOlderModelThread(session, download, Opener(480)).status);
  const Bytes& heard = panel.Heard();
  ASSERT_EQ(heard.size(), 1u + 20 + 1 + 34 + 2);
  EXPECT_EQ(heard[0], 0x99);
  EXPECT_EQ(heard[21], formats::CheckByte(older));
  EXPECT_THAT(Bytes(heard.begin() + 22, heard.begin() + 25), testing::ElementsAre(30, 0, 0));
  EXPECT_EQ(Bytes(heard.begin() + 25, heard.begin() + 55), older);
}

TEST_F(OlderDownloadTest, ALargeScreenGoesOnOnlyWithTheDriverOfTheApplication) {
  Write("dnld_ovk.ovz", Counting(400, 3));
  OlderDownload download = Download(OlderImage::Application, 510, 299);
  download.firstPlc = {.driver = 12, .plcName = "DF1"};
  // The panel names its driver, 12, after 0xAA; it matches firstPlc, so the PC replies 0x06 and
  // goes on. The length 299 is rounded up to 300 and sent as 256 + 44, each with four bytes around
  // it: 260 and 48. The last step takes the closing 'U' and answers nothing.
  panel.Then(1, {0xAA, 12, 0, 'B', 0, 0})
      .Then(1, {0xEE}, 50ms)
      .Then(20, {0x01})
      .Then(260, {0x01})
      .Then(48, {0x01})
      .Then(2, {0xCC})
      .Then(1, {});
  panel.Start();
  EXPECT_OK(transfer::DownloadThread(session, download, Opener(510)).status);
  EXPECT_EQ(view.Last(), "\nDownload is completed successfully.");
  EXPECT_EQ(panel.Speed(), speed_t{B57600});
  const Bytes& heard = panel.Heard();
  ASSERT_EQ(heard.size(), 1u + 1 + 20 + 260 + 48 + 2 + 1);
  EXPECT_EQ(heard[0], 0xEE);
  EXPECT_EQ(heard[1], 0x06);
  EXPECT_THAT(Bytes(heard.begin() + 12, heard.begin() + 16), testing::ElementsAre(44, 1, 0, 0))
      << "the length made even";
  // A full frame has 0 as its length byte, since 256 does not fit in 8 bits, and the places of
  // this model begin at 0.
  EXPECT_THAT(Bytes(heard.begin() + 22, heard.begin() + 25), testing::ElementsAre(0, 0, 0));
  EXPECT_EQ(heard.back(), 'U');
}

TEST_F(OlderDownloadTest, ALargeScreenWithAnotherDriverIsToldSoAndNothingFollows) {
  Write("dnld_ovk.ovz", Counting(100, 3));
  OlderDownload download = Download(OlderImage::Application, 520, 100);
  download.firstPlc = {.driver = 12, .plcName = "DF1"};
  // Driver 9 meets an application for 12, so the PC replies 0x15 in place of 0x06.
  panel.Then(1, {0xAA, 9, 0, 'A', 0, 0}).Then(1, {});
  panel.Start();
  const auto outcome = transfer::DownloadThread(session, download, Opener(520));
  EXPECT_FALSE(outcome.status);
  ASSERT_TRUE(outcome.notice);
  EXPECT_EQ(outcome.notice->text,
            "Orvek unit has driver for Modbus RTU PLC,where as application has node \nfor DF1 "
            "PLC, hence application can not be downloaded.");
  EXPECT_EQ(outcome.notice->caption, "Error");
  EXPECT_EQ(view.Last(), "");
  EXPECT_THAT(panel.Heard(), testing::ElementsAre(0xEE, 0x15));
  EXPECT_TRUE(panel.Later(300ms).empty());
}

TEST_F(OlderDownloadTest, ALargeScreenRefusesTheSmallModelsSetupAnswer) {
  Write("dnld_ovk.ovz", Counting(100, 3));
  // Model 40 goes on after a setup answer of 0x02, while this one ends as if the panel were
  // silent.
  panel.Then(1, {0xAA}).Then(1, {0xEE}, 50ms).Then(20, {0x02});
  panel.Start();
  const auto outcome =
      transfer::DownloadThread(session, Download(OlderImage::Application, 510, 100), Opener(510));
  EXPECT_EQ(RefusalText(outcome.status), "\nOrvek is not responding.");
  Bytes setup(20);
  setup[0] = 20;
  setup[1] = 510 & 0xFF;
  setup[2] = 510 >> 8;
  setup[3] = 24;
  setup[10] = 100;
  Bytes expected = {0xEE, 0x06};
  expected.insert(expected.end(), setup.begin(), setup.end());
  EXPECT_EQ(panel.Heard(), expected);
}

}  // namespace
}  // namespace orvek::test
