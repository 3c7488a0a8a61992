#include "firmware/common/state_pictures.h"

#include <algorithm>
#include <span>

#include "firmware/common/tag_values.h"
#include "formats/object_parts.h"

namespace orvek::firmware {

std::optional<std::uint32_t> StatePicture(const formats::ObjectRecord& record,
                                          unsigned (*language)(unsigned languages)) {
  const auto& part = record.Part<formats::WordButtonPart>();
  const std::span<const formats::PictureAddress> placed = part.Languages();
  if (placed.empty()) return 0;
  const std::size_t shown = language(static_cast<unsigned>(placed.size())) - 1;
  const TagValue read = ReadDataFromTagTable(record.ValueTag());
  if (!read.present) return placed[shown].Get();
  const unsigned states = std::min<unsigned>(part.stateCount, formats::WordButtonPart::kMaxStates);
  for (unsigned state = 0; state < states; ++state) {
    const formats::WordButtonRange& range = part.Range(state);
    if (range.low <= read.value && read.value <= range.high) {
      return part.StatePictures(state)[shown].Get();
    }
  }
  return std::nullopt;
}

bool StateTagRead(const formats::ObjectRecord& record) {
  return ReadDataFromTagTable(record.ValueTag()).present;
}

}  // namespace orvek::firmware
