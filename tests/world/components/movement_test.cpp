#include "world/components/cmp_movement.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_spec.h"

#include "tests/support/expect_near.h"
#include "tests/support/message_of.h"
#include "tests/world/components/movement_fixtures.h"
#include "tests/world/support/biped_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::expect_near;
using test::message_of;

// A biped of the test level with a movement component, standing at the start.
class MovementTest : public ::testing::Test {
protected:
  void place(const Vector3d& start) {
    manager = test::make_level_manager();
    const ObjectID id = manager->create_object(test::walker_at(start));
    body = manager->get_component<ICmpSimulation>(id);
    movement = manager->get_component<ICmpMovement>(id);
  }

  void move(const Vector3d& direction, double speed, int milliseconds) {
    movement->move(direction, speed, milliseconds, polygons, tree, nav);
  }

  std::shared_ptr<OnionTree> tree = test::make_level_tree();
  OnionPolygons polygons = test::make_level_polygons();
  std::shared_ptr<NavManager> nav = test::make_level_nav();
  std::unique_ptr<ObjectManager> manager;
  std::shared_ptr<ICmpSimulation> body;
  std::shared_ptr<ICmpMovement> movement;
};

TEST_F(MovementTest, MoveOutcomes) {
  struct Case {
    std::string name;
    Vector3d start;
    Vector3d direction;
    double speed;
    int milliseconds;
    Vector3d end;
    int navPolygon;
  };
  const double r = std::sqrt(0.5);
  // The wall case: the hit at (10, 6, 1) after sqrt(2) units, 0.001 s spent against the wall, then
  // the rest of the second along the wall.
  const double slid = 6 + 10 * (1 - std::sqrt(2.0) / 10 - 0.001);
  const std::vector<Case> cases = {
      // On the mesh the direction is projected onto the floor and made unit.
      {"open ground", Vector3d(1, 5, 0), Vector3d(0, 2, 1), 5, 400, Vector3d(1, 7, 0), 0},
      // Off the mesh (in the air) the move is a straight line.
      {"open air", Vector3d(3, 5, 2), Vector3d(0, 1, 1), 5, 200, Vector3d(3, 6, 3), -1},
      {"wall with sliding", Vector3d(9, 5, 1), Vector3d(r, r, 0), 10, 1000, Vector3d(10, slid, 1), -1},
      // Below the floor: stuck, 0.001 s a pass.
      {"into solid", Vector3d(2, 5, -1), Vector3d(0, 1, 0), 5, 100, Vector3d(2, 5, -1), -1},
      // The walk link leaves the body a step into polygon 1; it walks on from there.
      {"walk link", Vector3d(4, 5, 0), Vector3d(1, 0, 0), 5, 400, Vector3d(6.001, 5, 0), 1},
      // The step link arrives on the upper edge at the same place along it.
      {"step link", Vector3d(1, 4, 0), Vector3d(-1, 0, 0), 5, 400, Vector3d(-1.001, 4, 0.3), 2},
      {"0 ms", Vector3d(1, 5, 0), Vector3d(0, 1, 0), 5, 0, Vector3d(1, 5, 0), -1},
  };
  for (const Case& c : cases) {
    place(c.start);
    move(c.direction, c.speed, c.milliseconds);
    expect_near(body->position(), c.end, c.name);
    EXPECT_EQ(movement->cur_nav_poly_index(), c.navPolygon) << c.name;
    EXPECT_FALSE(movement->traversal_in_progress()) << c.name;
  }
}

