/*
 * Finds the parts of the application in flash and returns runs or pointers into the image, without
 * copying. Section lookups go through SectionOf, which rejects a section that ImageAt finds
 * outside the panel part. The searches walk those runs from the start, so their cost grows with
 * the number of records.
 */
#include "firmware/common/application_reader.h"

#include "firmware/common/application_area.h"

namespace orvek::firmware {

using formats::Section;

namespace {

/// A section, or none when the header's lengths put it past the panel part of the image.
std::span<const std::uint8_t> SectionOf(Section section) {
  const std::span<const std::uint8_t> bytes = ApplicationHeader().SectionBytes(section);
  // Tested first because an empty span may have no address in the image, which ImageOffset needs.
  if (bytes.empty()) return {};
  if (ImageAt(ImageOffset(bytes.data()), static_cast<std::uint32_t>(bytes.size())) == nullptr) {
    return {};
  }
  return bytes;
}

// A rejected section becomes a run over zero bytes, so callers can loop without a separate test.
template <typename Run>
Run RunOf(Section section) {
  const std::span<const std::uint8_t> bytes = SectionOf(section);
  return Run(bytes.data(), bytes.size());
}

}  // namespace

std::uint16_t ReadProductID() { return ApplicationHeader().common.productId; }
bool ReadScrSvrStatus() { return ApplicationHeader().unit.screenSaverEnabled != 0; }
std::uint16_t ReadScrSvrTime() { return ApplicationHeader().unit.screenSaverSeconds; }

formats::RecordRun<formats::NodeRecord> Nodes() {
  return RunOf<formats::RecordRun<formats::NodeRecord>>(Section::Nodes);
}
formats::RecordRun<formats::BlockGroup> GlobalBlockList() {
  return RunOf<formats::RecordRun<formats::BlockGroup>>(Section::BlockList);
}
formats::TaskRun ReadPowerOnTask() { return RunOf<formats::TaskRun>(Section::PowerOnTasks); }
formats::TaskRun ReadGlobleTask() { return RunOf<formats::TaskRun>(Section::GlobalTasks); }
formats::RecordRun<formats::KeyRecord> GlobalKeys() {
  return RunOf<formats::RecordRun<formats::KeyRecord>>(Section::GlobalKeys);
}
formats::RecordRun<formats::ScreenRecord> Screens() {
  return RunOf<formats::RecordRun<formats::ScreenRecord>>(Section::Screens);
}

const formats::ScreenRecord* FindScreen(std::uint16_t number) {
  for (const formats::ScreenRecord& screen : Screens()) {
    if (screen.number == number) return &screen;
  }
  return nullptr;
}

// Finds the record by its address, not its number: `screen` must be a reference into the image,
// since a copy would never match and would give null.
const formats::ScreenRecord* NextScreenRecord(const formats::ScreenRecord& screen) {
  bool passed = false;
  for (const formats::ScreenRecord& other : Screens()) {
    if (passed) return &other;
    passed = &other == &screen;
  }
  return nullptr;
}

const formats::NodeRecord* FindNode(formats::Port port, std::uint16_t address) {
  for (const formats::NodeRecord& node : Nodes()) {
    if (node.port == port && node.address == address) return &node;
  }
  return nullptr;
}

// The node is found by port and address, the block and tag by their positions within it. A failure
// at any step returns an empty result, so no half-filled one gets out.
FoundTag SearchTag(const formats::StoredTagReference& reference) {
  FoundTag found;
  found.node = FindNode(reference.port, reference.nodeAddress);
  if (found.node == nullptr) return {};
  found.block = found.node->Blocks().At(reference.block);
  if (found.block == nullptr) return {};
  found.tag = found.block->Tags().At(reference.tag);
  if (found.tag == nullptr) return {};
  return found;
}

const std::uint8_t* ImageAt(std::uint32_t offset, std::uint32_t length) {
  const formats::ApplicationHeader& header = ApplicationHeader();
  const std::uint32_t size = header.common.panelPartLength;
  // Compares with the room left, because offset + length could wrap. With size 100, offset 90 and
  // length 20, 20 exceeds 10 and the result is null; offset 100 with length 0 passes.
  if (offset > size || length > size - offset) return nullptr;
  return reinterpret_cast<const std::uint8_t*>(&header) + offset;
}

// Inverse of ImageAt; the pointer must lie in the application for the difference to mean anything.
std::uint32_t ImageOffset(const void* inImage) {
  const auto* start = reinterpret_cast<const std::uint8_t*>(&ApplicationHeader());
  return static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(inImage) - start);
}

}  // namespace orvek::firmware
