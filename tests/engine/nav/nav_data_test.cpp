/*
 * Tests the navigation containers and the lookup of a nav polygon from a position. PathTable and
 * AdjacencyList are checked for their initial contents and range errors, NavManager for replacing
 * datasets by index and listing them in order, and find_nav_polygon against a small Level built
 * from collision squares, an onion tree read from text and a nav mesh whose polygons point at
 * those squares.
 */
#include "engine/nav/find_nav_polygon.h"
#include "engine/nav/nav_manager.h"
#include "engine/nav/walk_link.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korv {
namespace {

using test::message_of;
using CollisionPolygon = Polygon<Vector3d, ColPolyAuxData>;

TEST(NavDataTest, NewPathTable) {
  PathTable table(3);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // A new table holds zero cost on the diagonal and 2147483648.0f elsewhere, with next -1 in
      // every cell; an index outside 0 to size-1 on either axis throws.
      EXPECT_EQ(table.entry(i, j).cost, i == j ? 0.0f : 2147483648.0f);
      EXPECT_EQ(table.entry(i, j).next, -1);
    }
  }
  table.entry(0, 2) = PathTable::Entry{1.5f, 1};
  EXPECT_EQ(table.entry(0, 2).next, 1);
  EXPECT_EQ(message_of([&] { table.entry(3, 0); }), "Path table entry out of range");
  EXPECT_EQ(message_of([&] { table.entry(0, -1); }), "Path table entry out of range");
  // Negative sizes are refused at construction, while size 0 gives a valid empty table.
  EXPECT_EQ(message_of([] { PathTable(-1); }), "The path table size is negative");
  EXPECT_EQ(PathTable(0).size(), 0);
}

TEST(NavDataTest, AdjacencyList) {
  AdjacencyList list(2);
  // Edges keep their insertion order and the destination is not checked against the list size, so
  // 7 is stored in a two-node list; only the node index passed to add_edge and adjacent_edges is
  // range checked.
  list.add_edge(1, {0, 2.5f});
  list.add_edge(1, {7, 1.0f});
  ASSERT_EQ(list.adjacent_edges(1).size(), 2u);
  EXPECT_EQ(list.adjacent_edges(1)[1].destination, 7);
  EXPECT_TRUE(list.adjacent_edges(0).empty());
  EXPECT_EQ(message_of([&] { list.add_edge(2, {0, 1}); }), "add_edge: From node index out of range");
  EXPECT_EQ(message_of([&] { list.add_edge(-1, {0, 1}); }), "add_edge: From node index out of range");
  EXPECT_EQ(message_of([&] { list.adjacent_edges(2); }), "adjacent_edges: Node index out of range");
  EXPECT_EQ(message_of([&] { list.adjacent_edges(-1); }), "adjacent_edges: Node index out of range");
}

TEST(NavDataTest, NavManager) {
  NavManager manager;
  EXPECT_EQ(message_of([&] { manager.dataset(2); }), "No nav dataset available for index: 2");
  EXPECT_EQ(message_of([&] { manager.set_dataset(4, nullptr); }), "Must provide a valid nav dataset for index: 4");
  const auto mesh =
      std::make_shared<NavMesh>(std::vector<std::shared_ptr<NavPolygon>>{}, std::vector<std::shared_ptr<NavLink>>{});
  const auto first =
      std::make_shared<NavDataset>(std::make_shared<AdjacencyList>(0), mesh, std::make_shared<PathTable>(0));
  const auto second =
      std::make_shared<NavDataset>(std::make_shared<AdjacencyList>(0), mesh, std::make_shared<PathTable>(0));
  // Setting index 3 twice keeps the later dataset, and datasets() yields ascending indices (1
  // before 3) whatever the order of insertion.
  manager.set_dataset(3, first);
  manager.set_dataset(1, first);
  manager.set_dataset(3, second);
  EXPECT_EQ(manager.dataset(3), second);
  std::vector<int> order;
  for (const auto& entry : manager.datasets())
    order.push_back(entry.first);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  // A null adjacency list is refused at construction, with a message naming all three required
  // parts.
  EXPECT_EQ(message_of([&] { NavDataset(nullptr, mesh, std::make_shared<PathTable>(0)); }),
            "Invalid Parameter: A nav dataset needs an adjacency list, a nav mesh and a path table");
}

// Builds a unit square lying in the x-y plane at height z, from x0 to x0 + 1 and y 0 to 1, with
// auxiliary data (0, true).
std::shared_ptr<CollisionPolygon> square(double x0, double z) {
  return std::make_shared<CollisionPolygon>(
      std::vector<Vector3d>{{x0, 0, z}, {x0 + 1, 0, z}, {x0 + 1, 1, z}, {x0, 1, z}}, ColPolyAuxData(0, true));
}

