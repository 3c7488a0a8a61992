// A 523 project whose port 1 holds a DH-485 node, made from the driver catalogue as the node
// dialogs make it, built by the firmware build and run on the emulated 760: the panel, node 2 of
// the network, is a station beside the test's own station 1 on the board's pseudo-terminal, and
// answers it byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "studio/model/application.h"
#include "studio/model/plc_catalogue.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;
using orvek::test::Must;

constexpr std::uint8_t kDh485 = 7;
constexpr std::uint8_t kDle = 0x10, kStx = 0x02, kEtx = 0x03;
constexpr std::uint8_t kPanel = 0x82, kStation = 0x81;
constexpr std::uint8_t kTokenPass = 0x00, kSolicit = 0x01, kClaim = 0x02, kAcknowledge = 0x18,
                       kData = 0x08;

/// The network's check: over the bytes from the destination on, then the ETX byte.
std::uint16_t Check(const Bytes& fields) {
  std::uint16_t crc = 0;
  Bytes covered = fields;
  covered.push_back(kEtx);
  for (const std::uint8_t byte : covered) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

/// A frame as it goes on the line: DLE STX, the fields with their DLE bytes doubled, DLE ETX and
/// the check, low byte first.
Bytes Frame(const Bytes& fields) {
  Bytes frame = {kDle, kStx};
  for (const std::uint8_t byte : fields) {
    frame.push_back(byte);
    if (byte == kDle) frame.push_back(kDle);
  }
  const std::uint16_t crc = Check(fields);
  frame.insert(frame.end(), {kDle, kEtx, static_cast<std::uint8_t>(crc & 0xFF),
                             static_cast<std::uint8_t>(crc >> 8)});
  return frame;
}

/// The frames on the line, each as it came, from DLE STX to its check; bytes between frames are
/// left out.
std::vector<Bytes> Frames(const Bytes& line) {
  std::vector<Bytes> frames;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] != kDle || line[i + 1] != kStx) continue;
    std::size_t j = i + 2;
    while (j + 1 < line.size() && !(line[j] == kDle && line[j + 1] == kEtx)) {
      j += line[j] == kDle ? 2 : 1;
    }
    const std::size_t end = std::min(line.size(), j + 4);
    frames.emplace_back(line.begin() + std::ptrdiff_t(i), line.begin() + std::ptrdiff_t(end));
    i = end - 1;
  }
  return frames;
}

class Dh485Station : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = new orvek::test::TemporaryHome;
    images_ = new test::ApplicationImages(test::BuildApplicationImages(*home_, MakeProject()));
  }
  static void TearDownTestSuite() {
    delete images_;
    delete home_;
  }

  /// A new 523 project; on COM1 at baud code 0 the catalogue's DH-485 driver, node 1, with the
  /// panel at address 2 of that port.
  static model::Application MakeProject() {
    const orvek::test::TemporaryHome& home = *home_;
    model::Application app =
        model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 30, 2, 0, 0}, "");
    Must(model::BuildPortDriverFile(home, app.productId, formats::Port::Com1));
    const auto available = Must(model::ReadCatalogue(home, model::kAvailableDriversFile));
    const model::CatalogueEntry driver = Must(model::FindDriver(available, kDh485));
    EXPECT_EQ(driver.name, "DH-485");
    const model::DriverModels models = Must(model::ReadPlcModelList(home, kDh485));
    app.nodes.InsertNode(
        model::ConstructNetworkNode(driver, models, formats::Port::Com1, 1, "Com1 : Node1", 1));
    app.nodes.FindOwnPanelNode()->address = 2;
    app.unit.portFunctions[0] = formats::PortFunction::Plc;
    app.portSettings[0] = {.baudRate = 0, .parity = 0, .dataBits = 1, .stopBits = 0};
    model::Screen screen;
    screen.number = 1;
    screen.name = "Station";
    app.screens.InsertScreenSorted(std::move(screen));
    app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
    return app;
  }

  /// The frames that the panel sends after `bytes` have reached it, in `milliseconds`.
  std::vector<Bytes> Answer(const Bytes& bytes, int milliseconds) {
    return Frames(line_.Ask(panel_, bytes, milliseconds));
  }

  inline static orvek::test::TemporaryHome* home_ = nullptr;
  inline static test::ApplicationImages* images_ = nullptr;
  test::RunningPanel panel_{*images_, true, 1};
  test::RawLine line_{panel_.Port1()};
};

