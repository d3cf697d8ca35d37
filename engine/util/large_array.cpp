#include "engine/util/large_array.h"

#include <sys/mman.h>

namespace korv {

namespace {

// The size of a huge page on the platforms the engine runs on.
constexpr std::size_t HUGE_PAGE_BYTES = std::size_t(2) << 20;

} // namespace

void* allocate_large(std::size_t bytes) {
  if (bytes < HUGE_PAGE_BYTES) {
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (!p) throw std::bad_alloc();
    return p;
  }
  // Whole huge pages, aligned to one, so that the system can back all of it with them.
  const std::size_t rounded = (bytes + HUGE_PAGE_BYTES - 1) / HUGE_PAGE_BYTES * HUGE_PAGE_BYTES;
  void* p = std::aligned_alloc(HUGE_PAGE_BYTES, rounded);
  if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: where the system has no huge pages to give, the memory stays as it is.
  madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return p;
}

} // namespace korv
