// The program that a panel belongs to: the panel ends when it ends, however it ends, as when its
// window is closed.
#pragma once

namespace orvek::emulator {

class OwnerWatch {
 public:
  /// Watches the process `id`; a process that has ended already counts as ended at once.
  explicit OwnerWatch(long id);
  ~OwnerWatch();
  OwnerWatch(const OwnerWatch&) = delete;
  OwnerWatch& operator=(const OwnerWatch&) = delete;

  bool Ended() const;

 private:
  long id_;
  /// A descriptor that becomes readable when the process ends; -1 where the system has none.
  int descriptor_ = -1;
};

}  // namespace orvek::emulator
