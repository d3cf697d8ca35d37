/*
 * Tests CmpInventory: its loader, the rule that the active item must be held, consumable
 * arithmetic and the listener bookkeeping for held items. The destruction tests build a manager in
 * which two items are owned by a third object holding them. They then check how destroying an item
 * or its holder updates the item set and the active item, and the order of the recorded predestroy
 * and destroy events. A last test shows that manager-dependent calls throw before the component is
 * attached to a manager.
 */
#include "world/components/cmp_inventory.h"

#include "world/objects/object_manager.h"

#include "tests/support/message_of.h"
#include "tests/world/components/loader_checks.h"
#include "tests/world/objects/test_components.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::event_log;
using test::expect_loader_properties;
using test::make_manager;
using test::message_of;
using test::property;
using test::recording;
using test::SpecBuilder;
using test::TestRecorder;
using Counts = std::map<std::string, int>;
using Items = std::set<ObjectID>;
using Log = std::vector<std::string>;

// Builds an ObjectID set from plain ints; any duplicate ids collapse into one entry.
Items items(std::initializer_list<int> ids) {
  Items result;
  for (const int id : ids)
    result.insert(ObjectID(id));
  return result;
}

// Builds the Inventory loader properties; consumables default to an empty map.
Properties inventory(const Items& held, int activeItem, const Counts& consumables = {}) {
  Properties p;
  p.set("Items", held);
  p.set("Consumables", consumables);
  p.set("ActiveItem", ObjectID(activeItem));
  return p;
}

// Builds Ownable loader properties with the given owner and a fixed attach point and animation
// extension.
Properties ownable(int owner) {
  Properties p;
  p.set("Owner", ObjectID(owner));
  p.set("AttachPoint", std::string("hand"));
  p.set("AnimExtension", std::string("gun"));
  return p;
}

// Looks up the Inventory-interface component of the object with this id in the given manager.
std::shared_ptr<ICmpInventory> inventory_of(const ObjectManager& manager, int id) {
  return manager.get_component<ICmpInventory>(ObjectID(id));
}

// Reads the held set through save(), since the tests use nothing else to read it.
Items held_items(const ICmpInventory& inventory) { return inventory.save().get_actual<Items>("Items"); }

TEST(CmpInventoryTest, LoaderReadsItsPropertiesInOrder) {
  expect_loader_properties("Inventory",
                           {property("Items", items({3, 5})), property("Consumables", Counts{{"Bullets", 4}}),
                            property("ActiveItem", ObjectID(5))});
}

TEST(CmpInventoryTest, ActiveItemMustBeHeld) {
  struct Case {
    Items held;
    int active;
    std::string message;
  };
  // -1 stands for no active item and is allowed even with nothing held. Any other id, 0 included,
  // must be in the held set, or creation throws.
  const std::vector<Case> cases = {
      {{}, -1, "no exception"},
      {items({3, 5}), -1, "no exception"},
      {items({3, 5}), 5, "no exception"},
      {items({3, 5}), 7, "The active item must be in the inventory"},
      {{}, 0, "The active item must be in the inventory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of([&] { ComponentLoaderRegistry::create_component("Inventory", inventory(c.held, c.active)); }),
              c.message)
        << c.active;
  }
}

TEST(CmpInventoryTest, SaveGivesThePresentValues) {
  // The constructor takes the active item first, then the consumable counts, then the held items.
  CmpInventory held(ObjectID(3), {{"Bullets", 4}}, items({3, 5}));
  held.add_consumables("Shells", 2);
  const Properties saved = held.save();
  EXPECT_EQ(saved.get_actual<ObjectID>("ActiveItem"), ObjectID(3));
  EXPECT_EQ(saved.get_actual<Counts>("Consumables"), (Counts{{"Bullets", 4}, {"Shells", 2}}));
  EXPECT_EQ(saved.get_actual<Items>("Items"), items({3, 5}));
}

