// What the application file asks of the screen object kinds: each kind writes and reads its own
// record and its touch keys; the file around them, and the order of the objects, are the file's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "formats/older_records.h"
#include "formats/tag_reference.h"
#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::appfile {

/// Where an object stands among its screen's objects, as its record's tail keeps it, so that the
/// drawing order and the groups survive the file, whose data entries come first.
struct ObjectPlace {
  std::uint16_t number = 0;       ///< In the screen's drawing order, from 1.
  std::uint16_t nextInGroup = 0;  ///< The number of the next object of its group, or 0.
};

/// What an object's record is written with.
struct ObjectWriting {
  const model::Application& app;
  const model::Screen& screen;
  ObjectPlace place;
  /// A tag by its position; all zeros for a tag that is not set.
  std::function<formats::StoredTagReference(model::TagId)> storedReference;
  /// Where the panel reads a tag on this screen; all zeros for a tag that is not set.
  std::function<formats::TagReference(model::TagId)> tagReference;
  /// A tag by its position in the four bytes of the older records.
  std::function<formats::OlderTagReference(model::TagId)> olderReference;
  /// Writes a touch key's list in the task form of the model.
  std::function<void(const model::TaskList&, ByteWriter&)> writeTasks;
  /// A count or length fitted to a 16-bit field; one that does not fit stops the write.
  std::function<std::uint16_t(std::size_t, std::string_view)> word;
  /// Stops the write.
  std::function<void(Refusal)> refuse;
};

/// What an object's record is read with.
struct ObjectReading {
  const model::Application& app;
  std::uint8_t fileRevision = 0;
  /// None for a position that names no tag: the record is then refused.
  std::function<std::optional<model::TagId>(const formats::StoredTagReference&)> findTag;
  /// Reads `count` tasks of a touch key's list, which takes up exactly `length` bytes.
  std::function<Status(ByteReader&, std::size_t count, std::size_t length, model::TaskList&)>
      readTasks;
};

struct ReadObject {
  std::unique_ptr<model::ScreenObject> object;
  ObjectPlace place;
};

class ObjectRecords {
 public:
  virtual ~ObjectRecords() = default;

  /// The whole record, its length field first, in the form of the model.
  virtual void WriteRecord(const model::ScreenObject& object, const ObjectWriting& writing,
                           ByteWriter& out) = 0;
  /// `record` is one whole record, its length field first. Refuses what the kind cannot hold.
  virtual Result<ReadObject> ReadRecord(ByteView record, const ObjectReading& reading) = 0;

  /// The touch key records of an object on a touch-screen model. Returns how many it wrote.
  virtual int WriteTouchKeys(const model::ScreenObject& object, const ObjectWriting& writing,
                             ByteWriter& out) = 0;
  /// Reads the touch keys that the object's record says it has.
  virtual Status ReadTouchKeys(model::ScreenObject& object, ByteReader& in,
                               const ObjectReading& reading) = 0;
};

}  // namespace orvek::appfile
