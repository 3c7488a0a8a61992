// The open project: the model it is for, its nodes, tags, screens, tasks, keys, alarms, logger and
// function blocks. One exists while a project is open; whatever works on it is handed it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/application_header.h"
#include "platform/os/clock.h"
#include "platform/os/status.h"
#include "studio/model/alarm_table.h"
#include "studio/model/function_blocks.h"
#include "studio/model/key.h"
#include "studio/model/logger.h"
#include "studio/model/node.h"
#include "studio/model/product.h"
#include "studio/model/screen.h"
#include "studio/model/tag.h"
#include "studio/model/task.h"
#include "studio/model/unit_settings.h"

namespace orvek::model {

inline constexpr int kMaxTitleLength = 50;
inline constexpr int kMaxAuthorLength = 50;
inline constexpr int kMaxDescriptionLength = 500;
inline constexpr int kMaxUploadPasswordLength = 8;
inline constexpr int kMaxScreenSaverUserLength = 14;
inline constexpr int kMaxScreenSaverPasswordLength = 4;

/// The Modbus broadcast of one port.
struct BroadcastSettings {
  std::int32_t enableBit = 0;
  std::uint8_t blockType = 0;
  std::int32_t registerCount = 0;
  std::int32_t countRegister = 0;  ///< The data register that holds the count.
  std::uint8_t modbusTag = 0;
  std::int32_t modbusAddress = 1;
  std::int32_t dataAddress = 0;

  bool operator==(const BroadcastSettings&) const = default;
};

/// The byte and word orders of the ports' values: 0 high first, 1 low first.
struct PortDataFormats {
  std::array<std::uint8_t, 3> byteOrder = {};
  std::array<std::uint8_t, 3> integerWordOrder = {};
  std::uint8_t port3FloatWordOrder = 0;  ///< Ports 1 and 2 have theirs in the unit settings.

  bool operator==(const PortDataFormats&) const = default;
};

struct Application {
  ProductId productId = 0;
  std::string title;
  std::string author;
  std::string description;
  os::DateTime lastEdited;
  UnitSettings unit;
  formats::Orientation orientation = formats::Orientation::Horizontal;

  NodeList nodes;
  TagList tags;
  ScreenList screens;
  std::array<TaskList, kApplicationLists> taskLists;
  KeyList globalKeys;
  /// Made by the first alarm edit or by reading a file that has alarms.
  std::optional<AlarmTable> alarms;
  LoggerConfiguration logger;
  std::array<BroadcastSettings, 2> broadcast;
  FunctionBlocks functionBlocks;
  /// The ladder block library file is deleted when the project closes.
  bool removeLibraryOnClose = false;
  std::string uploadPassword;
  std::string screenSaverUser;
  std::string screenSaverPassword;
  std::uint8_t displayLanguage = 0;  ///< In which the editor shows multi-language objects.
  std::array<std::uint8_t, kLanguageSlots> languageFlags = {};
  /// The serial settings of ports 1 and 2 for their nodes.
  std::array<PortSettings, 2> portSettings = {};
  PortDataFormats portFormats;

  TaskList& List(ApplicationList list) { return taskLists[static_cast<std::size_t>(list)]; }
  const TaskList& List(ApplicationList list) const {
    return taskLists[static_cast<std::size_t>(list)];
  }

  DisplayClass Display() const { return GetDisplayClass(productId); }
  bool IsEv3() const { return IsEV3OrLaterModel(productId); }
  /// Null when the model has no display.
  std::optional<DisplayGeometry> Geometry() const { return GeometryOf(productId, orientation); }

