#pragma once

#include "formats/little_endian.h"

namespace orvek::formats {

/// In application pixels, from the top left corner of the display, whichever way it is mounted.
struct StoredPoint {
  LeSigned16 x;
  LeSigned16 y;
};

/// A rectangle in application pixels. All four edges belong to it.
struct StoredRect {
  LeSigned16 left;
  LeSigned16 top;
  LeSigned16 right;
  LeSigned16 bottom;
};
static_assert(kIsRecordOf<StoredRect, 8>);

}  // namespace orvek::formats
