#include "studio/appfile/compile.h"

#include "ladder/block/library.h"
#include "ladder/block/working_files.h"
#include "platform/os/files.h"
#include "platform/os/text.h"
#include "studio/appfile/older_pictures.h"
#include "studio/appfile/project_ladder.h"
#include "studio/fblocks/ascii_section.h"
#include "studio/model/task_table.h"
#include "studio/model/used_blocks.h"
#include "studio/objects/application_pictures.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/panel_object.h"
#include "studio/pictures/panel_fonts.h"

namespace orvek::appfile {

namespace {

constexpr std::string_view kRebuiltFiles[] = {"Address.bin", "Timer1.bin", "Timer2.bin",
                                              "Timer3.bin"};

/// The words that a screen may have the panel read, with the application's own.
constexpr int kMaxScreenWordsLargeScreen = 4096;
constexpr int kMaxScreenWords = 256;

void StoreDriverValues(model::Application& app) {
  const model::NetworkNode* own = app.nodes.FindOwnPanelNode();
  const int plcOnPort1 = app.nodes.CountNodesOnPort(formats::Port::Com1);
  const int plcOnPort2 = app.nodes.CountNodesOnPort(formats::Port::Com2);
  for (model::NetworkNode& node : app.nodes) {
    switch (node.protocol) {
      case 2:
      case 26:
      case 29:
      case formats::kPlcModbusRtuSlave:
      case formats::kPlcModbusTcpSlave:
        node.special[0] = node.address;
        break;
      case 7:
        node.special[0] = node.address;
        if (own != nullptr) node.special[1] = own->OwnAddressOn(node.port);
        break;
      case 86:
        node.special[0] = static_cast<std::uint8_t>(plcOnPort1);
        node.special[1] = static_cast<std::uint8_t>(plcOnPort2);
        break;
      default:
        break;
    }
  }
}

Status CheckTagNames(const model::Application& app) {
  for (const model::Tag& tag : app.tags) {
    if (tag.name.empty()) return Failure("Tag's name lost !.");
  }
  return {};
}

Status CheckScreenWords(const model::Application& app) {
  const int limit =
      model::IsLargeScreenModel(app.productId) ? kMaxScreenWordsLargeScreen : kMaxScreenWords;
  const int global = model::GlobalUsedBlockWords(app);
  for (const model::Screen& screen : app.screens) {
    const int words = global + model::ScreenUsedBlockWords(app, screen);
    if (words >= limit) {
      return Failure(
          os::Format("Number of blocks used in screen number %04u, has exceeded max "
                     "limit of 256 words.\nDelete or change some of the entities to "
                     "avoid overflow.",
                     screen.number));
    }
  }
  return {};
}

Status RebuildLadderAddressFile(model::Application& app, const os::Installation& installation,
                                const ladder::LibraryBlocks& library) {
  SetLadderTaskValues(app, library);
  std::vector<ladder::LadderAddressEntry> entries;
  const auto add = [&](const model::TaskList& tasks) {
    for (const model::Task& task : tasks) {
      if (!model::IsLadderBlockTask(task) || task.text.empty()) continue;
      if (std::ranges::find(entries, task.text, &ladder::LadderAddressEntry::name) !=
          entries.end()) {
        continue;
      }
      ladder::LadderAddressEntry entry{.name = task.text};
      entry.values[0] = static_cast<std::uint32_t>(task.value);
      for (int i = 0; i < 3; ++i) entry.values[i + 1] = static_cast<std::uint32_t>(task.values[i]);
      entries.push_back(std::move(entry));
    }
  };
  add(app.List(model::ApplicationList::PowerOn));
  add(app.List(model::ApplicationList::Global));
  for (const model::Screen& screen : app.screens) {
    for (const model::TaskList& tasks : screen.taskLists) add(tasks);
  }
  const Path folder = installation.WorkingFolder();
  for (const std::string_view name : kRebuiltFiles) ORVEK_TRY(os::RemoveFile(folder / name));
  if (entries.empty()) return {};
  return os::ReplaceFile(folder / ladder::kAddressListName,
                         ladder::EncodeLadderAddressList(entries));
}

/// The numbers that name a tag by position are derived from the lists: the blocks' order in
/// their node and the tags' order in the sorted list. So the list is sorted before anything
/// takes a number from it.
void AssignBlockAndTagNumbers(model::Application& app) { app.tags.SortTagList(app.nodes); }

/// Every object lays itself out again, so that its record holds what its settings say.
void RefreshObjects(model::Application& app) {
  for (model::Screen& screen : app.screens) {
    for (auto& object : screen.objects) {
      if (auto* panel = dynamic_cast<objects::PanelObject*>(object.get())) panel->Refresh();
    }
  }
}

/// The pictures that the objects show, and where in the image each will lie.
Status AssignLibraryPictures(model::Application& app, const ImageServices& services) {
  const bool older = HasOlderPictureSection(app.productId);
  if (!model::IsLargeScreenModel(app.productId) && !older) return {};
  pictures::PictureLibrary library(services.installation.WorkingFolder(),
                                   objects::LibraryKindOf(app.productId));
  if (!os::FileExists(library.File())) return {};
  ORVEK_TRY(objects::RefreshResizedPictures(app, library));
  ORVEK_TRY(objects::MarkPictureUsers(app, library));
  const std::uint32_t start = PictureSectionStart(app, services);
  if (older) {
    AssignOlderPictureAddresses(app, library, start);
  } else {
    objects::AssignPictureAddresses(app, library, start);
  }
  return {};
}

}  // namespace

Status CompileApplication(model::Application& app, OutputKind kind, const ImageServices& services) {
  const os::Installation& installation = services.installation;
  if (kind == OutputKind::Project) services.status("Saving application.Please wait...");
  if (kind == OutputKind::Download) services.status("Creating downloadable.Please wait...");
  if (app.IsEv3()) app.nodes.CopyPortSettingsToNodes(app.portSettings);
  StoreDriverValues(app);
  RefreshObjects(app);
  if (kind == OutputKind::Project) ORVEK_TRY(CheckTagNames(app));
  ORVEK_TRY(model::CheckBlockTagCounts(app));
  ORVEK_TRY(model::CheckAddressLengths(app));
  AssignBlockAndTagNumbers(app);
  if (kind == OutputKind::Download) ORVEK_TRY(CheckScreenWords(app));
  if (model::HasASCIICommNode(app))
    ORVEK_TRY(fblocks::CheckAsciiPorts(app.functionBlocks.asciiPorts));
  const ladder::LadderBlockLibrary library(installation.WorkingFolder() / ladder::kLibraryFileName);
  if (app.IsEv3()) ORVEK_TRY(CheckLadderBlocksPresent(app, library));
  const auto blocks = library.Read();
  ORVEK_TRY(blocks);
  ORVEK_TRY(RebuildLadderAddressFile(app, installation, *blocks));
  ORVEK_TRY(AssignLibraryPictures(app, services));
  const bool graphic = model::Number(app.Display()) >= 50;
  if ((app.IsEv3() && graphic) || kind == OutputKind::Simulation) {
    return pictures::BuildPanelFontFile(installation.WorkingFolder(),
                                        app.Display() == model::DisplayClass::Graphic192x64);
  }
  return {};
}

}  // namespace orvek::appfile
