// The printout of a logger group on a serial printer: its header lines, the column headings, a
// line a record from the oldest page to the newest, and its footer lines, one line a main-loop
// pass so that the panel goes on serving its screens meanwhile.
#pragma once

#include <cstdint>

namespace orvek::firmware::printout {

/// Starts printing group `group` (from 1) on port `port` (1 or 2), which the application must
/// have given to a printer. False, with nothing started, for another group or port.
bool Start(std::uint8_t group, std::uint8_t port);

/// Prints the next line of the job; false once the job has ended, when the port goes back to
/// the PC link.
bool PrintNextLine();

/// Ends the job of `group` (from 1), or any job for 0.
void Stop(std::uint8_t group);

/// The job's group and port, from 1; 0 while none runs.
std::uint8_t JobGroup();
std::uint8_t JobPort();

}  // namespace orvek::firmware::printout
