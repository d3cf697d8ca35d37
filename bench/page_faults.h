// Minor page faults of a benchmark's timed loop, reported beside its time: a step that gives memory
// back and takes it again pays a fault for every page it touches anew.
#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace korv::bench {

// The minor page faults of the process so far.
inline long minor_page_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Sets the counter "faults" to the minor page faults per iteration since the count given, taken
// just before the timed loop.
inline void report_page_faults(benchmark::State& state, long faultsBefore) {
  state.counters["faults"] =
      benchmark::Counter(static_cast<double>(minor_page_faults() - faultsBefore), benchmark::Counter::kAvgIterations);
}

} // namespace korv::bench
