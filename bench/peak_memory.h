// Peak heap use of a benchmark run: the program's malloc family counts the bytes in use, so every
// allocation is seen, whether it comes through operator new, a C library or the large arrays that
// the engine takes straight from malloc. Include from exactly one file of a benchmark program.
//
// The counting functions stand in front of the C library's allocator (its __libc_* entry points).
// Under AddressSanitizer the sanitizer owns malloc: nothing is replaced and the peak reads 0.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>

namespace korv::bench {

// Signed, so that a block freed here but allocated before counting began cannot wrap the count.
inline std::atomic<long long> g_bytesInUse{0};
inline std::atomic<long long> g_peakBytes{0};

// Starts a new peak measurement from the bytes in use now; returns that baseline.
inline std::size_t reset_peak_memory() {
  const long long now = g_bytesInUse.load();
  g_peakBytes.store(now);
  return static_cast<std::size_t>(now > 0 ? now : 0);
}

// The peak since the last reset, above the baseline.
inline std::size_t peak_memory_since(std::size_t baseline) {
  const long long peak = g_peakBytes.load() - static_cast<long long>(baseline);
  return static_cast<std::size_t>(peak > 0 ? peak : 0);
}

inline void count_allocation(void* p) {
  if (!p) return;
  const long long now = g_bytesInUse += static_cast<long long>(malloc_usable_size(p));
  long long peak = g_peakBytes.load();
  while (now > peak && !g_peakBytes.compare_exchange_weak(peak, now)) {
  }
}

inline void count_release(void* p) {
  if (p) g_bytesInUse -= static_cast<long long>(malloc_usable_size(p));
}

} // namespace korv::bench

#if !defined(__SANITIZE_ADDRESS__)

extern "C" {

void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
  void* p = __libc_malloc(size);
  korv::bench::count_allocation(p);
  return p;
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  void* p = __libc_calloc(count, size);
  korv::bench::count_allocation(p);
  return p;
}

void* realloc(void* p, std::size_t size) noexcept {
  const long long before = p ? static_cast<long long>(malloc_usable_size(p)) : 0;
  void* q = __libc_realloc(p, size);
  // A failed growth leaves the old block as it was; a realloc to 0 frees it.
  if (q || size == 0) {
    korv::bench::g_bytesInUse -= before;
    korv::bench::count_allocation(q);
  }
  return q;
}

void free(void* p) noexcept {
  korv::bench::count_release(p);
  __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  void* p = __libc_memalign(alignment, size);
  korv::bench::count_allocation(p);
  return p;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }

int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, size);
  if (!p) return ENOMEM;
  *result = p;
  return 0;
}

void* valloc(std::size_t size) noexcept { return memalign(4096, size); }

void* pvalloc(std::size_t size) noexcept { return memalign(4096, (size + 4095) / 4096 * 4096); }

} // extern "C"

#endif
