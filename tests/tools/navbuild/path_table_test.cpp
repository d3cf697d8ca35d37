#include "engine/nav/step_link.h"
#include "engine/nav/walk_link.h"
#include "tests/support/message_of.h"
#include "tools/navbuild/adjacency_table.h"
#include "tools/navbuild/build_path_table.h"
#include "tools/navbuild/path_table_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace korv {
namespace {

using test::message_of;
constexpr float NO_PATH = PathTable::NO_PATH_COST;

// A mesh of polygonCount polygons and the links, with each polygon's in- and out-links in link order.
std::shared_ptr<NavMesh> make_mesh(int polygonCount, const std::vector<std::shared_ptr<NavLink>>& links) {
  std::vector<std::vector<int>> in(polygonCount), out(polygonCount);
  for (std::size_t i = 0; i < links.size(); ++i) {
    out[links[i]->source()].push_back(static_cast<int>(i));
    in[links[i]->destination()].push_back(static_cast<int>(i));
  }
  std::vector<std::shared_ptr<NavPolygon>> polygons;
  for (int p = 0; p < polygonCount; ++p) {
    polygons.push_back(std::make_shared<NavPolygon>(p, in[p], out[p]));
  }
  return std::make_shared<NavMesh>(polygons, links);
}

std::shared_ptr<NavLink> walk(int source, int destination, Vector3d p1, Vector3d p2) {
  return std::make_shared<WalkLink>(source, destination, p1, p2);
}

// The same passes done the plain way, as the reference: each pass reads the previous table and
// writes a fresh one.
std::shared_ptr<PathTable> path_table_with_fresh_tables(const AdjacencyTable& t) {
  const int n = t.size();
  auto current = std::make_shared<PathTable>(n);
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < n; ++k) {
      if (j != k && t(j, k) != NO_PATH) {
        current->entry(j, k) = {t(j, k), k};
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    auto fresh = std::make_shared<PathTable>(n);
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) {
        const float via = current->entry(j, i).cost + current->entry(i, k).cost;
        if (via < current->entry(j, k).cost) {
          fresh->entry(j, k) = {via, current->entry(j, i).next};
        } else {
          fresh->entry(j, k) = current->entry(j, k);
        }
      }
    }
    current = fresh;
  }
  return current;
}

// About `degree` edges per node. Whole-number lengths make many routes of equal cost, so the tie
// rule is exercised; fractional ones make sums round.
AdjacencyList make_random_graph(int n, double degree, bool wholeLengths, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  AdjacencyList list(n);
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < n; ++k) {
      if (j != k && unit(random) * n < degree) {
        const double length = wholeLengths ? std::floor(unit(random) * 4) : unit(random) * 10;
        list.add_edge(j, {k, static_cast<float>(length)});
      }
    }
  }
  return list;
}

TEST(PathTableTest, MatchesFreshTablePerPassBitForBit) {
  struct Case {
    int n;
    double degree;
    bool wholeLengths;
  };
  // Sizes around the vector widths, sparse and dense graphs, ties and rounding.
  const std::vector<Case> cases = {{0, 0, false},  {1, 0, false},   {2, 1, true},     {7, 2, true},
                                   {16, 3, false}, {17, 3, true},   {33, 2.5, false}, {64, 6, true},
                                   {95, 3, false}, {120, 40, true}, {120, 3, false}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    const AdjacencyTable table(make_random_graph(c.n, c.degree, c.wholeLengths, seed++));
    const std::shared_ptr<PathTable> expected = path_table_with_fresh_tables(table);
    const std::shared_ptr<PathTable> actual = build_path_table(table);
    ASSERT_EQ(actual->size(), c.n);
    for (int j = 0; j < c.n; ++j) {
      for (int k = 0; k < c.n; ++k) {
        const PathTable::Entry& a = actual->entry(j, k);
        const PathTable::Entry& e = expected->entry(j, k);
        ASSERT_EQ(std::memcmp(&a.cost, &e.cost, sizeof(float)), 0) << c.n << ": " << j << ", " << k;
        ASSERT_EQ(a.next, e.next) << c.n << ": " << j << ", " << k;
      }
    }
  }
}

