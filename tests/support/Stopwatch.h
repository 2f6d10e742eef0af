#pragma once
// Timing for the benchmark programs.
#include <windows.h>

#include <algorithm>
#include <functional>

namespace albrix::test {

inline double Seconds() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The fastest of `rounds` runs of the work, in milliseconds.
inline double Best(int rounds, const std::function<void()>& work) {
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) {
    const double start = Seconds();
    work();
    best = std::min(best, (Seconds() - start) * 1000);
  }
  return best;
}

}  // namespace albrix::test
