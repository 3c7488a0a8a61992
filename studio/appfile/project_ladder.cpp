#include "studio/appfile/project_ladder.h"

#include <algorithm>
#include <functional>

#include "ladder/block/block_file.h"
#include "ladder/block/working_files.h"
#include "platform/os/files.h"
#include "platform/os/text.h"
#include "studio/model/task_table.h"

namespace orvek::appfile {

namespace {

constexpr std::string_view kNoBlock = "None";

std::string_view NameIn(const model::BlockName& name) {
  return std::string_view(name.data(), std::find(name.begin(), name.end(), '\0') - name.begin());
}

bool NamesBlock(std::string_view name) { return !name.empty() && name != kNoBlock; }

/// The lists in which a task may run a block, in the order of the file.
/// `missing` is the message of a block that the library lacks, with the block's name and, for a
/// screen's list, the screen's number.
void ForEachLadderList(const model::Application& app,
                       const std::function<void(const model::TaskList&, const char* missing,
                                                const model::Screen*)>& visit) {
  visit(app.List(model::ApplicationList::PowerOn),
        "Ladder block '%s' defined in power on tasklist not found in ladder library. Hence can not "
        "download/save application.",
        nullptr);
  visit(app.List(model::ApplicationList::Global),
        "Ladder block '%s' defined in Global tasklist not found in ladder library. Hence can not "
        "download/save application.",
        nullptr);
  for (const model::Screen& screen : app.screens) {
    visit(screen.List(model::ScreenPhase::BeforeShowing),
          "Ladder block '%s' defined in screen before showing tasklist of screen number '%05d' not "
          "found in ladder library. Hence can not download/save application.",
          &screen);
    visit(screen.List(model::ScreenPhase::WhileShowing),
          "Ladder block '%s' defined in screen while showing tasklist of screen number '%05d' not "
          "found in ladder library. Hence can not download/save application.",
          &screen);
    visit(screen.List(model::ScreenPhase::AfterHiding),
          "Ladder block '%s' defined in screen after showing tasklist of screen number '%05d' not "
          "found in ladder library. Hence can not download/save application.",
          &screen);
  }
}

std::vector<std::string> TaskBlocks(const model::Application& app) {
  std::vector<std::string> names;
  ForEachLadderList(app, [&](const model::TaskList& tasks, const char*, const model::Screen*) {
    for (const model::Task& task : tasks) {
      if (model::IsLadderBlockTask(task) && !task.text.empty() &&
          std::find(names.begin(), names.end(), task.text) == names.end()) {
        names.push_back(task.text);
      }
    }
  });
  return names;
}

/// The names that the function blocks hold, where they can be renamed.
void ForEachFunctionBlockName(model::FunctionBlocks& blocks,
                              const std::function<void(model::BlockName&)>& visit) {
  for (model::HscChannel& channel : blocks.highSpeedCounters.channels) {
    if (channel.function != model::HscChannel::Interrupt && channel.counterEnabled != 0) {
      const int presets = std::clamp<int>(channel.presetCount, 0, 4);
      for (int preset = 0; preset < presets; ++preset) {
        visit(channel.fallingBlocks[preset]);
        visit(channel.risingBlocks[preset]);
      }
      visit(channel.resetBlock);
    } else if (channel.function == model::HscChannel::Interrupt && channel.interruptEnabled != 0) {
      visit(channel.interruptBlock);
    }
  }
  for (model::HstTimer& timer : blocks.highSpeedTimer.timers) {
    if (timer.enabled != 0) visit(timer.block);
  }
}

void ForEachAsciiBlockName(model::FunctionBlocks& blocks,
                           const std::function<void(std::array<char, 50>&)>& visit) {
  for (model::AsciiPortConfig& port : blocks.asciiPorts) {
    if (port.executeBlockEnabled == 0) continue;
    const int count =
        std::clamp<int>(port.blockNameCount, 0, static_cast<int>(port.blockNames.size()));
    for (int i = 0; i < count; ++i) visit(port.blockNames[i]);
  }
}

template <std::size_t Size>
std::string_view NameIn(const std::array<char, Size>& name) {
  return std::string_view(name.data(), std::find(name.begin(), name.end(), '\0') - name.begin());
}

template <std::size_t Size>
void SetName(std::array<char, Size>& field, std::string_view name) {
  field.fill('\0');
  std::copy_n(name.begin(), std::min(name.size(), Size - 1), field.begin());
}

std::vector<std::string> ReservedNames(const os::Installation& installation) {
  const auto text = os::ReadTextFile(installation.WorkingFolder() / kReservedLadderNamesFile);
  std::vector<std::string> names;
  if (!text) return names;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    names.emplace_back(line.substr(0, 49));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return names;
}

/// Asks for the name under which an imported block joins the library: one that neither the
/// library nor the reserved list has. None when the user cancels.
std::optional<std::string> GetLadder_Para(const ladder::LadderBlockLibrary& library,
                                          const os::Installation& installation,
                                          os::Prompts& prompts, std::string_view old) {
  const std::vector<std::string> reserved = ReservedNames(installation);
  os::TextRequest request{.label = "Name of the imported block:",
                          .caption = "Tuk",
                          .proposal = std::string(old),
                          .maxLength = kLongestTaskBlockName};
  for (;;) {
    std::optional<std::string> name = prompts.AskText(request);
    if (!name) return std::nullopt;
    const bool taken = name->empty() || library.LibraryBlockExists(*name) ||
                       std::find(reserved.begin(), reserved.end(), *name) != reserved.end();
    if (!taken && name->size() <= kLongestTaskBlockName) return name;
    request.label = "That name is in use. Name of the imported block:";
    request.proposal = *name;
  }
}

/// The library's record of a block, without its number.
Status WriteLibraryBlockToApplication(const ladder::LibraryBlocks& library, std::string_view name,
                                      ByteWriter& out) {
  const ladder::LadderLibraryEntry* entry = library.Find(name);
  if (entry == nullptr) {
    return Failure(
        os::Format("Ladder block '%.*s' not found in ladder library. Hence can not "
                   "download/save application.",
                   static_cast<int>(name.size()), name.data()));
  }
  ladder::WriteStoredBlock(entry->block, out);
  return {};
}

}  // namespace

std::vector<std::string> ProjectLadderBlocks(const model::Application& app) {
  std::vector<std::string> names = TaskBlocks(app);
  auto blocks = app.functionBlocks;
  ForEachFunctionBlockName(blocks, [&](model::BlockName& name) {
    if (NamesBlock(NameIn(name))) names.emplace_back(NameIn(name));
  });
  ForEachAsciiBlockName(blocks, [&](std::array<char, 50>& name) {
    if (NamesBlock(NameIn(name))) names.emplace_back(NameIn(name));
  });
  return names;
}

bool ProjectNeedsLadderCode(const model::Application& app) {
  return !ProjectLadderBlocks(app).empty();
}

Status CheckLadderBlocksPresent(const model::Application& app,
                                const ladder::LadderBlockLibrary& library) {
  const auto blocks = library.Read();
  ORVEK_TRY(blocks);
  const auto missing = [&](std::string_view name) { return blocks->Find(name) == nullptr; };
  std::optional<Refusal> refusal;
  ForEachLadderList(app, [&](const model::TaskList& tasks, const char* message,
                             const model::Screen* screen) {
    for (const model::Task& task : tasks) {
      if (refusal || !model::IsLadderBlockTask(task) || !missing(task.text)) continue;
      refusal = Failure(screen == nullptr ? os::Format(message, task.text.c_str())
                                          : os::Format(message, task.text.c_str(), screen->number));
    }
  });
  if (refusal) return *refusal;
  auto functionBlocks = app.functionBlocks;
  bool counterMissing = false;
  model::FunctionBlocks counters = functionBlocks;
  counters.highSpeedTimer = {};
  ForEachFunctionBlockName(counters, [&](model::BlockName& name) {
    counterMissing = counterMissing || (NamesBlock(NameIn(name)) && missing(NameIn(name)));
  });
  if (counterMissing) {
    return Failure(
        "Ladder block defined in high speed counter wizard not found in ladder library. Hence "
        "can not download/save application.");
  }
  for (const model::HstTimer& timer : app.functionBlocks.highSpeedTimer.timers) {
    if (timer.enabled != 0 && NamesBlock(NameIn(timer.block)) && missing(NameIn(timer.block))) {
      return Failure(
          "Ladder block defined in high speed timer wizard not found in ladder library. Hence can "
          "not download/save application.");
    }
  }
  std::optional<std::string> asciiMissing;
  ForEachAsciiBlockName(functionBlocks, [&](std::array<char, 50>& name) {
    if (!asciiMissing && NamesBlock(NameIn(name)) && missing(NameIn(name))) {
      asciiMissing = std::string(NameIn(name));
    }
  });
  if (asciiMissing) {
    return Failure(
        os::Format("Ladder block '%s' defined for an ASCII port not found in ladder "
                   "library. Hence can not download/save application.",
                   asciiMissing->c_str()));
  }
  return {};
}

void SetLadderTaskValues(model::Application& app, const ladder::LibraryBlocks& library) {
  const auto update = [&](model::TaskList& tasks) {
    for (model::Task& task : tasks) {
      if (!model::IsLadderBlockTask(task)) continue;
      const ladder::LadderLibraryEntry* entry = library.Find(task.text);
      if (entry == nullptr) {
        task.value = 0;
        task.values = {};
        continue;
      }
      const ladder::LadderCodeCapture& capture = entry->block.capture;
      task.value = static_cast<std::int32_t>(capture.code.size());
      for (int i = 0; i < 3; ++i)
        task.values[i] = static_cast<std::int32_t>(capture.sections[i].size());
    }
  };
  update(app.List(model::ApplicationList::PowerOn));
  update(app.List(model::ApplicationList::Global));
  for (model::Screen& screen : app.screens) {
    for (model::TaskList& tasks : screen.taskLists) update(tasks);
  }
}

Status WriteProjectLadderBlocks(const model::Application& app,
                                const ladder::LadderBlockLibrary& library, ByteWriter& out) {
  // The compile lists the tasks' blocks; the list has done its work once the blocks are written.
  const Path addresses = library.File().parent_path() / ladder::kAddressListName;
  std::vector<std::string> names = ProjectLadderBlocks(app);
  if (ladder::CountLadderAddressEntries(addresses) > 0) {
    // The tasks' blocks as the compile listed them, then those of the function blocks.
    names.erase(names.begin(), names.begin() + TaskBlocks(app).size());
    const auto listed = ladder::ReadLadderAddressList(addresses);
    ORVEK_TRY(listed);
    std::vector<std::string> tasks;
    for (const ladder::LadderAddressEntry& entry : *listed) {
      if (!entry.name.empty()) tasks.push_back(entry.name);
    }
    names.insert(names.begin(), tasks.begin(), tasks.end());
  }
  if (names.empty()) return os::RemoveFile(addresses);
  const auto blocks = library.Read();
  ORVEK_TRY(blocks);
  if (names.size() > 0xFFFF) {
    return Failure(
        os::Format("The ladder blocks of the application are %zu, more than the file "
                   "can hold (65535).",
                   names.size()));
  }
  out.U16(static_cast<std::uint16_t>(names.size()));
  for (const std::string& name : names) {
    // Block names are at most `ladder::kLongestBlockName` long: the library holds no others.
    out.U8(static_cast<std::uint8_t>(name.size()));
    out.Text(name);
    ORVEK_TRY(WriteLibraryBlockToApplication(*blocks, name, out));
  }
  return os::RemoveFile(addresses);
}

Status ImportProjectLadderBlocks(model::Application& app, ByteReader& in,
                                 const os::Installation& installation, os::Prompts& prompts) {
  const ladder::LadderBlockLibrary library(installation.WorkingFolder() / ladder::kLibraryFileName);
  const std::size_t count = in.U16();
  // A block that several places run comes once for each; it is asked about once.
  std::vector<std::string> done;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = in.U8();
    std::string name = in.Text(length);
    ladder::StoredBlock block = ladder::ReadStoredBlock(in);
    if (!in.Ok() || length == 0 || length > ladder::kLongestBlockName) {
      return Failure("The ladder blocks of the application file are damaged.");
    }
    if (std::find(done.begin(), done.end(), name) != done.end()) continue;
    done.push_back(name);
    // On its way into the library a block passes through the editor's working files.
    ORVEK_TRY(ladder::WriteBlockFiles(installation.WorkingFolder(), block));
    Result<ladder::StoredBlock> passed = ladder::ReadBlockFiles(installation.WorkingFolder());
    ORVEK_TRY(passed);
    block = std::move(*passed);
    switch (library.CompareBlockWithLibrary(name, block.blockFile)) {
      case ladder::LibraryMatch::Identical:
        continue;
      case ladder::LibraryMatch::Absent:
        ORVEK_TRY(library.ImportBlock(name, std::move(block)));
        continue;
      case ladder::LibraryMatch::Different:
        break;
    }
    const os::Question question{
        .text = os::Format("Block with name '%s' is present in the ladder library with same name "
                           "but different information. Select 'Yes' to overwrite existing block "
                           "or 'No' to add block with different name.",
                           name.c_str()),
        .caption = "Tuk"};
    if (prompts.Ask(question) == os::Answer::Yes) {
      ORVEK_TRY(library.ImportBlock(name, std::move(block)));
      continue;
    }
    const std::optional<std::string> newName = GetLadder_Para(library, installation, prompts, name);
    if (!newName) continue;
    ORVEK_TRY(library.ImportBlock(*newName, std::move(block)));
    RenameLadderBlockInTasks(app, name, *newName);
  }
  return {};
}

void RenameLadderBlockInTasks(model::Application& app, std::string_view from, std::string_view to) {
  const auto rename = [&](model::TaskList& tasks) {
    for (model::Task& task : tasks) {
      if (model::IsLadderBlockTask(task) && task.text == from) task.text = std::string(to);
    }
  };
  rename(app.List(model::ApplicationList::PowerOn));
  rename(app.List(model::ApplicationList::Global));
  for (model::Screen& screen : app.screens) {
    for (model::TaskList& tasks : screen.taskLists) rename(tasks);
  }
  ForEachFunctionBlockName(app.functionBlocks, [&](model::BlockName& name) {
    if (NameIn(name) == from) SetName(name, to);
  });
  ForEachAsciiBlockName(app.functionBlocks, [&](std::array<char, 50>& name) {
    if (NameIn(name) == from) SetName(name, to);
  });
}

}  // namespace orvek::appfile
