#include "tools/navbuild/path_table_kernel.h"

#include <algorithm>
#include <vector>

namespace korv {

namespace {

// The cost that means "no route": 2^31. Any sum with it is at least as large, so a row whose entry
// in column i is this value gains nothing in pass i.
constexpr float NO_ROUTE = 2147483648.0f;

// One row of one pass. The vector width is chosen when the program starts, for the processor it
// runs on; the results do not depend on it (one IEEE single addition and one comparison per entry).
__attribute__((target_clones("avx512f", "avx2", "default"))) void
relax_row(std::size_t n, float viaStart, std::int32_t viaNext, const float* __restrict rowI, float* __restrict costRow,
          std::int32_t* __restrict nextRow) {
  for (std::size_t k = 0; k < n; ++k) {
    const float via = viaStart + rowI[k];
    const bool shorter = via < costRow[k];
    costRow[k] = shorter ? via : costRow[k];
    nextRow[k] = shorter ? viaNext : nextRow[k];
  }
}

} // namespace

void relax_routes_in_place(std::size_t n, float* cost, std::int32_t* next) {
  relax_routes_in_place(n, cost, next, RouteTiling{32, 64, 512});
}

void relax_routes_in_place(std::size_t n, float* cost, std::int32_t* next, const RouteTiling& tiling) {
  // Skipping rows without a route to i is exact only while no cost exceeds the no-route value.
  bool skipUnreached = true;
  for (std::size_t e = 0; e < n * n; ++e) {
    skipUnreached = skipUnreached && cost[e] <= NO_ROUTE;
  }
  auto unreached = [skipUnreached](float viaStart) { return skipUnreached && viaStart >= NO_ROUTE; };

  // The passes go in rounds of links. In a round, the rows and the columns of the round's
  // links (the panels) are relaxed pass by pass, and column i and row i are kept as pass i reads
  // them. The rest of the table then runs through the round's passes tile by tile from those
  // copies, while the tile stays in the cache; every entry still sees the same operands in the
  // same order as in the plain method.
  const std::size_t roundSize = std::max<std::size_t>(tiling.round, 1);
  const std::size_t tileRows = std::max<std::size_t>(tiling.tileRows, 1);
  const std::size_t tileColumns = std::max<std::size_t>(tiling.tileColumns, 1);
  std::vector<float> columnCost(roundSize * n), rowCost(roundSize * n);
  std::vector<std::int32_t> columnNext(roundSize * n);
  for (std::size_t first = 0; first < n; first += roundSize) {
    const std::size_t last = std::min(first + roundSize, n);
    const auto inRound = [first, last](std::size_t index) { return index >= first && index < last; };

    for (std::size_t i = first; i < last; ++i) {
      const float* rowI = cost + i * n;
      for (std::size_t j = 0; j < n; ++j) {
        const float viaStart = cost[j * n + i];
        // Row i is unchanged by pass i; a row with no route to i cannot improve through it.
        if (j == i || unreached(viaStart)) {
          continue;
        }
        if (inRound(j)) {
          relax_row(n, viaStart, next[j * n + i], rowI, cost + j * n, next + j * n);
        } else {
          relax_row(last - first, viaStart, next[j * n + i], rowI + first, cost + j * n + first, next + j * n + first);
        }
      }
      const std::size_t slot = (i - first) * n;
      for (std::size_t j = 0; j < n; ++j) {
        columnCost[slot + j] = cost[j * n + i];
        columnNext[slot + j] = next[j * n + i];
      }
      std::copy(rowI, rowI + n, rowCost.begin() + static_cast<std::ptrdiff_t>(slot));
    }

    for (std::size_t j0 = 0; j0 < n; j0 += tileRows) {
      const std::size_t j1 = std::min(j0 + tileRows, n);
      for (std::size_t k0 = 0; k0 < n; k0 += tileColumns) {
        const std::size_t k1 = std::min(k0 + tileColumns, n);
        // The tile's columns outside the round: before it and after it.
        const std::size_t spans[2][2] = {{k0, std::min(k1, first)}, {std::max(k0, last), k1}};
        for (std::size_t i = first; i < last; ++i) {
          const std::size_t slot = (i - first) * n;
          for (std::size_t j = j0; j < j1; ++j) {
            const float viaStart = columnCost[slot + j];
            if (inRound(j) || unreached(viaStart)) {
              continue;
            }
            for (const auto& span : spans) {
              if (span[0] < span[1]) {
                relax_row(span[1] - span[0], viaStart, columnNext[slot + j], rowCost.data() + slot + span[0],
                          cost + j * n + span[0], next + j * n + span[0]);
              }
            }
          }
        }
      }
    }
  }
}

} // namespace korv
