/*
 * Tests the item and consumable activatables through a real object manager. Each test builds
 * objects from fixture specs, calls activated_by with a user object, then checks ownership, the
 * user's inventory, the "Activatables" group and the destruction queue. Creation cases check which
 * sibling components each activatable demands and in which order missing ones are reported. Loader
 * and save tests pin the property names and their reading order.
 */
#include "world/components/cmp_activatables.h"

#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/object_manager.h"

#include "tests/support/message_of.h"
#include "tests/world/components/activation_fixtures.h"
#include "tests/world/components/loader_checks.h"
#include "tests/world/objects/test_components.h"

#include <gtest/gtest.h>

#include <map>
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
using test::spec_of;
using Counts = std::map<std::string, int>;

// Properties for a ConsumeActivatable: how many of which consumable type the pickup gives.
Properties consumable(const std::string& type, int amount) {
  Properties p;
  p.set("Amount", amount);
  p.set("Type", type);
  return p;
}

// A pickable item: model, owner slot, body and the activatable.
ObjectSpecification item(int owner = -1) {
  // Owner -1 means the item starts unowned, the state in which it can be picked up.
  return spec_of(
      {{"TestModelRender", {}}, {"TestOwnable", owned_by(owner)}, {"TestSimulation", {}}, {"ItemActivatable", {}}});
}

// Unlike an item, a pickup needs no Ownable component, as the creation cases confirm.
ObjectSpecification pickup(const std::string& type, int amount) {
  return spec_of({{"TestModelRender", {}}, {"TestSimulation", {}}, {"ConsumeActivatable", consumable(type, amount)}});
}

// Reads the held set from what the inventory saves under "Items".
std::set<ObjectID> held_items(const ObjectManager& manager, ObjectID holder) {
  return manager.get_component<ICmpInventory>(holder)->save().get_actual<std::set<ObjectID>>("Items");
}

TEST(CmpActivatablesTest, LoadersReadTheirPropertiesInOrder) {
  expect_loader_properties("ItemActivatable", {});
  // ConsumeActivatable reads "Amount" before "Type".
  expect_loader_properties("ConsumeActivatable", {property("Amount", 10), property("Type", std::string("Bullets"))});
}

TEST(CmpActivatablesTest, SaveGivesTheLoadedValues) {
  const CmpConsumeActivatable consume("Bullets", 10);
  const Properties saved = consume.save();
  EXPECT_EQ(saved.get_actual<std::string>("Type"), "Bullets");
  EXPECT_EQ(saved.get_actual<int>("Amount"), 10);
}

// Missing components are reported one at a time, ModelRender first: a bare ItemActivatable names
// only ModelRender, TestSpriteRender does not count as one, and TestPosition does not count as a
// Simulation.
TEST(CmpActivatablesTest, CreationRequiresWhatActivationUses) {
  const Properties owner = owned_by(-1);
  const Properties amount = consumable("Bullets", 1);
  const std::vector<CreationCase> cases = {
      {{{"TestModelRender", {}}, {"TestOwnable", owner}, {"TestSimulation", {}}, {"ItemActivatable", {}}},
       "no exception"},
      // An item is placed and highlighted by the level like every activatable.
      {{{"TestSpriteRender", {}}, {"TestOwnable", owner}, {"TestSimulation", {}}, {"ItemActivatable", {}}},
       "ItemActivatable (ObjectID 0): Requires ModelRender component"},
      {{{"TestModelRender", {}}, {"TestSimulation", {}}, {"ItemActivatable", {}}},
       "ItemActivatable (ObjectID 0): Requires Ownable component"},
      {{{"TestModelRender", {}}, {"TestOwnable", owner}, {"TestPosition", {}}, {"ItemActivatable", {}}},
       "ItemActivatable (ObjectID 0): Requires Simulation component"},
      {{{"ItemActivatable", {}}}, "ItemActivatable (ObjectID 0): Requires ModelRender component"},
      {{{"TestModelRender", {}}, {"TestSimulation", {}}, {"ConsumeActivatable", amount}}, "no exception"},
      {{{"TestSimulation", {}}, {"ConsumeActivatable", amount}},
       "ConsumeActivatable (ObjectID 0): Requires ModelRender component"},
      {{{"TestModelRender", {}}, {"ConsumeActivatable", amount}},
       "ConsumeActivatable (ObjectID 0): Requires Simulation component"},
  };
  expect_creation_messages(cases);
}

