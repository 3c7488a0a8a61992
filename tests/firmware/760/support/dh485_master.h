// The panel as a station of a DH-485 network, for its tests: a project whose node on one port
// speaks DH-485, and a master station on that port's terminal, the frames it sends made as the
// line carries them, and what it hears cut into frames.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tests/firmware/760/support/plc_application.h"

namespace orvek::firmware::test {

namespace dh485 {
inline constexpr std::uint8_t kDle = 0x10, kStx = 0x02, kEtx = 0x03;
/// The control bytes.
inline constexpr std::uint8_t kTokenPass = 0x00, kSolicit = 0x01, kData = 0x08, kAck = 0x18,
                              kNak = 0x1A;
}  // namespace dh485

using Bytes = std::vector<std::uint8_t>;

inline constexpr raster::Rect kDh485Title = {20, 20, 299, 39};
inline constexpr const char* kDh485TitleText = "DH-485 STATION";

/// A new project of `product` with one node on `port`, address 1, of the DH-485 driver, made from
/// the driver catalogue as the node dialog makes it, at 4800 baud (baud code 0), and the panel's
/// own address on that port `own`; screen 1 shows the title `kDh485TitleText`.
model::Application Dh485StationApplication(const orvek::test::TemporaryHome& home,
                                           std::uint16_t product, formats::Port port,
                                           std::uint8_t own);

/// A frame as the line carries it: DLE STX, the bytes with each DLE doubled, DLE ETX, and the
/// network's check (CRC-16 of 0x8005, reflected, from 0, over the bytes and then ETX), low byte
/// first.
Bytes Dh485Frame(const Bytes& body);
/// Frames one after the other on the line.
Bytes Joined(std::initializer_list<Bytes> frames);
/// What the line carried, cut into its frames (each from DLE STX to its check).
std::vector<Bytes> Dh485FramesOf(const Bytes& line);

/// The master on the panel's terminal.
class Dh485Master {
 public:
  explicit Dh485Master(const Path& port);
  ~Dh485Master();
  Dh485Master(const Dh485Master&) = delete;
  Dh485Master& operator=(const Dh485Master&) = delete;

  /// Sends a frame, and once the panel's line has it, runs the panel for `milliseconds`; what the
  /// panel sent meanwhile.
  Bytes Say(RunningPanel& panel, const Bytes& frame, int milliseconds);
  /// Runs the panel for `milliseconds` and takes what it sent.
  Bytes Listen(RunningPanel& panel, int milliseconds);

 private:
  int descriptor_ = -1;
};

/// Runs a panel that is station `own` (0x80 + node) of a silent network at baud code 0 until its
/// first scan has gone round to the address below its own, then a slot time more, so that the
/// scan is over. What it sent meanwhile, frame by frame.
std::vector<Bytes> HearTheFirstScan(RunningPanel& panel, Dh485Master& master, std::uint8_t own);

}  // namespace orvek::firmware::test
