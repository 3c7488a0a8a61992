#include "studio/editor/memory_gauge.h"

#include "studio/model/memory_budget.h"

namespace orvek::editor {
namespace {

/// Every so many checks the whole image is written again, for the pictures that placed objects
/// may have added.
constexpr int kChecksPerWholeImage = 32;

}  // namespace

std::optional<std::size_t> MemoryGauge::Measure() const {
  const Result<Bytes> image =
      appfile::WriteApplicationImage(app_, appfile::OutputKind::Project, services_);
  if (!image || image->size() < 4) return std::nullopt;
  // The panel's part: its length is the image's first field.
  const std::size_t size =
      static_cast<std::size_t>((*image)[0]) | static_cast<std::size_t>((*image)[1]) << 8 |
      static_cast<std::size_t>((*image)[2]) << 16 | static_cast<std::size_t>((*image)[3]) << 24;
  const std::size_t start = appfile::PictureSectionStart(app_, services_);
  tail_ = size >= start ? size - start : 0;
  return size;
}

Status MemoryGauge::Check() const {
  std::optional<std::size_t> size;
  if (tail_ && ++checks_ % kChecksPerWholeImage != 0) {
    size = appfile::PictureSectionStart(app_, services_) + *tail_;
  } else {
    size = Measure();
  }
  if (!size) return {};
  Status fits = model::CheckApplicationMemoryFits(app_, *size);
  // A refusal is confirmed on the whole image before the user sees it.
  if (!fits && tail_) {
    size = Measure();
    if (!size) return {};
    fits = model::CheckApplicationMemoryFits(app_, *size);
  }
  return fits;
}

}  // namespace orvek::editor
