/*
 * Checks visible_polygon_indices on a small two-leaf level. The eye position picks a leaf through
 * the BSP tree, and that leaf's row of the vis table says which leaves are seen. The result joins
 * the polygon lists of the seen leaves in leaf order, and it keeps a polygon once for each leaf
 * that lists it.
 */
#include "game/level/visible_polygons.h"

#include "engine/trees/bsp_tree.h"
#include "game/level/level.h"

#include "tests/engine/trees/tree_sections.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korv {
namespace {

// Split at x = 0; in front, split again at y = 0 into empty leaf 0 (polygons 0 and 1, y >= 0) and
// solid space; behind, empty leaf 1 (polygons 2 and 0, the latter shared with leaf 0).
std::shared_ptr<Level> two_room_level(std::vector<std::vector<LeafVisState>> rows) {
  const auto tree = test::read_bsp_tree("5\n"
                                        "0 E 2 2 [ 0 1 ]\n"
                                        "1 S 2\n"
                                        "2 B 0 1 4 ( 0 1 0 0 )\n"
                                        "3 E 4 2 [ 2 0 ]\n"
                                        "4 B 2 3 -1 ( 1 0 0 0 )\n");
  // Only the tree and the vis table are given; every other part of the level is empty or null, and
  // these tests rely on nothing else.
  return std::make_shared<Level>(nullptr, tree, PortalPolygons{},
                                 std::make_shared<VisTable<LeafVisState>>(std::move(rows)), OnionPolygons{}, nullptr,
                                 OnionPortalPolygons{}, nullptr, nullptr);
}

TEST(VisiblePolygonsTest, ListsThePolygonsOfEachVisibleLeafInLeafOrder) {
  // Row i of the table is the leaf the eye is in and column j says whether leaf j is seen from it.
  // Leaf 0 sees only itself, while leaf 1 sees both leaves.
  const auto level = two_room_level({{LEAF_VISIBLE, LEAF_NOT_VISIBLE}, {LEAF_VISIBLE, LEAF_VISIBLE}});
  struct Case {
    std::string where;
    Vector3d eye;
    std::vector<int> polygons;
  };
  // (0, 0.0005, 0) lies on the x = 0 splitter and just above y = 0, so it resolves to leaf 0. (1,
  // -1, 0) is in front of x = 0 and below y = 0, which puts it in solid space.
  const std::vector<Case> cases = {
      {"first room sees only itself", Vector3d(1, 1, 0), {0, 1}},
      {"second room sees both; the shared polygon comes once per leaf", Vector3d(-1, 0, 0), {0, 1, 2, 0}},
      {"on the splitter counts as in front", Vector3d(0, 0.0005, 0), {0, 1}},
      {"in solid space every empty leaf is drawn", Vector3d(1, -1, 0), {0, 1, 2, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visible_polygon_indices(*level, c.eye), c.polygons) << c.where;
  }
}

TEST(VisiblePolygonsTest, AnEmptyLeafMayShowNothing) {
  // Leaf 0's row is all false, so an eye in leaf 0 gets nothing, not even its own polygons. Leaf 1
  // sees only itself, giving its polygons in their listed order, 2 then 0.
  const auto level = two_room_level({{LEAF_NOT_VISIBLE, LEAF_NOT_VISIBLE}, {LEAF_NOT_VISIBLE, LEAF_VISIBLE}});
  EXPECT_EQ(visible_polygon_indices(*level, Vector3d(1, 1, 0)), std::vector<int>{});
  EXPECT_EQ(visible_polygon_indices(*level, Vector3d(-1, 1, 0)), (std::vector<int>{2, 0}));
}

} // namespace
} // namespace korv
