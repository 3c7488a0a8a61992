#include "studio/objects/object_records.h"

#include <algorithm>
#include <type_traits>

#include "formats/key_records.h"
#include "formats/object_tails.h"
#include "formats/older_records.h"
#include "plugins/common/settings_bytes.h"
#include "studio/objects/object_factory.h"

namespace orvek::objects {
namespace {

using formats::ObjectRecord;
using formats::ObjectTail;

formats::StoredRect StoredOf(const raster::Rect& rect) {
  return {static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
          static_cast<std::int16_t>(rect.right), static_cast<std::int16_t>(rect.bottom)};
}

raster::Rect RectOf(const formats::StoredRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

formats::ShowHideBlock BlockOf(const model::Animation& animation, RecordContext& context) {
  formats::ShowHideBlock block;
  block.tag = context.Operand(animation.tag);
  block.mode = animation.mode;
  block.low = animation.low;
  block.high = animation.high;
  return block;
}

/// What the record says of which tags it has.
struct TagsHeld {
  bool value = false;
  bool showHide = false;
  bool flash = false;
};

bool Names(const formats::TagReference& reference) {
  return reference.letter != formats::OperandLetter::None;
}

ObjectRecord HeadOf(const PanelObject& object, RecordContext& context, std::uint16_t number) {
  ObjectRecord head;
  head.kind = object.Kind();
  head.rect = StoredOf(object.rect);
  head.number = static_cast<std::uint8_t>(number);
  head.options = object.RecordOptions();
  head.font = object.font;
  head.background = CodeOf(context, object.background);
  head.foreground = CodeOf(context, object.foreground);
  head.effect = static_cast<std::uint8_t>(static_cast<std::uint8_t>(object.effect) |
                                          static_cast<std::uint8_t>(object.effectRate));
  head.layer = object.layer;
  head.border = object.border;
  head.animations =
      static_cast<std::uint8_t>((object.showHide.IsOn() ? ObjectRecord::kShowHide : 0) |
                                (object.flash.IsOn() ? ObjectRecord::kFlash : 0));
  head.colourAnimation = object.colourAnimation.on ? 1 : 0;
  return head;
}

formats::OlderShowHideBlock OlderBlockOf(const model::Animation& animation,
                                         RecordContext& context) {
  formats::OlderShowHideBlock block;
  block.tag = context.Older(animation.tag);
  block.mode = animation.mode;
  block.low = static_cast<std::uint16_t>(animation.low);
  block.high = static_cast<std::uint16_t>(animation.high);
  return block;
}

/// Today's head in the older form, for a body of that many bytes.
formats::OlderObjectRecord ToOlder(const ObjectRecord& head, std::size_t body) {
  formats::OlderObjectRecord older;
  older.length =
      static_cast<std::uint32_t>(sizeof(formats::OlderObjectRecord) - sizeof(older.length) + body);
  older.kind = head.kind.Get();
  older.rect = head.rect;
  older.options = head.options;
  older.font = head.font;
  older.background = head.background;
  older.foreground = head.foreground;
  older.effect = head.effect;
  older.layer = head.layer;
  older.border = head.border;
  older.animations = head.animations;
  older.colourAnimation = head.colourAnimation;
  return older;
}

/// A show/hide block, or the condition of a flash block, in the form of its head.
template <typename ShowHide>
ShowHide ConditionOf(const model::Animation& animation, RecordContext& context) {
  if constexpr (std::is_same_v<ShowHide, formats::OlderShowHideBlock>) {
    return OlderBlockOf(animation, context);
  } else {
    return BlockOf(animation, context);
  }
}

template <typename ShowHide, typename Flash>
void WriteAnimationBlocks(ByteWriter& out, const PanelObject& object, RecordContext& context) {
  if (object.showHide.IsOn()) out.Record(ConditionOf<ShowHide>(object.showHide, context));
  if (object.flash.IsOn()) {
    Flash flash;
    flash.condition = ConditionOf<ShowHide>(object.flash, context);
    flash.rate = object.flashRate;
    out.Record(flash);
  }
}

void WriteAnimations(ByteWriter& out, const PanelObject& object, RecordContext& context,
                     HeadForm form) {
  if (form == HeadForm::Older) {
    WriteAnimationBlocks<formats::OlderShowHideBlock, formats::OlderFlashBlock>(out, object,
                                                                                context);
  } else {
    WriteAnimationBlocks<formats::ShowHideBlock, formats::FlashBlock>(out, object, context);
  }
  if (object.colourAnimation.on) {
    formats::ColourBlock colours;
    colours.backgroundRegister = object.colourAnimation.backgroundRegister;
    colours.foregroundRegister = object.colourAnimation.foregroundRegister;
    out.Record(colours);
  }
}

ObjectTail TailOf(const PanelObject& object, RecordContext& context, std::uint16_t number,
                  std::uint16_t nextInGroup, std::size_t kindTailLength) {
  ObjectTail tail;
  tail.number = number;
  tail.nextInGroup = nextInGroup;
  tail.background = object.background;
  tail.foreground = object.foreground;
  tail.valueTag = context.Stored(object.valueTag);
  tail.showHideTag = context.Stored(object.showHide.tag);
  tail.flashTag = context.Stored(object.flash.tag);
  tail.kindTailLength = static_cast<std::uint32_t>(kindTailLength);
  if (object.IsDataEntry() && object.valueTag) tail.flags = ObjectTail::kEntryTagSet;
  return tail;
}

bool Names(const formats::OlderTagReference& reference) {
  return reference.nodeAddress != 0 || reference.block != 0 || reference.tag != 0;
}

template <typename Block>
void ReadAnimation(const Block& block, model::Animation& animation) {
  animation.mode = block.mode;
  animation.low = block.low;
  animation.high = block.high;
}

template <typename ShowHide, typename Flash>
void ReadAnimationBlocks(ByteReader& in, const ObjectRecord& head, PanelObject& object,
                         TagsHeld& held) {
  if ((head.animations & ObjectRecord::kShowHide) != 0) {
    const auto block = in.Record<ShowHide>();
    ReadAnimation(block, object.showHide);
    held.showHide = Names(block.tag);
  }
  if ((head.animations & ObjectRecord::kFlash) != 0) {
    const auto flash = in.Record<Flash>();
    ReadAnimation(flash.condition, object.flash);
    object.flashRate = static_cast<formats::BlinkRate>(flash.rate);
    held.flash = Names(flash.condition.tag);
  }
}

bool ReadAnimations(ByteReader& in, const ObjectRecord& head, HeadForm form, PanelObject& object,
                    TagsHeld& held) {
  if (form == HeadForm::Older) {
    ReadAnimationBlocks<formats::OlderShowHideBlock, formats::OlderFlashBlock>(in, head, object,
                                                                               held);
  } else {
    ReadAnimationBlocks<formats::ShowHideBlock, formats::FlashBlock>(in, head, object, held);
  }
  if (head.colourAnimation == 1) {
    const auto colours = in.Record<formats::ColourBlock>();
    object.colourAnimation = {true, colours.backgroundRegister, colours.foregroundRegister};
  }
  return in.Ok();
}

void TakeHead(const ObjectRecord& head, PanelObject& object) {
  object.rect = RectOf(head.rect);
  object.font = head.font;
  object.effect = head.OwnEffect();
  object.effectRate = head.OwnRate();
  object.layer = head.layer;
  object.border = head.border;
}

/// A tag that the record has must be one of the project's: a position that names none refuses
/// the record, where taking "no tag" would silently change what the object shows or writes.
bool TakeTag(RecordContext& context, bool held, const formats::StoredTagReference& stored,
             model::TagId& tag) {
  tag = {};
  if (!held) return true;
  const std::optional<model::TagId> found = context.TagAt(stored);
  if (!found) return false;
  tag = *found;
  return true;
}

bool IsZero(const formats::StoredTagReference& stored) {
  const auto bytes = formats::BytesOf(stored);
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

/// A tag counts where the record's operand names one, and also where its position names one, so
/// that a tag whose operand could not be encoded is not lost. Only all zeros in both name none:
/// the panel's first tag, whose position is all zeros, always has an operand.
bool TakeTail(const ObjectTail& tail, RecordContext& context, TagsHeld held, PanelObject& object) {
  held.value = held.value || !IsZero(tail.valueTag);
  held.showHide = object.showHide.IsOn() && (held.showHide || !IsZero(tail.showHideTag));
  held.flash = object.flash.IsOn() && (held.flash || !IsZero(tail.flashTag));
  object.background = tail.background;
  object.foreground = tail.foreground;
  if (object.IsDataEntry() && tail.version == ObjectTail::kFirstVersion) {
    // Written before the flag: the entry has the tag that the position names, if any.
    object.valueTag = context.TagAt(tail.valueTag).value_or(model::TagId{});
  } else if (!TakeTag(context, held.value, tail.valueTag, object.valueTag)) {
    return false;
  }
  return TakeTag(context, held.showHide, tail.showHideTag, object.showHide.tag) &&
         TakeTag(context, held.flash, tail.flashTag, object.flash.tag);
}

Refusal Damaged() { return Failure("The object record is damaged."); }

}  // namespace

void WriteObjectRecord(ByteWriter& out, const PanelObject& object, RecordContext& context,
                       std::uint16_t number, std::uint16_t nextInGroup, HeadForm form) {
  // What the reader refuses, the writer does not write.
  if (!plugins::IsPixelRect(object.rect)) {
    context.Refuse(Failure("An object of a screen lies outside what the file can hold."));
  }
  ByteWriter body;
  WriteAnimations(body, object, context, form);
  if (form == HeadForm::Older) {
    body.Record(context.Older(object.valueTag));
  } else if (object.IsDataEntry()) {
    body.Record(context.Stored(object.valueTag));
  } else {
    body.Record(context.Operand(object.valueTag));
  }
  object.WritePart(body, context);
  ByteWriter kindTail;
  object.WriteTail(kindTail, context);
  body.Put(kindTail.Data());
  ObjectTail tail = TailOf(object, context, number, nextInGroup, kindTail.Size());
  if (form == HeadForm::Older) {
    if (object.valueTag) tail.flags |= ObjectTail::kValueTagSet;
    if (object.showHide.IsOn() && object.showHide.tag) tail.flags |= ObjectTail::kShowHideTagSet;
    if (object.flash.IsOn() && object.flash.tag) tail.flags |= ObjectTail::kFlashTagSet;
  }
  body.Record(tail);

  ObjectRecord head = HeadOf(object, context, number);
  if (form == HeadForm::Older) {
    const formats::OlderObjectRecord older = ToOlder(head, body.Size());
    out.Record(older);
  } else {
    head.length =
        static_cast<std::uint32_t>(sizeof(ObjectRecord) - sizeof(head.length) + body.Size());
    out.Record(head);
  }
  out.Put(body.Data());
}

namespace {

/// The older head in the fields of today's.
ObjectRecord FromOlder(const formats::OlderObjectRecord& older) {
  ObjectRecord head;
  head.length = older.length;
  head.kind = older.kind;
  head.rect = older.rect;
  head.options = older.options;
  head.font = older.font;
  head.background = older.background;
  head.foreground = older.foreground;
  head.effect = older.effect;
  head.layer = older.layer;
  head.border = older.border;
  head.animations = older.animations;
  head.colourAnimation = older.colourAnimation;
  return head;
}

Result<ReadObject> ReadRecordOfForm(ByteReader& in, RecordContext& context, HeadForm form) {
  const bool older = form == HeadForm::Older;
  const ObjectRecord head =
      older ? FromOlder(in.Record<formats::OlderObjectRecord>()) : in.Record<ObjectRecord>();
  const std::size_t headSize = older ? sizeof(formats::OlderObjectRecord) : sizeof(ObjectRecord);
  const std::size_t total = head.Size();
  if (!in.Ok() || total < headSize + sizeof(ObjectTail) || total > in.Remaining() + headSize) {
    return Damaged();
  }
  const ByteView body = in.Take(total - headSize);
  if (body.size() != total - headSize) return Damaged();
  ByteReader tailReader(body.subspan(body.size() - sizeof(ObjectTail)));
  const auto tail = tailReader.Record<ObjectTail>();
  const std::size_t kindTailLength = tail.kindTailLength;
  if ((tail.version != ObjectTail::kVersion && tail.version != ObjectTail::kFirstVersion) ||
      kindTailLength > body.size() - sizeof(ObjectTail)) {
    return Damaged();
  }
  std::unique_ptr<PanelObject> object = MakeObject(head.kind.Get());
  if (!object) return Failure("The application holds an object of an unknown kind.");
  TakeHead(head, *object);
  // Its pictures are drawn at its size.
  if (!plugins::IsPixelRect(object->rect)) return Damaged();
  ByteReader fields(body.first(body.size() - sizeof(ObjectTail) - kindTailLength));
  TagsHeld held;
  if (!ReadAnimations(fields, head, form, *object, held)) return Damaged();
  if (object->IsDataEntry()) {
    fields.Skip(older ? sizeof(formats::OlderTagReference) : sizeof(formats::StoredTagReference));
    held.value = (tail.flags & ObjectTail::kEntryTagSet) != 0;
  } else if (older) {
    held.value = Names(fields.Record<formats::OlderTagReference>());
  } else {
    held.value = Names(fields.Record<formats::TagReference>());
  }
  if (older) {
    held.value = held.value || (tail.flags & ObjectTail::kValueTagSet) != 0;
    held.showHide = held.showHide || (tail.flags & ObjectTail::kShowHideTagSet) != 0;
    held.flash = held.flash || (tail.flags & ObjectTail::kFlashTagSet) != 0;
  }
  ByteReader kindTail(
      body.subspan(body.size() - sizeof(ObjectTail) - kindTailLength, kindTailLength));
  if (!fields.Ok() || !TakeTail(tail, context, held, *object)) return Damaged();
  // Each reader takes exactly its own bytes: what is left over belongs to another kind.
  if (!object->ReadPart(fields, context) || !fields.Ok() || !fields.AtEnd() ||
      !object->ReadTail(kindTail, context) || !kindTail.Ok() || !kindTail.AtEnd()) {
    return Damaged();
  }
  return ReadObject{std::move(object), tail.number, tail.nextInGroup};
}

}  // namespace

Result<ReadObject> ReadObjectRecord(ByteReader& in, RecordContext& context) {
  return ReadRecordOfForm(in, context, HeadForm::Current);
}

Result<ReadObject> ReadOlderObjectRecord(ByteReader& in, RecordContext& context) {
  return ReadRecordOfForm(in, context, HeadForm::Older);
}

formats::KeyLists WriteKeyTaskLists(
    ByteWriter& out, const model::KeyTaskListSet& lists,
    const std::function<void(const model::TaskList&, ByteWriter&)>& writeList,
    const std::function<std::uint16_t(std::size_t, std::string_view)>& word) {
  formats::KeyLists head;
  for (std::size_t phase = 0; phase < lists.size(); ++phase) {
    const std::size_t before = out.Size();
    writeList(lists[phase], out);
    head.counts[phase] = word(lists[phase].size(), "The tasks of a key's list");
    head.lengths[phase] = word(out.Size() - before, "The bytes of a key's list");
  }
  return head;
}

void WriteKeyRecord(ByteWriter& out, RecordContext& context, const raster::Rect& area,
                    const model::KeyTaskListSet& lists) {
  formats::ObjectKeyRecord key;
  key.area = StoredOf(area);
  ByteWriter entries = out.IsCounting() ? ByteWriter::Counting() : ByteWriter();
  key.lists = WriteKeyTaskLists(
      entries, lists,
      [&context](const model::TaskList& tasks, ByteWriter& to) { context.WriteTasks(to, tasks); },
      [&context](std::size_t value, std::string_view what) { return context.Word(value, what); });
  key.length = static_cast<std::uint32_t>(sizeof key + entries.Size());
  out.Record(key);
  if (out.IsCounting()) {
    out.Fill(entries.Size());
  } else {
    out.Put(entries.Data());
  }
}

Result<ReadKey> ReadKeyRecord(ByteReader& in, RecordContext& context) {
  const Refusal damaged = Failure("The touch key record is damaged.");
  const auto key = in.Record<formats::ObjectKeyRecord>();
  if (!in.Ok() || key.Size() < sizeof key || key.Size() - sizeof key > in.Remaining()) {
    return damaged;
  }
  // The lists lie within the record; whatever follows them up to its length is stepped over.
  ByteReader body(in.Take(key.Size() - sizeof key));
  ReadKey read;
  read.area = RectOf(key.area);
  for (std::size_t phase = 0; phase < model::kKeyPhases; ++phase) {
    const ByteView entries = body.Take(key.lists.lengths[phase]);
    if (!body.Ok()) return damaged;
    Result<model::TaskList> tasks = context.ReadTasks(entries, key.lists.counts[phase]);
    ORVEK_TRY(tasks);
    read.lists[phase] = std::move(*tasks);
  }
  return read;
}

model::KeyTaskListSet PressOnly(const model::Task& task) {
  model::KeyTaskListSet lists;
  lists[static_cast<std::size_t>(model::KeyPhase::Press)].push_back(task);
  return lists;
}

void PutBytes(ByteWriter& out, const Bytes& bytes) {
  out.U32(static_cast<std::uint32_t>(bytes.size()));
  out.Put(bytes);
}

bool TakeBytes(ByteReader& in, Bytes& bytes) {
  const std::size_t size = in.U32();
  if (size > in.Remaining()) return false;
  const ByteView taken = in.Take(size);
  bytes.assign(taken.begin(), taken.end());
  return in.Ok();
}

void PutKeyRecord(ByteWriter& out, RecordContext& context, const raster::Rect& area,
                  const model::KeyTaskListSet& lists) {
  ByteWriter key;
  WriteKeyRecord(key, context, area, lists);
  PutBytes(out, key.Data());
}

bool TakeKeyRecord(ByteReader& in, RecordContext& context, model::KeyTaskListSet& lists) {
  Bytes bytes;
  if (!TakeBytes(in, bytes)) return false;
  ByteReader key(bytes);
  Result<ReadKey> read = ReadKeyRecord(key, context);
  if (!read || !key.AtEnd()) return false;
  lists = std::move(read->lists);
  return true;
}

void PutFlaggedTags(ByteWriter& out, RecordContext& context, std::span<const model::TagId> tags) {
  for (const model::TagId tag : tags) {
    out.U8(tag ? 1 : 0);
    out.Record(context.Stored(tag));
  }
}

bool TakeFlaggedTags(ByteReader& in, RecordContext& context, std::span<model::TagId> tags) {
  for (model::TagId& tag : tags) {
    const bool set = in.U8() != 0;
    const auto stored = in.Record<formats::StoredTagReference>();
    if (!in.Ok()) return false;
    tag = {};
    if (!set) continue;
    const std::optional<model::TagId> found = context.TagAt(stored);
    if (!found) return false;
    tag = *found;
  }
  return true;
}

}  // namespace orvek::objects
