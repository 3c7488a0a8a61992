/*
 * Puts a test in the place of the master on a DH-485 line, with the emulated panel as a station.
 * One function builds the project that sets up the port, a frame builder and a frame cutter work
 * on plain bytes, and the master moves those bytes through the port's terminal. Panel time and the
 * terminal's wall time are separate, so a listen first runs the panel and then drains the
 * descriptor.
 */
#include "tests/firmware/760/support/dh485_master.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

#include "studio/model/plc_catalogue.h"
#include "studio/objects/text_kinds.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware::test {

using namespace dh485;

model::Application Dh485StationApplication(const orvek::test::TemporaryHome& home,
                                           std::uint16_t product, formats::Port port,
                                           std::uint8_t own) {
  using orvek::test::Must;
  model::Application app = MakeApplication({.nodes = {}, .product = product});
  auto title = std::make_unique<objects::TextObject>();
  title->text = kDh485TitleText;
  title->font = static_cast<std::uint8_t>(formats::FontSize::Font10x14);
  title->rect = kDh485Title;
  app.screens.FindScreenByNumber(1)->InsertObjectIntoScreen(std::move(title));
  // Both arrays count ports from zero, so COM2 is entry 1.
  const std::size_t line = port == formats::Port::Com2 ? 1 : 0;
  app.unit.portFunctions[line] = formats::PortFunction::Plc;
  app.portSettings[line] = {.baudRate = 0, .parity = 0, .dataBits = 1, .stopBits = 0};
  constexpr int kDh485 = 7;
  Must(model::BuildPortDriverFile(home, app.productId, port));
  const model::CatalogueEntry driver = Must(
      model::FindDriver(Must(model::ReadCatalogue(home, model::kAvailableDriversFile)), kDh485));
  app.nodes.InsertNode(model::ConstructNetworkNode(
      driver, Must(model::ReadPlcModelList(home, kDh485)), port, 1,
      port == formats::Port::Com2 ? "Com2 : Node1" : "Com1 : Node1", 1));
  // The own node keeps the panel's address on port 1, and on port 2 among its special values.
  model::NetworkNode& self = *app.nodes.FindOwnPanelNode();
  if (port == formats::Port::Com2) {
    self.special[0] = own;
  } else {
    self.address = own;
  }
  return app;
}

// An empty body shows the parts: the check runs over ETX alone and comes to 0x0140, so the line
// carries 10 02 10 03 40 01.
Bytes Dh485Frame(const Bytes& body) {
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
  // Neither the DLE before ETX nor the second of a doubled DLE enters the check, and the two check
  // bytes are not doubled even when one of them is 0x10.
  frame.insert(frame.end(), {kDle, kEtx, static_cast<std::uint8_t>(check),
                             static_cast<std::uint8_t>(check >> 8)});
  return frame;
}

Bytes Joined(std::initializer_list<Bytes> frames) {
  Bytes line;
  for (const Bytes& frame : frames) line.insert(line.end(), frame.begin(), frame.end());
  return line;
}

std::vector<Bytes> Dh485FramesOf(const Bytes& line) {
  std::vector<Bytes> frames;
  for (std::size_t at = 0; at + 1 < line.size();) {
    if (line[at] != kDle || line[at + 1] != kStx) {
      ++at;
      continue;
    }
    std::size_t end = at + 2;
    while (end + 1 < line.size() && !(line[end] == kDle && line[end + 1] == kEtx)) {
      // A DLE takes the byte after it along, so in 10 10 03 the 03 is data and does not end the
      // frame.
      end += line[end] == kDle ? 2 : 1;
    }
    // Four bytes cover DLE, ETX and the check; a line that breaks off earlier yields a shortened
    // last frame.
    end = std::min(line.size(), end + 4);
    frames.emplace_back(line.begin() + std::ptrdiff_t(at), line.begin() + std::ptrdiff_t(end));
    at = end;
  }
  return frames;
}

Dh485Master::Dh485Master(const Path& port) {
  descriptor_ = open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  EXPECT_GE(descriptor_, 0);
  termios settings{};
  tcgetattr(descriptor_, &settings);
  // Raw mode keeps the terminal from echoing, translating or acting on bytes: ETX, 0x03, is by
  // default its interrupt character.
  cfmakeraw(&settings);
  tcsetattr(descriptor_, TCSANOW, &settings);
}

Dh485Master::~Dh485Master() { close(descriptor_); }

Bytes Dh485Master::Say(RunningPanel& panel, const Bytes& frame, int milliseconds) {
  EXPECT_EQ(write(descriptor_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  // Without this wait the panel could use up its `milliseconds` before the terminal has delivered
  // the frame.
  panel.AwaitFromPort1(frame.size());
  return Listen(panel, milliseconds);
}

Bytes Dh485Master::Listen(RunningPanel& panel, int milliseconds) {
  panel.Run(milliseconds);
  // The terminal passes the bytes on in wall time: take what comes until it pauses.
  Bytes heard;
  pollfd line{descriptor_, POLLIN, 0};
  // Twenty milliseconds of wall time without a byte end the listening, as does a read that fails
  // or finds the end.
  while (poll(&line, 1, 20) > 0) {
    std::uint8_t bytes[512];
    const ssize_t got = read(descriptor_, bytes, sizeof bytes);
    if (got <= 0) break;
    heard.insert(heard.end(), bytes, bytes + got);
  }
  return heard;
}

std::vector<Bytes> HearTheFirstScan(RunningPanel& panel, Dh485Master& master, std::uint8_t own) {
  // Station addresses go round from 0x80 to 0x9F: below 0x81 comes 0x80, and below 0x80 comes
  // 0x9F.
  const auto below = static_cast<std::uint8_t>(own == 0x80 ? 0x9F : own - 1);
  const Bytes lastSolicit = Dh485Frame({below, kSolicit, own, own});
  Bytes heard;
  for (int ms = 0; ms < 25000; ms += 100) {
    const Bytes more = master.Listen(panel, 100);
    heard.insert(heard.end(), more.begin(), more.end());
    // The search covers everything heard so far, since a frame can be split between two listens.
    if (std::search(heard.begin(), heard.end(), lastSolicit.begin(), lastSolicit.end()) !=
        heard.end()) {
      break;
    }
  }
  EXPECT_TRUE(master.Listen(panel, 200).empty())
      << "the scan ends with the address below the panel's own";
  return Dh485FramesOf(heard);
}

}  // namespace orvek::firmware::test
