/*
 * Checks the Position, Simulation, Orientation and Movement components: how their loaders read
 * properties, how they are grouped on an object, and what they save. Properties are built from
 * ordered name-and-setter pairs, so a test can leave out any one property and check which missing
 * name the loader reports. Objects are assembled through the level fixture's object manager, which
 * supplies the biped bounds group that postures refer to. A Simulation body is followed from
 * creation through moves, saving and posture change to its removal from the physics system once
 * its object is destroyed.
 */
#include "world/components/cmp_movement.h"
#include "world/components/cmp_orientation.h"
#include "world/components/cmp_position.h"
#include "world/components/cmp_simulation.h"
#include "world/objects/component_loader_registry.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_spec.h"
#include "world/physics/physics_system.h"

#include "tests/support/expect_near.h"
#include "tests/support/message_of.h"
#include "tests/world/components/movement_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace korv {
namespace {

using test::expect_near;
using test::message_of;

// One property of a loader: its name and how to store a good value for it.
using PropertySetter = std::pair<std::string, std::function<void(Properties&)>>;

// The name and value are captured by copy, so the setter outlives this call and stores the same
// value under the same name each time it runs.
template <typename T> PropertySetter property(const std::string& name, T value) {
  return {name, [name, value](Properties& p) { p.set(name, value); }};
}

// The properties of each loader, in the order the loader reads them.
std::vector<PropertySetter> simulation_setters(double gravityStrength = 9.81, double inverseMass = 1,
                                               const Vector3d& position = Vector3d(1, 2, 3)) {
  // The defaults (gravity 9.81, inverse mass 1, position (1, 2, 3), velocity (4, 5, 6)) are the
  // values the later tests compare against; for example SimulationBuildsAndRegistersItsBody
  // expects the previous position (1, 2, 3) after its first move.
  return {property("InverseMass", inverseMass),
          property("GravityStrength", gravityStrength),
          property("DampingFactor", 0.5),
          property("Material", PM_CHARACTER),
          property("Velocity", Vector3d(4, 5, 6)),
          property("Position", position),
          property("Posture", std::string("stand")),
          property("BoundsGroup", std::string("biped"))};
}

// Setters run in list order; an empty list gives empty properties, which the Movement loader
// accepts.
Properties properties_of(const std::vector<PropertySetter>& setters) {
  Properties properties;
  for (const auto& [name, set] : setters)
    set(properties);
  return properties;
}

// A complete, valid set of Simulation properties, for tests that need the body itself rather than
// the loader's errors.
Properties simulation_properties(double gravityStrength = 9.81, double inverseMass = 1,
                                 const Vector3d& position = Vector3d(1, 2, 3)) {
  return properties_of(simulation_setters(gravityStrength, inverseMass, position));
}

// Orientation properties holding only Look, the one property its loader reads.
Properties look(const Vector3d& v) {
  Properties properties;
  properties.set("Look", v);
  return properties;
}

// For each position in a loader's list, two property sets are tried: only the properties read
// before it, and every property except it. Both must give the same message, so the loader must
// stop at the first absent name in its own order. For Simulation with DampingFactor missing, one
// set holds InverseMass and GravityStrength, the other the remaining seven, and both expect
// "Missing property: DampingFactor".
TEST(PlaceComponentsTest, LoadersReportTheFirstMissingPropertyInTheirOrder) {
  struct Case {
    std::string type;
    std::vector<PropertySetter> setters;
  };
  const std::vector<Case> cases = {
      {"Position", {property("Position", Vector3d(1, 2, 3))}},
      {"Simulation", simulation_setters()},
      {"Orientation", {property("Look", Vector3d(1, 0, 0))}},
  };
  for (const Case& c : cases) {
    for (std::size_t missing = 0; missing < c.setters.size(); ++missing) {
      const std::string expected = "Missing property: " + c.setters[missing].first;
      // Only those read before it are there, or every property but it.
      const std::vector<PropertySetter> before(c.setters.begin(), c.setters.begin() + missing);
      std::vector<PropertySetter> allBut = c.setters;
      allBut.erase(allBut.begin() + missing);
      for (const auto& given : {before, allBut}) {
        const Properties properties = properties_of(given);
        EXPECT_EQ(message_of([&] { ComponentLoaderRegistry::create_component(c.type, properties); }), expected)
            << c.type;
      }
    }
    // With every property present the loader succeeds, and the component names its type as the
    // registry key it was made under.
    const auto component = ComponentLoaderRegistry::create_component(c.type, properties_of(c.setters));
    EXPECT_EQ(component->own_type(), c.type);
  }
  // Movement reads nothing.
  EXPECT_EQ(ComponentLoaderRegistry::create_component("Movement", Properties())->own_type(), "Movement");
}

// Each case gives a present property of the wrong kind or an unusable value, so a type or value
// error is expected rather than a missing name.
TEST(PlaceComponentsTest, LoadersRefuseBadValues) {
  struct Case {
    std::string type;
    Properties properties;
    std::string message;
  };
  std::vector<Case> cases;
  Properties position;
  // A plain double where a Vector3d is read.
  position.set("Position", 3.0);
  cases.push_back({"Position", position, "The property Position does not have the specified type"});
  Properties simulation = simulation_properties();
  // The material as text instead of the PhysicsMaterial value the loader reads, so the type check
  // fails before any name is looked at.
  simulation.set("Material", std::string("PM_ITEM"));
  cases.push_back({"Simulation", simulation, "The property Material does not have the specified type"});
  // A look that has no upright frame.
  cases.push_back({"Orientation", look(Vector3d(0, 0, 2)), "Unable to normalize vector: too close to zero"});
  // The zero look fails the same way as the straight-up look above.
  cases.push_back({"Orientation", look(Vector3d(0, 0, 0)), "Unable to normalize vector: too close to zero"});
  for (const Case& c : cases) {
    EXPECT_EQ(message_of([&] { ComponentLoaderRegistry::create_component(c.type, c.properties); }), c.message);
  }
}

// A Simulation answers for the Position interface as well; a plain Position object has no
// Simulation.
TEST(PlaceComponentsTest, PositionAndSimulationShareTheirGroup) {
  auto manager = test::make_level_manager();
  ObjectSpecification positioned;
  positioned.add_component("Position", properties_of({property("Position", Vector3d(1, 2, 3))}));
  const ObjectID a = manager->create_object(positioned);
  ObjectSpecification simulated;
  simulated.add_component("Simulation", simulation_properties());
  const ObjectID b = manager->create_object(simulated);

  ASSERT_NE(manager->get_component<ICmpPosition>(a), nullptr);
  EXPECT_EQ(manager->get_component<ICmpPosition>(a)->own_type(), "Position");
  EXPECT_EQ(manager->get_component<ICmpSimulation>(a), nullptr);
  // The same pointer from both lookups: the Simulation component serves both interfaces.
  EXPECT_EQ(manager->get_component<ICmpPosition>(b), manager->get_component<ICmpSimulation>(b));
  EXPECT_EQ(manager->get_component<ICmpPosition>(b)->own_type(), "Simulation");

  // A movement needs a simulation; a bare position does not do.
  positioned.add_component("Movement", Properties());
  // The two objects above took IDs 0 and 1, so this third creation is reported as ObjectID 2.
  EXPECT_EQ(message_of([&] { manager->create_object(positioned); }),
            "Movement (ObjectID 2): Requires Simulation component");
  simulated.add_component("Movement", Properties());
  // message_of gives "no exception" when the call returns normally, so this creation must succeed.
  EXPECT_EQ(message_of([&] { manager->create_object(simulated); }), "no exception");
}

TEST(PlaceComponentsTest, PositionSavesWhatWasSet) {
  CmpPosition position(Vector3d(1, 2, 3));
  // The saved property is the value set last, not the one given at construction.
  position.set_position(Vector3d(-1, 0, 7));
  EXPECT_EQ(position.position().z, 7);
  EXPECT_EQ(position.save().get_actual<Vector3d>("Position").x, -1);
}

TEST(PlaceComponentsTest, OrientationFrameIsSharedAndSaved) {
  // The look (3, 4, 0) has length 5, so the saved look is (0.6, 0.8, 0); u is up crossed with the
  // look, (0, 0, 1) x (0.6, 0.8, 0) = (-0.8, 0.6, 0), and v is up.
  const auto component = ComponentLoaderRegistry::create_component("Orientation", look(Vector3d(3, 4, 0)));
  auto orientation = std::dynamic_pointer_cast<ICmpOrientation>(component);
  ASSERT_NE(orientation, nullptr);
  expect_near(orientation->save().get_actual<Vector3d>("Look"), Vector3d(0.6, 0.8, 0), "unit look");
  expect_near(orientation->nuv_axes()->u(), Vector3d(-0.8, 0.6, 0), "u to the left");
  expect_near(orientation->nuv_axes()->v(), Vector3d(0, 0, 1), "v upwards");

  // The frame is the component's own: a change through one pointer is seen by every later caller.
  orientation->nuv_axes()->set_look(Vector3d(0, -2, 0));
  // Reading through a const reference checks that the const accessor returns the same frame the
  // change went through.
  const ICmpOrientation& readOnly = *orientation;
  expect_near(readOnly.nuv_axes()->n(), Vector3d(0, -1, 0), "changed look");
  expect_near(orientation->save().get_actual<Vector3d>("Look"), Vector3d(0, -1, 0), "saved look");
}

TEST(PlaceComponentsTest, SimulationBuildsAndRegistersItsBody) {
  auto manager = test::make_level_manager();
  ObjectSpecification spec;
  spec.add_component("Simulation", simulation_properties(9.81, 0.25));
  const ObjectID id = manager->create_object(spec);
  auto simulation = std::dynamic_pointer_cast<CmpSimulation>(manager->get_component<ICmpSimulation>(id));
  ASSERT_NE(simulation, nullptr);

  // The body exists once the object manager has created the object; it carries the object's ID and
  // the loaded mass, damping and material.
  const NormalPhysicsObject* body = simulation->physics_object();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->object_id(), id);
  EXPECT_EQ(body->inverse_mass(), 0.25);
  EXPECT_EQ(body->damping_factor(), 0.5);
  EXPECT_EQ(body->material(), PM_CHARACTER);
  // Same address: the component hands out the body's own position rather than a copy.
  EXPECT_EQ(&simulation->position(), &body->position());
  EXPECT_EQ(simulation->velocity().y, 5);
  EXPECT_EQ(simulation->bounds_group(), "biped");
  EXPECT_EQ(simulation->posture(), "stand");