TEST_F(MovementTest, SingleMoveOutcomes) {
  struct Case {
    std::string name;
    Vector3d start;
    Vector3d direction;
    int milliseconds;
    Vector3d end;
    bool blocked;
  };
  const std::vector<Case> cases = {
      // Speed 7 for 50 ms aims 0.7 units down.
      {"falling freely", Vector3d(2, 5, 2), Vector3d(0, 0, -2), 50, Vector3d(2, 5, 1.3), false},
      {"landing", Vector3d(2, 5, 0.5), Vector3d(0, 0, -2), 50, Vector3d(2, 5, 0), true},
      {"standing on the floor", Vector3d(2, 5, 0), Vector3d(0, 0, -2), 50, Vector3d(2, 5, 0), true},
      {"inside solid", Vector3d(2, 5, -1), Vector3d(0, 0, -2), 50, Vector3d(2, 5, -1), true},
      // The time left after the hit is dropped: no sliding along the wall.
      {"against the wall", Vector3d(9.5, 5, 1), Vector3d(1, 1, 0), 1000, Vector3d(10, 5.5, 1), true},
      // Leaving solid space is no obstacle.
      {"out of the wall", Vector3d(10.5, 5, 1), Vector3d(-1, 0, 0), 100, Vector3d(9.8, 5, 1), false},
      {"0 ms", Vector3d(2, 5, 2), Vector3d(0, 0, -2), 0, Vector3d(2, 5, 2), false},
  };
  for (const Case& c : cases) {
    place(c.start);
    EXPECT_EQ(movement->single_move(c.direction, 7, c.milliseconds, tree), c.blocked) << c.name;
    expect_near(body->position(), c.end, c.name);
  }
}

TEST_F(MovementTest, PendingLinkCrossingCompletesAtTheNextMove) {
  // The crossing comes within 0.0001 s of the start, so that pass ends the move with the link
  // crossed but not yet traversed.
  place(Vector3d(4.9996, 5, 0));
  move(Vector3d(1, 0, 0), 5, 100);
  EXPECT_TRUE(movement->traversal_in_progress());
  EXPECT_EQ(movement->cur_nav_poly_index(), 0);
  expect_near(body->position(), Vector3d(5, 5, 0), "at the crossing");

  // Meanwhile single moves do nothing and report an obstacle.
  EXPECT_TRUE(movement->single_move(Vector3d(0, 0, -1), 7, 50, tree));
  expect_near(body->position(), Vector3d(5, 5, 0), "still at the crossing");

  // A move of 0 ms completes the traversal and does nothing else.
  move(Vector3d(1, 0, 0), 5, 0);
  EXPECT_FALSE(movement->traversal_in_progress());
  EXPECT_EQ(movement->cur_nav_poly_index(), 1);
  expect_near(body->position(), Vector3d(5.001, 5, 0), "across");
}

TEST_F(MovementTest, PendingCrossingOfALinkTheMeshLacks) {
  place(Vector3d(4.9996, 5, 0));
  move(Vector3d(1, 0, 0), 5, 100);
  ASSERT_TRUE(movement->traversal_in_progress());
  // Crouching brings the mesh of the other map, which has no links at all.
  nav->set_dataset(1, std::make_shared<NavDataset>(std::make_shared<AdjacencyList>(0),
                                                   std::make_shared<NavMesh>(std::vector<std::shared_ptr<NavPolygon>>(),
                                                                             std::vector<std::shared_ptr<NavLink>>()),
                                                   std::make_shared<PathTable>(0)));
  body->set_posture("crouch");
  EXPECT_EQ(message_of([&] { move(Vector3d(1, 0, 0), 5, 100); }),
            "Movement (ObjectID 0): The nav mesh has no link with index 0");
}

TEST_F(MovementTest, SlidingFollowsTheRecentPlanes) {
  // Straight into the wall: after the hit nothing is left of the direction, so the move ends.
  place(Vector3d(9, 5, 1));
  move(Vector3d(1, 0, 0), 5, 1000);
  expect_near(body->position(), Vector3d(10, 5, 1), "at the wall");

  // The wall is remembered while the body stays on it: the next move, slanting into it, slides.
  const double r = std::sqrt(0.5);
  move(Vector3d(r, r, 0), 5, 200);
  expect_near(body->position(), Vector3d(10, 5 + 5 * (0.2 - 0.001), 1), "along the wall");

  // Away from the wall nothing holds the body back.
  move(Vector3d(-1, 0, 0), 5, 200);
  expect_near(body->position(), Vector3d(9, 5 + 5 * (0.2 - 0.001), 1), "back from the wall");
}

