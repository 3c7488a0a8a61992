// The record of a screen object in the application image, and its touch key records.
// See docs/formats/objects.md.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "formats/key_records.h"
#include "platform/os/status.h"
#include "studio/objects/panel_object.h"

namespace orvek::objects {

/// The two forms of an object's head: today's, and that of the records before ports had a byte of
/// their own, with a one-byte kind, no number, and tags of four bytes in the animation blocks and
/// for the value. Parts and tails are the same in both.
enum class HeadForm : std::uint8_t { Current, Older };

/// The whole record: head, animation blocks, value tag, part, tails. `number` is the object's
/// place in its screen's drawing order, from 1; `nextInGroup` that of the next of its group.
void WriteObjectRecord(ByteWriter& out, const PanelObject& object, RecordContext& context,
                       std::uint16_t number, std::uint16_t nextInGroup,
                       HeadForm form = HeadForm::Current);

struct ReadObject {
  std::unique_ptr<PanelObject> object;
  std::uint16_t number = 0;
  std::uint16_t nextInGroup = 0;
};

/// One record, from its length field on. Refuses a record that does not hold together, or a kind
/// that no class builds.
Result<ReadObject> ReadObjectRecord(ByteReader& in, RecordContext& context);
/// The same for a record with the older head.
Result<ReadObject> ReadOlderObjectRecord(ByteReader& in, RecordContext& context);

/// The three lists of a key one after another, each written by `writeList`, and their counts and
/// lengths, each fitted to its field by `word`. Touch keys and the keys of the keypad share it.
formats::KeyLists WriteKeyTaskLists(
    ByteWriter& out, const model::KeyTaskListSet& lists,
    const std::function<void(const model::TaskList&, ByteWriter&)>& writeList,
    const std::function<std::uint16_t(std::size_t, std::string_view)>& word);

/// A touch key: its area and its three task lists.
void WriteKeyRecord(ByteWriter& out, RecordContext& context, const raster::Rect& area,
                    const model::KeyTaskListSet& lists);

struct ReadKey {
  raster::Rect area;
  model::KeyTaskListSet lists;
};
Result<ReadKey> ReadKeyRecord(ByteReader& in, RecordContext& context);

/// Bytes kept in a tail: their count (4), then the bytes.
void PutBytes(ByteWriter& out, const Bytes& bytes);
bool TakeBytes(ByteReader& in, Bytes& bytes);

/// A touch key's record as a tail keeps it, which must hold that one record and nothing after it.
void PutKeyRecord(ByteWriter& out, RecordContext& context, const raster::Rect& area,
                  const model::KeyTaskListSet& lists);
bool TakeKeyRecord(ByteReader& in, RecordContext& context, model::KeyTaskListSet& lists);

/// Further tags of a kind in a tail, each with a flag of whether the slot has one: six zeros alone
/// would name the panel's first tag. The reader refuses a tag that the project does not have.
void PutFlaggedTags(ByteWriter& out, RecordContext& context, std::span<const model::TagId> tags);
bool TakeFlaggedTags(ByteReader& in, RecordContext& context, std::span<model::TagId> tags);

/// The lists of a key whose only task is one press task.
model::KeyTaskListSet PressOnly(const model::Task& task);

}  // namespace orvek::objects
