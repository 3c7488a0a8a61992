#include "studio/build/tool_runner.h"

#include <future>
#include <optional>

#include "platform/os/text.h"

namespace orvek::build {
namespace {

/// Null for a step that succeeded, else why it failed, with the tool's messages.
std::optional<Refusal> RunStep(const ToolStep& step) {
  const auto outcome = os::RunProgram(step.command);
  if (!outcome) {
    return Failure(
        os::Format("%s: the tool %s could not be started. Is the ARM toolchain "
                   "installed?",
                   step.title.c_str(), step.command.program.c_str()));
  }
  if (outcome->exitCode == 0) return std::nullopt;
  return Failure(os::Format("%s failed:\n%s", step.title.c_str(),
                            std::string(os::Trim(outcome->output)).c_str()));
}

void RemoveResults(const ToolPlan& plan) {
  for (const Path& result : plan.results) {
    // A result that cannot be removed is refused by the download, which checks each image.
    (void)os::RemoveFile(result);
  }
}

}  // namespace

std::size_t ToolPlan::StepCount() const {
  std::size_t count = 0;
  for (const auto& stage : stages) count += stage.size();
  return count;
}

Status RunToolPlan(const ToolPlan& plan, BuildProgress* progress, unsigned parallel) {
  RemoveResults(plan);
  const std::size_t total = plan.StepCount();
  std::size_t done = 0;
  parallel = parallel == 0 ? 1 : parallel;
  for (const std::vector<ToolStep>& stage : plan.stages) {
    std::optional<Refusal> failure;
    for (std::size_t first = 0; first < stage.size() && !failure; first += parallel) {
      const std::size_t end = std::min(stage.size(), first + parallel);
      std::vector<std::future<std::optional<Refusal>>> running;
      for (std::size_t k = first; k < end; ++k) {
        running.push_back(std::async(std::launch::async, RunStep, std::cref(stage[k])));
      }
      for (std::size_t k = first; k < end; ++k) {
        std::optional<Refusal> outcome = running[k - first].get();
        if (outcome && !failure) failure = std::move(outcome);
        if (progress) progress->StepDone(++done, total, stage[k].title);
      }
    }
    if (failure) {
      RemoveResults(plan);
      return *failure;
    }
  }
  return {};
}

}  // namespace orvek::build
