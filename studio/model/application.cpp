#include "studio/model/application.h"

#include <algorithm>

#include "platform/os/text.h"
#include "studio/model/default_keys.h"
#include "studio/model/drivers.h"
#include "studio/model/system_tags.h"
#include "studio/model/tag_references.h"

namespace orvek::model {

Application ConstructApplication(ProductId id, formats::Orientation orientation,
                                 const os::DateTime& now, std::string keyboardLanguage) {
  Application app;
  app.productId = id;
  app.orientation = orientation;
  app.lastEdited = now;
  app.unit = InitUnitSettings(id, orientation, std::move(keyboardLanguage));
  if (IsEV3OrLaterModel(id)) app.languageFlags[0] = 1;
  return app;
}

Application NewApplication(ProductId id, formats::Orientation orientation, const os::DateTime& now,
                           std::string keyboardLanguage) {
  Application app = ConstructApplication(id, orientation, now, std::move(keyboardLanguage));
  app.nodes.InsertNode(MakeOwnNode());
  if (app.IsEv3()) {
    CreateSystemTags(app);
    app.tags.SortTagList(app.nodes);
  }
  CreateDefaultGlobalKeys(app);
  return app;
}

int CountTagsBeforePort3Node(const Application& app) {
  int count = 0;
  for (const Tag& tag : app.tags) {
    const NetworkNode* node = app.GetTagNode(tag);
    if (node != nullptr && node->port == Port::Ethernet) break;
    ++count;
  }
  return count;
}

ScreenList::Iterator GetScreenList(const Application& app, bool skipPasswordScreen) {
  if (skipPasswordScreen && app.IsEv3() && !app.screens.empty() &&
      app.screens.front().IsPasswordScreen()) {
    return app.screens.begin() + 1;
  }
  return app.screens.begin();
}

namespace {

bool ListHas(const TaskList& list, TaskCode code, std::uint8_t subCode) {
  return std::any_of(list.begin(), list.end(),
                     [&](const Task& task) { return task.Is(code, subCode); });
}

}  // namespace

bool HasGlobalCopyTagToSTRTask(const Application& app) {
  return ListHas(app.List(ApplicationList::Global), TaskCode::CopyToDevice, 0);
}

bool FindExecutePLCBlockTask(const Application& app) {
  if (ListHas(app.List(ApplicationList::PowerOn), TaskCode::RunLadderBlock, 0) ||
      ListHas(app.List(ApplicationList::Global), TaskCode::RunLadderBlock, 0)) {
    return true;
  }
  return std::any_of(app.screens.begin(), app.screens.end(), [](const Screen& screen) {
    return std::any_of(screen.taskLists.begin(), screen.taskLists.end(), [](const TaskList& list) {
      return ListHas(list, TaskCode::RunLadderBlock, 0);
    });
  });
}

bool AnyTaskListHasExecutePLCBlockTask(const Application& app) {
  const auto has = [](const TaskList& list) { return ListHas(list, TaskCode::RunLadderBlock, 0); };
  const auto keysHave = [&has](const KeyList& keys) {
    return std::any_of(keys.begin(), keys.end(), [&has](const KeyTaskLists& key) {
      return std::any_of(key.lists.begin(), key.lists.end(), has);
    });
  };
  if (std::any_of(app.taskLists.begin(), app.taskLists.end(), has) || keysHave(app.globalKeys)) {
    return true;
  }
  return std::any_of(app.screens.begin(), app.screens.end(), [&](const Screen& screen) {
    if (std::any_of(screen.taskLists.begin(), screen.taskLists.end(), has) ||
        keysHave(screen.keys)) {
      return true;
    }
    return std::any_of(screen.objects.begin(), screen.objects.end(), [&has](const auto& object) {
      bool found = false;
      object->ForEachTaskList(
          [&](const TaskList& list, KeyPhase, int) { found = found || has(list); });
      return found;
    });
  });
}

namespace {

constexpr std::uint8_t kDriverOmron = 6;
constexpr std::uint8_t kDriverIdec = 25;
constexpr std::uint8_t kDriverBeckhoffAds = 176;
constexpr std::uint8_t kDriverGasAnalyser = 178;

}  // namespace

bool HasASCIICommNode(const Application& app) {
  return app.nodes.AnyNodeUsesDriver(drivers::kAsciiCommunication);
}

bool IsASCIICommNodeOnPort(const Application& app, Port port) {
  return app.nodes.IsDriverOnPort(drivers::kAsciiCommunication, port);
}

namespace {

/// The byte that keeps a port's data format, in a mutable or a const application.
template <typename App>
auto PortDataFormatOf(App& app, Port port) -> decltype(&app.unit.floatWordOrder1) {
  switch (port) {
    case Port::Com1:
      return &app.unit.floatWordOrder1;
    case Port::Com2:
      return &app.unit.floatWordOrder2;
    case Port::Ethernet:
      return &app.portFormats.port3FloatWordOrder;
    default:
      return nullptr;
  }
}

}  // namespace

void SetPortDataFormat(Application& app, std::uint8_t value, Port port) {
  if (std::uint8_t* format = PortDataFormatOf(app, port)) *format = value;
}

std::uint8_t PortDataFormat(const Application& app, Port port) {
  const std::uint8_t* format = PortDataFormatOf(app, port);
  return format != nullptr ? *format : 0;
}

bool IsModbusBroadcastNode(const NetworkNode& node) {
  return (node.protocol == drivers::kModbusRtuMaster || node.protocol == drivers::kModbus170) &&
         node.address == 0;
}

void SetModbusTagDataFormat(Application& app, TagAccess access) {
  for (const NetworkNode& node : app.nodes) {
    if (!IsModbusBroadcastNode(node)) continue;
    for (Tag& tag : app.tags) {
      if (tag.node == node.id) tag.access = access;
    }
  }
}

bool HasDH485Node(const Application& app) { return app.nodes.AnyNodeUsesDriver(drivers::kDh485); }

bool HasDriverNodeOnPort1Or2(const Application& app, std::uint8_t driver) {
  if (!app.IsEv3()) {
    const NetworkNode* node = app.nodes.FindFirstPlcNode();
    return node != nullptr && node->protocol == driver && node->address != 0;
  }
  for (const Port port : {Port::Com1, Port::Com2}) {
    const NetworkNode* node = app.nodes.FindPlcNodeOnPort(port);
    if (node != nullptr && node->protocol == driver && node->address != 0) return true;
  }
  return false;
}

bool HasIdecNodeOnPort1Or2(const Application& app) {
  return app.IsEv3() && HasDriverNodeOnPort1Or2(app, kDriverIdec);
}

bool HasOmronNodeOnPort1Or2(const Application& app) {
  return HasDriverNodeOnPort1Or2(app, kDriverOmron);
}

bool HasS7300NodeOnPort1(const Application& app) {
  return UsesOkiProcessor(app.productId) && app.nodes.IsDriverOnPort(drivers::kS7, Port::Com1);
}

bool HasBeckhoffAdsNodeOnPort(const Application& app, Port port) {
  return app.Display() != DisplayClass::Graphic800x600 && !ModelHasEthernetPort(app.productId) &&
         app.nodes.IsDriverOnPort(kDriverBeckhoffAds, port);
}

bool HasGasAnalyserNodeOnPort(const Application& app, Port port) {
  return app.nodes.IsDriverOnPort(kDriverGasAnalyser, port);
}

bool HasMelsecNode(const Application& app) {
  return app.nodes.IsDriverOnPort(drivers::kMelsecEthernet, Port::Ethernet) ||
         app.nodes.IsDriverOnPort(drivers::kMelsecSerial, Port::Com1) ||
         app.nodes.IsDriverOnPort(drivers::kMelsecSerial, Port::Com2);
}

const Screen* FindDataEntryScreenOfPopup(const Application& app, std::uint16_t popup) {
  for (const Screen& screen : app.screens) {
    if (screen.IsPasswordScreen()) continue;
    for (const auto& object : screen.objects) {
      if (object->IsDataEntry() && object->PopupScreen() == popup) return &screen;
    }
  }
  return nullptr;
}

Status CheckScreenNotUsedByDataEntry(const Application& app, std::uint16_t popup) {
  if (const Screen* screen = FindDataEntryScreenOfPopup(app, popup)) {
    return Refusal{os::Format(
        "This screen is used in data entry object of screen number : %05d\nhence can not be "
        "deleted.",
        screen->number)};
  }
  return {};
}

bool ScreenHasDataEntryObject(const Application& app, std::uint16_t number) {
  const Screen* screen = app.screens.FindScreenByNumber(number);
  if (screen == nullptr || screen->IsPasswordScreen()) return false;
  return std::any_of(screen->objects.begin(), screen->objects.end(), [](const auto& object) {
    return object->Kind() == ObjectTypeCode::CoilEntry ||
           object->Kind() == ObjectTypeCode::RegisterEntry;
  });
}

bool ScreenHasKeypadObject(const Application& app, std::uint16_t number) {
  const Screen* screen = app.screens.FindScreenByNumber(number);
  return screen != nullptr && screen->HasKeypadObject();
}

void GivePanelNodeAddress(Application& app, NodeId id, std::uint8_t address) {
  NetworkNode* node = app.nodes.Find(id);
  NetworkNode* own = app.nodes.FindOwnPanelNode();
  if (node == nullptr) return;
  const std::uint8_t previous = node->address;
  node->address = address;
  if (own != nullptr && own != node) {
    if (node->port == Port::Com2) {
      own->special[0] = previous;
    } else if (node->port == Port::Com1) {
      own->address = previous;
    }
  }
  app.nodes.SortNodesByAddress();
}

Status DeleteNode(Application& app, NodeId node) {
  const NetworkNode* found = app.nodes.Find(node);
  if (found == nullptr) return {};
  if (found->IsOwn()) return Refusal{"Deleting of Orvek node is not allowed."};
  if (app.tags.AnyOn(node)) {
    return Refusal{"Tags are defined for the selected node, hence node can not be deleted."};
  }
  app.nodes.Erase(node);
  return {};
}

void DeleteTouchObjects(Application& app) {
  for (Screen& screen : app.screens) {
    std::erase_if(screen.objects,
                  [](const auto& object) { return object->Kind() == ObjectTypeCode::TouchArea; });
  }
}

Status CheckBlockTagCounts(const Application& app) {
  for (const NetworkNode& node : app.nodes) {
    for (const PlcBlock& block : node.blocks) {
      if (app.tags.CountIn(block.id) >= kMaxTagsPerBlock) {
        return Failure(os::Format(
            "Number of tags for the block( %s_%d ) has exceeded max limit of 255, hence can not "
            "download/save application.Delete some of tags within this block to avoid overflow.",
            block.start.c_str(), block.size));
      }
    }
  }
  return {};
}

Status CheckAddressLengths(const Application& app) {
  for (const NetworkNode& node : app.nodes) {
    const std::size_t length = static_cast<std::size_t>(node.registerLength - '0');
    for (const PlcBlock& block : node.blocks) {
      if (block.start.size() != length) {
        return Failure(os::Format("Invalid block address for block( %s )of node %s",
                                  block.start.c_str(), node.name.c_str()));
      }
    }
  }
  for (const Tag& tag : app.tags) {
    const NetworkNode* node = app.GetTagNode(tag);
    if (node == nullptr) continue;
    if (tag.address.size() != static_cast<std::size_t>(node->registerLength - '0')) {
      return Failure(os::Format("Invalid Tag address for Tag( %s )of node %s", tag.address.c_str(),
                                node->name.c_str()));
    }
  }
  return {};
}

namespace {

/// Whether an object of a screen other than `skipped` uses library picture `index` and keeps no
/// copy of it.
bool IsPictureUsedOutside(const Application& app, std::int32_t index,
                          std::optional<ScreenId> skipped) {
  for (const Screen& screen : app.screens) {
    if (skipped && screen.id == *skipped) continue;
    for (const auto& object : screen.objects) {
      bool used = false;
      object->ForEachPicture([&](std::int32_t picture, bool ownCopy) {
        used = used || (picture == index && !ownCopy);
      });
      if (used) return true;
    }
  }
  return false;
}

}  // namespace

bool IsPictureIndexUsed(const Application& app, std::int32_t index) {
  return IsPictureUsedOutside(app, index, std::nullopt);
}

bool IsPictureUsedByOtherScreen(const Application& app, std::int32_t index, ScreenId except) {
  return IsPictureUsedOutside(app, index, except);
}

void ShiftPictureIndicesDown(Application& app, std::int32_t index) {
  for (Screen& screen : app.screens) {
    for (const auto& object : screen.objects) {
      object->VisitPictures([&](std::int32_t& picture, bool) {
        if (picture >= index) --picture;
      });
    }
  }
}

}  // namespace orvek::model
