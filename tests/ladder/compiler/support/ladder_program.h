#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvek::test {

/// Builds a ladder program around the code of one block, named "Main", with the firmware
/// build's own sources and a stand-in for the panel's ladder runtime, runs it on this machine and
/// gives what it printed. The driver is the body of main(); it may call Scan() to run the block
/// once and Tick() for one run of the timer routine, and read and set the runtime's areas.
std::string RunLadderProgram(std::string_view code, const std::vector<int>& timers,
                             std::string_view driver);

}  // namespace orvek::test
