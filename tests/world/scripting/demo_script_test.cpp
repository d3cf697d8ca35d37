// The demo level's guard script, built and run by the scripted yoke against the script type the
// game registers.
#include "engine/nav/nav_manager.h"
#include "world/input/input_state.h"
#include "world/objects/object_manager.h"
#include "world/scripting/asx_engine.h"
#include "world/yokes/parvus_goto_position_yoke.h"
#include "world/yokes/parvus_script_yoke.h"

#include "tests/support/test_paths.h"
#include "tests/world/yokes/biped_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korv {
namespace {

TEST(DemoScriptTest, GuardWalksItsWaypointsInTurn) {
  auto engine = std::make_shared<ASXEngine>();
  ParvusScriptYoke::register_for_scripting(*engine);
  ObjectManager manager(engine, Archetypes(), test::make_biped_bounds(), ComponentPropertyTypes(), nullptr, nullptr);
  const ObjectID guard = manager.create_object(test::biped_at(Vector3d(3, 5, 0)));
  const auto scripts = test::data_dir() / ".." / ".." / "resources" / "scripts";
  std::shared_ptr<ParvusScriptYoke> yoke;
  testing::internal::CaptureStdout();
  try {
    yoke = ParvusScriptYoke::create(guard, &manager, "patrol", engine, scripts);
  } catch (const Exception&) {
  }
  const std::string messages = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(yoke) << messages;

  // The waypoints lie outside the small test level, so every walk gives up at once, and the guard
  // goes on to the next waypoint at the next frame, round the four and back to the first.
  const InputState input;
  const auto tree = test::make_level_tree();
  const auto polygons = test::make_level_polygons();
  const auto nav = test::make_level_nav();
  std::vector<Vector3d> goals;
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_TRUE(yoke->generate_commands(input, polygons, tree, nav).empty());
    const auto walk = std::dynamic_pointer_cast<ParvusGotoPositionYoke>(yoke->subyoke());
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->state(), ParvusGotoPositionYoke::STATE_FAILED);
    goals.push_back(walk->goal());
  }
  for (std::size_t i = 1; i < 4; ++i)
    EXPECT_NE(distance(goals[i], goals[i - 1]), 0) << i;
  EXPECT_EQ(distance(goals[4], goals[0]), 0);
  // Two waypoints stand on each floor: the centre of a standing guard is 0.9 above the floor at 0
  // below and at 1 above.
  int lower = 0, upper = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    lower += goals[i].z == 0.9;
    upper += goals[i].z == 1.9;
  }
  EXPECT_EQ(lower, 2);
  EXPECT_EQ(upper, 2);
}

} // namespace
} // namespace korv