TEST(PathTableTest, EveryGroupingOfThePassesGivesTheSameBits) {
  // Small rounds and tiles, so that rounds, tile rows and tile columns end inside and outside the
  // table, against the method as first written.
  const std::vector<RouteTiling> tilings = {{1, 1, 1}, {3, 5, 7}, {4, 8, 8}, {7, 2, 3}, {32, 64, 512}};
  const std::vector<int> sizes = {5, 23, 41};
  unsigned seed = 100;
  for (const int n : sizes) {
    for (const bool wholeLengths : {true, false}) {
      const AdjacencyTable table(make_random_graph(n, 3, wholeLengths, seed++));
      const std::shared_ptr<PathTable> expected = path_table_with_fresh_tables(table);
      for (const RouteTiling& tiling : tilings) {
        const std::size_t size = static_cast<std::size_t>(n);
        std::vector<float> cost(table.entries().begin(), table.entries().end());
        std::vector<std::int32_t> next(size * size, -1);
        for (std::size_t e = 0; e < size * size; ++e) {
          if (e % (size + 1) != 0 && cost[e] != NO_PATH) next[e] = static_cast<std::int32_t>(e % size);
        }
        relax_routes_in_place(size, cost.data(), next.data(), tiling);
        for (std::size_t e = 0; e < size * size; ++e) {
          const PathTable::Entry& want = expected->entry(static_cast<int>(e / size), static_cast<int>(e % size));
          ASSERT_EQ(std::memcmp(&cost[e], &want.cost, sizeof(float)), 0) << n << " " << tiling.round << " " << e;
          ASSERT_EQ(next[e], want.next) << n << " " << tiling.round << " " << e;
        }
      }
    }
  }
}

TEST(PathTableTest, KeepsTheEarlierRouteOnTiesAndSumsInSinglePrecision) {
  // 0→1→3 and 0→2→3 both cost 2: the route through 1 is found first and stays.
  // 0→5→4 sums 1e8 + 4 to 1e8 in single precision, which beats the direct 1e8 + 16.
  // 0→1→3→6 goes through two intermediate links: next 1, cost the sum of three lengths.
  AdjacencyList list(7);
  list.add_edge(0, {1, 1});
  list.add_edge(1, {3, 1});
  list.add_edge(0, {2, 1});
  list.add_edge(2, {3, 1});
  list.add_edge(0, {5, 1e8f});
  list.add_edge(5, {4, 4});
  list.add_edge(0, {4, 1e8f + 16});
  list.add_edge(3, {6, 0.1f});
  const std::shared_ptr<PathTable> paths = build_path_table(AdjacencyTable(list));
  struct Case {
    int from, to;
    float cost;
    int next;
  };
  const std::vector<Case> cases = {
      {0, 3, 2.0f, 1}, {0, 4, 1e8f, 5}, {0, 6, (1.0f + 1.0f) + 0.1f, 1}, {3, 0, NO_PATH, -1}, {2, 2, 0.0f, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paths->entry(c.from, c.to).cost, c.cost) << c.from << " to " << c.to;
    EXPECT_EQ(paths->entry(c.from, c.to).next, c.next) << c.from << " to " << c.to;
  }
}

TEST(PathTableTest, AdjacencyTableEntriesAndRange) {
  AdjacencyList list(3);
  list.add_edge(0, {2, 5});
  list.add_edge(0, {2, 3});
  list.add_edge(2, {1, 0.5f});
  const AdjacencyTable table(list);
  ASSERT_EQ(table.size(), 3);
  const std::vector<float> expected = {0, NO_PATH, 3, NO_PATH, 0, NO_PATH, NO_PATH, 0.5f, 0};
  for (int j = 0; j < 3; ++j) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(table(j, k), expected[j * 3 + k]) << j << ", " << k;
    }
  }
  for (const auto& [row, column] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {3, 0}, {0, 3}}) {
    EXPECT_EQ(message_of([&] { return table(row, column); }), "AdjacencyTable: Index out of range");
  }
  // A destination outside the graph (possible only in a list read from a file) is refused.
  AdjacencyList bad(2);
  bad.add_edge(0, {2, 1});
  EXPECT_EQ(message_of([&] { AdjacencyTable{bad}; }), "AdjacencyTable: Index out of range");
}

