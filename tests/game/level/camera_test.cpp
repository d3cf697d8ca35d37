/*
 * Tests that FirstPersonCamera derives its eye point and view direction from an object's
 * Simulation and Orientation components in an ObjectManager. The biped helper builds a
 * specification with both components. The camera is built from an object ID and the manager, and
 * its vectors follow the object only when update runs. A missing object or component makes update
 * throw with a message naming what is missing.
 */
#include "game/level/camera.h"

#include "engine/physics_material.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_spec.h"

#include "tests/support/expect_near.h"
#include "tests/support/message_of.h"
#include "tests/world/components/movement_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::expect_near;
using test::message_of;

// A biped at the position, looking along the direction; stand bounds are 1.8 high, crouch 1.0.
ObjectSpecification biped(const Vector3d& position, const Vector3d& look, const std::string& posture) {
  // The posture chooses between the stand and crouch heights of the "biped" bounds group, which
  // set where the eye sits.
  Properties simulation;
  simulation.set("InverseMass", 1.0);
  simulation.set("GravityStrength", 9.81);
  simulation.set("DampingFactor", 0.5);
  simulation.set("Material", PM_CHARACTER);
  simulation.set("Velocity", Vector3d(0, 0, 0));
  simulation.set("Position", position);
  simulation.set("Posture", posture);
  simulation.set("BoundsGroup", std::string("biped"));
  Properties orientation;
  orientation.set("Look", look);
  ObjectSpecification spec;
  spec.add_component("Simulation", simulation);
  spec.add_component("Orientation", orientation);
  return spec;
}

TEST(FirstPersonCameraTest, StartsAtTheOriginLookingNowhere) {
  // Before any update, every vector is zero except up.
  const FirstPersonCamera camera(ObjectID(0), std::shared_ptr<ObjectManager>(test::make_level_manager()));
  expect_near(camera.eye(), Vector3d(0, 0, 0), "eye");
  expect_near(camera.at(), Vector3d(0, 0, 0), "at");
  expect_near(camera.look(), Vector3d(0, 0, 0), "look");
  expect_near(camera.up(), Vector3d(0, 0, 1), "up");
  EXPECT_TRUE(camera.is_first_person());
}

TEST(FirstPersonCameraTest, EyeSitsAtNineTenthsOfTheHalfHeightAboveTheCentre) {
  struct Case {
    Vector3d position, look;
    std::string posture;
    Vector3d eye, at;
  };
  // The eye sits 0.9 of half the bounds' height above the position. Standing gives 0.9 × 0.9 =
  // 0.81, so z 3 becomes 3.81, and crouching gives 0.9 × 0.5 = 0.45. The at point is the eye plus
  // the look made unit length: (3, 4, 0) / 5 = (0.6, 0.8, 0) gives (1.6, 2.8, 3.81), and (1, 0, 1)
  // scales to √0.5 on two axes.
  const std::vector<Case> cases = {
      {Vector3d(1, 2, 3), Vector3d(3, 4, 0), "stand", Vector3d(1, 2, 3.81), Vector3d(1.6, 2.8, 3.81)},
      {Vector3d(1, 2, 3), Vector3d(0, -2, 0), "crouch", Vector3d(1, 2, 3.45), Vector3d(1, 1, 3.45)},
      {Vector3d(-4, 0, -1), Vector3d(1, 0, 1), "stand", Vector3d(-4, 0, -0.19),
       Vector3d(-4 + std::sqrt(0.5), 0, -0.19 + std::sqrt(0.5))},
  };
  for (const Case& c : cases) {
    std::shared_ptr<ObjectManager> manager = test::make_level_manager();
    const ObjectID id = manager->create_object(biped(c.position, c.look, c.posture));
    FirstPersonCamera camera(id, manager);
    camera.update();
    expect_near(camera.eye(), c.eye, "eye, " + c.posture);
    expect_near(camera.at(), c.at, "at, " + c.posture);
    // look is the unit vector from eye to at.
    expect_near(camera.look(), c.at - c.eye, "look, " + c.posture);
    expect_near(camera.up(), Vector3d(0, 0, 1), "up, " + c.posture);
  }
}

TEST(FirstPersonCameraTest, FollowsTheObjectAtEveryUpdate) {
  std::shared_ptr<ObjectManager> manager = test::make_level_manager();
  const ObjectID id = manager->create_object(biped(Vector3d(0, 0, 1), Vector3d(1, 0, 0), "stand"));
  FirstPersonCamera camera(id, manager);
  camera.update();
  expect_near(camera.eye(), Vector3d(0, 0, 1.81), "standing");

  auto simulation = manager->get_component<ICmpSimulation>(id);
  simulation->set_position(Vector3d(5, 6, 2));
  simulation->set_posture("crouch");
  manager->get_component<ICmpOrientation>(id)->nuv_axes()->set_look(Vector3d(0, 1, 0));
  // Changes to the object leave the camera's values as they were until update is called.
  expect_near(camera.eye(), Vector3d(0, 0, 1.81), "unchanged until the update");
  camera.update();
  expect_near(camera.eye(), Vector3d(5, 6, 2.45), "crouching");
  expect_near(camera.at(), Vector3d(5, 7, 2.45), "looking along y");
}

TEST(FirstPersonCameraTest, RefusesObjectsItCannotSeeThrough) {
  std::shared_ptr<ObjectManager> manager = test::make_level_manager();
  ObjectSpecification positionOnly;
  Properties position;
  position.set("Position", Vector3d(1, 2, 3));
  positionOnly.add_component("Position", position);
  const ObjectID placed = manager->create_object(positionOnly);
  ObjectSpecification lookingWithoutBody = positionOnly;
  Properties look;
  look.set("Look", Vector3d(1, 0, 0));
  lookingWithoutBody.add_component("Orientation", look);
  const ObjectID looking = manager->create_object(lookingWithoutBody);

  // Constructing with an unknown ID succeeds; the error comes only from update.
  FirstPersonCamera gone(ObjectID(7), manager);
  EXPECT_EQ(message_of([&] { gone.update(); }), "Invalid object ID: 7");
  FirstPersonCamera blind(placed, manager);
  // IDs in a fresh manager follow creation order, so placed is 0 and looking is 1. Object 0 has
  // neither Orientation nor Simulation and reports Orientation, so that component is looked up
  // first.
  EXPECT_EQ(message_of([&] { blind.update(); }), "The object 0 has no Orientation component");
  FirstPersonCamera bodiless(looking, manager);
  EXPECT_EQ(message_of([&] { bodiless.update(); }), "The object 1 has no Simulation component");
}

} // namespace
} // namespace korv
