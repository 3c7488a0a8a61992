// The 760 as a station of a DH-485 network on port 1, built through the configuration program's
// firmware build from a project whose node on that port speaks DH-485, the panel's own address
// on it 2. The test's own master, station 1, is on the port's terminal at baud code 0 (slot time
// 133 ms, idle time 14 ms): it hears the panel claim the silent network and scan it, takes it
// into the ring, passes it the token and sends it commands, and reads what the panel sends byte
// for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "studio/model/application.h"
#include "studio/model/plc_catalogue.h"
#include "studio/objects/text_kinds.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;
using orvek::test::Must;

constexpr std::uint8_t kDle = 0x10, kStx = 0x02, kEtx = 0x03;
constexpr std::uint8_t kPanel = 0x82, kMaster = 0x81;
constexpr std::uint8_t kTokenPass = 0x00, kSolicit = 0x01, kData = 0x08, kAck = 0x18, kNak = 0x1A;

/// A frame as the line carries it: DLE STX, the bytes with each DLE doubled, DLE ETX, and the
/// network's check (CRC-16 of 0x8005, reflected, from 0, over the bytes and then ETX), low byte
/// first.
Bytes Frame(const Bytes& body) {
  std::uint16_t check = 0;
  const auto add = [&check](std::uint8_t byte) {
    check ^= byte;
    for (int bit = 0; bit < 8; ++bit) check = check & 1 ? (check >> 1) ^ 0xA001 : check >> 1;
  };
  Bytes frame = {kDle, kStx};
  for (const std::uint8_t byte : body) {
    add(byte);
    frame.push_back(byte);
    if (byte == kDle) frame.push_back(kDle);
  }
  add(kEtx);
  frame.insert(frame.end(), {kDle, kEtx, static_cast<std::uint8_t>(check),
                             static_cast<std::uint8_t>(check >> 8)});
  return frame;
}

/// What the line carried, cut into its frames (each from DLE STX to its check).
std::vector<Bytes> FramesOf(const Bytes& line) {
  std::vector<Bytes> frames;
  for (std::size_t at = 0; at + 1 < line.size();) {
    if (line[at] != kDle || line[at + 1] != kStx) {
      ++at;
      continue;
    }
    std::size_t end = at + 2;
    while (end + 1 < line.size() && !(line[end] == kDle && line[end + 1] == kEtx)) {
      end += line[end] == kDle ? 2 : 1;
    }
    end = std::min(line.size(), end + 4);
    frames.emplace_back(line.begin() + std::ptrdiff_t(at), line.begin() + std::ptrdiff_t(end));
    at = end;
  }
  return frames;
}

constexpr raster::Rect kTitle = {20, 20, 379, 39};
constexpr const char* kTitleText = "DH-485 STATION";

/// Product 523 with one node on port 1 that speaks DH-485, made from the driver catalogue as the
/// node dialog makes it, at 4800 baud (baud code 0), and the panel's own address on port 1 `own`;
/// screen 1 shows a title.
model::Application StationApplication(const orvek::test::TemporaryHome& home, std::uint8_t own) {
  model::Application app = test::MakeApplication({.nodes = {}});
  auto title = std::make_unique<objects::TextObject>();
  title->text = kTitleText;
  title->font = static_cast<std::uint8_t>(formats::FontSize::Font10x14);
  title->rect = kTitle;
  app.screens.FindScreenByNumber(1)->InsertObjectIntoScreen(std::move(title));
  app.unit.portFunctions[0] = formats::PortFunction::Plc;
  app.portSettings[0] = {.baudRate = 0, .parity = 0, .dataBits = 1, .stopBits = 0};
  constexpr int kDh485 = 7;
  Must(model::BuildPortDriverFile(home, app.productId, formats::Port::Com1));
  const model::CatalogueEntry driver = Must(
      model::FindDriver(Must(model::ReadCatalogue(home, model::kAvailableDriversFile)), kDh485));
  app.nodes.InsertNode(model::ConstructNetworkNode(driver,
                                                   Must(model::ReadPlcModelList(home, kDh485)),
                                                   formats::Port::Com1, 1, "Com1 : Node1", 1));
  app.nodes.FindOwnPanelNode()->address = own;
  return app;
}

/// The master station on the panel's terminal.
class Master {
 public:
  explicit Master(const Path& port) {
    descriptor_ = open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(descriptor_, 0);
    termios settings{};
    tcgetattr(descriptor_, &settings);
    cfmakeraw(&settings);
    tcsetattr(descriptor_, TCSANOW, &settings);
  }
  ~Master() { close(descriptor_); }
  Master(const Master&) = delete;
  Master& operator=(const Master&) = delete;

  /// Sends a frame, and once the panel's line has it, runs the panel for `milliseconds`; what the
  /// panel sent meanwhile.
  Bytes Say(test::RunningPanel& panel, const Bytes& frame, int milliseconds) {
    EXPECT_EQ(write(descriptor_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    panel.AwaitFromPort1(frame.size());
    return Listen(panel, milliseconds);
  }

  /// Runs the panel for `milliseconds` and takes what it sent.
  Bytes Listen(test::RunningPanel& panel, int milliseconds) {
    panel.Run(milliseconds);
    // The terminal passes the bytes on in wall time: take what comes until it pauses.
    Bytes heard;
    pollfd line{descriptor_, POLLIN, 0};
    while (poll(&line, 1, 20) > 0) {
      std::uint8_t bytes[512];
      const ssize_t got = read(descriptor_, bytes, sizeof bytes);
      if (got <= 0) break;
      heard.insert(heard.end(), bytes, bytes + got);
    }
    return heard;
  }

 private:
  int descriptor_ = -1;
};

Bytes Joined(std::initializer_list<Bytes> frames) {
  Bytes line;
  for (const Bytes& frame : frames) line.insert(line.end(), frame.begin(), frame.end());
  return line;
}

class Dh485Panel : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    images = test::BuildApplicationImages(*home, StationApplication(*home, 2));
  }
  static void TearDownTestSuite() { home.reset(); }