TEST_F(MovementTest, PlanesTheBodyLeftAreDroppedAtTheNextHit) {
  place(Vector3d(9, 5, 1));
  move(Vector3d(1, 0, 0), 5, 1000);
  move(Vector3d(-1, 0, 0), 5, 200);
  // Landing on the floor away from the wall drops the wall and keeps the floor.
  EXPECT_TRUE(movement->single_move(Vector3d(0, 0, -1), 7, 1000, tree));
  expect_near(body->position(), Vector3d(9, 5, 0), "landed");

  // Put back against the wall, the body no longer knows it: slanting into it, it is stuck.
  body->set_position(Vector3d(10, 5, 0));
  const double r = std::sqrt(0.5);
  move(Vector3d(r, r, 0), 5, 200);
  expect_near(body->position(), Vector3d(10, 5, 0), "stuck");
}

TEST_F(MovementTest, AcquisitionAndSpeeds) {
  place(Vector3d(7, 5, 0));
  const auto mesh = nav->dataset(0)->nav_mesh();
  EXPECT_TRUE(movement->attempt_navmesh_acquisition(polygons, tree, mesh));
  EXPECT_EQ(movement->cur_nav_poly_index(), 1);
  movement->set_navmesh_unacquired();
  EXPECT_EQ(movement->cur_nav_poly_index(), -1);
  body->set_position(Vector3d(7, 5, 0.5));
  EXPECT_FALSE(movement->attempt_navmesh_acquisition(polygons, tree, mesh));
  EXPECT_EQ(movement->cur_nav_poly_index(), -1);

  EXPECT_EQ(movement->run_speed(), 10);
  EXPECT_EQ(movement->walk_speed(), 5);
  EXPECT_TRUE(movement->save().get<int>("anything") == nullptr);
}

TEST_F(MovementTest, RefusedMoves) {
  place(Vector3d(1, 5, 0));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::pair<double, std::string>> speeds = {
      {0, "Movement (ObjectID 0): The speed must be above 0, not 0"},
      {-5, "Movement (ObjectID 0): The speed must be above 0, not -5"},
      {nan, "Movement (ObjectID 0): The speed must be above 0, not nan"},
  };
  for (const auto& [speed, message] : speeds) {
    EXPECT_EQ(message_of([&] { move(Vector3d(1, 0, 0), speed, 100); }), message);
    EXPECT_EQ(message_of([&] { movement->single_move(Vector3d(1, 0, 0), speed, 100, tree); }), message);
  }
  expect_near(body->position(), Vector3d(1, 5, 0), "unmoved");

  // The services' own errors pass through.
  body->set_posture("crouch");
  EXPECT_EQ(message_of([&] { move(Vector3d(1, 0, 0), 5, 100); }), "No nav dataset available for index: 1");
  body->set_posture("lying");
  EXPECT_EQ(message_of([&] { movement->single_move(Vector3d(1, 0, 0), 5, 100, tree); }),
            "No such posture: lying(in bounds group biped)");

  // An object whose simulation is missing, its creation having failed, cannot move.
  auto bare = test::make_level_manager();
  ObjectSpecification spec;
  spec.add_component("Movement", Properties());
  EXPECT_EQ(message_of([&] { bare->create_object(spec); }), "Movement (ObjectID 0): Requires Simulation component");
  const auto orphan = bare->get_component<ICmpMovement>(ObjectID(0));
  EXPECT_EQ(message_of([&] { orphan->single_move(Vector3d(1, 0, 0), 5, 100, tree); }),
            "Movement (ObjectID 0): Requires Simulation component");
}

} // namespace
} // namespace korv
