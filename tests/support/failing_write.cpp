/*
 * Counts a test's file writes, fsyncs and renames down and makes the one that finds the count at
 * zero fail with ENOSPC. The wrappers read three shared atomics, which the constructors and
 * destructors of the two classes set. While nothing is armed, writes and renames go straight to
 * the real calls.
 */
#include "tests/support/failing_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<bool> armed = false;
std::atomic<int> stepsLeft = 0;
std::atomic<bool> waitForTheDisk = false;

// With stepsLeft at 2, three steps see 2, 1 and 0: the third fails and leaves -1, so later ones
// succeed.
bool ThisStepFails() { return armed && stepsLeft-- == 0; }

bool IsFile(int fd) {
  struct stat status {};
  return fd > STDERR_FILENO && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

int DiskFull() {
  errno = ENOSPC;
  return -1;
}

}  // namespace

// The linker sends the project's calls of these system functions here.
extern "C" {

ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_rename(const char* from, const char* to);

ssize_t __wrap_write(int fd, const void* data, size_t size) {
  // The step is counted last, so writes to pipes, sockets and standard streams use none up.
  if (!armed || !IsFile(fd) || !ThisStepFails()) return __real_write(fd, data, size);
  __real_write(fd, data, size / 2);
  return DiskFull();
}

int __wrap_fsync(int fd) {
  if (ThisStepFails()) return DiskFull();
  return waitForTheDisk ? __real_fsync(fd) : 0;
}
int __wrap_fdatasync(int fd) { return waitForTheDisk ? __real_fdatasync(fd) : 0; }

int __wrap_rename(const char* from, const char* to) {
  return ThisStepFails() ? DiskFull() : __real_rename(from, to);
}
}

namespace orvek::test {

FailingWrite::FailingWrite(int step) {
  stepsLeft = step;
  armed = true;
}

FailingWrite::~FailingWrite() { armed = false; }

bool FailingWrite::HasFailed() const { return stepsLeft < 0; }

DiskWaits::DiskWaits() { waitForTheDisk = true; }

DiskWaits::~DiskWaits() { waitForTheDisk = false; }

}  // namespace orvek::test