  // The tags' nodes and blocks; null where a tag names none.
  NetworkNode* GetTagNode(const Tag& tag) const { return nodes.Find(tag.node); }
  PlcBlock* GetTagBlock(const Tag& tag) const { return nodes.FindBlock(tag.block); }
  Tag* FindTag(TagId id) const { return tags.Find(id); }
};

/// An application as the new-application command makes it, before its own node, system tags and
/// keys (see `NewApplication`). Product id 0 is the blank that a file is read into.
Application ConstructApplication(ProductId id, formats::Orientation orientation,
                                 const os::DateTime& now, std::string keyboardLanguage);

/// A complete new application: constructed, with the panel's own node, the system tags of its
/// model and its default global keys.
Application NewApplication(ProductId id, formats::Orientation orientation, const os::DateTime& now,
                           std::string keyboardLanguage);

// Queries on the project.

/// The tags before the first tag of a node on port 3, in list order.
int CountTagsBeforePort3Node(const Application& app);
/// Where a walk over the screens starts: after the built-in password screen 0 that heads the
/// list on EV3 and later models, when `skipPasswordScreen`.
ScreenList::Iterator GetScreenList(const Application& app, bool skipPasswordScreen);
bool HasGlobalCopyTagToSTRTask(const Application& app);
/// An "Execute PLC Block" task in the power-on or global list or in any screen's lists.
bool FindExecutePLCBlockTask(const Application& app);
/// An "Execute PLC Block" task in any task list at all: the application's, every key's, every
/// screen's and every touch object's.
bool AnyTaskListHasExecutePLCBlockTask(const Application& app);
bool HasASCIICommNode(const Application& app);
bool IsASCIICommNodeOnPort(const Application& app, Port port);

/// The word order of a port's 4-byte floats: 0 high word first, 1 low word first. The panel's own
/// node and port 0 have none.
void SetPortDataFormat(Application& app, std::uint8_t value, Port port);
std::uint8_t PortDataFormat(const Application& app, Port port);
/// A Modbus node that broadcasts: driver 9 or 170 at address 0.
bool IsModbusBroadcastNode(const NetworkNode& node);
/// The access of every tag of the Modbus nodes that broadcast.
void SetModbusTagDataFormat(Application& app, TagAccess access);
bool HasDH485Node(const Application& app);
bool HasIdecNodeOnPort1Or2(const Application& app);
/// What the node dialog notes where `HasIdecNodeOnPort1Or2`.
inline constexpr std::string_view kIdecAddressNote =
    "Note that default PLC address for Idec PLC is 0.";
bool HasOmronNodeOnPort1Or2(const Application& app);
bool HasDriverNodeOnPort1Or2(const Application& app, std::uint8_t driver);
bool HasS7300NodeOnPort1(const Application& app);
bool HasBeckhoffAdsNodeOnPort(const Application& app, Port port);
bool HasGasAnalyserNodeOnPort(const Application& app, Port port);
bool HasMelsecNode(const Application& app);

/// The first screen with a data entry that opens the popup, or null.
const Screen* FindDataEntryScreenOfPopup(const Application& app, std::uint16_t popup);
/// Refuses a data entry's popup screen: "This screen is used in data entry object of screen
/// number : %05d\nhence can not be deleted."
Status CheckScreenNotUsedByDataEntry(const Application& app, std::uint16_t popup);
bool ScreenHasDataEntryObject(const Application& app, std::uint16_t screen);
bool ScreenHasKeypadObject(const Application& app, std::uint16_t screen);

/// The panel's new address on a node's port: the node takes `address`, and the panel the node's
/// old address on that port.
void GivePanelNodeAddress(Application& app, NodeId node, std::uint8_t address);

/// Refuses a node that tags still refer to.
Status DeleteNode(Application& app, NodeId node);

/// Every touch object leaves every screen, when a model without a touch screen is chosen.
void DeleteTouchObjects(Application& app);

/// The compile's checks of the node section: no block holds 255 tags or more, and every block and
/// tag address has its node's length.
Status CheckBlockTagCounts(const Application& app);
Status CheckAddressLengths(const Application& app);

/// Library picture i is used by an object that keeps no copy of its own.
bool IsPictureIndexUsed(const Application& app, std::int32_t index);
/// The same, over the screens other than `screen`.
bool IsPictureUsedByOtherScreen(const Application& app, std::int32_t index, ScreenId screen);
/// After picture i left the library, every index at or above it goes down by one.
void ShiftPictureIndicesDown(Application& app, std::int32_t index);

}  // namespace orvek::model
