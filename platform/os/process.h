#pragma once

#include <string>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/status.h"

namespace orvek::os {

/// No shell sees a command, so its arguments arrive as they are.
struct Command {
  /// A path, or a name to look for along $PATH.
  Path program;
  std::vector<std::string> arguments;
  /// Empty for this program's own.
  Path workingFolder;
};

struct ProgramOutcome {
  /// -1 for a program that crashed.
  int exitCode = 0;
  /// Standard output and standard error, as they came.
  std::string output;
};

/// Runs a program to its end; refuses, naming it, one that cannot be started. For any thread.
Result<ProgramOutcome> RunProgram(const Command& command);

/// Starts a program that lives on by itself.
Status StartProgram(const Command& command);

}  // namespace orvek::os
