/*
 * Tests the biped object commands (walk, run, turn, set look, posture change, jump and use of the
 * active item) by creating objects in an ObjectManager and executing each command once against the
 * test level's polygons, tree and nav data. The fixture owns the manager and the level. Each test
 * builds bipeds with biped_at, constructs a command for the object's ID, runs it for a given
 * number of milliseconds and then reads back the components the command changed. Posture tests
 * swap in a tree whose open space differs between the two bounds maps, so whether the new bounds
 * fit decides the outcome. Failures are compared as exact message texts through message_of.
 */
#include "world/yokes/object_commands.h"

#include "engine/bounds/bounds.h"
#include "engine/bounds/bounds_manager.h"
#include "engine/nav/nav_manager.h"
#include "engine/trees/onion_tree.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_manager.h"

#include "tests/support/expect_near.h"
#include "tests/support/message_of.h"
#include "tests/world/components/movement_fixtures.h"
#include "tests/world/yokes/biped_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::biped_at;
using test::expect_near;
using test::message_of;

// Used only to turn the expected 3 degrees into radians.
constexpr double PI = 3.141592654;

// Bounds group "biped" with "stand" (map 0, height 1.8), "crouch" and "prone" (both map 1,
// height 1).
std::shared_ptr<BoundsManager> make_posture_bounds() {
  // Index 0 is the standing box and index 1 the crouching box. Their third extents, 0.9 and 0.5,
  // are the half-heights behind the heights 1.8 and 1 named above; the 0.3 sides are the same in
  // both.
  const std::vector<std::shared_ptr<Bounds>> bounds = {std::make_shared<AABBBounds>(0.3, 0.3, 0.9),
                                                       std::make_shared<AABBBounds>(0.3, 0.3, 0.5)};
  // "prone" maps to the same "crouching" bounds as "crouch", so a prone biped gets the crouch box
  // and map 1.
  const BoundsManager::BoundsGroups groups = {
      {"biped", {{"stand", "standing"}, {"crouch", "crouching"}, {"prone", "crouching"}}}};
  // The name-to-index map sends "standing" to bounds 0 and "crouching" to bounds 1; the vector of
  // flags has one entry per bounds.
  return std::make_shared<BoundsManager>(bounds, groups, std::map<std::string, int>{{"standing", 0}, {"crouching", 1}},
                                         std::vector<bool>{true, true});
}

// Open above z = 0 in both maps; between z = -0.4 and 0 open only for the crouch map (1), as the
// crouch map's floor lies lower by half the difference in height; solid below.
std::shared_ptr<OnionTree> make_posture_tree() {
  // The engine's own section loader parses this text, so the test relies on the geometry stated in
  // the comment above.
  std::istringstream in("OnionTree\n{\n2\n5\n"
                        "0 ( 00 ) 4 1 [ 0 ]\n"
                        "1 ( 10 ) 3 0 [ ]\n"
                        "2 ( 11 ) 3 0 [ ]\n"
                        "3 B 1 2 4 ( 0 0 1 -0.4 )\n"
                        "4 B 0 3 -1 ( 0 0 1 0 )\n"
                        "}\n");
  return load_onion_tree_section(in);
}

// The test level with one biped in it (object 0); commands run against its data.
class CommandTest : public ::testing::Test {
protected:
  ObjectID create(const ObjectSpecification& spec) { return manager->create_object(spec); }

  // Every command sees the data the fixture holds at the moment it runs, so a test that replaces
  // tree changes what later runs collide with.
  void run(ObjectCommand& command, int milliseconds) { command.execute(*manager, polygons, tree, nav, milliseconds); }

  template <typename T> std::shared_ptr<T> component(ObjectID id) { return manager->get_component<T>(id); }

  // Given the posture bounds, so a body in bounds group "biped" gets bounds 0 or 1 according to
  // its posture; no script engine is passed.
  std::unique_ptr<ObjectManager> manager = std::make_unique<ObjectManager>(nullptr, Archetypes(), make_posture_bounds(),
                                                                           ComponentPropertyTypes(), nullptr, nullptr);
  std::shared_ptr<OnionTree> tree = test::make_level_tree();
  OnionPolygons polygons = test::make_level_polygons();
  std::shared_ptr<NavManager> nav = test::make_level_nav();
};

