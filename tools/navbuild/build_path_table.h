// The all-pairs path table of a navigation graph.
#pragma once

#include "engine/nav/path_table.h"
#include "tools/navbuild/adjacency_table.h"

#include <memory>

namespace korv {

// The shortest route between every pair of links by the Floyd–Warshall method: single-precision
// sums, a route replaced only by a strictly shorter one, each entry's next link the first link
// after the start. No route: PathTable::NO_PATH_COST and next -1; the diagonal: cost 0, next -1.
std::shared_ptr<PathTable> build_path_table(const AdjacencyTable& table);
// The same, building the costs in the table's own entries instead of a copy of them.
std::shared_ptr<PathTable> build_path_table(AdjacencyTable&& table);

} // namespace korv
