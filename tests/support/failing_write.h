#pragma once

namespace orvek::test {

/// While it lives, one step of writing files (a write, a flush or a rename) fails as on a full
/// disk, a write after taking half of its bytes. A test that counts `step` up from 0 until nothing
/// has failed has tried every way in which an operation can fail to write.
class FailingWrite {
 public:
  explicit FailingWrite(int step);
  FailingWrite(const FailingWrite&) = delete;
  ~FailingWrite();

  bool HasFailed() const;
};

/// While it lives, flushes wait for the disk as they do outside the tests, so that a measurement
/// takes what a user waits for. Otherwise no test waits for the disk: none outlives a power cut.
class DiskWaits {
 public:
  DiskWaits();
  DiskWaits(const DiskWaits&) = delete;
  ~DiskWaits();
};

}  // namespace orvek::test
