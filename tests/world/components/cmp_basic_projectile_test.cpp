/*
 * Tests the BasicProjectile component: its loader, its saved damage and firer, and how it tracks
 * its firer. When created in a manager, the projectile registers as a "Projectile" listener on its
 * firer's ID, and destroying that firer resets the stored firer to -1 while leaving the damage
 * alone. Registering before the component belongs to a manager throws.
 */
#include "world/components/cmp_basic_projectile.h"

#include "world/objects/object_manager.h"

#include "tests/support/message_of.h"
#include "tests/world/components/loader_checks.h"
#include "tests/world/objects/test_components.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace korv {
namespace {

using test::expect_loader_properties;
using test::make_manager;
using test::message_of;
using test::property;
using test::SpecBuilder;

// Properties for a BasicProjectile: its damage and the ID of the object that fired it.
Properties projectile(int damage, int firer) {
  Properties p;
  p.set("DamageAmount", damage);
  p.set("Firer", ObjectID(firer));
  return p;
}

std::shared_ptr<ICmpProjectile> projectile_of(const ObjectManager& manager, int id) {
  return manager.get_component<ICmpProjectile>(ObjectID(id));
}

TEST(CmpBasicProjectileTest, LoaderReadsItsPropertiesInOrder) {
  // "DamageAmount" is read before "Firer".
  expect_loader_properties("BasicProjectile", {property("DamageAmount", 25), property("Firer", ObjectID(0))});
}

TEST(CmpBasicProjectileTest, SaveGivesThePresentValues) {
  const CmpBasicProjectile shot(25, ObjectID(3));
  EXPECT_EQ(shot.group_type(), "Projectile");
  const Properties saved = shot.save();
  EXPECT_EQ(saved.get_actual<int>("DamageAmount"), 25);
  EXPECT_EQ(saved.get_actual<ObjectID>("Firer"), ObjectID(3));
}

// Objects 0 and 1 are plain positions; object 2 is the projectile fired by object 0, so the
// listener table links object 0 to object 2 under "Projectile".
TEST(CmpBasicProjectileTest, FirerIsForgottenWhenItIsDestroyed) {
  auto manager = make_manager();
  manager->create_object(SpecBuilder().with("TestPosition"));
  manager->create_object(SpecBuilder().with("TestPosition"));
  manager->create_object(SpecBuilder().with("BasicProjectile", projectile(25, 0)));
  EXPECT_EQ(manager->listener_table().listeners_of(ObjectID(0)),
            (std::vector<std::pair<ObjectID, std::string>>{{ObjectID(2), "Projectile"}}));

  // Any other object goes without a trace.
  manager->queue_for_destruction(ObjectID(1));
  manager->flush_destruction_queue();
  EXPECT_EQ(projectile_of(*manager, 2)->firer(), ObjectID(0));

  manager->queue_for_destruction(ObjectID(0));
  manager->flush_destruction_queue();
  // Destroying the firer clears it to -1 and leaves the damage as loaded.
  EXPECT_EQ(projectile_of(*manager, 2)->firer(), ObjectID(-1));
  EXPECT_EQ(projectile_of(*manager, 2)->damage_amount(), 25);
}

TEST(CmpBasicProjectileTest, NoFirerAtLoad) {
  auto manager = make_manager();
  manager->create_object(SpecBuilder().with("BasicProjectile", projectile(5, -1)));
  EXPECT_EQ(projectile_of(*manager, 0)->firer(), ObjectID(-1));
  // Even with no firer the projectile registers, against ObjectID -1.
  EXPECT_EQ(manager->listener_table().listeners_of(ObjectID(-1)),
            (std::vector<std::pair<ObjectID, std::string>>{{ObjectID(0), "Projectile"}}));
}

TEST(CmpBasicProjectileTest, RefusedBeforeItHasAnObjectManager) {
  CmpBasicProjectile shot(5, ObjectID(2));
  // The message shows ObjectID -1 because the component has not been added to any object.
  EXPECT_EQ(message_of([&] { shot.register_listening(); }), "BasicProjectile (ObjectID -1): Has no object manager yet");
}

} // namespace
} // namespace korv
