// The all-pairs shortest-route kernel behind the nav path tables: Floyd–Warshall over a dense table
// of single-precision costs and next links, updated in place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korv {

// Relaxes every route of an n×n table through each link i = 0 … n-1 in turn. cost and next are
// row-major (entry (j, k) at j·n + k). A route through i replaces entry (j, k) only when the
// single-precision sum cost(j, i) + cost(i, k) is strictly less than cost(j, k); it then takes
// next(j, i) as its next link, so on ties the earlier route stays. Costs must not be negative and
// the diagonal must be 0 (distances are).
//
// Row and column i do not change in pass i, and every other entry of pass i depends only on them
// and on itself, so one table updated in place gives bit for bit what a fresh table per pass gives.
void relax_routes_in_place(std::size_t n, float* cost, std::int32_t* next);

// How the passes are grouped for the cache: links per round, and the rows and columns of a tile.
struct RouteTiling {
  std::size_t round;
  std::size_t tileRows;
  std::size_t tileColumns;
};

// The same with the grouping given; the results do not depend on it (tests use small sizes so that
// every boundary is crossed).
void relax_routes_in_place(std::size_t n, float* cost, std::int32_t* next, const RouteTiling& tiling);

} // namespace korv
