#include "tools/navbuild/build_path_table.h"

#include "tools/navbuild/path_table_kernel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace korv {

namespace {

// The path table of n links from their edge lengths, built in that array: the costs start as the
// edge lengths with 0 on the diagonal, the next links as the destination of each edge.
std::shared_ptr<PathTable> build_in_place(int size, LargeArray<float> cost) {
  const std::size_t n = static_cast<std::size_t>(size);
  LargeArray<std::int32_t> next(n * n);
  for (std::size_t j = 0; j < n; ++j) {
    float* costRow = cost.data() + j * n;
    std::int32_t* nextRow = next.data() + j * n;
    for (std::size_t k = 0; k < n; ++k)
      nextRow[k] = costRow[k] != PathTable::NO_PATH_COST ? static_cast<std::int32_t>(k) : -1;
    costRow[j] = 0;
    nextRow[j] = -1;
  }
  relax_routes_in_place(n, cost.data(), next.data());
  return std::make_shared<PathTable>(size, std::move(cost), std::move(next));
}

} // namespace

std::shared_ptr<PathTable> build_path_table(const AdjacencyTable& table) {
  LargeArray<float> cost(table.entries().size());
  std::copy(table.entries().begin(), table.entries().end(), cost.begin());
  return build_in_place(table.size(), std::move(cost));
}

std::shared_ptr<PathTable> build_path_table(AdjacencyTable&& table) {
  const int size = table.size();
  return build_in_place(size, std::move(table).take_entries());
}

} // namespace korv