TEST(PathTableTest, TwoPolygonsLinkedBothWaysGiveNoEdges) {
  const auto mesh = make_mesh(2, {walk(0, 1, {1, 0, 0}, {1, 1, 0}), walk(1, 0, {1, 0, 0}, {1, 1, 0})});
  const auto list = build_adjacency_list(*mesh);
  ASSERT_EQ(list->size(), 2);
  EXPECT_TRUE(list->adjacent_edges(0).empty());
  EXPECT_TRUE(list->adjacent_edges(1).empty());
  const auto paths = build_path_table(AdjacencyTable(*list));
  EXPECT_EQ(paths->entry(0, 1).cost, NO_PATH);
  EXPECT_EQ(paths->entry(0, 1).next, -1);
  EXPECT_EQ(paths->entry(1, 0).cost, NO_PATH);
  EXPECT_EQ(paths->entry(1, 1).cost, 0.0f);
  EXPECT_EQ(paths->entry(1, 1).next, -1);
}

TEST(PathTableTest, ThreePolygonsInARow) {
  // A | B | C along x, shared edges at x = 1 and x = 2; links 0: A→B, 1: B→A, 2: B→C, 3: C→B, and a
  // step 4: B→A whose exit edge lies elsewhere, so lengths follow each link's own end points.
  const auto mesh = make_mesh(3, {walk(0, 1, {1, 0, 0}, {1, 1, 0}), walk(1, 0, {1, 0, 0}, {1, 1, 0}),
                                  walk(1, 2, {2, 0, 0}, {2, 2, 0}), walk(2, 1, {2, 0, 0}, {2, 2, 0}),
                                  std::make_shared<StepDownLink>(1, 0, Vector3d(2, 1, 0), Vector3d(2, 3, 0),
                                                                 Vector3d(0, 0, -1), Vector3d(0, 2, -1))});
  const auto list = build_adjacency_list(*mesh);
  ASSERT_EQ(list->size(), 5);
  // A→B continues into B→C and not into the links back to A.
  const float aToC = static_cast<float>(distance(Vector3d(1, 0.5, 0), Vector3d(2, 1, 0)));
  ASSERT_EQ(list->adjacent_edges(0).size(), 1u);
  EXPECT_EQ(list->adjacent_edges(0)[0].destination, 2);
  EXPECT_EQ(list->adjacent_edges(0)[0].length, aToC);
  // C→B continues into both links back to A, in out-link order: B→A, then the step.
  ASSERT_EQ(list->adjacent_edges(3).size(), 2u);
  EXPECT_EQ(list->adjacent_edges(3)[0].destination, 1);
  EXPECT_EQ(list->adjacent_edges(3)[0].length, static_cast<float>(distance(Vector3d(2, 1, 0), Vector3d(1, 0.5, 0))));
  EXPECT_EQ(list->adjacent_edges(3)[1].destination, 4);
  EXPECT_EQ(list->adjacent_edges(3)[1].length, static_cast<float>(distance(Vector3d(2, 1, 0), Vector3d(2, 2, 0))));
  EXPECT_TRUE(list->adjacent_edges(1).empty());
  EXPECT_TRUE(list->adjacent_edges(4).empty());

  const auto paths = build_path_table(AdjacencyTable(*list));
  EXPECT_EQ(paths->entry(0, 2).next, 2);
  EXPECT_EQ(paths->entry(0, 2).cost, aToC);
  EXPECT_EQ(paths->entry(3, 4).next, 4);
  EXPECT_EQ(paths->entry(0, 1).cost, NO_PATH);
  EXPECT_EQ(paths->entry(0, 1).next, -1);
}

} // namespace
} // namespace korv