  // Moving keeps the old position for the physics step.
  EXPECT_FALSE(body->previous_position().has_value());
  // A body starts with no previous position; the first set records the old one, (1, 2, 3).
  simulation->set_position(Vector3d(7, 8, 9));
  ASSERT_TRUE(body->previous_position().has_value());
  expect_near(*body->previous_position(), Vector3d(1, 2, 3), "previous position");
  simulation->set_velocity(Vector3d(0, 0, -1));
  // In the fixture "crouch" maps to "crouching", which is bounds index 1, so the body's bounds
  // become bounds(1).
  simulation->set_posture("crouch");

  // The save reflects the changes just made (position, velocity, posture) and keeps the loaded
  // values unchanged.
  const Properties saved = simulation->save();
  expect_near(saved.get_actual<Vector3d>("Position"), Vector3d(7, 8, 9), "saved position");
  expect_near(saved.get_actual<Vector3d>("Velocity"), Vector3d(0, 0, -1), "saved velocity");
  EXPECT_EQ(saved.get_actual<std::string>("Posture"), "crouch");
  EXPECT_EQ(saved.get_actual<std::string>("BoundsGroup"), "biped");
  EXPECT_EQ(saved.get_actual<double>("GravityStrength"), 9.81);
  EXPECT_EQ(saved.get_actual<double>("InverseMass"), 0.25);
  EXPECT_EQ(saved.get_actual<double>("DampingFactor"), 0.5);
  EXPECT_EQ(saved.get_actual<PhysicsMaterial>("Material"), PM_CHARACTER);
  // The saved properties load a body like this one.
  EXPECT_NE(ComponentLoaderRegistry::create_component("Simulation", saved), nullptr);

