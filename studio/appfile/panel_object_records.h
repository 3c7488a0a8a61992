// The records of the object kinds of studio/objects, as the application file writes and reads
// them.
#pragma once

#include "studio/appfile/object_records.h"

namespace orvek::appfile {

class PanelObjectRecords final : public ObjectRecords {
 public:
  void WriteRecord(const model::ScreenObject& object, const ObjectWriting& writing,
                   ByteWriter& out) override;
  Result<ReadObject> ReadRecord(ByteView record, const ObjectReading& reading) override;
  int WriteTouchKeys(const model::ScreenObject& object, const ObjectWriting& writing,
                     ByteWriter& out) override;
  Status ReadTouchKeys(model::ScreenObject& object, ByteReader& in,
                       const ObjectReading& reading) override;
};

}  // namespace orvek::appfile