TEST_F(CommandTest, WalkAndRunMoveAtTheirSpeedsAndSetTheirGait) {
  struct Case {
    std::string name;
    bool run;
    bool chooser;
    Vector3d end;
  };
  // The end points imply speeds of 5 and 10 per second: 400 ms along +y from y = 5 covers 2 when
  // walking (y = 7) and 4 when running (y = 9).
  const std::vector<Case> cases = {
      {"walk", false, true, Vector3d(1, 7, 0)},
      {"run", true, true, Vector3d(1, 9, 0)},
      {"run without an animation chooser", true, false, Vector3d(1, 9, 0)},
  };
  for (const Case& c : cases) {
    ObjectSpecification spec = biped_at(Vector3d(1, 5, 0));
    // Without the chooser a run must still move the body; only no gait flags are recorded.
    if (c.chooser) spec.add_component("TestBipedAnimChooser", Properties());
    const ObjectID id = create(spec);
    std::shared_ptr<CmdBipedMove> command;
    if (c.run) {
      command = std::make_shared<CmdBipedRun>(id, Vector3d(0, 1, 0));
    } else {
      command = std::make_shared<CmdBipedWalk>(id, Vector3d(0, 1, 0));
    }
    run(*command, 400);
    expect_near(component<ICmpSimulation>(id)->position(), c.end, c.name);
    // get_component yields null for the case without a chooser, so the flag checks are skipped
    // there.
    if (const auto chooser = component<test::TestBipedAnimChooser>(id)) {
      EXPECT_EQ(chooser->runFlags, c.run ? 1 : 0) << c.name;
      EXPECT_EQ(chooser->walkFlags, c.run ? 0 : 1) << c.name;
    }
  }
}

TEST_F(CommandTest, TurnRotatesFifteenDegreesPerSecondPerPixel) {
  struct Case {
    std::string name;
    int dx, dy, milliseconds;
    Vector3d look;
  };
  // 10 pixels for 20 ms at 15 degrees per second per pixel gives 10 × 15 × 0.02 = 3 degrees.
  const double r3 = 3 * PI / 180;
  const std::vector<Case> cases = {
      // Yaw by -3 degrees: towards -y, to the right of a look along +x.
      {"right", 10, 0, 20, Vector3d(std::cos(r3), -std::sin(r3), 0)},
      {"left", -10, 0, 20, Vector3d(std::cos(r3), std::sin(r3), 0)},
      // Pitch about the side axis (+y for a look along +x): the look tips downwards.
      {"down", 0, 10, 20, Vector3d(std::cos(r3), 0, -std::sin(r3))},
      {"no time", 10, 10, 0, Vector3d(1, 0, 0)},
  };
  for (const Case& c : cases) {
    const ObjectID id = create(biped_at(Vector3d(1, 5, 0)));
    CmdBipedTurn command(id, c.dx, c.dy);
    // A 0 ms run must leave the orientation untouched, even with both dx and dy set, as the "no
    // time" case checks.
    run(command, c.milliseconds);
    expect_near(component<ICmpOrientation>(id)->nuv_axes()->n(), c.look, c.name);
  }
}

TEST_F(CommandTest, TurnPitchesAboutTheSideAxisAfterTheYaw) {
  // -300 pixels over 20 ms gives 300 × 15 × 0.02 = 90 degrees of yaw to the left; 10 pixels give
  // the 3 degrees of pitch.
  const ObjectID id = create(biped_at(Vector3d(1, 5, 0)));
  // 90 degrees of yaw to the left makes the side axis -x; the pitch then tips the look (now +y)
  // downwards by 3 degrees.
  CmdBipedTurn command(id, -300, 10);
  run(command, 20);
  const double r3 = 3 * PI / 180;
  expect_near(component<ICmpOrientation>(id)->nuv_axes()->n(), Vector3d(0, std::cos(r3), -std::sin(r3)), "n");
}

