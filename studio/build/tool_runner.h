// Runs the toolchain's commands for a build: the independent ones side by side, with progress, and
// stops at the first failure with the tool's own message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/process.h"
#include "platform/os/status.h"

namespace orvek::build {

struct ToolStep {
  /// What the progress shows, such as "Compiling PID.c".
  std::string title;
  os::Command command;
  /// For a link: what the user is told, before the linker's lines, when the image passes the end
  /// of its area; a format that takes the bytes too many. Null for none.
  const char* tooLarge = nullptr;
  /// For a link: the map that the linker writes, which tells how far an image's initialised
  /// data pass its area when the script's own check stops the link.
  Path map;
};

/// The steps of a stage need nothing of each other; each stage needs all before it.
struct ToolPlan {
  std::vector<std::vector<ToolStep>> stages;
  /// What the build makes. None of them is left behind by a build that fails.
  std::vector<Path> results;

  std::size_t StepCount() const;
};

/// Told of every step as it ends. Called from the thread that runs the plan.
class BuildProgress {
 public:
  virtual ~BuildProgress() = default;
  virtual void StepDone(std::size_t done, std::size_t total, std::string_view title) = 0;
};

/// Runs the plan's stages in order, at most `parallel` steps at a time. The first step that fails,
/// or whose tool is missing, ends the build once the steps already running have ended; the results
/// are then removed and the refusal carries the tool's messages. The results of a plan are removed
/// before it starts, so a failed build never leaves an earlier image to be downloaded.
Status RunToolPlan(const ToolPlan& plan, BuildProgress* progress, unsigned parallel);

}  // namespace orvek::build
