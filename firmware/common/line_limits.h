// The sizes that a line of panels fixes for the shared firmware, which each line's builds compile
// with their own: the PLC ports that the port engine serves, port 1's receive buffer, the records
// of the alarm history ring and their form, the objects that a screen remembers and the logger's
// directory. The I/O units' builds define ORVEK_IO_UNITS, the 285/545 line's ORVEK_LINE_285 and
// the 760 line's ORVEK_LINE_760; every other build, and the host, take the panels' sizes.
#pragma once

namespace orvek::firmware {

struct LineLimits {
  int plcPorts;                ///< The serial ports and, on the panels, the Ethernet port.
  unsigned port1Buffer;        ///< Bytes of port 1's receive buffer, `Comm1Buff`.
  unsigned historyRecords;     ///< Records of the alarm history ring.
  unsigned rememberedObjects;  ///< Objects of a screen whose drawn state is kept.
  bool trendWindows;           ///< The screens draw trend windows, which read the data logger.
  /// The history's records name their texts in the application instead of holding them.
  bool unitHistory = false;
  /// The logger's transfer directory: a position for each 64 KB of the largest flash area.
  unsigned loggerUnits = 320;
  /// The line logs data; without a logger its entries return at once and keep no state.
  bool dataLogger = true;
  /// The first serial port that can be a station of a DH-485 network; the ports from it to
  /// port 2 each have a link of their own.
  int firstDh485Port = 1;
  /// Some of the line's boards show their screens on a character display.
  bool characterDisplays = true;
  /// The tick gives the printer its time for each character (`board::WaitPrintPace`), where
  /// the panels wait a fixed loop of their own.
  bool tickPacedPrinting = false;
};

/// The panels: two serial PLC ports and the Ethernet one, frames of up to 1,500 bytes, 666
/// history records in battery RAM.
inline constexpr LineLimits kPanelLimits = {.plcPorts = 3,
                                            .port1Buffer = 1500,
                                            .historyRecords = 666,
                                            .rememberedObjects = 256,
                                            .trendWindows = true,
                                            .loggerUnits = 320};
/// The 230 line and the I/O units: two serial ports with 256-byte buffers, the 30 history
/// records that the power-down save keeps, no data logger, and printing paced by the tick. A screen
/// remembers 100 objects, more than their small displays hold, so that the firmware objects leave
/// the application's generated code its RAM; objects past them are drawn on every pass.
inline constexpr LineLimits kIoUnitLimits = {.plcPorts = 2,
                                             .port1Buffer = 256,
                                             .historyRecords = 30,
                                             .rememberedObjects = 100,
                                             .trendWindows = false,
                                             .unitHistory = true,
                                             .loggerUnits = 320,
                                             .dataLogger = false,
                                             .tickPacedPrinting = true};

/// The 285/545 line: the panels' sizes, on its two serial ports alone, a logger area of at most
/// 2 MB, whose state fits the battery RAM below the alarm history, and DH-485 on port 2 only.
inline constexpr LineLimits kLine285Limits = {.plcPorts = 2,
                                              .port1Buffer = 1500,
                                              .historyRecords = 666,
                                              .rememberedObjects = 256,
                                              .trendWindows = true,
                                              .loggerUnits = 32,
                                              .firstDh485Port = 2,
                                              .characterDisplays = false};
/// The 760 line's builds: the panels' sizes, on pixel displays alone.
inline constexpr LineLimits kLine760Limits = [] {
  LineLimits limits = kPanelLimits;
  limits.characterDisplays = false;
  return limits;
}();

#if defined(ORVEK_IO_UNITS)
inline constexpr LineLimits kLineLimits = kIoUnitLimits;
#elif defined(ORVEK_LINE_285)
inline constexpr LineLimits kLineLimits = kLine285Limits;
#elif defined(ORVEK_LINE_760)
inline constexpr LineLimits kLineLimits = kLine760Limits;
#else
inline constexpr LineLimits kLineLimits = kPanelLimits;
#endif

}  // namespace orvek::firmware
