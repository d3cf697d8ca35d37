/*
 * Tests BoundsManager built from a fixed table: three bounds, a "human" group whose postures name
 * bounds, and one nav flag per index. A posture lookup goes from group to posture to bounds name
 * to index, and each stage that fails gives its own message.
 */
#include "engine/bounds/bounds_manager.h"

#include "engine/util/exception.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korv {
namespace {

BoundsManager make_manager() {
  const std::vector<std::shared_ptr<Bounds>> bounds = {std::make_shared<AABBBounds>(0.5, 0.5, 1),
                                                       std::make_shared<AABBBounds>(0.5, 0.5, 0.6),
                                                       std::make_shared<SphereBounds>(0.2)};
  // "fly" names a bound that is absent from the indices, so its lookup fails only at the name
  // stage. "empty" has no postures at all.
  const BoundsManager::BoundsGroups groups = {
      {"human", {{"stand", "tall"}, {"crouch", "short"}, {"fly", "missing"}}},
      {"empty", {}},
  };
  const std::map<std::string, int> indices = {{"tall", 0}, {"short", 1}, {"ball", 2}};
  return BoundsManager(bounds, groups, indices, {true, false, true});
}

TEST(BoundsManagerTest, Lookups) {
  const BoundsManager manager = make_manager();
  EXPECT_EQ(manager.bounds_count(), 3);
  EXPECT_EQ(manager.lookup_bounds_index("ball"), 2);
  EXPECT_EQ(manager.lookup_bounds_index("human", "stand"), 0);
  EXPECT_EQ(manager.lookup_bounds_index("human", "crouch"), 1);
  // The third size of index 1 is a half height: 0.6 doubled gives 1.2.
  EXPECT_DOUBLE_EQ(manager.bounds(1)->height(), 1.2);
  EXPECT_TRUE(manager.is_nav_bounds(0));
  EXPECT_FALSE(manager.is_nav_bounds(1));
  EXPECT_TRUE(manager.is_nav_bounds(2));
}

TEST(BoundsManagerTest, Failures) {
  const BoundsManager manager = make_manager();
  struct Case {
    std::function<void()> call;
    std::string message;
  };
  // Both -1 and 3 are refused, 3 being equal to bounds_count. Posture names are case-sensitive
  // ("Stand"), and the messages have no space before "(in".
  const std::vector<Case> cases = {
      {[&] { manager.bounds(-1); }, "Bounds index out of range: -1"},
      {[&] { manager.bounds(3); }, "Bounds index out of range: 3"},
      {[&] { manager.is_nav_bounds(3); }, "Bounds index out of range: 3"},
      {[&] { manager.lookup_bounds_index("robot", "stand"); }, "No such bounds group: robot"},
      {[&] { manager.lookup_bounds_index("human", "Stand"); }, "No such posture: Stand(in bounds group human)"},
      {[&] { manager.lookup_bounds_index("empty", "stand"); }, "No such posture: stand(in bounds group empty)"},
      {[&] { manager.lookup_bounds_index("human", "fly"); }, "No such bounds: missing"},
      {[&] { manager.lookup_bounds_index("Tall"); }, "No such bounds: Tall"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(test::message_of(c.call), c.message);
  }
}

TEST(BoundsManagerTest, EmptyManagerRefusesEveryIndex) {
  // All four tables are empty, so even index 0 is out of range.
  const BoundsManager manager({}, {}, {}, {});
  EXPECT_EQ(manager.bounds_count(), 0);
  EXPECT_THROW(manager.bounds(0), Exception);
}

} // namespace
} // namespace korv
