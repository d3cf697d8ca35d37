#include "world/yokes/route_planning.h"

#include "engine/nav/adjacency_list.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/walk_link.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace korv {
namespace {

constexpr float NO_PATH = PathTable::NO_PATH_COST;

struct PolygonLinks {
  std::vector<int> in, out;
};

struct LinkSpec {
  int source, destination;
  Vector3d at; // where the link starts and ends
};

struct TableEntry {
  int from, to;
  float cost;
  int next;
};

// A nav dataset of the given polygons and links (each link starts and ends at one point) whose path
// table holds no routes but the given entries and each link to itself.
NavDataset make_dataset(const std::vector<PolygonLinks>& polygonLinks, const std::vector<LinkSpec>& linkSpecs,
                        const std::vector<TableEntry>& entries) {
  std::vector<std::shared_ptr<NavPolygon>> polygons;
  for (std::size_t i = 0; i < polygonLinks.size(); ++i)
    polygons.push_back(std::make_shared<NavPolygon>(static_cast<int>(i), polygonLinks[i].in, polygonLinks[i].out));
  std::vector<std::shared_ptr<NavLink>> links;
  for (const LinkSpec& spec : linkSpecs)
    links.push_back(std::make_shared<WalkLink>(spec.source, spec.destination, spec.at, spec.at));
  const int count = static_cast<int>(links.size());
  auto table = std::make_shared<PathTable>(count);
  for (const TableEntry& entry : entries)
    table->entry(entry.from, entry.to) = {entry.cost, entry.next};
  return NavDataset(std::make_shared<AdjacencyList>(count), std::make_shared<NavMesh>(polygons, links), table);
}

TEST(RoutePlanningTest, LinkPathsFollowTheTableAndStopWhereItHasNoRoute) {
  struct Case {
    std::string name;
    int from, to;
    std::vector<TableEntry> entries;
    std::list<int> expected;
  };
  const std::vector<Case> cases = {
      {"a link to itself", 2, 2, {}, {2}},
      {"one step", 0, 1, {{0, 1, 1, 1}}, {0, 1}},
      {"a chain", 0, 3, {{0, 3, 3, 2}, {2, 3, 2, 1}, {1, 3, 1, 3}}, {0, 2, 1, 3}},
      {"no next link", 0, 3, {{0, 3, NO_PATH, -1}}, {}},
      {"no next link midway", 0, 3, {{0, 3, 2, 1}}, {}},
      {"a next link outside the table", 0, 3, {{0, 3, 2, 7}}, {}},
      // Next links that go round in a circle would be followed for ever.
      {"a loop", 0, 3, {{0, 3, 2, 1}, {1, 3, 2, 2}, {2, 3, 2, 0}}, {}},
  };
  for (const Case& c : cases) {
    PathTable table(4);
    for (const TableEntry& entry : c.entries)
      table.entry(entry.from, entry.to) = {entry.cost, entry.next};
    EXPECT_EQ(build_link_path(c.from, c.to, table), c.expected) << c.name;
  }
}

TEST(RoutePlanningTest, RouteChoice) {
  struct Case {
    std::string name;
    std::vector<PolygonLinks> polygons;
    std::vector<LinkSpec> links;
    std::vector<TableEntry> entries;
    int start, goal;
    Vector3d startPosition, goalPosition;
    bool chosen;
    std::list<int> path;
  };
  // Two links from polygon 0 into polygon 1, at y = 2 and y = 8 on the edge x = 5.
  const std::vector<LinkSpec> twoDoors = {{0, 1, Vector3d(5, 2, 0)}, {0, 1, Vector3d(5, 8, 0)}};
  // Polygons 0, 1, 2 in a row, joined by link 0 (0 to 1) and link 1 (1 to 2).
  const std::vector<LinkSpec> row = {{0, 1, Vector3d(5, 5, 0)}, {1, 2, Vector3d(10, 5, 0)}};
  const std::vector<PolygonLinks> rowPolygons = {{{}, {0}}, {{0}, {1}}, {{1}, {}}};
  const Vector3d left(2, 5, 0), right(8, 5, 0);
  const std::vector<Case> cases = {
      {"same polygon", {{{}, {}}}, {}, {}, 0, 0, left, right, true, {}},
      {"no out-link from the start",
       {{{}, {}}, {{0}, {}}},
       {{0, 1, Vector3d(5, 5, 0)}},
       {},
       0,
       1,
       left,
       right,
       false,
       {}},
      {"no in-link into the goal",
       {{{}, {0}}, {{}, {}}},
       {{0, 1, Vector3d(5, 5, 0)}},
       {},
       0,
       1,
       left,
       right,
       false,
       {}},
      {"through a polygon between", rowPolygons, row, {{0, 1, 5, 1}}, 0, 2, left, Vector3d(12, 5, 0), true, {0, 1}},
      // The nearer door is taken...
      {"nearer door",
       {{{}, {0, 1}}, {{0, 1}, {}}},
       twoDoors,
       {},
       0,
       1,
       Vector3d(2, 7, 0),
       Vector3d(8, 7, 0),
       true,
       {1}},
      // ...unless the table makes the way through it dearer.
      {"cheaper door",
       {{{}, {0, 1}}, {{0, 1}, {}}},
       twoDoors,
       {{1, 1, 6, -1}},
       0,
       1,
       Vector3d(2, 7, 0),
       Vector3d(8, 7, 0),
       true,
       {0}},
      // Both doors equally far: the out-link listed first wins...
      {"tie, first out-link", {{{}, {0, 1}}, {{0, 1}, {}}}, twoDoors, {}, 0, 1, left, right, true, {0}},
      {"tie, first out-link listed second", {{{}, {1, 0}}, {{0, 1}, {}}}, twoDoors, {}, 0, 1, left, right, true, {1}},
      // ...and for one out-link, the in-link listed first.
      {"tie, first in-link",
       {{{}, {0}}, {{0}, {1, 2}}, {{1, 2}, {}}},
       {{0, 1, Vector3d(5, 5, 0)}, {1, 2, Vector3d(10, 2, 0)}, {1, 2, Vector3d(10, 8, 0)}},
       {{0, 1, 3, 1}, {0, 2, 3, 2}},
       0,
       2,
       left,
       Vector3d(13, 5, 0),
       true,
       {0, 1}},
      {"tie, first in-link listed second",
       {{{}, {0}}, {{0}, {1, 2}}, {{2, 1}, {}}},
       {{0, 1, Vector3d(5, 5, 0)}, {1, 2, Vector3d(10, 2, 0)}, {1, 2, Vector3d(10, 8, 0)}},
       {{0, 1, 3, 1}, {0, 2, 3, 2}},
       0,
       2,
       left,
       Vector3d(13, 5, 0),
       true,
       {0, 2}},
      // The table has no route between the only pair: no next link is followed.
      {"no path", rowPolygons, row, {{0, 1, NO_PATH, -1}}, 0, 2, left, Vector3d(12, 5, 0), false, {}},
      {"a cost without a next link", rowPolygons, row, {{0, 1, 5, -1}}, 0, 2, left, Vector3d(12, 5, 0), false, {}},
  };
  for (const Case& c : cases) {
    const NavDataset dataset = make_dataset(c.polygons, c.links, c.entries);
    std::list<int> path;
    EXPECT_EQ(choose_path(c.goal, c.start, dataset, c.startPosition, c.goalPosition, path), c.chosen) << c.name;
    EXPECT_EQ(path, c.path) << c.name;
  }
}

} // namespace
} // namespace korv
