// The panel's time, kept in a time file while the board runs (formats/panel_time.h).
#pragma once

#include <filesystem>

#include "emulator/devices/event_queue.h"
#include "formats/panel_time.h"

namespace orvek::emulator {

class TimeFile {
 public:
  /// Makes the file anew, holding no time yet; a reader never finds it shorter than its count.
  /// Throws `std::runtime_error` when it cannot be made.
  explicit TimeFile(const std::filesystem::path& path);
  TimeFile(const TimeFile&) = delete;
  ~TimeFile();

  /// The panel time that has passed since the file was made. The file keeps the last one given.
  void Write(PanelTime passed);

 private:
  formats::PanelTimeFile* mapped_ = nullptr;
};

}  // namespace orvek::emulator