  // The posture chooses the body's bounds from the next step on.
  EXPECT_EQ(body->bounds(*manager->bounds_manager()), manager->bounds_manager()->bounds(1));

  // Once the object is gone, the physics system drops the body at its next update.
  PhysicsSystem& physics = *manager->physics_system();
  // Creating a body with gravity above 0 registered a "Weight" force generator under its ID, 0.
  EXPECT_EQ(physics.force_generators().lookup(0).count("Weight"), 1u);
  manager->queue_for_destruction(id);
  manager->flush_destruction_queue();
  // The test drops its own pointer to the component before the update, so after the destroyed
  // object is flushed the update is what removes the body's generators.
  simulation.reset();
  physics.update(manager->bounds_manager(), nullptr, 10);
  EXPECT_EQ(message_of([&] { physics.force_generators().lookup(0); }), "No such ID in force generator registry: 0");
}

// A Weight generator only for gravity above 0; NaN fails any above-zero comparison, so it counts
// as no gravity, like 0 and -1.
TEST(PlaceComponentsTest, WeightOnlyForGravityAboveZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::pair<double, bool>> cases = {
      {9.81, true}, {0.001, true}, {0, false}, {-1, false}, {nan, false}};
  for (const auto& [gravity, weighted] : cases) {
    auto manager = test::make_level_manager();
    ObjectSpecification spec;
    spec.add_component("Simulation", simulation_properties(gravity));
    manager->create_object(spec);
    const auto& generators = manager->physics_system()->force_generators().lookup(0);
    ASSERT_EQ(generators.count("Weight"), weighted ? 1u : 0u) << gravity;
    if (weighted) {
      // The generator carries the exact gravity strength from the properties.
      const auto weight = std::dynamic_pointer_cast<WeightForceGenerator>(generators.at("Weight"));
      ASSERT_NE(weight, nullptr);
      EXPECT_EQ(weight->gravity_strength(), gravity);
    }
  }

  // A weighted body of inverse mass 0 stays where it is.
  auto manager = test::make_level_manager();
  ObjectSpecification spec;
  // Inverse mass 0 with gravity 9.81: the weight is registered, but the body must not move.
  spec.add_component("Simulation", simulation_properties(9.81, 0));
  const ObjectID id = manager->create_object(spec);
  const auto simulation = manager->get_component<ICmpSimulation>(id);
  // The loaded velocity (4, 5, 6) is cleared first, so only gravity could move the body during the
  // update.
  simulation->set_velocity(Vector3d(0, 0, 0));
  manager->physics_system()->update(manager->bounds_manager(), nullptr, 100);
  expect_near(simulation->position(), Vector3d(1, 2, 3), "immovable body");
  expect_near(simulation->velocity(), Vector3d(0, 0, 0), "no velocity gained");
}

