#include "engine/bounds/bounds.h"
#include "engine/nav/step_link.h"
#include "tests/support/message_of.h"
#include "tests/tools/support/nav_checks.h"
#include "tools/navbuild/build_nav_manager.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korv {
namespace {

using test::message_of;

std::shared_ptr<CollisionPolygon> square(double x0, double y0, double x1, double y1, double z, int map) {
  return std::make_shared<CollisionPolygon>(std::vector<Vector3d>{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}},
                                            ColPolyAuxData(map, true));
}

// A tree of one empty leaf over mapCount maps: the generator never looks at the tree's shape.
std::shared_ptr<OnionTree> one_leaf_tree(int mapCount) {
  std::istringstream in("OnionTree\n{\n" + std::to_string(mapCount) + "\n1\n0 ( " + std::string(mapCount, '0') +
                        " ) -1 0 [ ]\n}\n");
  return load_onion_tree_section(in);
}

// Boxes of the given heights; navFlags says which are marked for navigation.
BoundsManager boxes(const std::vector<double>& heights, const std::vector<bool>& navFlags) {
  std::vector<std::shared_ptr<Bounds>> bounds;
  std::map<std::string, int> indices;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    bounds.push_back(std::make_shared<AABBBounds>(0.5, 0.5, heights[i] / 2));
    indices["box" + std::to_string(i)] = static_cast<int>(i);
  }
  return BoundsManager(bounds, {}, indices, navFlags);
}

TEST(BuildNavManagerTest, OneDatasetPerNavigableMap) {
  // Map 0: three squares in a row, the last a step of 0.3 up. Map 1 repeats the first two at the
  // same places; map 2 is not marked for navigation.
  const std::vector<std::shared_ptr<CollisionPolygon>> polygons = {
      square(0, 0, 1, 1, 0, 0), square(1, 0, 2, 1, 0, 0), square(2, 0, 3, 1, 0.3, 0),
      square(0, 0, 1, 1, 0, 1), square(1, 0, 2, 1, 0, 1), square(5, 5, 6, 6, 0, 2),
  };
  const auto manager = build_nav_manager(polygons, *one_leaf_tree(3), boxes({1, 0.4, 1}, {true, true, false}));
  ASSERT_EQ(manager->datasets().size(), 2u);
  EXPECT_EQ(message_of([&] { manager->dataset(2); }), "No nav dataset available for index: 2");

  // Map 0: walk pair between 0 and 1, step pair between 1 and 2 (dmax 0.5).
  const NavDataset& first = *manager->dataset(0);
  ASSERT_EQ(first.nav_mesh()->polygons().size(), 3u);
  EXPECT_EQ(first.nav_mesh()->polygons()[2]->collision_polygon(), 2);
  ASSERT_EQ(first.nav_mesh()->links().size(), 4u);
  EXPECT_EQ(first.adjacency_list()->size(), 4);
  test::expect_paths_follow_the_graph(first);
  int stepUps = 0;
  for (const auto& link : first.nav_mesh()->links()) {
    stepUps += dynamic_cast<const StepUpLink*>(link.get()) != nullptr;
  }
  EXPECT_EQ(stepUps, 1);

  // Map 1 names its own collision polygons; its bounds (height 0.4) would not bridge the step anyway.
  const NavDataset& second = *manager->dataset(1);
  ASSERT_EQ(second.nav_mesh()->polygons().size(), 2u);
  EXPECT_EQ(second.nav_mesh()->polygons()[0]->collision_polygon(), 3);
  EXPECT_EQ(second.nav_mesh()->links().size(), 2u);
  test::expect_paths_follow_the_graph(second);

  // The input polygons keep their walkable flags.
  EXPECT_TRUE(polygons[3]->auxiliary_data().walkable);
}

TEST(BuildNavManagerTest, RefusesABoundsCountThatDiffersFromTheMapCount) {
  EXPECT_EQ(message_of([] {
              build_nav_manager({}, *one_leaf_tree(3), boxes({1, 1}, {true, true}));
            }),
            "There must be exactly one bounds per map in the onion tree");
  const auto none = build_nav_manager({square(0, 0, 1, 1, 0, 0)}, *one_leaf_tree(1), boxes({1}, {false}));
  EXPECT_TRUE(none->datasets().empty());
}

} // namespace
} // namespace korv
