#include "studio/model/memory_budget.h"

#include <algorithm>
#include <array>
#include <string>

#include "formats/flash_map.h"
#include "platform/os/text.h"
#include "studio/model/product.h"
#include "studio/model/used_blocks.h"

namespace orvek::model {

namespace {

constexpr std::size_t kKilobyte = 1024;
constexpr std::size_t kMegabyte = 1024 * 1024;

/// By the memory size index of the older models.
constexpr std::array<std::size_t, 7> kOlderMemory = {8192,   26000,   32768,  65000,
                                                     786430, 2097152, 3145728};

/// The logger's share by its memory index: on the 800 x 600 panels, and on the other large ones.
constexpr std::array<std::size_t, 4> kLoggerShare56 = {2 * kMegabyte, 5 * kMegabyte, 10 * kMegabyte,
                                                       20 * kMegabyte};
constexpr std::array<std::size_t, 4> kLoggerShare = {256 * kKilobyte, 512 * kKilobyte,
                                                     1024 * kKilobyte, 2048 * kKilobyte};

/// The area that the large panels' firmware gives the application when they have an Ethernet
/// port, or are 721 or 722.
constexpr std::size_t kSmallerLargeScreenArea = 2686976;

/// The character set that an older model's image carries.
constexpr std::size_t kOlderCharacterSetSize = 27904;

/// The Oki boards' flash: 909 runs the h140 build with the larger application area. An area
/// holds its download up to its trailer, in its last 16 bytes.
const formats::FlashMap& OkiFlashOf(ProductId id) {
  return id == 909 ? formats::kOkiLargeApplicationFlashMap : formats::kOkiFlashMap;
}

std::size_t TotalMemory(const Application& app) {
  const ProductId id = app.productId;
  if (!app.IsEv3()) {
    const auto index = static_cast<std::size_t>(app.unit.memorySize);
    return index < kOlderMemory.size() ? kOlderMemory[index] : 0;
  }
  if (app.Display() == DisplayClass::Graphic800x600) return 26214400;
  if (IsLargeScreenModel(id)) {
    // 722 is built for the same area as 721.
    if (ModelHasEthernetPort(id) || id == 721 || id == 722) return kSmallerLargeScreenArea;
    return 3145728;
  }
  return OkiFlashOf(id).application.Capacity();
}

}  // namespace

std::optional<std::size_t> LoggerMemory(const Application& app) {
  if (!app.IsEv3() || !IsLargeScreenModel(app.productId) || !app.logger.AnyGroupHasChannels()) {
    return std::nullopt;
  }
  const std::size_t index = app.logger.memoryIndex;
  if (index >= kLoggerShare.size()) return std::nullopt;
  return app.Display() == DisplayClass::Graphic800x600 ? kLoggerShare56[index]
                                                       : kLoggerShare[index];
}

namespace {

/// The 760 boards' flash, where the logger's pages lie at the top of the application area: the
/// large graphic models of their own family have 4 MB of it.
const formats::FlashMap* FlashOf760(const Application& app) {
  if (app.Display() == DisplayClass::Graphic800x600) return &formats::kLargeFlashMap;
  if (IsBigGraphicBase(app.productId)) return &formats::kSmallFlashMap;
  return nullptr;
}

}  // namespace

std::size_t UnitMemory(const Application& app) {
  const std::size_t total = TotalMemory(app);
  const std::optional<std::size_t> logger = LoggerMemory(app);
  if (!logger) return total;
  // On the 760 boards the image must end where the logger's pages begin, which the first clear
  // of the logger erases.
  if (const formats::FlashMap* map = FlashOf760(app)) {
    const std::size_t areaStart = map->loggerEnd - map->loggerSizes[app.logger.memoryIndex];
    return std::min(total, areaStart - map->application.start);
  }
  return total > *logger ? total - *logger : 0;
}

std::size_t CountedApplicationSize(const Application& app, std::size_t imageSize) {
  const std::size_t characterSet = app.IsEv3() ? 0 : kOlderCharacterSetSize;
  if (app.IsEv3() && Number(app.Display()) >= 50 && app.unit.downloadFont &&
      imageSize >= characterSet) {
    return imageSize - characterSet;
  }
  return imageSize;
}

Status CheckApplicationMemoryFits(const Application& app, std::size_t imageSize) {
  if (CountedApplicationSize(app, imageSize) <= UnitMemory(app)) return {};
  return Refusal{
      "Application size has become more than available memory size of the unit.\nHence can not "
      "download/save application. Delete some of the entities to avoid overflow."};
}

std::optional<std::size_t> LadderMemory(const Application& app) {
  const ProductId id = app.productId;
  if (!app.IsEv3() || id == 909) return std::nullopt;
  if (!IsLargeScreenModel(id)) return OkiFlashOf(id).ladder.Capacity();
  if (app.Display() == DisplayClass::Graphic800x600) return 2097152;
  return IsBigGraphicBase(id) ? 524288 : 131072;
}

std::string LoggerMemoryText(const Application& app) {
  const std::optional<std::size_t> share = LoggerMemory(app);
  if (!share) return {};
  if (app.Display() == DisplayClass::Graphic800x600) {
    return std::to_string(*share / kMegabyte) + " MB";
  }
  return std::to_string(*share / kKilobyte) + " KB";
}

namespace {

/// A real as "%03f" shows it, cut to so many characters.
std::string Cut(double value, std::size_t characters) {
  std::string text = std::to_string(value);
  text.resize(std::min(text.size(), characters));
  return text;
}

}  // namespace

MemoryStatus ComputeMemoryStatus(const Application& app, std::size_t imageSize,
                                 std::optional<std::size_t> ladderCodeSize) {
  MemoryStatus status;
  const bool megabytes = app.IsEv3() && IsLargeScreenModel(app.productId);
  const double unit = megabytes ? static_cast<double>(kMegabyte) : static_cast<double>(kKilobyte);
  status.scaledHeading = megabytes ? "  MB" : "KB";
  const std::size_t total = UnitMemory(app);
  const std::size_t used = imageSize;
  const std::size_t free = total > used ? total - used : 0;
  const double percent =
      total == 0 ? 0.0 : static_cast<double>(used) * 100.0 / static_cast<double>(total);
  status.available = {
      std::to_string(total),
      megabytes ? Cut(static_cast<double>(total) / unit, 6) : std::to_string(total / kKilobyte),
      "100"};
  status.used = {std::to_string(used), Cut(static_cast<double>(used) / unit, 5), Cut(percent, 5)};
  status.free = {std::to_string(free), Cut(static_cast<double>(free) / unit, 5),
                 Cut(std::max(0.0, 100.0 - percent), 5)};
  status.loggerShare = LoggerMemoryText(app);
  if (const std::optional<std::size_t> ladder = LadderMemory(app)) {
    MemoryStatus::Ladder rows;
    rows.available = {std::to_string(*ladder), std::to_string(*ladder / kKilobyte), ""};
    const std::size_t code = FindExecutePLCBlockTask(app) ? ladderCodeSize.value_or(0) : 0;
    const std::size_t left = *ladder > code ? *ladder - code : 0;
    rows.used = {std::to_string(code), Cut(static_cast<double>(code) / kKilobyte, 5), ""};
    rows.free = {std::to_string(left), Cut(static_cast<double>(left) / kKilobyte, 6), ""};
    status.ladder = rows;
  }
  for (const BlockId id : GlobalUsedBlocks(app)) {
    const NetworkNode* node = app.nodes.OwnerOf(id);
    const PlcBlock* block = app.nodes.FindBlock(id);
    if (node == nullptr || block == nullptr) continue;
    status.globalBlocks.push_back(
        os::Format("%03d                     %s", node->address, block->start.c_str()));
  }
  return status;
}

}  // namespace orvek::model
