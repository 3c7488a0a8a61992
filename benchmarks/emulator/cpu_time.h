#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

namespace orvek::emulator {

/// The median processor time of `runs` calls of `work` on this thread, in seconds. Time that the
/// machine gives to other work does not count, so the figures hold on a busy machine too.
template <typename Work>
double MedianCpuSeconds(int runs, Work&& work) {
  auto now = [] {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
  };
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const double start = now();
    work();
    times.push_back(now() - start);
  }
  std::ranges::sort(times);
  return times[times.size() / 2];
}

}  // namespace orvek::emulator