  /// Starts the panel and listens until its first scan of the silent network has gone round, to
  /// the address below its own; then a slot time more, so that the scan is over. What it heard.
  std::vector<Bytes> StartAndHearTheFirstScan() {
    panel = std::make_unique<test::RunningPanel>(images, true);
    master = std::make_unique<Master>(panel->Link());
    const Bytes lastSolicit = Frame({kMaster, kSolicit, kPanel, kPanel});
    Bytes heard;
    for (int ms = 0; ms < 15000; ms += 100) {
      const Bytes more = master->Listen(*panel, 100);
      heard.insert(heard.end(), more.begin(), more.end());
      if (std::search(heard.begin(), heard.end(), lastSolicit.begin(), lastSolicit.end()) !=
          heard.end()) {
        break;
      }
    }
    const Bytes after = master->Listen(*panel, 200);
    EXPECT_TRUE(after.empty()) << "the scan ends with the address below the panel's own";
    return FramesOf(heard);
  }

  inline static std::unique_ptr<orvek::test::TemporaryHome> home;
  inline static test::ApplicationImages images;
  std::unique_ptr<test::RunningPanel> panel;
  std::unique_ptr<Master> master;
};

// Alone on the line, the panel claims the token after 0.9 s of silence and solicits every other
// address, from the one after its own round to the one below it, a slot time each.
TEST_F(Dh485Panel, ClaimsTheSilentNetworkAndScansItFromTheNextAddress) {
  const std::vector<Bytes> frames = StartAndHearTheFirstScan();
  panel->SavePicture("dh485_station_760");
  EXPECT_TRUE(panel->ShowsText(kTitle, kTitleText)) << "the application runs meanwhile";
  ASSERT_GE(frames.size(), 2u);
  const auto claim = std::find(frames.begin(), frames.end(),
                               Bytes{0x10, 0x02, 0x82, 0x02, 0x82, 0x10, 0x03, 0xA9, 0x19});
  ASSERT_NE(claim, frames.end()) << "the claim";
  std::vector<Bytes> scan(claim + 1, frames.end());
  std::vector<Bytes> expected;
  for (int node = 3; node != 2; node = (node + 1) % 32) {
    expected.push_back(Frame({static_cast<std::uint8_t>(0x80 + node), kSolicit, kPanel, kPanel}));
  }
  EXPECT_EQ(scan, expected) << "nodes 3 to 31, then 0 and 1";
}

// Station 1 takes the panel into the ring and passes it the token: the panel solicits the next
// address of its gap and passes the token back. A command is acknowledged at once and answered
// on the next token; a frame from source 40 changes nothing.
TEST_F(Dh485Panel, JoinsTheRingAnswersACommandAndPassesTheTokenOn) {
  StartAndHearTheFirstScan();
  const Bytes ack = {0x10, 0x02, 0x81, 0x18, 0x82, 0x10, 0x03, 0x88, 0x9A};
  EXPECT_EQ(master->Say(*panel, Frame({kPanel, kSolicit, kMaster, kMaster}), 100), ack);

  const Bytes tokenToPanel = Frame({kPanel, kTokenPass, kMaster});
  const Bytes tokenBack = Frame({kMaster, kTokenPass, kPanel});
  EXPECT_EQ(master->Say(*panel, tokenToPanel, 250),
            Joined({{0x10, 0x02, 0x83, 0x01, 0x82, 0x81, 0x10, 0x03, 0xC4, 0x5B}, tokenBack}))
      << "after the idle time the next address, then, after its slot time, the token";

  // Its transaction number in bytes 11 and 12 of the frame, a DLE among its data.
  const Bytes command =
      Frame({kPanel, kData, kMaster, 0x0F, 0x00, 0x10, 0x21, 0x22, 0x23, 0x56, 0x78, 0x01, 0x02});
  EXPECT_EQ(master->Say(*panel, command, 100), ack);
  EXPECT_EQ(master->Say(*panel, tokenToPanel, 100),
            Frame({kMaster, kData, kPanel, 0x4F, 0x30, 0x56, 0x78}))
      << "the reply to the command, with its transaction number";
  EXPECT_EQ(master->Say(*panel, Frame({kPanel, kAck, kMaster}), 250),
            Joined({Frame({0x84, kSolicit, kPanel, kMaster}), tokenBack}))
      << "the reply acknowledged, the rest of the token goes as before";

  // Source 40's command goes unanswered, and leaves the panel as it was: its token is still
  // passed again for want of an answer, and station 1's next command is acknowledged, not
  // refused.
  const Bytes fromForty =
      Frame({kPanel, kData, 0xA8, 0x0F, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
  EXPECT_EQ(master->Say(*panel, fromForty, 150), tokenBack) << "only the token again";
  const std::vector<Bytes> next = FramesOf(master->Say(*panel, command, 100));
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(next.back(), ack);
  for (const Bytes& frame : next) EXPECT_NE(frame[3], kNak);
}

}  // namespace
}  // namespace orvek::firmware
