// The screens that start-up shows while PLC communication starts, and the notices of the screen
// engine.
#pragma once

#include <cstdint>
#include <span>

#include "formats/panel_font.h"
#include "raster/geometry.h"

namespace orvek::firmware {

/// What the PLC set-up found on one port, as the result screens show it.
struct PortStart {
  bool master = false;   ///< Talks to PLCs of its own: a PLC protocol, not a slave port.
  bool present = false;  ///< Some node answered.
  std::span<const std::uint8_t> nodes;     ///< The configured node addresses, in the table's order.
  const std::uint8_t* attached = nullptr;  ///< One bit a node address: it answered.
  bool broadcast = false;                  ///< Node 0 is the broadcast address.
  std::uint8_t plcId = 0;
};

/// The power-up message: the three lines that the build's product code sets, each where and in the
/// font that it says, for a second; then the firmware's version for another second. The PC link
/// is served meanwhile.
void DisplayPowerUpMsg760();
/// The same on the boards that show their boot loader's version: the three lines, then "Boot
/// version : " with the version as a letter (1 is "A") and the firmware's version below it, in
/// `font`.
void DisplayPowerOnMsg(formats::FontSize font, std::uint32_t bootVersion);

/// "Establishing PLC Communication" while any port starts as master.
void DispCheckPLCMsg(std::span<const PortStart> ports);
/// Port by port, the driver's lines and the nodes that answered and did not; with a pause after
/// each screen, in which only the PC link is served.
void DisplayDriverMsg(std::span<const PortStart> ports);

void DispScrnNotDefinMsg();
void DispPrintingMsg();

/// Places the characters of node numbers after a heading: each where the cursor stands, moving
/// on by one character; at the right edge on to the line two characters lower, and past the
/// bottom back to the top of a cleared screen.
class NumberCursor {
 public:
  NumberCursor(raster::Point at, raster::Size cell, raster::Size screen)
      : at_(at), cell_(cell), screen_(screen) {}

  struct Step {
    raster::Point at;
    bool drawn;   ///< Only a character that leaves more than one cell before the edge.
    bool clears;  ///< The screen is cleared before it.
  };
  Step Advance();
  raster::Point Position() const { return at_; }

 private:
  raster::Point at_;
  raster::Size cell_;
  raster::Size screen_;
  bool clearNext_ = false;
};

/// The other panel line's way with node numbers: a number that does not fit on the rest of a line
/// starts the next one, one character lower; past the bottom the list is shown for a pause and
/// goes on at the top of a cleared screen.
class WholeNumberCursor {
 public:
  WholeNumberCursor(raster::Point at, raster::Size cell, raster::Size screen)
      : at_(at), cell_(cell), screen_(screen) {}

  struct Step {
    raster::Point at;
    bool clears;  ///< The screen is shown for a pause and cleared before it.
  };
  /// The blank before a number of `digits` digits.
  void Gap(int digits);
  Step Digit();

 private:
  void NextLine();

  raster::Point at_;
  raster::Size cell_;
  raster::Size screen_;
  bool clearNext_ = false;
};

}  // namespace orvek::firmware
