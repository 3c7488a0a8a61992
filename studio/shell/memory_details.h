// What the memory status shows of each part of an application image.
#pragma once

#include <string>
#include <vector>

#include "platform/os/bytes.h"
#include "studio/model/application.h"

namespace orvek::studio {

/// A row of the details: the kind of definition, how many there are ("-" where that is not
/// counted) and the bytes they take in the image.
struct MemoryDetail {
  std::string kind;
  std::string total;
  std::string bytes;
  bool operator==(const MemoryDetail&) const = default;
};

/// The details of an image written from the application; none when the image is too short to
/// hold its header.
std::vector<MemoryDetail> MemoryDetailsOf(const model::Application& app, ByteView image);

}  // namespace orvek::studio
