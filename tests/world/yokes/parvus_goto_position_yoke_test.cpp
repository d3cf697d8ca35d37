#include "world/yokes/parvus_goto_position_yoke.h"

#include "engine/nav/nav_manager.h"
#include "world/input/input_state.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_manager.h"
#include "world/yokes/object_commands.h"

#include "tests/world/yokes/biped_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korv {
namespace {

// A biped in the small test level (floors at height 0 for x in [0, 10], a wall at x = 10, a floor
// at 0.3 for x in [-5, 0]; nav polygons 0: x in [0, 5], 1: x in [5, 10], 2: x in [-5, 0]) and a
// goto yoke for it.
class GotoPositionYokeTest : public ::testing::Test {
protected:
  void start(const Vector3d& from, const Vector3d& goal) {
    id = manager->create_object(test::biped_at(from));
    yoke = std::make_shared<ParvusGotoPositionYoke>(id, manager.get(), goal);
  }

  std::vector<std::shared_ptr<ObjectCommand>> frame() { return yoke->generate_commands(input, polygons, tree, nav); }

  // Runs frames of the given length, executing their commands, until the yoke stops or the frames
  // run out; the number of frames run.
  int walk(int milliseconds, int maxFrames) {
    int frames = 0;
    while (yoke->state() == ParvusGotoPositionYoke::STATE_ACTIVE && frames < maxFrames) {
      for (const auto& command : frame())
        command->execute(*manager, polygons, tree, nav, milliseconds);
      ++frames;
    }
    return frames;
  }

  Vector3d position() const { return manager->get_component<ICmpSimulation>(id)->position(); }

  InputState input;
  std::shared_ptr<OnionTree> tree = test::make_level_tree();
  OnionPolygons polygons = test::make_level_polygons();
  std::shared_ptr<NavManager> nav = test::make_level_nav();
  std::unique_ptr<ObjectManager> manager = test::make_level_manager();
  ObjectID id;
  std::shared_ptr<ParvusGotoPositionYoke> yoke;
};

TEST_F(GotoPositionYokeTest, AnActiveFrameWalksAndLooksTheSameWay) {
  start(Vector3d(1, 5, 0), Vector3d(1, 8, 0));
  const auto commands = frame();
  ASSERT_EQ(commands.size(), 2u);
  const auto walk = std::dynamic_pointer_cast<CmdBipedWalk>(commands[0]);
  const auto look = std::dynamic_pointer_cast<CmdBipedSetLook>(commands[1]);
  ASSERT_TRUE(walk && look);
  EXPECT_EQ(walk->object_id(), id);
  EXPECT_EQ(look->object_id(), id);
  for (const Vector3d& direction : {walk->direction(), look->look()}) {
    EXPECT_NEAR(direction.x, 0, 1e-12);
    EXPECT_NEAR(direction.y, 1, 1e-12);
    EXPECT_NEAR(direction.z, 0, 1e-12);
  }
  EXPECT_EQ(yoke->state(), ParvusGotoPositionYoke::STATE_ACTIVE);
}

TEST_F(GotoPositionYokeTest, PlanningFailuresEndTheYokeAtOnce) {
  struct Case {
    std::string name;
    Vector3d from, goal;
  };
  const std::vector<Case> cases = {
      {"the object in the air", Vector3d(3, 5, 2), Vector3d(3, 8, 0)},
      {"a goal above the floor", Vector3d(3, 5, 0), Vector3d(3, 8, 0.5)},
      {"a goal beyond the wall", Vector3d(3, 5, 0), Vector3d(12, 5, 0)},
      // Link 1 leaves polygon 1 and link 2 enters polygon 2, but the path table has no route
      // between them.
      {"no route between the links", Vector3d(7, 5, 0), Vector3d(-2, 5, 0.3)},
  };
  for (const Case& c : cases) {
    start(c.from, c.goal);
    EXPECT_TRUE(frame().empty()) << c.name;
    EXPECT_EQ(yoke->state(), ParvusGotoPositionYoke::STATE_FAILED) << c.name;
    EXPECT_TRUE(frame().empty()) << c.name;
    EXPECT_EQ(yoke->state(), ParvusGotoPositionYoke::STATE_FAILED) << c.name;
  }
}

TEST_F(GotoPositionYokeTest, WalksToTheGoalAndArrives) {
  struct Case {
    std::string name;
    Vector3d from, goal;
    int milliseconds;
  };
  const std::vector<Case> cases = {
      {"in the same polygon", Vector3d(1, 5, 0), Vector3d(3, 2, 0), 20},
      // Heads first for the link across x = 5 at (5, 5, 0), then for the goal.
      {"through a link", Vector3d(1, 2, 0), Vector3d(8, 8, 0), 20},
      // Steps of 0.35 carry the walker past the goal without ever coming within 0.1 of it.
      {"overshooting in long frames", Vector3d(1, 5, 0), Vector3d(2.2, 5, 0), 70},
      {"overshooting through a link", Vector3d(1, 5, 0), Vector3d(8.2, 5, 0), 70},
  };
  for (const Case& c : cases) {
    start(c.from, c.goal);
    walk(c.milliseconds, 500);
    EXPECT_EQ(yoke->state(), ParvusGotoPositionYoke::STATE_ARRIVED) << c.name;
    EXPECT_LT(distance(position(), c.goal), 0.35) << c.name;
    EXPECT_TRUE(frame().empty()) << c.name;
  }
}

TEST_F(GotoPositionYokeTest, HeadsForTheLinkBeforeTheGoal) {
  start(Vector3d(1, 5, 0), Vector3d(8, 9, 0));
  const auto walk = std::dynamic_pointer_cast<CmdBipedWalk>(frame().at(0));
  ASSERT_TRUE(walk);
  EXPECT_NEAR(walk->direction().x, 1, 1e-12);
  EXPECT_NEAR(walk->direction().y, 0, 1e-12);
}

} // namespace
} // namespace korv
