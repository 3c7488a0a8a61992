#include "studio/build/tool_runner.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/os/files.h"
#include "platform/os/text.h"
#include "studio/build/linker_scripts.h"

namespace orvek::build {
namespace {

/// A number of the map, in hexadecimal with its "0x".
std::optional<std::uint64_t> MapNumber(std::string_view field) {
  if (!field.starts_with("0x")) return std::nullopt;
  const auto number = os::ParseInteger(field.substr(2), 16);
  if (!number || *number < 0) return std::nullopt;
  return static_cast<std::uint64_t>(*number);
}

/// The blank-separated fields of a line of the map.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (const std::string_view field : os::Split(line, ' ')) {
    if (!field.empty()) fields.push_back(field);
  }
  return fields;
}

/// How far the copy of the initialised data passes the end of the "rom" region, by the linker's
/// map: the region's line under the memory configuration, and the line of the ".data" section
/// with its size and load address.
std::optional<unsigned> DataPastArea(const Path& map) {
  const auto text = os::ReadTextFile(map);
  if (!text) return std::nullopt;
  std::optional<std::uint64_t> areaEnd, dataEnd;
  for (const std::string_view line : os::Lines(*text)) {
    const std::vector<std::string_view> fields = Fields(line);
    if (!areaEnd && fields.size() >= 3 && fields[0] == "rom") {
      const auto origin = MapNumber(fields[1]), length = MapNumber(fields[2]);
      if (origin && length) areaEnd = *origin + *length;
    } else if (!dataEnd && fields.size() == 6 && fields[0] == ".data" && fields[3] == "load" &&
               fields[4] == "address") {
      const auto size = MapNumber(fields[2]), load = MapNumber(fields[5]);
      if (size && load) dataEnd = *load + *size;
    }
  }
  if (!areaEnd || !dataEnd || *dataEnd <= *areaEnd) return std::nullopt;
  return static_cast<unsigned>(*dataEnd - *areaEnd);
}

/// How many bytes an image passes the end of its "rom" region by, if the link says so: the
/// linker itself for the code and constants, its map where the script's check stopped it at the
/// initialised data.
std::optional<unsigned> Overflow(const ToolStep& step, const std::string& output) {
  const std::string_view marker = "region `rom' overflowed by ";
  if (const std::size_t at = output.find(marker); at != std::string::npos) {
    return static_cast<unsigned>(std::strtoul(output.c_str() + at + marker.size(), nullptr, 10));
  }
  if (step.map.empty() || output.find(kDataPastAreaMessage) == std::string::npos) {
    return std::nullopt;
  }
  return DataPastArea(step.command.workingFolder / step.map);
}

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
  const std::string output(os::Trim(outcome->output));
  if (const auto excess = Overflow(step, output); excess && step.tooLarge) {
    return Failure(os::Format(step.tooLarge, *excess) + "\n\n" + output);
  }
  return Failure(os::Format("%s failed:\n%s", step.title.c_str(), output.c_str()));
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
    // Workers take the stage's steps in turn; none starts a step once one has failed.
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t next = 0;
    std::vector<std::size_t> finished;
    std::optional<Refusal> failure;
    const auto work = [&] {
      std::unique_lock lock(mutex);
      while (next < stage.size() && !failure) {
        const std::size_t k = next++;
        lock.unlock();
        std::optional<Refusal> outcome = RunStep(stage[k]);
        lock.lock();
        if (outcome && !failure) failure = std::move(outcome);
        finished.push_back(k);
        ended.notify_one();
      }
    };
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::min<std::size_t>(parallel, stage.size()); ++w) {
      workers.emplace_back(work);
    }
    {
      // Reports each step as it ends, until no step runs and none will start.
      std::unique_lock lock(mutex);
      const auto over = [&] {
        return finished.size() == next && (next == stage.size() || failure);
      };
      std::size_t reported = 0;
      for (;;) {
        ended.wait(lock, [&] { return finished.size() > reported || over(); });
        while (reported < finished.size()) {
          const std::string& title = stage[finished[reported++]].title;
          if (!progress) continue;
          lock.unlock();
          progress->StepDone(++done, total, title);
          lock.lock();
        }
        if (over()) break;
      }
    }
    for (std::thread& worker : workers) worker.join();
    if (failure) {
      RemoveResults(plan);
      return *failure;
    }
  }
  return {};
}

}  // namespace orvek::build
