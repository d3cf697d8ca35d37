// Peak heap use of a benchmark run: the global allocation functions count the bytes in use.
// Include from exactly one file of a benchmark program.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace korv::bench {

inline std::atomic<std::size_t> g_bytesInUse{0};
inline std::atomic<std::size_t> g_peakBytes{0};

// Starts a new peak measurement from the bytes in use now; returns that baseline.
inline std::size_t reset_peak_memory() {
  const std::size_t now = g_bytesInUse.load();
  g_peakBytes.store(now);
  return now;
}

// The peak since the last reset, above the baseline.
inline std::size_t peak_memory_since(std::size_t baseline) { return g_peakBytes.load() - baseline; }

} // namespace korv::bench

void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  const std::size_t now = korv::bench::g_bytesInUse += malloc_usable_size(p);
  std::size_t peak = korv::bench::g_peakBytes.load();
  while (now > peak && !korv::bench::g_peakBytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}

// The replacement new above allocates with malloc, so free is the matching release; the compiler
// cannot see that the two replacements belong together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (!p) return;
  korv::bench::g_bytesInUse -= malloc_usable_size(p);
  std::free(p);
}

#pragma GCC diagnostic pop

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
