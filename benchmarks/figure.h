#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace orvek::bench {

/// Prints one line of ./bench.
inline void PrintFigure(const char* name, double value, const char* unit) {
  std::printf(value >= 1000 ? "%s %.0f %s\n" : "%s %.3g %s\n", name, value, unit);
}

/// Prints the line of a figure that was not reached within `limit`.
inline void PrintMissedFigure(const char* name, double limit, const char* unit) {
  std::printf("%s >%.0f %s\n", name, limit, unit);
}

/// The median wall time of `runs` calls of `work`, in seconds.
template <typename Work>
double MedianSeconds(int runs, Work&& work) {
  std::vector<std::chrono::duration<double>> times;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    benchmark::ClobberMemory();
    times.push_back(std::chrono::steady_clock::now() - start);
  }
  std::ranges::sort(times);
  return times[times.size() / 2].count();
}

}  // namespace orvek::bench
