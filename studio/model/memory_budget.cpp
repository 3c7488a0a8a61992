#include "studio/model/memory_budget.h"

#include <array>
#include <string>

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
  return id == 909 ? 194560 : 122880;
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

std::size_t UnitMemory(const Application& app) {
  const std::size_t total = TotalMemory(app);
  const std::size_t logger = LoggerMemory(app).value_or(0);
  return total > logger ? total - logger : 0;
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
  if (!IsLargeScreenModel(id)) return 63488;
  if (app.Display() == DisplayClass::Graphic800x600) return 2097152;
  switch (id) {
    case 646:
    case 647:
    case 686:
    case 687:
    case 688:
    case 721:
    case 722:
      return 524288;
    default:
      return 131072;
  }
}

std::string LoggerMemoryText(const Application& app) {
  const std::optional<std::size_t> share = LoggerMemory(app);
  if (!share) return {};
  if (app.Display() == DisplayClass::Graphic800x600) {
    return std::to_string(*share / kMegabyte) + " MB";
  }
  return std::to_string(*share / kKilobyte) + " KB";
}

}  // namespace orvek::model
