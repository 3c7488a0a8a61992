#pragma once

#include <cstdint>
#include <span>

#include "formats/little_endian.h"
#include "formats/object_type_code.h"

namespace orvek::formats {

/// A picture in the picture section of a colour or grey model. Its `PixelRun`s follow. It has no
/// size of its own: that is the size of the object that holds its address. A monochrome model's
/// pictures have no head.
struct PictureRecord {
  Le16 olderLength;  ///< 0. In older files, the data length, and the data follow at once.
  LittleEndian<ObjectTypeCode, 2> userKind;
  Le32 dataLength;

  std::span<const std::uint8_t> Data() const { return {EndOf(*this), dataLength.Get()}; }
};
static_assert(kIsRecordOf<PictureRecord, 8>);

}  // namespace orvek::formats
