/*
 * Exercises the table of (listener, group, target) entries by adding entries, reading back the
 * listeners of a target, and removing entries by exact match, by listener or by target. Each check
 * reads the table through listeners_of, which the expectations show as (listener, group) pairs
 * sorted by listener id and then by group name.
 */
#include "world/objects/listener_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace korv {
namespace {

using Listeners = std::vector<std::pair<ObjectID, std::string>>;

// Builds an entry from plain ints: the listening object, the component group it listens with, and
// the object it listens to.
ListenerTable::Entry entry(int listener, const std::string& group, int target) {
  return {ObjectID(listener), group, ObjectID(target)};
}

TEST(ListenerTableTest, AddAndRemove) {
  ListenerTable table;
  table.add(entry(5, "Inventory", 1));
  table.add(entry(2, "Projectile", 1));
  table.add(entry(2, "Inventory", 1));
  table.add(entry(5, "Inventory", 1));
  table.add(entry(5, "Inventory", 2));
  table.add(entry(1, "Inventory", 1));
  // Six adds leave five entries, because the second add of (5, Inventory, 1) duplicates an
  // existing entry and changes nothing.
  EXPECT_EQ(table.size(), 5);
  // Only the four entries whose target is 1 appear, and (5, Inventory, 2) is left out. Sorting by
  // listener and then by group puts 2 Inventory before 2 Projectile.
  EXPECT_EQ(table.listeners_of(ObjectID(1)), (Listeners{{ObjectID(1), "Inventory"},
                                                        {ObjectID(2), "Inventory"},
                                                        {ObjectID(2), "Projectile"},
                                                        {ObjectID(5), "Inventory"}}));
  EXPECT_TRUE(table.listeners_of(ObjectID(7)).empty());

  table.remove(entry(2, "Projectile", 1));
  // Removing an entry that is already gone changes nothing, so the count for target 1 falls from
  // four to three only once.
  table.remove(entry(2, "Projectile", 1));
  EXPECT_EQ(table.listeners_of(ObjectID(1)).size(), 3u);

  // By listener: object 5 stops listening to both its targets.
  table.remove_by_listener(ObjectID(5));
  EXPECT_EQ(table.listeners_of(ObjectID(1)), (Listeners{{ObjectID(1), "Inventory"}, {ObjectID(2), "Inventory"}}));
  EXPECT_TRUE(table.listeners_of(ObjectID(2)).empty());

  // By target: nobody listens to object 1 any more, including object 1 itself.
  table.add(entry(1, "Inventory", 3));
  table.remove_by_target(ObjectID(1));
  EXPECT_TRUE(table.listeners_of(ObjectID(1)).empty());
  EXPECT_EQ(table.listeners_of(ObjectID(3)), (Listeners{{ObjectID(1), "Inventory"}}));
  EXPECT_EQ(table.size(), 1);
}

} // namespace
} // namespace korv
