// A record context for the tests: each tag is named by its id, and each task is its code, its
// sub-code and its value.
#pragma once

#include "studio/objects/record_context.h"

namespace orvek::objects::test {

class TestRecords final : public RecordContext {
 public:
  raster::ColourModel Colours() const override { return raster::ColourModel::Palette; }
  formats::TagReference Operand(model::TagId tag) override {
    formats::TagReference reference;
    if (tag) {
      reference.letter = formats::OperandLetter::DataWord;
      reference.number = static_cast<std::uint16_t>(tag.value);
    }
    return reference;
  }
  formats::StoredTagReference Stored(model::TagId tag) override {
    formats::StoredTagReference stored;
    stored.block = static_cast<std::uint16_t>(tag.value >> 8);
    stored.tag = static_cast<std::uint8_t>(tag.value);
    return stored;
  }
  formats::OlderTagReference Older(model::TagId tag) override {
    return formats::OlderReferenceOf(Stored(tag));
  }
  std::optional<model::TagId> TagAt(const formats::StoredTagReference& stored) override {
    const model::TagId tag{static_cast<std::uint32_t>(stored.block.Get() << 8 | stored.tag)};
    if (tag == missing) return std::nullopt;
    return tag;
  }

  std::uint16_t Word(std::size_t value, std::string_view what) override {
    if (value > 0xFFFF && refusal.empty()) refusal = what;
    return static_cast<std::uint16_t>(value);
  }
  void Refuse(Refusal why) override {
    if (refusal.empty()) refusal = why.text;
  }

  model::LoggedValueKind LoggedValues() const override { return logged; }

  /// The values that the logger keeps.
  model::LoggedValueKind logged = model::LoggedValueKind::Word;
  /// What stopped the write, if anything.
  std::string refusal;
  /// A tag that the project being read does not have.
  model::TagId missing{0xFFFFFFFF};
  void WriteTasks(ByteWriter& out, const model::TaskList& tasks) override {
    for (const model::Task& task : tasks) {
      out.U8(static_cast<std::uint8_t>(task.code));
      out.U8(task.subCode);
      out.U32(static_cast<std::uint32_t>(task.value));
    }
  }
  Result<model::TaskList> ReadTasks(ByteView entries, std::size_t count) override {
    if (entries.size() != count * 6) return Failure("bad tasks");
    ByteReader in(entries);
    model::TaskList tasks;
    for (std::size_t i = 0; i < count; ++i) {
      const auto code = static_cast<model::TaskCode>(in.U8());
      const std::uint8_t subCode = in.U8();
      model::Task task = model::Task::Of(code, subCode);
      task.value = in.I32();
      tasks.push_back(task);
    }
    return tasks;
  }
};

}  // namespace orvek::objects::test