TEST(CmpInventoryTest, ConsumableArithmetic) {
  enum Op { Add, Destroy };
  struct Step {
    Op op;
    std::string type;
    int count;
    std::string message = "no exception";
  };
  struct Case {
    std::string name;
    std::vector<Step> steps;
    Counts expected;
  };
  // The message thrown by destroy_consumables when asked for more than is held.
  const std::string tooMany = "Cannot destroy more consumables than are being held";
  // Adding 0 creates an entry for the type, but destroying even 0 of a type never held throws.
  // Destroying everything keeps the entry at 0. The last case reaches exactly INT_MAX (10 +
  // INT_MAX - 10), and one more throws instead of overflowing.
  const std::vector<Case> cases = {
      {"add to a type held", {{Add, "Bullets", 5}}, {{"Bullets", 15}}},
      {"add a new type", {{Add, "Shells", 3}}, {{"Bullets", 10}, {"Shells", 3}}},
      {"adding 0 enters the type", {{Add, "Shells", 0}, {Destroy, "Shells", 0}}, {{"Bullets", 10}, {"Shells", 0}}},
      {"destroying 0 of a type never held", {{Destroy, "Shells", 0, tooMany}}, {{"Bullets", 10}}},
      {"destroy some", {{Destroy, "Bullets", 4}}, {{"Bullets", 6}}},
      {"destroy all keeps the entry", {{Destroy, "Bullets", 10}, {Destroy, "Bullets", 0}}, {{"Bullets", 0}}},
      {"one more than held", {{Destroy, "Bullets", 11, tooMany}}, {{"Bullets", 10}}},
      {"add a negative count",
       {{Add, "Bullets", -1, "Cannot add a negative number of consumables"}},
       {{"Bullets", 10}}},
      {"destroy a negative count",
       {{Destroy, "Bullets", -1, "Cannot destroy a negative number of consumables"}},
       {{"Bullets", 10}}},
      {"no limit but the count's own",
       {{Add, "Bullets", INT_MAX - 10},
        {Add, "Bullets", 1, "Cannot hold more than 2147483647 consumables of one type"}},
       {{"Bullets", INT_MAX}}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh inventory holding 10 Bullets and no active item, so cases do
    // not share counts.
    CmpInventory held(ObjectID(-1), {{"Bullets", 10}}, {});
    for (const Step& step : c.steps) {
      const auto run = [&] {
        if (step.op == Add) {
          held.add_consumables(step.type, step.count);
        } else {
          held.destroy_consumables(step.type, step.count);
        }
      };
      // A failing step is expected to leave the counts untouched, as each case's expected map
      // shows.
      EXPECT_EQ(message_of(run), step.message) << c.name;
    }
    EXPECT_EQ(held.save().get_actual<Counts>("Consumables"), c.expected) << c.name;
    for (const auto& [type, count] : c.expected)
      EXPECT_EQ(held.consumables_count(type), count) << c.name << " " << type;
    // A type never mentioned is counted as 0 rather than throwing.
    EXPECT_EQ(held.consumables_count("Grenades"), 0) << c.name;
  }
}

// Objects 0 and 1 are items, object 2 holds both with 0 active.
std::unique_ptr<ObjectManager> manager_with_holder() {
  // Ids are handed out in creation order, which is why the items are 0 and 1 and the holder is 2.
  auto manager = make_manager();
  manager->create_object(SpecBuilder().with("Ownable", ownable(2)));
  manager->create_object(SpecBuilder().with("Ownable", ownable(2)));
  manager->create_object(SpecBuilder().with("Inventory", inventory(items({0, 1}), 0)));
  return manager;
}

TEST(CmpInventoryTest, AddingAndRemovingItems) {
  auto manager = manager_with_holder();
  const auto held = inventory_of(*manager, 2);
  // Returns the (listening object, component type) pairs registered for the given target.
  const auto listeners = [&](int target) { return manager->listener_table().listeners_of(ObjectID(target)); };
  const std::vector<std::pair<ObjectID, std::string>> holder = {{ObjectID(2), "Inventory"}};
  // The inventory listens to its own object and to each item.
  EXPECT_EQ(listeners(0), holder);
  EXPECT_EQ(listeners(1), holder);
  EXPECT_EQ(listeners(2), holder);

  // Removing an item that is not the active one leaves the active item alone and drops the
  // inventory's listener on that item.
  held->remove_item(ObjectID(1));
  EXPECT_EQ(held_items(*held), items({0}));
  EXPECT_EQ(held->active_item(), ObjectID(0));
  EXPECT_TRUE(listeners(1).empty());

  // Re-adding an item restores its listener but does not make it active.
  held->add_item(ObjectID(1));
  EXPECT_EQ(held_items(*held), items({0, 1}));
  EXPECT_EQ(held->active_item(), ObjectID(0));
  EXPECT_EQ(listeners(1), holder);

  // Removing the active item resets the active item to -1.
  held->remove_item(ObjectID(0));
  EXPECT_EQ(held_items(*held), items({1}));
  EXPECT_EQ(held->active_item(), ObjectID(-1));
  EXPECT_TRUE(listeners(0).empty());
}

TEST(CmpInventoryTest, DestroyedItemLeavesTheInventory) {
  auto manager = manager_with_holder();
  // Object 3 has no owner and is in no inventory.
  manager->create_object(SpecBuilder().with("Ownable", ownable(-1)));
  const auto held = inventory_of(*manager, 2);

  // An object that is not held goes without a trace.
  manager->queue_for_destruction(ObjectID(3));
  manager->flush_destruction_queue();
  EXPECT_EQ(held_items(*held), items({0, 1}));

  // Destroying the active held item takes it out of the set and clears the active item, while the
  // holder survives.
  manager->queue_for_destruction(ObjectID(0));
  manager->flush_destruction_queue();
  EXPECT_EQ(held_items(*held), items({1}));
  EXPECT_EQ(held->active_item(), ObjectID(-1));
  EXPECT_TRUE(manager->object_exists(ObjectID(2)));
}

TEST(CmpInventoryTest, ItemsAreDestroyedBeforeTheirHolder) {
  auto manager = manager_with_holder();
  // The recorder on object 3 watches objects 0, 1 and 2 and logs each predestroy and destroy event
  // it receives.
  manager->create_object(SpecBuilder().with("TestRecorderA", recording(items({0, 1, 2}))));
  auto watcher = std::dynamic_pointer_cast<TestRecorder>(manager->get_component(ObjectID(3), "A"));
  std::vector<Items> seen;
  watcher->onDestroyed = [&](TestRecorder&, ObjectID id) {
    // After each item's destroy event, takes a snapshot of what the holder still lists.
    if (id != ObjectID(2)) seen.push_back(held_items(*inventory_of(*manager, 2)));
  };
  event_log().clear();

  manager->queue_for_destruction(ObjectID(2));
  manager->flush_destruction_queue();
  // The holder is predestroyed first, then each held item is predestroyed and destroyed in id
  // order, and only then is the holder destroyed.
  EXPECT_EQ(event_log(), (Log{"3:A predestroyed 2", "3:A predestroyed 0", "3:A destroyed 0", "3:A predestroyed 1",
                              "3:A destroyed 1", "3:A destroyed 2"}));
  // Each item has left the set by the time the next one goes.
  EXPECT_EQ(seen, (std::vector<Items>{items({1}), items({})}));
  for (const int id : {0, 1, 2})
    EXPECT_FALSE(manager->object_exists(ObjectID(id))) << id;
}

TEST(CmpInventoryTest, ItemsQueuedAlreadyKeepTheirPlace) {
  struct Case {
    std::string name;
    std::vector<int> queued;
  };
  // Item 0 is reached twice: queued directly and as a held item, or through both holders. The
  // flush must not throw, and every queued object and item 0 must be gone.
  const std::vector<Case> cases = {
      {"item queued before its holder", {0, 2}},
      {"item queued as the child of another holder", {2, 3}},
      {"both holders, then the item", {3, 2, 0}},
  };
  for (const Case& c : cases) {
    auto manager = manager_with_holder();
    // Object 3 lists item 0 too.
    manager->create_object(SpecBuilder().with("Inventory", inventory(items({0}), 0)));
    for (const int id : c.queued)
      manager->queue_for_destruction(ObjectID(id));
    EXPECT_EQ(message_of([&] { manager->flush_destruction_queue(); }), "no exception") << c.name;
    for (const int id : c.queued)
      EXPECT_FALSE(manager->object_exists(ObjectID(id))) << c.name << " " << id;
    EXPECT_FALSE(manager->object_exists(ObjectID(0))) << c.name;
  }
}

TEST(CmpInventoryTest, RefusedBeforeItHasAnObjectManager) {
  // This inventory was built outside any manager. Each manager-dependent call throws a message
  // naming the component type and its id, and leaves the held set at {4}.
  CmpInventory held(ObjectID(-1), {}, items({4}));
  const std::string message = "Inventory (ObjectID -1): Has no object manager yet";
  EXPECT_EQ(message_of([&] { held.add_item(ObjectID(1)); }), message);
  EXPECT_EQ(message_of([&] { held.remove_item(ObjectID(4)); }), message);
  EXPECT_EQ(message_of([&] { held.register_listening(); }), message);
  EXPECT_EQ(message_of([&] { held.process(MsgObjectPredestroyed(ObjectID(-1))); }), message);
  EXPECT_EQ(held_items(held), items({4}));
}

} // namespace
} // namespace korv