TEST(PlaceComponentsTest, UseBeforeTheObjectManagerIsRefused) {
  // Made by the registry alone, the component has no object manager, no body and ObjectID -1.
  const auto simulation = std::dynamic_pointer_cast<CmpSimulation>(
      ComponentLoaderRegistry::create_component("Simulation", simulation_properties()));
  ASSERT_NE(simulation, nullptr);
  EXPECT_EQ(simulation->physics_object(), nullptr);
  const std::string unset = "Simulation (ObjectID -1): Used before its object manager is set";
  // Each of these uses needs the manager and must throw the same message.
  const std::vector<std::function<void()>> uses = {
      [&] { simulation->position(); },
      [&] { simulation->set_position(Vector3d()); },
      [&] { simulation->bounds_group(); },
      [&] { simulation->posture(); },
      [&] { simulation->set_posture("crouch"); },
      [&] { simulation->set_velocity(Vector3d()); },
      [&] { simulation->velocity(); },
      [&] { simulation->save(); },
  };
  for (std::size_t i = 0; i < uses.size(); ++i)
    EXPECT_EQ(message_of(uses[i]), unset) << i;
  // A null manager is refused outright.
  EXPECT_EQ(message_of([&] { simulation->set_object_manager(nullptr); }),
            "Simulation (ObjectID -1): No object manager given");

  // A second manager would register a second body.
  auto manager = test::make_level_manager();
  // The first manager is accepted; giving one again, even the same one, is refused.
  simulation->set_object_manager(manager.get());
  EXPECT_EQ(message_of([&] { simulation->set_object_manager(manager.get()); }),
            "Simulation (ObjectID -1): The object manager is already set");

  // A default-built movement component refuses all three entry points the same way until it has a
  // manager.
  CmpMovement movement;
  const std::string movementUnset = "Movement (ObjectID -1): Used before its object manager is set";
  const auto tree = test::make_level_tree();
  const auto polygons = test::make_level_polygons();
  const auto nav = test::make_level_nav();
  EXPECT_EQ(message_of([&] { movement.single_move(Vector3d(1, 0, 0), 5, 10, tree); }), movementUnset);
  EXPECT_EQ(message_of([&] { movement.move(Vector3d(1, 0, 0), 5, 10, polygons, tree, nav); }), movementUnset);
  EXPECT_EQ(message_of([&] { movement.attempt_navmesh_acquisition(polygons, tree, nav->dataset(0)->nav_mesh()); }),
            movementUnset);
}

} // namespace
} // namespace korv
