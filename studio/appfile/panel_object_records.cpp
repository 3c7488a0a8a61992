#include "studio/appfile/panel_object_records.h"

#include "studio/appfile/image_context.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/object_records.h"
#include "studio/objects/panel_object.h"

namespace orvek::appfile {

namespace {

/// The models before EV3 have the older head, and so had EV3 files before ports had a byte of
/// their own.
objects::HeadForm HeadFormOf(model::ProductId id,
                             std::uint8_t fileRevision = formats::kFileRevision) {
  return !model::IsEV3OrLaterModel(id) || fileRevision < formats::kFirstRevisionWithCurrentRecords
             ? objects::HeadForm::Older
             : objects::HeadForm::Current;
}

/// Every object of a project is one of the kinds of studio/objects.
const objects::PanelObject& AsPanelObject(const model::ScreenObject& object) {
  return dynamic_cast<const objects::PanelObject&>(object);
}

class WritingContext final : public objects::RecordContext {
 public:
  explicit WritingContext(const ObjectWriting& writing) : writing_(writing) {}

  raster::ColourModel Colours() const override {
    return objects::ColoursOf(writing_.app.productId);
  }
  formats::TagReference Operand(model::TagId tag) override { return writing_.tagReference(tag); }
  formats::StoredTagReference Stored(model::TagId tag) override {
    return writing_.storedReference(tag);
  }
  formats::OlderTagReference Older(model::TagId tag) override {
    return writing_.olderReference(tag);
  }
  std::optional<model::TagId> TagAt(const formats::StoredTagReference&) override {
    return std::nullopt;
  }
  void WriteTasks(ByteWriter& out, const model::TaskList& tasks) override {
    writing_.writeTasks(tasks, out);
  }
  Result<model::TaskList> ReadTasks(ByteView, std::size_t) override { return Damaged(); }
  std::uint16_t Word(std::size_t value, std::string_view what) override {
    return writing_.word(value, what);
  }
  void Refuse(Refusal refusal) override { writing_.refuse(std::move(refusal)); }
  model::LoggedValueKind LoggedValues() const override { return writing_.app.logger.valueKind; }

 private:
  const ObjectWriting& writing_;
};

class ReadingContext final : public objects::RecordContext {
 public:
  explicit ReadingContext(const ObjectReading& reading) : reading_(reading) {}

  raster::ColourModel Colours() const override {
    return objects::ColoursOf(reading_.app.productId);
  }
  formats::TagReference Operand(model::TagId) override { return {}; }
  formats::StoredTagReference Stored(model::TagId) override { return {}; }
  formats::OlderTagReference Older(model::TagId) override { return {}; }
  std::optional<model::TagId> TagAt(const formats::StoredTagReference& stored) override {
    return reading_.findTag(stored);
  }
  void WriteTasks(ByteWriter&, const model::TaskList&) override {}
  Result<model::TaskList> ReadTasks(ByteView entries, std::size_t count) override {
    ByteReader in(entries);
    model::TaskList tasks;
    ORVEK_TRY(reading_.readTasks(in, count, entries.size(), tasks));
    return tasks;
  }
  std::uint16_t Word(std::size_t value, std::string_view) override {
    return static_cast<std::uint16_t>(value);
  }
  void Refuse(Refusal) override {}

 private:
  const ObjectReading& reading_;
};

}  // namespace

void PanelObjectRecords::WriteRecord(const model::ScreenObject& object,
                                     const ObjectWriting& writing, ByteWriter& out) {
  WritingContext context(writing);
  objects::WriteObjectRecord(out, AsPanelObject(object), context, writing.place.number,
                             writing.place.nextInGroup, HeadFormOf(writing.app.productId));
}

Result<ReadObject> PanelObjectRecords::ReadRecord(ByteView record, const ObjectReading& reading) {
  ReadingContext context(reading);
  ByteReader in(record);
  const bool older =
      HeadFormOf(reading.app.productId, reading.fileRevision) == objects::HeadForm::Older;
  auto read =
      older ? objects::ReadOlderObjectRecord(in, context) : objects::ReadObjectRecord(in, context);
  if (!read) return Damaged();
  if (!in.Ok() || !in.AtEnd()) return Damaged();
  return ReadObject{std::move(read->object), {read->number, read->nextInGroup}};
}

int PanelObjectRecords::WriteTouchKeys(const model::ScreenObject& object,
                                       const ObjectWriting& writing, ByteWriter& out) {
  WritingContext context(writing);
  const objects::PanelObject& panel = AsPanelObject(object);
  panel.WriteKeys(out, context);
  return panel.KeyRecordCount();
}

Status PanelObjectRecords::ReadTouchKeys(model::ScreenObject& object, ByteReader& in,
                                         const ObjectReading& reading) {
  ReadingContext context(reading);
  auto& panel = dynamic_cast<objects::PanelObject&>(object);
  if (!panel.ReadKeys(in, context) || !in.Ok()) return Damaged();
  return {};
}

}  // namespace orvek::appfile
