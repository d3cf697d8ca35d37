#include "tools/common/path_table_kernel.h"

namespace korv {

namespace {

// The cost that means "no route": 2^31. Any sum with it is at least as large, so a row whose entry
// in column i is this value gains nothing in pass i.
constexpr float NO_ROUTE = 2147483648.0f;

// One row of one pass. The vector width is chosen when the program starts, for the processor it
// runs on; the results do not depend on it (one IEEE single addition and one comparison per entry).
__attribute__((target_clones("avx512f", "avx2", "default"))) void
relax_row(std::size_t n, float viaStart, std::int32_t viaNext, const float* __restrict rowI,
          float* __restrict costRow, std::int32_t* __restrict nextRow) {
  for (std::size_t k = 0; k < n; ++k) {
    const float via = viaStart + rowI[k];
    const bool shorter = via < costRow[k];
    costRow[k] = shorter ? via : costRow[k];
    nextRow[k] = shorter ? viaNext : nextRow[k];
  }
}

} // namespace

void relax_routes_in_place(std::size_t n, float* cost, std::int32_t* next) {
  // Skipping rows without a route to i is exact only while no cost exceeds the no-route value.
  bool skipUnreached = true;
  for (std::size_t e = 0; e < n * n; ++e) {
    skipUnreached = skipUnreached && cost[e] <= NO_ROUTE;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const float* rowI = cost + i * n;
    for (std::size_t j = 0; j < n; ++j) {
      const float viaStart = cost[j * n + i];
      // Row i is unchanged by pass i; a row with no route to i cannot improve through it.
      if (j == i || (skipUnreached && viaStart >= NO_ROUTE)) {
        continue;
      }
      relax_row(n, viaStart, next[j * n + i], rowI, cost + j * n, next + j * n);
    }
  }
}

} // namespace korv
