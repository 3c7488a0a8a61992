// Projects with the universal serial driver on port 2, built through the configuration program's
// firmware build, and the registers and coils of the board that runs them.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "studio/model/application.h"
#include "tests/firmware/760/support/plc_application.h"

namespace orvek::firmware::test {

/// The ladder block that the port's received frames run: it counts them in D0300.
inline constexpr const char* kOnFrame = "OnFrame";
inline constexpr const char* kOnFrameRung = "/B99 ADD-W(D300,K1,D300)";

void SetHex(model::AsciiPortConfig::HexBytes& bytes, const char* text);

/// `product` with the universal serial driver on port 2 at 19200 baud: a frame of STX 02, the two
/// bytes of D0000, ETX 03, started by B0010 and completed into B0011; frames of STX 02 and ETX 03
/// are received into D0100, completed into B0012, and each runs the block `kOnFrame`. The line
/// rests 50 ms between frames.
model::Application AsciiApplication(
    model::ProductId product, formats::Orientation orientation = formats::Orientation::Horizontal);
/// The same, with the same driver settings on port 1 as well: the most RAM that a unit's project
/// can ask of its firmware, the drivers' lines being all that differ between its projects.
model::Application AsciiApplicationOnBothPorts(
    model::ProductId product, formats::Orientation orientation = formats::Orientation::Horizontal);

/// The data registers and internal coils of a running panel, by its firmware's symbols.
class PanelMemory {
 public:
  PanelMemory(RunningPanel& panel, const Path& firmwareElf);

  std::uint16_t Register(unsigned n);
  void SetRegister(unsigned n, std::uint16_t value);
  bool Coil(unsigned n);
  void SetCoil(unsigned n, bool on);

 private:
  RunningPanel& panel_;
  std::uint32_t registers_ = 0;
  std::uint32_t coils_ = 0;
};

/// A frame that the port sends of D0000 = 0x3039 (12345) and D0001 = 0x4443, four bytes or the
/// digits of D0000, with the framing and byte order of its settings.
struct AsciiFrame {
  const char* name;
  std::int32_t byteFormat = 0;  ///< 1: each register's high byte first.
  bool startByte = false;       ///< STX 02 before the data.
  bool integer = false;         ///< The decimal digits of D0000.
  bool crc = false;             ///< A CRC-16 after the data.
  std::vector<std::uint8_t> sent;
};
extern const std::vector<AsciiFrame> kAsciiFrames;
inline void PrintTo(const AsciiFrame& frame, std::ostream* out) { *out << frame.name; }

/// Builds `product` with the frame's settings, runs it on `board` and expects the frame for one
/// rise of the start bit, with the completion bit; then a frame received lands in D0100.
void ExpectAsciiFrame(model::ProductId product, const char* board, const AsciiFrame& frame);

}  // namespace orvek::firmware::test