TEST_F(Dh485Station, JoinsTheRingAndAnswersACommandOnTheNextToken) {
  ASSERT_EQ(images_->board, "760tx");
  // Station 1 solicits node 2 until the panel's station has started and acknowledges it.
  const Bytes acknowledge = {kDle, kStx, kStation, kAcknowledge, kPanel, kDle, kEtx, 0x88, 0x9A};
  const Bytes solicitThePanel = Frame({kPanel, kSolicit, kStation, kStation});
  std::vector<Bytes> heard;
  for (int ms = 0; ms < 20000 && heard.empty(); ms += 100) heard = Answer(solicitThePanel, 100);
  ASSERT_EQ(heard, std::vector<Bytes>{acknowledge});

  // The token, with nothing waiting: after the idle time the panel solicits the first address
  // after its own, then, unanswered, passes the token on to station 1.
  const Bytes token = Frame({kPanel, kTokenPass, kStation});
  const Bytes solicit = {kDle, kStx, 0x83, kSolicit, kPanel, kStation, kDle, kEtx, 0xC4, 0x5B};
  EXPECT_EQ(Answer(token, 100), std::vector<Bytes>{solicit});
  const Bytes passed = Frame({kStation, kTokenPass, kPanel});
  EXPECT_EQ(Answer({}, 100), std::vector<Bytes>{passed});

  // A token from a source past the network's last node changes nothing: station 1, silent, is
  // sent the token again after a slot time.
  EXPECT_EQ(Answer(Frame({kPanel, kTokenPass, 0x80 + 40}), 150), std::vector<Bytes>{passed});

  // A command with a DLE in its data is acknowledged, and answered on the next token with the
  // command's transaction number; once station 1 acknowledges the answer, the panel solicits the
  // next address of its gap.
  const Bytes command = {kPanel, kData, kStation, 0x0F, 0x00, kDle, 0x12, 0x34, 0xAA, 0x56, 0x78};
  EXPECT_EQ(Answer(Frame(command), 100), std::vector<Bytes>{acknowledge});
  EXPECT_EQ(Answer(token, 100),
            std::vector<Bytes>{Frame({kStation, kData, kPanel, 0x4F, 0x30, 0x56, 0x78})});
  EXPECT_EQ(Answer(Frame({kPanel, kAcknowledge, kStation}), 100),
            std::vector<Bytes>{Frame({0x84, kSolicit, kPanel, kStation})});
}

// Nobody speaks: 0.9 s after its start the panel claims the token, then scans from node 3.
TEST_F(Dh485Station, ClaimsTheTokenOfASilentNetworkAndScansFromNodeThree) {
  const Bytes claim = {kDle, kStx, kPanel, kClaim, kPanel, kDle, kEtx, 0xA9, 0x19};
  EXPECT_EQ(Frame({kPanel, kClaim, kPanel}), claim);
  std::vector<Bytes> heard;
  for (int ms = 0; ms < 20000 && std::find(heard.begin(), heard.end(), claim) == heard.end();
       ms += 200) {
    const std::vector<Bytes> more = Answer({}, 200);
    heard.insert(heard.end(), more.begin(), more.end());
  }
  const std::vector<Bytes> more = Answer({}, 200);
  heard.insert(heard.end(), more.begin(), more.end());
  const auto claimed = std::find(heard.begin(), heard.end(), claim);
  ASSERT_NE(claimed, heard.end()) << "no claim";
  EXPECT_EQ(claimed, heard.begin()) << "the claim is the first frame";
  ASSERT_NE(claimed + 1, heard.end());
  EXPECT_EQ(claimed[1], Frame({0x83, kSolicit, kPanel, kPanel}));
}

}  // namespace
}  // namespace orvek::firmware
