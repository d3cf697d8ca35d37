/*
 * Tests the two usable components, a projectile weapon and a scripted usable. It covers their
 * loaders, saved values, hotspot storage by name and the components each needs beside it on
 * creation. The WeaponTest fixture builds a firer holding the weapon as its active item, with a
 * stock of rounds in its inventory. Calling use() spends one round, starts the firing delay and
 * queues one projectile per fully stored hotspot. flush_shots() then creates the queued
 * projectiles and reads back each one's firer, position and velocity.
 */
#include "world/components/cmp_usables.h"

#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_projectile.h"
#include "world/objects/object_manager.h"

#include "tests/support/message_of.h"
#include "tests/world/components/activation_fixtures.h"
#include "tests/world/components/loader_checks.h"
#include "tests/world/objects/test_components.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::CreationCase;
using test::expect_creation_messages;
using test::expect_loader_properties;
using test::inventory_holding;
using test::make_manager;
using test::message_of;
using test::owned_by;
using test::property;
using test::scripted_properties;
using test::spec_of;
using test::weapon_properties;
using Counts = std::map<std::string, int>;
using Names = std::vector<std::string>;

// Exact equality: the values pass through unchanged or scaled by a whole number.
bool same(const Vector3d& a, const Vector3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// An empty optional never matches.
bool same(const std::optional<Vector3d>& a, const Vector3d& b) { return a && same(*a, b); }

TEST(CmpUsablesTest, LoadersReadTheirPropertiesInOrder) {
  // Each loader's properties are listed in the order that loader reads them.
  expect_loader_properties("ProjectileWeaponUsable",
                           {property("MuzzleSpeed", 20.0), property("TimeTillCanFire", 0),
                            property("FiringInterval", 500), property("Hotspots", Names{"muzzle"}),
                            property("Group", std::string("guns")), property("AmmoType", std::string("Bullets"))});
  expect_loader_properties("ScriptedUsable",
                           {property("Script", std::string("wand.as")), property("Hotspots", Names{"tip"}),
                            property("Group", std::string("wands"))});
}

TEST(CmpUsablesTest, SaveGivesThePresentValues) {
  // Arguments: group, hotspots, ammo type, firing interval 500, muzzle speed 20.0 and time till it
  // can fire 300. After 100 ms elapse, the saved delay is 300 - 100 = 200.
  CmpProjectileWeaponUsable weapon("guns", {"left", "right"}, "Bullets", 500, 20.0, 300);
  weapon.process(MsgTimeElapsed(100));
  const Properties saved = weapon.save();
  EXPECT_EQ(saved.get_actual<std::string>("AmmoType"), "Bullets");
  EXPECT_EQ(saved.get_actual<int>("FiringInterval"), 500);
  EXPECT_EQ(saved.get_actual<std::string>("Group"), "guns");
  EXPECT_EQ(saved.get_actual<Names>("Hotspots"), (Names{"left", "right"}));
  EXPECT_EQ(saved.get_actual<double>("MuzzleSpeed"), 20.0);
  EXPECT_EQ(saved.get_actual<int>("TimeTillCanFire"), 200);

  // Built through the registry from the shared fixture properties, so the saved values are those
  // fixtures' values.
  const auto scripted = ComponentLoaderRegistry::create_component("ScriptedUsable", scripted_properties());
  const Properties savedScript = scripted->save();
  EXPECT_EQ(savedScript.get_actual<std::string>("Group"), "wands");
  EXPECT_EQ(savedScript.get_actual<Names>("Hotspots"), Names{"tip"});
  EXPECT_EQ(savedScript.get_actual<std::string>("Script"), "wand.as");
}

TEST(CmpUsablesTest, HotspotsAreStoredByName) {
  // Hotspot names keep their given order, and each starts with neither a position nor an
  // orientation.
  CmpScriptedUsable usable("wands", {"tip", "handle"}, "wand.as");
  EXPECT_EQ(usable.hotspots(), (Names{"tip", "handle"}));
  EXPECT_EQ(usable.usable_group(), "wands");
  EXPECT_FALSE(usable.hotspot_position("tip"));
  EXPECT_FALSE(usable.hotspot_orientation("tip"));

  usable.set_hotspot_position("tip", Vector3d(1, 2, 3));
  // A second set overwrites the first. Position and orientation are stored separately per hotspot.
  usable.set_hotspot_position("tip", Vector3d(4, 5, 6));
  usable.set_hotspot_orientation("handle", Vector3d(0, 0, 1));
  EXPECT_TRUE(same(usable.hotspot_position("tip"), Vector3d(4, 5, 6)));
  EXPECT_FALSE(usable.hotspot_orientation("tip"));
  EXPECT_TRUE(same(usable.hotspot_orientation("handle"), Vector3d(0, 0, 1)));
  EXPECT_FALSE(usable.hotspot_position("handle"));

  // Every accessor rejects a name not given at construction. The last call shows that names match
  // case-sensitively ("Tip" is not "tip").
  const std::vector<std::function<void()>> unknown = {
      [&] { usable.set_hotspot_position("barrel", Vector3d()); },
      [&] { usable.set_hotspot_orientation("barrel", Vector3d()); },
      [&] { usable.hotspot_position("barrel"); },
      [&] { usable.hotspot_orientation("barrel"); },
      [&] { usable.set_hotspot_position("Tip", Vector3d()); },
  };
  for (std::size_t i = 0; i < unknown.size(); ++i) {
    // Only the prefix is compared for all calls; two full messages are checked below.
    EXPECT_EQ(message_of(unknown[i]).substr(0, 16), "No such hotspot:") << i;
  }
  EXPECT_EQ(message_of(unknown[0]), "No such hotspot: barrel");
  EXPECT_EQ(message_of(unknown[4]), "No such hotspot: Tip");
  // Using a scripted usable does nothing.
  usable.use();
  EXPECT_TRUE(same(usable.hotspot_position("tip"), Vector3d(4, 5, 6)));
}

TEST(CmpUsablesTest, CreationRequiresTheModelAndTheOwner) {
  const Properties weapon = weapon_properties({"muzzle"}, 500, 0);
  const Properties owner = owned_by(-1);
  // The projectile weapon needs ModelRender and Ownable; ModelRender is checked first, since the
  // case with neither reports ModelRender. A sprite render does not satisfy the ModelRender
  // requirement. The scripted usable needs only ModelRender.
  const std::vector<CreationCase> cases = {
      {{{"TestModelRender", {}}, {"TestOwnable", owner}, {"ProjectileWeaponUsable", weapon}}, "no exception"},
      {{{"TestSpriteRender", {}}, {"TestOwnable", owner}, {"ProjectileWeaponUsable", weapon}},
       "ProjectileWeaponUsable (ObjectID 0): Requires ModelRender component"},
      {{{"TestModelRender", {}}, {"ProjectileWeaponUsable", weapon}},
       "ProjectileWeaponUsable (ObjectID 0): Requires Ownable component"},
      {{{"ProjectileWeaponUsable", weapon}}, "ProjectileWeaponUsable (ObjectID 0): Requires ModelRender component"},
      {{{"TestModelRender", {}}, {"ScriptedUsable", scripted_properties()}}, "no exception"},
      {{{"TestOwnable", owner}, {"ScriptedUsable", scripted_properties()}},
       "ScriptedUsable (ObjectID 0): Requires ModelRender component"},
  };
  expect_creation_messages(cases);
}

TEST(CmpUsablesTest, TheWeaponIsAnAmmoNeedingUsable) {
  const auto manager = make_manager();
  const ObjectID id = manager->create_object(spec_of({{"TestModelRender", {}},
                                                      {"TestOwnable", owned_by(-1)},
                                                      {"ProjectileWeaponUsable", weapon_properties({}, 5, 0)}}));
  const auto usable = manager->get_component<ICmpUsable>(id);
  ASSERT_TRUE(usable);
  EXPECT_EQ(usable->usable_group(), "guns");
  // The weapon also implements the ammo-needing usable interface, which reports its ammunition
  // type and the "Usable" group.
  const auto ammoNeeding = std::dynamic_pointer_cast<ICmpAmmoNeedingUsable>(usable);
  ASSERT_TRUE(ammoNeeding);
  EXPECT_EQ(ammoNeeding->ammo_type(), "Bullets");
  EXPECT_EQ(ammoNeeding->group_type(), "Usable");
}

// A firer (object 0, holding the weapon as its active item) and the weapon (object 1) with two
// hotspots; the archetype "Bullets" makes projectiles.
class WeaponTest : public ::testing::Test {
protected:
  // The activation test components must be registered before any spec that names them can be
  // created.
  void SetUp() override { test::register_activation_test_components(); }

  // Each call makes a fresh manager, so the firer is always object 0 and the weapon object 1. The
  // firer either holds the weapon as active with `rounds` Bullets, or, without an inventory, has
  // only a test simulation.
  void arm(int rounds, int timeTillCanFire = 0, const Archetypes& archetypes = bullet_archetypes(),
           bool firerHasInventory = true) {
    manager = make_manager(archetypes);
    firer = manager->create_object(
        firerHasInventory ? spec_of({{"Inventory", inventory_holding({ObjectID(1)}, 1, Counts{{"Bullets", rounds}})}})
                          : spec_of({{"TestSimulation", {}}}));
    weapon = manager->create_object(
        spec_of({{"TestModelRender", {}},
                 {"TestOwnable", owned_by(firer.value())},
                 {"ProjectileWeaponUsable", weapon_properties({"left", "right"}, 500, timeTillCanFire)}}));
    // Casts to the concrete weapon type so the test can reach time_till_can_fire() and the hotspot
    // setters.
    usable = std::dynamic_pointer_cast<CmpProjectileWeaponUsable>(manager->get_component<ICmpUsable>(weapon));
  }

  static Archetypes bullet_archetypes() {
    Archetypes archetypes;
    // The archetype is looked up under the ammunition type's name and must have both a projectile
    // and a simulation component.
    archetypes.emplace("Bullets", spec_of({{"TestProjectile", test::projectile(7, -1)}, {"TestSimulation", {}}}));
    return archetypes;
  }

  // The firer's remaining Bullets; only valid when the firer has an inventory.
  int rounds() const { return manager->get_component<ICmpInventory>(firer)->consumables_count("Bullets"); }

  // The objects the creation flush makes, as (firer, position, velocity).
  struct Shot {
    ObjectID firer;
    Vector3d position;
    Vector3d velocity;
    bool operator==(const Shot& other) const {
      return firer == other.firer && same(position, other.position) && same(velocity, other.velocity);
    }
  };
  std::vector<Shot> flush_shots() {
    manager->flush_creation_queue();
    std::vector<Shot> shots;
    // Projectiles get the ids right after the weapon. Collecting stops at the first id with no
    // object, so only consecutive new objects count.
    for (int id = weapon.value() + 1; manager->object_exists(ObjectID(id)); ++id) {
      const auto body = manager->get_component<ICmpSimulation>(ObjectID(id));
      shots.push_back(
          {manager->get_component<ICmpProjectile>(ObjectID(id))->firer(), body->position(), body->velocity()});
    }
    return shots;
  }

  std::unique_ptr<ObjectManager> manager;
  ObjectID firer;
  ObjectID weapon;
  std::shared_ptr<CmpProjectileWeaponUsable> usable;
};

TEST_F(WeaponTest, FiresOneProjectilePerStoredHotspot) {
  struct Case {
    std::string name;
    bool leftPosition, leftOrientation, rightPosition, rightOrientation;
    int shots;
  };
  const std::vector<Case> cases = {
      {"both hotspots", true, true, true, true, 2},
      {"one without an orientation", true, true, true, false, 1},
      {"one without a position", false, true, true, true, 1},
      // Not yet animated: the ammunition is spent and the delay starts all the same.
      {"none stored", false, false, false, false, 0},
  };
  for (const Case& c : cases) {
    // Re-arming per case gives 5 fresh rounds and a fresh manager.
    arm(5);
    if (c.leftPosition) usable->set_hotspot_position("left", Vector3d(1, 2, 3));
    if (c.leftOrientation) usable->set_hotspot_orientation("left", Vector3d(0, 1, 0));
    if (c.rightPosition) usable->set_hotspot_position("right", Vector3d(4, 5, 6));
    if (c.rightOrientation) usable->set_hotspot_orientation("right", Vector3d(0, 0, 2));
    usable->use();
    // One round is spent per use, not per hotspot, even when two projectiles come out.
    EXPECT_EQ(rounds(), 4) << c.name;
    EXPECT_EQ(usable->time_till_can_fire(), 500) << c.name;
    // Nothing exists before the flush.
    EXPECT_FALSE(manager->object_exists(ObjectID(weapon.value() + 1))) << c.name;
    const std::vector<Shot> shots = flush_shots();
    // A hotspot fires only when both its position and orientation are stored.
    ASSERT_EQ(shots.size(), static_cast<std::size_t>(c.shots)) << c.name;
    if (c.shots == 2) {
      // In hotspot order; the orientation is scaled by the muzzle speed without normalising.
      EXPECT_EQ(shots[0], (Shot{firer, Vector3d(1, 2, 3), Vector3d(0, 20, 0)})) << c.name;
      EXPECT_EQ(shots[1], (Shot{firer, Vector3d(4, 5, 6), Vector3d(0, 0, 40)})) << c.name;
    }
    for (const Shot& shot : shots)
      EXPECT_EQ(shot.firer, firer) << c.name;
  }
}

TEST_F(WeaponTest, WaitsForItsFiringInterval) {
  // Starting with 1 ms of delay, use() is refused: no round is spent and nothing is queued.
  arm(5, 1);
  usable->set_hotspot_position("left", Vector3d(1, 2, 3));
  usable->set_hotspot_orientation("left", Vector3d(0, 1, 0));
  usable->use();
  EXPECT_EQ(rounds(), 5);
  EXPECT_TRUE(flush_shots().empty());

  // The elapsed-time message reaches the weapon through the manager, and the delay floors at 0
  // instead of going to 1 - 16 = -15.
  manager->post_message(std::make_shared<MsgTimeElapsed>(16));
  EXPECT_EQ(usable->time_till_can_fire(), 0);
  usable->use();
  EXPECT_EQ(rounds(), 4);
  EXPECT_EQ(flush_shots().size(), 1u);
  EXPECT_EQ(usable->time_till_can_fire(), 500);

  // Held down: one shot per interval.
  for (int frame = 0; frame < 20; ++frame) {
    // Twenty frames of 50 ms total 1000 ms. With a 500 ms interval, the delay reaches 0 on the
    // 10th and 20th frames, so two more rounds go, leaving 4 - 2 = 2.
    manager->post_message(std::make_shared<MsgTimeElapsed>(50));
    usable->use();
  }
  EXPECT_EQ(rounds(), 2);
}

TEST_F(WeaponTest, NoAmmunitionNoShot) {
  // With no rounds, use() neither fires nor starts the delay.
  arm(0);
  usable->set_hotspot_position("left", Vector3d(1, 2, 3));
  usable->set_hotspot_orientation("left", Vector3d(0, 1, 0));
  usable->use();
  EXPECT_EQ(usable->time_till_can_fire(), 0);
  EXPECT_TRUE(flush_shots().empty());
  EXPECT_EQ(rounds(), 0);
}

TEST_F(WeaponTest, FailuresLeaveTheWeaponAndAmmunitionAsTheyWere) {
  struct Case {
    std::string name;
    Archetypes archetypes;
    bool owned;
    bool firerHasInventory;
    std::string message;
  };
  Archetypes noProjectile;
  noProjectile.emplace("Bullets", spec_of({{"TestSimulation", {}}}));
  Archetypes noSimulation;
  noSimulation.emplace("Bullets", spec_of({{"TestProjectile", test::projectile(7, -1)}}));
  // Each failure throws before any round is spent, the delay is started or a projectile is queued.
  const std::vector<Case> cases = {
      {"not owned", bullet_archetypes(), false, true, "Can't use a projectile weapon when it's not owned"},
      {"firer without an inventory", bullet_archetypes(), true, false, "The firer must have an inventory component"},
      {"no archetype", {}, true, true, "No such archetype: Bullets"},
      {"archetype without a projectile", noProjectile, true, true,
       "The object specification doesn't contain a component in group: Projectile"},
      {"archetype without a body", noSimulation, true, true,
       "The object specification doesn't contain a component in group: Simulation"},
  };
  for (const Case& c : cases) {
    arm(5, 0, c.archetypes, c.firerHasInventory);
    // Clearing the owner makes the weapon unowned while the other components stay in place.
    if (!c.owned) manager->get_component<ICmpOwnable>(weapon)->clear_owner();
    usable->set_hotspot_position("right", Vector3d(4, 5, 6));
    usable->set_hotspot_orientation("right", Vector3d(0, 0, 2));
    EXPECT_EQ(message_of([&] { usable->use(); }), c.message) << c.name;
    EXPECT_EQ(usable->time_till_can_fire(), 0) << c.name;
    // Without an inventory there are no rounds to read.
    if (c.firerHasInventory) {
      EXPECT_EQ(rounds(), 5) << c.name;
    }
    EXPECT_TRUE(flush_shots().empty()) << c.name;
  }
}

} // namespace
} // namespace korv
