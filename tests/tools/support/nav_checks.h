// Checks of built navigation data that several tool tests share.
#pragma once

#include "engine/nav/nav_dataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace korv::test {

// Every route of the path table leads, by its next links over edges of the adjacency list, to its
// target, and its cost is the sum of those edges' lengths; a missing route has next -1.
inline void expect_paths_follow_the_graph(const NavDataset& dataset) {
  const AdjacencyList& graph = *dataset.adjacency_list();
  const PathTable& paths = *dataset.path_table();
  const int n = paths.size();
  ASSERT_EQ(graph.size(), n);
  ASSERT_EQ(static_cast<int>(dataset.nav_mesh()->links().size()), n);
  for (int from = 0; from < n; ++from) {
    for (int to = 0; to < n; ++to) {
      const PathTable::Entry& route = paths.entry(from, to);
      if (from == to || route.cost == PathTable::NO_PATH_COST) {
        EXPECT_EQ(route.next, -1) << from << " to " << to;
        EXPECT_EQ(route.cost, from == to ? 0.0f : PathTable::NO_PATH_COST) << from << " to " << to;
        continue;
      }
      double walked = 0;
      int at = from;
      for (int hops = 0; at != to; ++hops) {
        ASSERT_LT(hops, n) << "the route from " << from << " to " << to << " does not arrive";
        const int next = paths.entry(at, to).next;
        const auto& edges = graph.adjacent_edges(at);
        const auto edge =
            std::find_if(edges.begin(), edges.end(), [&](const auto& e) { return e.destination == next; });
        ASSERT_NE(edge, edges.end()) << "no edge from " << at << " to " << next;
        walked += edge->length;
        at = next;
      }
      EXPECT_NEAR(route.cost, walked, 1e-5 * (1 + walked)) << from << " to " << to;
    }
  }
}

} // namespace korv::test
