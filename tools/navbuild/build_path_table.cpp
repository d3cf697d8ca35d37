#include "tools/navbuild/build_path_table.h"

#include "tools/navbuild/path_table_kernel.h"

#include <cstdint>
#include <vector>

namespace korv {

std::shared_ptr<PathTable> build_path_table(const AdjacencyTable& table) {
  const int size = table.size();
  const std::size_t n = static_cast<std::size_t>(size);

  // Costs and next links in separate arrays, so the kernel's inner loop runs on whole vectors.
  std::vector<float> cost(table.entries());
  std::vector<std::int32_t> next(n * n, -1);
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t k = 0; k < n; ++k) {
      if (j == k) {
        cost[j * n + k] = 0;
      } else if (cost[j * n + k] != PathTable::NO_PATH_COST) {
        next[j * n + k] = static_cast<std::int32_t>(k);
      }
    }
  }
  relax_routes_in_place(n, cost.data(), next.data());

  std::vector<PathTable::Entry> entries(n * n);
  for (std::size_t e = 0; e < n * n; ++e) {
    entries[e] = PathTable::Entry{cost[e], next[e]};
  }
  return std::make_shared<PathTable>(size, std::move(entries));
}

} // namespace korv
