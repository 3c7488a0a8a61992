#include "emulator/boards/time_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace orvek::emulator {

namespace {
constexpr PanelTime kPerMicrosecond = kInstructionsPerSecond / 1'000'000;
}  // namespace

// Made whole under a name of its own and then renamed into place, so that a reader that finds the
// file can map all of it.
TimeFile::TimeFile(const std::filesystem::path& path) {
  std::filesystem::path made = path;
  made += ".new";
  const auto fail = [&](const char* what) {
    const std::string reason = std::strerror(errno);
    throw std::runtime_error(path.string() + ": " + what + ": " + reason);
  };
  const int file = ::open(made.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) fail("cannot make the time file");
  void* mapped = MAP_FAILED;
  if (::ftruncate(file, sizeof(formats::PanelTimeFile)) == 0) {
    mapped = ::mmap(nullptr, sizeof(formats::PanelTimeFile), PROT_READ | PROT_WRITE, MAP_SHARED,
                    file, 0);
  }
  ::close(file);
  if (mapped == MAP_FAILED || ::rename(made.c_str(), path.c_str()) != 0) {
    const int error = errno;
    if (mapped != MAP_FAILED) ::munmap(mapped, sizeof(formats::PanelTimeFile));
    ::unlink(made.c_str());
    errno = error;
    fail("cannot keep the time file");
  }
  mapped_ = static_cast<formats::PanelTimeFile*>(mapped);
}

TimeFile::~TimeFile() { ::munmap(mapped_, sizeof(formats::PanelTimeFile)); }

void TimeFile::Write(PanelTime passed) {
  std::atomic_ref(mapped_->microseconds).store(passed / kPerMicrosecond, std::memory_order_release);
}

}  // namespace orvek::emulator
