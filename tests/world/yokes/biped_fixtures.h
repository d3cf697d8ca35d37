// Bipeds for the command and yoke tests: a simulated body with movement and orientation placed in
// the small test level, plus small components that record what the commands do to them.
#pragma once

#include "world/objects/component_loader_registry.h"
#include "world/objects/interfaces/icmp_activatable.h"
#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_projectile.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_spec.h"

#include "tests/world/components/movement_fixtures.h"
#include "tests/world/objects/test_components.h"
#include "tests/world/support/biped_body.h"

#include <memory>
#include <string>

namespace korv::test {

// Records the gait flags a move command sets.
class TestBipedAnimChooser : public ICmpBipedAnimChooser {
public:
  // save returns empty Properties, so the two counters below are never part of a saved chooser.
  Properties save() const override { return {}; }
  // Ignores all its inputs and names no animation; the tests read only the gait counters.
  std::string choose_animation(const OnionPolygons&, const std::shared_ptr<OnionTree>&,
                               const std::shared_ptr<NavManager>&) override {
    return "";
  }
  // Each call adds one, so a test can check both which gait a command set and that it was set
  // exactly once.
  void set_run_flag() override { ++runFlags; }
  void set_walk_flag() override { ++walkFlags; }

  // Public, so a test reads them directly once it has fetched the component by its concrete type.
  int runFlags = 0;
  int walkFlags = 0;
};

// Counts its uses.
class TestUsable : public ICmpUsable {
public:
  std::string own_type() const override { return "TestUsable"; }
  Properties save() const override { return {}; }
  const std::vector<std::string>& hotspots() const override { return m_hotspots; }
  void set_hotspot_orientation(const std::string&, const Vector3d&) override {}
  void set_hotspot_position(const std::string&, const Vector3d&) override {}
  std::string usable_group() const override { return "test"; }
  // Only counts. The item that carries this usable is shared across test cases, so tests reset
  // uses to 0 themselves.
  void use() override { ++uses; }

  int uses = 0;

private:
  // Never filled, so hotspots() reports none and the two hotspot setters have nothing to act on.
  std::vector<std::string> m_hotspots;
};

// A movement that does nothing and needs nothing.
class TestMovement : public ICmpMovement {
public:
  std::string own_type() const override { return "TestMovement"; }
  Properties save() const override { return {}; }
  bool attempt_navmesh_acquisition(const OnionPolygons&, const std::shared_ptr<OnionTree>&,
                                   const std::shared_ptr<NavMesh>&) override {
    return false;
  }
  // Reports no current nav polygon (-1) and no traversal, and both move attempts return false, so
  // an object with this movement never gets onto a nav mesh.
  int cur_nav_poly_index() const override { return -1; }
  void move(const Vector3d&, double, int, const OnionPolygons&, const std::shared_ptr<OnionTree>&,
            const std::shared_ptr<NavManager>&) override {}
  // Constant speeds that depend on no property: run 10, walk 5.
  double run_speed() const override { return 10; }
  void set_navmesh_unacquired() override {}
  bool single_move(const Vector3d&, double, int, const std::shared_ptr<OnionTree>&) override { return false; }
  bool traversal_in_progress() const override { return false; }
  double walk_speed() const override { return 5; }
};

// "TestBipedAnimChooser" (group "AnimChooser"), "TestMovement" ("Movement") and "TestUsable"
// ("Usable"), no properties.
inline void register_biped_test_components() {
  // A function-local static set by an immediately invoked lambda. The language runs its
  // initialisation only once, so the loaders are registered once per process however often
  // biped_at or a test calls this function.
  static const bool registered = [] {
    // The basic test components are registered first, inside the same run-once block.
    register_test_components();
    ComponentLoaderRegistry::register_loader("TestBipedAnimChooser", "AnimChooser", [](const Properties&) {
      return std::make_shared<TestBipedAnimChooser>();
    });
    ComponentLoaderRegistry::register_loader("TestMovement", "Movement",
                                             [](const Properties&) { return std::make_shared<TestMovement>(); });
    ComponentLoaderRegistry::register_loader("TestUsable", "Usable",
                                             [](const Properties&) { return std::make_shared<TestUsable>(); });
    // The value only marks completion; the void cast below keeps the otherwise unused variable
    // from drawing a warning.
    return true;
  }();
  (void)registered;
}

// Wraps a look direction as the "Look" property that the "Orientation" component is given.
inline Properties looking(const Vector3d& look) {
  Properties p;
  p.set("Look", look);
  return p;
}

// A biped's spec: simulated body, movement and orientation.
inline ObjectSpecification biped_at(const Vector3d& position, const Vector3d& look = Vector3d(1, 0, 0),
                                    const std::string& posture = "stand") {
  // Registering here means any test that builds a biped also has the test components available,
  // with no separate setup step.
  register_biped_test_components();
  ObjectSpecification spec = walker_at(position, posture);
  // Orientation is added after the body and movement that walker_at supplies; the default look is
  // +x.
  spec.add_component("Orientation", looking(look));
  return spec;
}

} // namespace korv::test
