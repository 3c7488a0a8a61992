// A small object kind for the tests: its record is the common head, its value tag and the common
// tail, which is all that the application file itself relies on.
#pragma once

#include <algorithm>
#include <memory>

#include "formats/object_record.h"
#include "formats/object_tails.h"
#include "studio/appfile/object_records.h"
#include "studio/model/screen_object.h"

namespace orvek::appfile::test {

class PlainObject final : public model::ScreenObject {
 public:
  explicit PlainObject(model::ObjectTypeCode kind) : ScreenObject(kind) {}
  std::unique_ptr<ScreenObject> Clone() const override {
    return std::make_unique<PlainObject>(*this);
  }
  PlainObject(const PlainObject&) = default;
};

class PlainRecords final : public ObjectRecords {
 public:
  void WriteRecord(const model::ScreenObject& object, const ObjectWriting& writing,
                   ByteWriter& out) override {
    formats::ObjectRecord head;
    head.length = sizeof head - sizeof head.length + sizeof(formats::TagReference) +
                  sizeof(formats::ObjectTail);
    head.kind = object.Kind();
    head.rect = {static_cast<std::int16_t>(object.rect.left),
                 static_cast<std::int16_t>(object.rect.top),
                 static_cast<std::int16_t>(object.rect.right),
                 static_cast<std::int16_t>(object.rect.bottom)};
    head.number = static_cast<std::uint8_t>(writing.place.number);
    head.layer = object.layer;
    out.Record(head);
    out.Record(writing.tagReference(object.valueTag));
    formats::ObjectTail tail;
    tail.number = writing.place.number;
    tail.nextInGroup = writing.place.nextInGroup;
    tail.valueTag = writing.storedReference(object.valueTag);
    out.Record(tail);
  }

  Result<ReadObject> ReadRecord(ByteView record, const ObjectReading& reading) override {
    ByteReader in(record);
    const auto head = in.Record<formats::ObjectRecord>();
    const auto operand = in.Record<formats::TagReference>();
    const auto tail = in.Record<formats::ObjectTail>();
    if (!in.Ok() || !in.AtEnd()) return Failure("bad test record");
    auto object = std::make_unique<PlainObject>(head.kind.Get());
    object->rect = {head.rect.left, head.rect.top, head.rect.right, head.rect.bottom};
    object->layer = head.layer;
    // The position counts only where the record names a tag.
    if (!operand.IsNone()) {
      const auto tag = reading.findTag(tail.valueTag);
      if (!tag) return Failure("no such tag");
      object->valueTag = *tag;
    }
    return ReadObject{std::move(object), {tail.number, tail.nextInGroup}};
  }

  int WriteTouchKeys(const model::ScreenObject&, const ObjectWriting&, ByteWriter&) override {
    return 0;
  }
  Status ReadTouchKeys(model::ScreenObject&, ByteReader&, const ObjectReading&) override {
    return {};
  }
};

inline PlainObject& Place(model::Screen& screen, model::ObjectTypeCode kind, raster::Rect rect,
                          std::uint8_t layer = 1) {
  auto object = std::make_unique<PlainObject>(kind);
  object->rect = rect;
  object->layer = layer;
  return static_cast<PlainObject&>(screen.InsertObjectIntoScreen(std::move(object)));
}

}  // namespace orvek::appfile::test
