// What an object's record needs of the application it is written into or read from: the tags in
// both of their forms, the task lists, and the colour codes of the model.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/older_records.h"
#include "formats/tag_reference.h"
#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "raster/palette.h"
#include "studio/model/logger.h"
#include "studio/model/task.h"

namespace orvek::objects {

class RecordContext {
 public:
  virtual raster::ColourModel Colours() const = 0;
  /// Where the panel reads the tag; all zeros for none.
  virtual formats::TagReference Operand(model::TagId tag) = 0;
  /// Where the tag's record lies in the node section; all zeros for none.
  virtual formats::StoredTagReference Stored(model::TagId tag) = 0;
  /// The same in the four bytes of the older models' records.
  virtual formats::OlderTagReference Older(model::TagId tag) = 0;
  /// The tag at a stored position; none when no tag is there.
  virtual std::optional<model::TagId> TagAt(const formats::StoredTagReference& stored) = 0;
  /// The entries of a task list, one after another.
  virtual void WriteTasks(ByteWriter& out, const model::TaskList& tasks) = 0;
  /// A list of `count` tasks from their entries.
  virtual Result<model::TaskList> ReadTasks(ByteView entries, std::size_t count) = 0;

  /// A count or length for a 16-bit field. One that does not fit is cut, and stops the write
  /// with a message that names `what`.
  virtual std::uint16_t Word(std::size_t value, std::string_view what) = 0;
  /// Stops the write with a refusal of the object's own.
  virtual void Refuse(Refusal refusal) = 0;
  /// The kind of the values that the data logger keeps, as a historical trend plots them.
  virtual model::LoggedValueKind LoggedValues() const { return model::LoggedValueKind::Word; }

 protected:
  ~RecordContext() = default;
};

}  // namespace orvek::objects
