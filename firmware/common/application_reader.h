// Where the panel finds each part of the downloaded application. The image carries no marks: every
// section, list and record follows from the lengths and counts before it, and is read in place.
#pragma once

#include <cstdint>

#include "formats/application_header.h"
#include "formats/key_records.h"
#include "formats/node_records.h"
#include "formats/record_run.h"
#include "formats/screen_record.h"
#include "formats/tag_reference.h"
#include "formats/task_records.h"

namespace orvek::firmware {

std::uint16_t ReadProductID();
bool ReadScrSvrStatus();
std::uint16_t ReadScrSvrTime();

formats::RecordRun<formats::NodeRecord> Nodes();
/// The blocks that every screen polls.
formats::RecordRun<formats::BlockGroup> GlobalBlockList();
formats::TaskRun ReadPowerOnTask();
formats::TaskRun ReadGlobleTask();
formats::RecordRun<formats::KeyRecord> GlobalKeys();
formats::RecordRun<formats::ScreenRecord> Screens();

/// The record of a screen, or null when the application has none of that number. Screen 0, the
/// password screen, is the first record.
const formats::ScreenRecord* FindScreen(std::uint16_t number);
/// The record that follows `screen` in the screen section, or null after the last.
const formats::ScreenRecord* NextScreenRecord(const formats::ScreenRecord& screen);

/// The node of an address on a port, or null.
const formats::NodeRecord* FindNode(formats::Port port, std::uint16_t address);

/// A tag as the node section describes it, where a task writes it.
struct FoundTag {
  const formats::NodeRecord* node = nullptr;
  const formats::BlockRecord* block = nullptr;
  const formats::TagRecord* tag = nullptr;

  explicit operator bool() const { return tag != nullptr; }
};
/// Null members when the reference names no tag of the application.
FoundTag SearchTag(const formats::StoredTagReference& reference);

/// The `length` bytes at an offset of the application, or null when they leave its panel part.
const std::uint8_t* ImageAt(std::uint32_t offset, std::uint32_t length);

/// The offset in the application area of something that lies in it.
std::uint32_t ImageOffset(const void* inImage);

}  // namespace orvek::firmware