// Collision squares 0 (x 0 to 1), 1 (x 1 to 2) and 2 (x 2 to 3, raised) and a wall 3; the onion
// tree splits at x = 1, leaving polygon 0 behind and 1, 3 and 2 in front. Nav polygons stand on
// the collision polygons 0, 1 and 2, and a fourth names collision polygon 1 again.
struct Level {
  // The fourth polygon is the wall: a triangle in the plane x = 1.5 rising from z 0 to 1, with
  // false as its second auxiliary value.
  std::vector<std::shared_ptr<CollisionPolygon>> polygons{
      square(0, 0), square(1, 0), square(2, 0.3),
      std::make_shared<CollisionPolygon>(std::vector<Vector3d>{{1.5, 0, 0}, {1.5, 1, 0}, {1.5, 1, 1}},
                                         ColPolyAuxData(0, false))};
  std::shared_ptr<OnionTree> tree;
  std::shared_ptr<NavMesh> mesh;

  Level() {
    std::istringstream in("OnionTree\n{\n1\n3\n0 ( 0 ) 2 3 [ 1 3 2 ]\n1 ( 0 ) 2 1 [ 0 ]\n2 B 0 1 -1 ( 1 0 0 1 )\n}\n");
    tree = load_onion_tree_section(in);
    std::vector<std::shared_ptr<NavPolygon>> navPolygons;
    // Nav polygon 3 repeats collision polygon 1, so tests can see which of two duplicates a lookup
    // gives; no nav polygon names the wall.
    for (const int c : {0, 1, 2, 1})
      navPolygons.push_back(std::make_shared<NavPolygon>(c, std::vector<int>{}, std::vector<int>{}));
    mesh = std::make_shared<NavMesh>(navPolygons, std::vector<std::shared_ptr<NavLink>>{});
  }
};

TEST(NavDataTest, NavPolygonIndexKeepsTheFirst) {
  const Level level;
  // When two nav polygons share a collision polygon the earlier index, 1, is returned, and a
  // collision polygon with no nav polygon gives -1.
  EXPECT_EQ(level.mesh->nav_polygon_index(0), 0);
  EXPECT_EQ(level.mesh->nav_polygon_index(1), 1);
  EXPECT_EQ(level.mesh->nav_polygon_index(2), 2);
  EXPECT_EQ(level.mesh->nav_polygon_index(3), -1);
}

TEST(NavDataTest, FindNavPolygon) {
  const Level level;
  struct Case {
    int previous;
    Vector3d position;
    int expected;
  };
  // A previous index outside the mesh (7, -5) falls back to the tree search, and a valid previous
  // polygon that does not hold the position (2 at x 1.2, or 0 in the air) is replaced by the
  // search result.
  const std::vector<Case> cases = {
      {-1, {0.5, 0.5, 0}, 0},
      {-1, {1.5, 0.5, 0}, 1},
      {-1, {2.5, 0.5, 0.3}, 2},
      {7, {2.5, 0.5, 0.3}, 2},
      {-5, {1.2, 0.5, 0}, 1},
      {2, {1.2, 0.5, 0}, 1},
      {1, {1.2, 0.5, 0}, 1},
      // The previous polygon is taken as it is, without the tree (here the first of two naming
      // the same collision polygon, which a search would never give).
      {3, {1.2, 0.5, 0}, 3},
      // On the wall, which has no nav polygon, and in the air.
      {-1, {1.5, 0.5, 0.5}, -1},
      {-1, {2.5, 0.5, 2}, -1},
      {0, {2.5, 0.5, 2}, -1},
  };
  for (const Case& c : cases) {
    // Streaming the previous index and position after the check labels whichever case fails.
    EXPECT_EQ(find_nav_polygon(c.previous, c.position, level.polygons, level.tree, level.mesh), c.expected)
        << c.previous << ' ' << c.position;
  }
}

TEST(NavDataTest, FindNavPolygonIgnoresCollisionPolygonsOutsideTheList) {
  Level level;
  // Cutting the list to two collision polygons makes collision polygon 2 unknown, so even a
  // previous nav polygon standing on it is dropped, while polygons still in the list are found as
  // before.
  level.polygons.resize(2);
  EXPECT_EQ(find_nav_polygon(2, Vector3d(2.5, 0.5, 0.3), level.polygons, level.tree, level.mesh), -1);
  EXPECT_EQ(find_nav_polygon(-1, Vector3d(1.5, 0.5, 0), level.polygons, level.tree, level.mesh), 1);
}

} // namespace
} // namespace korv
