#include "emulator/app/owner_watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace orvek::emulator {

// A process descriptor holds on to the process itself, so that a number used again by a later
// process cannot pass for it.
OwnerWatch::OwnerWatch(long id) : id_(id) {
#ifdef SYS_pidfd_open
  descriptor_ = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(id), 0));
  if (descriptor_ < 0 && errno == ESRCH) id_ = 0;
#endif
}

OwnerWatch::~OwnerWatch() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool OwnerWatch::Ended() const {
  if (id_ <= 0) return true;
  if (descriptor_ >= 0) {
    pollfd owner{descriptor_, POLLIN, 0};
    return poll(&owner, 1, 0) > 0;
  }
  return kill(static_cast<pid_t>(id_), 0) != 0 && errno == ESRCH;
}

}  // namespace orvek::emulator
