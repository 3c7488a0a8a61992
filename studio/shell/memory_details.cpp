/*
 * Turns an application and its written image into the rows of the memory details. The lengths and
 * most counts are read from the header at the front of the image, while the number of used blocks
 * is worked out from the application itself, so the two arguments must describe the same state.
 */
#include "studio/shell/memory_details.h"

#include <cstring>

#include "formats/application_header.h"
#include "studio/model/used_blocks.h"

namespace orvek::studio {

std::vector<MemoryDetail> MemoryDetailsOf(const model::Application& app, ByteView image) {
  const bool ev3 = app.IsEv3();
  const std::size_t headerSize =
      ev3 ? sizeof(formats::ApplicationHeader) : formats::kOlderHeaderSize;
  // The copies below do not look at the image's size, so this check has to come before them.
  if (image.size() < headerSize) return {};
  formats::CommonHeader common;
  std::memcpy(&common, image.data(), sizeof common);
  std::uint32_t tagNames = 0;
  if (ev3) {
    // Only the longer header has the extension with the tag names' length; for an older model the
    // row shows 0.
    formats::ApplicationHeader header;
    std::memcpy(&header, image.data(), sizeof header);
    tagNames = header.extension.tagNamesLength;
  }
  // The cast brings header fields of differing types to one std::to_string overload.
  const auto number = [](auto value) { return std::to_string(static_cast<std::uint32_t>(value)); };
  const std::uint32_t logger = common.loggerLength;
  const std::size_t usedBlocks = model::GlobalUsedBlocks(app).size();
  return {
      {"Nodes", number(common.nodeCount), number(common.nodesLength)},
      {"Screens", number(common.screenCount), number(common.screensLength)},
      {"Keys", number(common.globalKeyCount), number(common.globalKeysLength)},
      {"Alarms", number(common.alarmCount), number(common.alarmsLength)},
      {"Power-on Tasks", number(common.powerOnTaskCount), number(common.powerOnTasksLength)},
      {"Global Tasks", number(common.globalTaskCount), number(common.globalTasksLength)},
      // A logger section of its zeros alone holds no configuration.
      {"Logger", "-", logger <= formats::kLoggerHeadSize ? "0" : number(logger)},
      {"Blocks to be read", std::to_string(usedBlocks), number(common.blockListLength)},
      {"Tag names", "-", number(tagNames)},
      {"Other", "-", std::to_string(headerSize)},
  };
}

}  // namespace orvek::studio
