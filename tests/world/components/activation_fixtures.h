// Small components for the activatable and usable tests: a body that keeps the position and
// velocity it was loaded with, and the objects that pick up, hold and fire items.
#pragma once

#include "world/objects/component_loader_registry.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_spec.h"

#include "tests/support/message_of.h"
#include "tests/world/objects/test_components.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace korv::test {

// A body in group "Simulation" with the optional "Position" and "Velocity" it was loaded with.
class TestSimulation : public ICmpSimulation {
public:
  TestSimulation(const Vector3d& position, const Vector3d& velocity) : m_position(position), m_velocity(velocity) {}
  std::string own_type() const override { return "TestSimulation"; }
  Properties save() const override { return {}; }
  const Vector3d& position() const override { return m_position; }
  void set_position(const Vector3d& position) override { m_position = position; }
  const std::string& bounds_group() const override { return m_text; }
  const std::string& posture() const override { return m_text; }
  void set_posture(const std::string&) override {}
  void set_velocity(const Vector3d& velocity) override { m_velocity = velocity; }
  const Vector3d& velocity() const override { return m_velocity; }

private:
  Vector3d m_position;
  Vector3d m_velocity;
  std::string m_text;
};

// Registers "TestSimulation" (group "Simulation") with the other test components.
inline void register_activation_test_components() {
  static const bool registered = [] {
    register_test_components();
    ComponentLoaderRegistry::register_loader("TestSimulation", "Simulation", [](const Properties& p) {
      const auto position = p.get<Vector3d>("Position");
      const auto velocity = p.get<Vector3d>("Velocity");
      return std::make_shared<TestSimulation>(position ? *position : Vector3d(), velocity ? *velocity : Vector3d());
    });
    return true;
  }();
  (void)registered;
}

inline Properties inventory_holding(const std::set<ObjectID>& items, int activeItem,
                                    const std::map<std::string, int>& consumables = {}) {
  Properties p;
  p.set("Items", items);
  p.set("Consumables", consumables);
  p.set("ActiveItem", ObjectID(activeItem));
  return p;
}

// A "ProjectileWeaponUsable" of group "guns" spending "Bullets" at a muzzle speed of 20.
inline Properties weapon_properties(const std::vector<std::string>& hotspots, int firingInterval, int timeTillCanFire) {
  Properties p;
  p.set("MuzzleSpeed", 20.0);
  p.set("TimeTillCanFire", timeTillCanFire);
  p.set("FiringInterval", firingInterval);
  p.set("Hotspots", hotspots);
  p.set("Group", std::string("guns"));
  p.set("AmmoType", std::string("Bullets"));
  return p;
}

// A "ScriptedUsable" of group "wands" naming "wand.as", with the hotspot "tip".
inline Properties scripted_properties() {
  Properties p;
  p.set("Script", std::string("wand.as"));
  p.set("Hotspots", std::vector<std::string>{"tip"});
  p.set("Group", std::string("wands"));
  return p;
}

// Components given by type name and properties, in order.
using Components = std::vector<std::pair<std::string, Properties>>;

// A spec of the components.
inline ObjectSpecification spec_of(const Components& components) {
  register_activation_test_components();
  ObjectSpecification spec;
  for (const auto& [type, properties] : components)
    spec.add_component(type, properties);
  return spec;
}

// The components of an object and the message creating it gives ("no exception" when it loads).
struct CreationCase {
  Components components;
  std::string message;
};

// Creates each case's object in a manager of its own and expects its message.
inline void expect_creation_messages(const std::vector<CreationCase>& cases) {
  for (const CreationCase& c : cases) {
    const auto manager = make_manager();
    EXPECT_EQ(message_of([&] { manager->create_object(spec_of(c.components)); }), c.message);
  }
}

} // namespace korv::test