TEST(CmpActivatablesTest, PickingUpAnItem) {
  const auto manager = make_manager();
  const ObjectID thing = manager->create_object(item());
  const ObjectID user = manager->create_object(spec_of({{"Inventory", inventory_holding({}, -1)}}));
  // An unowned item is listed in "Activatables"; once picked up it leaves the group.
  EXPECT_EQ(manager->group("Activatables"), std::vector<ObjectID>{thing});

  const auto activatable = manager->get_component<ICmpActivatable>(thing);
  activatable->activated_by(user);
  EXPECT_EQ(manager->get_component<ICmpOwnable>(thing)->owner(), user);
  EXPECT_EQ(held_items(*manager, user), std::set<ObjectID>{thing});
  // Picking up an item does not make it the active item, which stays -1.
  EXPECT_EQ(manager->get_component<ICmpInventory>(user)->active_item(), ObjectID(-1));
  EXPECT_TRUE(manager->group("Activatables").empty());

  // Once owned it cannot be picked up again, by anyone.
  const ObjectID other = manager->create_object(spec_of({{"Inventory", inventory_holding({}, -1)}}));
  // The owner itself gets the same refusal as any other object.
  for (const ObjectID by : {user, other}) {
    EXPECT_EQ(message_of([&] { activatable->activated_by(by); }),
              "Cannot pick up an item which is already owned by another object");
  }
  EXPECT_EQ(manager->get_component<ICmpOwnable>(thing)->owner(), user);
  EXPECT_TRUE(held_items(*manager, other).empty());
}

// Neither activation throws: the item stays unowned and the pickup is neither queued nor destroyed
// by a flush.
TEST(CmpActivatablesTest, UsersWithoutAnInventoryChangeNothing) {
  const auto manager = make_manager();
  const ObjectID thing = manager->create_object(item());
  const ObjectID box = manager->create_object(pickup("Bullets", 10));
  const ObjectID user = manager->create_object(spec_of({{"TestSimulation", {}}}));
  manager->get_component<ICmpActivatable>(thing)->activated_by(user);
  manager->get_component<ICmpActivatable>(box)->activated_by(user);
  EXPECT_EQ(manager->get_component<ICmpOwnable>(thing)->owner(), ObjectID(-1));
  EXPECT_FALSE(manager->queued_for_destruction(box));
  manager->flush_destruction_queue();
  EXPECT_TRUE(manager->object_exists(box));
}

TEST(CmpActivatablesTest, TakingConsumables) {
  struct Case {
    std::string type;
    int amount;
    int count;
  };
  // The user holds 5 bullets.
  const std::vector<Case> cases = {{"Bullets", 10, 15}, {"Shells", 3, 3}, {"Bullets", 0, 5}};
  for (const Case& c : cases) {
    const auto manager = make_manager();
    const ObjectID box = manager->create_object(pickup(c.type, c.amount));
    const ObjectID user =
        manager->create_object(spec_of({{"Inventory", inventory_holding({}, -1, Counts{{"Bullets", 5}})}}));
    manager->get_component<ICmpActivatable>(box)->activated_by(user);
    EXPECT_EQ(manager->get_component<ICmpInventory>(user)->consumables_count(c.type), c.count) << c.type;
    // The pickup goes at the next destruction flush.
    EXPECT_TRUE(manager->queued_for_destruction(box));
    EXPECT_TRUE(manager->object_exists(box));
    // The pickup still exists while queued and goes only at this flush, leaving the user.
    manager->flush_destruction_queue();
    EXPECT_FALSE(manager->object_exists(box));
    EXPECT_TRUE(manager->object_exists(user));
  }
}

} // namespace
} // namespace korv