TEST_F(CommandTest, SetLookRebuildsTheFrame) {
  const ObjectID id = create(biped_at(Vector3d(1, 5, 0)));
  // The look has length 2, to check that the frame's n axis comes out normalised while the command
  // keeps the vector as it was given.
  CmdBipedSetLook command(id, Vector3d(0, 2, 0));
  run(command, 16);
  expect_near(component<ICmpOrientation>(id)->nuv_axes()->n(), Vector3d(0, 1, 0), "n");
  expect_near(command.look(), Vector3d(0, 2, 0), "look kept");
}

TEST_F(CommandTest, ChangePostureKeepsTheFeetWhereTheNewBoundsFit) {
  struct Case {
    std::string name;
    std::string posture;
    Vector3d start;
    std::string newPosture;
    Vector3d end;
  };
  const std::vector<Case> cases = {
      // The centre drops by (1 - 1.8) / 2 into the crouch map's open space.
      {"crouch", "stand", Vector3d(2, 5, 0), "crouch", Vector3d(2, 5, -0.4)},
      {"stand up", "crouch", Vector3d(2, 5, -0.4), "stand", Vector3d(2, 5, 0)},
      {"any other posture stands", "prone", Vector3d(2, 5, -0.4), "stand", Vector3d(2, 5, 0)},
      // Solid for the crouch bounds: nothing changes.
      {"no room to crouch", "stand", Vector3d(2, 5, -0.1), "stand", Vector3d(2, 5, -0.1)},
      // Solid for the standing bounds (the centre would be at -0.3).
      {"no room to stand", "crouch", Vector3d(2, 5, -0.7), "crouch", Vector3d(2, 5, -0.7)},
  };
  // Replaced once for all cases, so positions are judged against the posture tree's open space
  // rather than the level's walls.
  tree = make_posture_tree();
  for (const Case& c : cases) {
    // Feet stay at z = -0.9 in the crouch case: the standing centre 0 minus half-height 0.9, then
    // the crouching centre -0.4 minus half-height 0.5.
    const ObjectID id = create(biped_at(c.start, Vector3d(1, 0, 0), c.posture));
    const auto movement = component<ICmpMovement>(id);
    // Acquiring first gives a nav state to compare with after the command, since a refused change
    // must leave it as it was.
    movement->attempt_navmesh_acquisition(polygons, tree, nav->dataset(0)->nav_mesh());
    const int navBefore = movement->cur_nav_poly_index();
    // The command takes no target posture: as the cases show, stand becomes crouch and any other
    // posture becomes stand.
    CmdBipedChangePosture command(id);
    run(command, 16);
    const auto body = component<ICmpSimulation>(id);
    EXPECT_EQ(body->posture(), c.newPosture) << c.name;
    expect_near(body->position(), c.end, c.name);
    // A change leaves the nav mesh to be found anew; a refusal leaves it as it was.
    EXPECT_EQ(movement->cur_nav_poly_index(), c.newPosture != c.posture ? -1 : navBefore) << c.name;
  }
}

TEST_F(CommandTest, ChangePostureWaitsForALinkCrossing) {
  // Uses the level tree rather than the posture tree, so that the move below crosses the boundary
  // at x = 5.
  tree = test::make_level_tree();
  const ObjectID id = create(biped_at(Vector3d(4.9996, 5, 0)));
  const auto movement = component<ICmpMovement>(id);
  // Starting 0.0004 short of x = 5 and moving along +x at 5 for 100 ms carries the body across
  // that boundary, which starts the traversal asserted next.
  movement->move(Vector3d(1, 0, 0), 5, 100, polygons, tree, nav);
  ASSERT_TRUE(movement->traversal_in_progress());
  // High in open space, where the crouch bounds would fit.
  const auto body = component<ICmpSimulation>(id);
  // Placed high in open space so that lack of room cannot be what stops the change; only the
  // traversal can.
  body->set_position(Vector3d(5, 5, 2));
  CmdBipedChangePosture command(id);
  run(command, 16);
  // Both the posture and the position must be unchanged while the traversal is in progress.
  EXPECT_EQ(body->posture(), "stand");
  expect_near(body->position(), Vector3d(5, 5, 2), "position");
}

