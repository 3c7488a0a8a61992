// What the PLC ports poll and what they have read: the poll list of each port, built from the
// application's blocks on every screen change, and the tag table that the port engine fills from
// it. Screens and tasks read PLC values from here.
#pragma once

#include <cstdint>

#include "firmware/common/board.h"
#include "firmware/common/line_limits.h"
#include "formats/node_records.h"
#include "formats/screen_record.h"

namespace orvek::firmware {

inline constexpr int kPlcPorts = kLineLimits.plcPorts;

/// One PLC port's tables. A poll-list entry is (node address << 16) | the block's index within its
/// node; the global blocks come first. The port's tags are the registers of the listed blocks in
/// list order, slot n of `tagTable` holding tag n.
struct PortTables {
  board::PortMemory memory;
  std::uint16_t blockCount = 0;        ///< Valid entries of the poll list.
  std::uint16_t globalBlockCount = 0;  ///< Of which the global blocks.
  bool slave = false;                  ///< The port answers as a slave and polls nothing.
  /// The slave port serves an area of its own, which lies in its tag table (`SlaveImageOf`).
  bool slaveArea = false;
  /// The engine has made a full pass over the poll list since the last screen change. Cleared by
  /// `UpdateBlockList`, set by the engine at the end of a pass.
  volatile std::uint8_t tagTableUpdated = 0;
  /// Set by `UpdateBlockList` before it touches the list; the engine drops the block read in
  /// flight, which belongs to no slot of the new list, and starts its pass again.
  volatile std::uint8_t restartDue = 0;
};

/// Ports 1 to 3 at indexes 0 to 2.
extern PortTables portTables[kPlcPorts];
inline PortTables& TablesOf(int port) { return portTables[port - 1]; }

/// Set while the poll lists are rebuilt, so that the engines leave them alone.
extern volatile std::uint8_t UpdatingBlockList;

/// Takes each port's memory from the board and learns which ports are slaves, and which of them
/// serve an area of their own. Once, at start-up.
void InitPortTables();

/// Rebuilds the poll lists from the global block list and the blocks of `screen` (none: null), and
/// has every engine start its pass again. A port that is a slave or has nothing to poll counts as
/// refreshed at once, so that nothing waits for it; the others wait for a pass over the new list.
/// Entries beyond a list's room are left out.
void UpdateBlockList(const formats::ScreenRecord* screen);

/// The block that poll-list entry `entry` of a port names, or null.
const formats::BlockRecord* PollBlock(int port, std::uint32_t entry);

/// Whether slot `slot` of a port's tag table holds a value that the engine has not read, or could
/// not read.
bool TagFailed(const PortTables& port, std::uint32_t slot);

}  // namespace orvek::firmware
