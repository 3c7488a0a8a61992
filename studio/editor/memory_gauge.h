// Whether the application still fits the unit's memory, measured as the application file would
// be written, for the placing of each new object.
#pragma once

#include <optional>

#include "platform/os/status.h"
#include "studio/appfile/application_image.h"

namespace orvek::editor {

class MemoryGauge {
 public:
  MemoryGauge(const model::Application& app, const appfile::ImageServices& services)
      : app_(app), services_(services) {}

  /// Refuses, with the memory check's notice, an application that has outgrown the unit. An image
  /// that cannot be written at all is the save's to report, not the placing's.
  Status Check() const;

 private:
  std::optional<std::size_t> Measure() const;

  const model::Application& app_;
  appfile::ImageServices services_;
  /// What the sections from the pictures on take, from the last whole image: placing an object
  /// changes the sections before them, which are measured each time without writing anything.
  mutable std::optional<std::size_t> tail_;
  mutable int checks_ = 0;
};

}  // namespace orvek::editor