TEST_F(CommandTest, JumpOnlyFromTheNavMesh) {
  struct Case {
    std::string name;
    Vector3d start;
    std::string posture;
    Vector3d direction;
    Vector3d velocity;
    std::string message = "no exception";
  };
  // From the nav mesh the expected velocity is the horizontal direction divided by 3 plus 3
  // upwards: (0.6, -0.3, 0) gives (0.2, -0.1, 3). In the air the velocity stays zero and nothing
  // is thrown.
  const std::vector<Case> cases = {
      {"standing", Vector3d(2, 5, 0), "stand", Vector3d(0.6, -0.3, 0), Vector3d(0.2, -0.1, 3)},
      {"straight up", Vector3d(2, 5, 0), "stand", Vector3d(), Vector3d(0, 0, 3)},
      {"airborne", Vector3d(2, 5, 2), "stand", Vector3d(3, 0, 0), Vector3d()},
      // The crouch map (1) has no nav dataset.
      {"no nav data", Vector3d(2, 5, 0), "crouch", Vector3d(3, 0, 0), Vector3d(),
       "No nav dataset available for index: 1"},
  };
  for (const Case& c : cases) {
    // Each case creates a fresh biped, so no velocity carries over from an earlier case.
    const ObjectID id = create(biped_at(c.start, Vector3d(1, 0, 0), c.posture));
    CmdBipedJump command(id, c.direction);
    // message_of yields "no exception" when the call returns normally, which matches the Case
    // default.
    EXPECT_EQ(message_of([&] { run(command, 16); }), c.message) << c.name;
    expect_near(component<ICmpSimulation>(id)->velocity(), c.velocity, c.name);
  }
}

TEST_F(CommandTest, UseActiveItemUsesTheActiveItemsUsable) {
  test::register_biped_test_components();
  // The item carries a TestUsable; plain carries only an ownable, so it is an item without a
  // usable.
  const ObjectID item = create(test::SpecBuilder().with("TestUsable").get());
  const ObjectID plain = create(test::SpecBuilder().with("TestOwnable", test::owned_by(-1)).get());
  // Builds a user whose only component is an inventory holding both items, with the given active
  // item ID; -1 means none is active.
  const auto inventory = [&](int active) {
    Properties p;
    p.set("Items", std::set<ObjectID>{item, plain});
    p.set("Consumables", std::map<std::string, int>());
    p.set("ActiveItem", ObjectID(active));
    ObjectSpecification spec;
    spec.add_component("Inventory", p);
    return spec;
  };
  struct Case {
    std::string name;
    ObjectSpecification user;
    int uses;
  };
  const std::vector<Case> cases = {
      {"active usable", inventory(item.value()), 1},
      {"no active item", inventory(-1), 0},
      {"active item without a usable", inventory(plain.value()), 0},
      {"no inventory", biped_at(Vector3d(1, 5, 0)), 0},
  };
  // All cases share this one usable, so its counter is reset before each case.
  const auto usable = component<test::TestUsable>(item);
  for (const Case& c : cases) {
    usable->uses = 0;
    // Each case creates a new user, and every user refers to the same two items.
    const ObjectID user = create(c.user);
    CmdUseActiveItem command(user);
    run(command, 16);
    EXPECT_EQ(usable->uses, c.uses) << c.name;
  }
}

TEST_F(CommandTest, CommandsOnObjectsWithoutTheirComponentsFailClearly) {
  test::register_biped_test_components();
  // The object has only an ownable, so it has neither a Movement nor an Orientation component.
  const ObjectID id = create(test::SpecBuilder().with("TestOwnable", test::owned_by(-1)).get());
  CmdBipedWalk walk(id, Vector3d(1, 0, 0));
  CmdBipedTurn turn(id, 1, 0);
  EXPECT_EQ(message_of([&] { run(walk, 16); }),
            "The object " + std::to_string(id.value()) + " has no Movement component");
  EXPECT_EQ(message_of([&] { run(turn, 16); }),
            "The object " + std::to_string(id.value()) + " has no Orientation component");
  // No object with ID 99 has been created in this test, so the lookup fails before any component
  // check.
  CmdBipedWalk nobody(ObjectID(99), Vector3d(1, 0, 0));
  EXPECT_EQ(message_of([&] { run(nobody, 16); }), "Invalid object ID: 99");
}

} // namespace
} // namespace korv
