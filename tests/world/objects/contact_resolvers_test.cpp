#include "world/objects/contact_resolvers.h"

#include "world/physics/physics_system.h"

#include "tests/engine/trees/tree_sections.h"
#include "tests/support/message_of.h"
#include "tests/world/objects/test_components.h"
#include "tests/world/physics/physics_fixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::make_body;
using test::make_manager;
using test::message_of;
using test::SpecBuilder;

// What resolver the manager registers for a pair of materials.
std::string describe(const std::shared_ptr<ContactResolver>& resolver) {
  if (!resolver) return "none";
  if (dynamic_cast<ProjectileDamageContactResolver*>(resolver.get())) return "damage";
  if (dynamic_cast<AbsorbProjectileContactResolver*>(resolver.get())) return "absorb";
  if (const auto* bounce = dynamic_cast<BounceContactResolver*>(resolver.get())) {
    return "bounce " + std::to_string(bounce->restitution()).substr(0, 3);
  }
  return "other";
}

TEST(ContactResolversTest, ManagerRegistersFivePairs) {
  auto manager = make_manager();
  const ContactResolverRegistry& registry = manager->physics_system()->contact_resolvers();
  struct Case {
    PhysicsMaterial a, b;
    std::string resolver;
  };
  const std::vector<Case> cases = {
      {PM_CHARACTER, PM_BULLET, "damage"},
      {PM_BULLET, PM_WORLD, "absorb"},
      {PM_CHARACTER, PM_CHARACTER, "bounce 0.1"},
      {PM_WORLD, PM_CHARACTER, "bounce 0.0"},
      {PM_ITEM, PM_WORLD, "bounce 0.0"},
      {PM_BULLET, PM_BULLET, "none"},
      {PM_BULLET, PM_ITEM, "none"},
      {PM_CHARACTER, PM_ITEM, "none"},
      {PM_ITEM, PM_ITEM, "none"},
      {PM_WORLD, PM_WORLD, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(registry.lookup(c.a, c.b)), c.resolver) << c.a << " " << c.b;
    EXPECT_EQ(describe(registry.lookup(c.b, c.a)), c.resolver) << c.b << " " << c.a;
  }
}

TEST(ContactResolversTest, WorldBounce) {
  struct Case {
    double restitution;
    Vector3d velocity;
    Vector3d expected;
  };
  const std::vector<Case> cases = {
      {0, {0, 0, -5}, {0, 0, 0}},
      {0.1, {0, 0, -5}, {0, 0, 0.5}},
      // Only the normal part is reflected: with restitution 0 the body slides along the wall.
      {0, {3, -1, -5}, {3, -1, 0}},
      // Moving away already: the velocity stays, the body is still put back at the crossing.
      {0.1, {0, 0, 2}, {0, 0, 2}},
  };
  for (const Case& c : cases) {
    auto body = make_body("unit", Vector3d(0, 0, -0.5));
    body->set_velocity(c.velocity);
    const Contact contact(0, std::nullopt, Vector3d(0, 0, 1), body.get(), nullptr, Vector3d(), Vector3d(0, 0, 1), 0.5);
    BounceContactResolver(c.restitution).resolve(contact, nullptr);
    EXPECT_EQ(body->position().z, 1);
    ASSERT_TRUE(body->previous_position());
    EXPECT_EQ(body->previous_position()->z, -0.5);
    EXPECT_NEAR(body->velocity().x, c.expected.x, 1e-12) << c.restitution << c.velocity;
    EXPECT_NEAR(body->velocity().y, c.expected.y, 1e-12) << c.restitution << c.velocity;
    EXPECT_NEAR(body->velocity().z, c.expected.z, 1e-12) << c.restitution << c.velocity;
  }
}

TEST(ContactResolversTest, ObjectObjectBounce) {
  struct Case {
    std::string name;
    double inverseMassA, inverseMassB, restitution;
    double xA, xB;         // positions on the x axis
    double pointA, pointB; // contact points relative to each body, on the x axis
    double velocityA, velocityB;
    bool withTree;
    double expectedXA, expectedXB, expectedVelocityA, expectedVelocityB;
  };
  // The normal is (-1, 0, 0), from B toward A.
  const std::vector<Case> cases = {
      {"both immovable", 0, 0, 0.1, 0.5, 1.0, 0.5, -0.5, 1, -1, false, 0.5, 1.0, 1, -1},
      {"nearly immovable", 0.0004, 0.0004, 0.1, 0.5, 1.0, 0.5, -0.5, 1, -1, false, 0.5, 1.0, 1, -1},
      // Penetration 0.5: B takes the whole separation and the whole impulse 2.2.
      {"A immovable", 0, 1, 0.1, 0.0, 1.5, 1.0, -1.0, 0, -2, false, 0.0, 2.0, 0, 0.2},
      {"equal masses", 1, 1, 0, 0.0, 1.5, 1.0, -1.0, 1, -1, false, -0.25, 1.75, 0, 0},
      {"receding", 1, 1, 0, 0.0, 1.5, 1.0, -1.0, -1, 1, false, -0.25, 1.75, -1, 1},
      // Penetration 0.4: A's share would take it into the wall at x = 0; B goes further instead.
      {"A stopped by a wall", 1, 1, 0, 0.1, 1.0, 0.7, -0.6, 0, 0, true, 0.0, 1.3, 0, 0},
      // Penetration 0.6: A starts in solid space and stays where it is; B takes both shares.
      {"A embedded", 1, 1, 0, -0.5, 1.0, 1.0, -1.1, 0, 0, true, -0.5, 1.6, 0, 0},
      // The same contacts without a tree: the bodies go to their targets.
      {"no tree", 1, 1, 0, 0.1, 1.0, 0.7, -0.6, 0, 0, false, -0.1, 1.2, 0, 0},
  };
  const auto tree = test::read_onion_tree(test::kTwoWalls);
  for (const Case& c : cases) {
    auto a = make_body("unit", Vector3d(c.xA, 0, 0), PM_CHARACTER, c.inverseMassA);
    auto b = make_body("unit", Vector3d(c.xB, 0, 0), PM_CHARACTER, c.inverseMassB);
    a->set_velocity(Vector3d(c.velocityA, 0, 0));
    b->set_velocity(Vector3d(c.velocityB, 0, 0));
    const Contact contact(0, 0, Vector3d(-1, 0, 0), a.get(), b.get(), Vector3d(c.pointA, 0, 0),
                          Vector3d(c.pointB, 0, 0), 0.5);
    BounceContactResolver(c.restitution).resolve(contact, c.withTree ? tree : nullptr);
    EXPECT_NEAR(a->position().x, c.expectedXA, 1e-12) << c.name;
    EXPECT_NEAR(b->position().x, c.expectedXB, 1e-12) << c.name;
    EXPECT_NEAR(a->velocity().x, c.expectedVelocityA, 1e-12) << c.name;
    EXPECT_NEAR(b->velocity().x, c.expectedVelocityB, 1e-12) << c.name;
  }
}

class ProjectileResolversTest : public ::testing::Test {
protected:
  // 0 and 1: characters with health 10; 2: a bullet of damage 25 fired by 0; 3: a bullet of
  // damage 3 fired by nobody; 4: a bullet without a projectile component; 5: a character without
  // health.
  void SetUp() override {
    manager = make_manager();
    manager->create_object(SpecBuilder().with("TestHealth", test::health(10, 10)));
    manager->create_object(SpecBuilder().with("TestHealth", test::health(10, 10)));
    manager->create_object(SpecBuilder().with("TestProjectile", test::projectile(25, 0)));
    manager->create_object(SpecBuilder().with("TestProjectile", test::projectile(3, -1)));
    manager->create_object(ObjectSpecification());
    manager->create_object(ObjectSpecification());
    for (int id = 0; id < 6; ++id) {
      const bool bullet = id >= 2 && id <= 4;
      bodies.push_back(make_body("unit", Vector3d(), bullet ? PM_BULLET : PM_CHARACTER, 1, id));
    }
  }

  std::shared_ptr<ContactResolver> resolver(PhysicsMaterial a, PhysicsMaterial b) const {
    return manager->physics_system()->contact_resolvers().lookup(a, b);
  }
  std::shared_ptr<Contact> touch(int first, int second, double time = 0) const {
    return std::make_shared<Contact>(0, 0, Vector3d(1, 0, 0), bodies[first].get(), bodies[second].get(), Vector3d(),
                                     Vector3d(), time);
  }
  std::shared_ptr<Contact> touch_world(int first, double time = 0) const {
    return std::make_shared<Contact>(0, std::nullopt, Vector3d(1, 0, 0), bodies[first].get(), nullptr, Vector3d(),
                                     Vector3d(), time);
  }
  int health(int id) const { return manager->get_component<ICmpHealth>(ObjectID(id))->health(); }
  bool queued(int id) const { return manager->queued_for_destruction(ObjectID(id)); }

  std::unique_ptr<ObjectManager> manager;
  std::vector<std::shared_ptr<NormalPhysicsObject>> bodies;
};

TEST_F(ProjectileResolversTest, BulletNeverHitsItsFirer) {
  resolver(PM_CHARACTER, PM_BULLET)->resolve(*touch(2, 0), nullptr);
  EXPECT_EQ(health(0), 10);
  EXPECT_FALSE(queued(2));
}

TEST_F(ProjectileResolversTest, BulletDamagesWhatItHits) {
  // The bullet may be either object of the contact.
  resolver(PM_CHARACTER, PM_BULLET)->resolve(*touch(1, 2), nullptr);
  EXPECT_EQ(health(1), 0);
  EXPECT_EQ(manager->get_component<ICmpHealth>(ObjectID(1))->status(), 1);
  EXPECT_TRUE(queued(2));
  resolver(PM_CHARACTER, PM_BULLET)->resolve(*touch(3, 0), nullptr);
  EXPECT_EQ(health(0), 7);
  EXPECT_TRUE(queued(3));
}

TEST_F(ProjectileResolversTest, BulletHitsOncePerStep) {
  // Bullet 3 touches both characters and then the world in one step: only the first contact
  // counts, and nothing throws.
  const PhysicsSystem::Contacts contacts = {touch_world(3, 0.3), touch(3, 1, 0.2), touch(0, 3, 0.1)};
  manager->physics_system()->resolve_contacts(contacts, nullptr);
  EXPECT_EQ(health(0), 7);
  EXPECT_EQ(health(1), 10);
  EXPECT_TRUE(queued(3));
  manager->flush_destruction_queue();
  EXPECT_FALSE(manager->object_exists(ObjectID(3)));
}

TEST_F(ProjectileResolversTest, WorldAbsorbsBullets) {
  resolver(PM_WORLD, PM_BULLET)->resolve(*touch_world(2), nullptr);
  EXPECT_TRUE(queued(2));
  resolver(PM_WORLD, PM_BULLET)->resolve(*touch_world(2), nullptr);
  EXPECT_TRUE(queued(2));
  // A bullet touching an item has no resolver: it passes through.
  EXPECT_EQ(resolver(PM_BULLET, PM_ITEM), nullptr);
}

TEST_F(ProjectileResolversTest, Failures) {
  struct Case {
    std::string name;
    std::shared_ptr<Contact> contact;
    std::string message;
  };
  auto gone = make_body("unit", Vector3d(), PM_BULLET, 1, 42);
  const std::vector<Case> cases = {
      {"no projectile component", touch(4, 1), "no exception"},
      {"no health", touch(3, 5), "The non-projectile object involved in the contact has no health component"},
      {"no bullet", touch(0, 1),
       "Inappropriate contact resolver: Neither of the objects involved in the contact had the specified projectile "
       "type"},
      {"gone",
       std::make_shared<Contact>(0, 0, Vector3d(1, 0, 0), gone.get(), bodies[1].get(), Vector3d(), Vector3d(), 0),
       "Invalid object ID: 42"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of([&] { resolver(PM_CHARACTER, PM_BULLET)->resolve(*c.contact, nullptr); }), c.message)
        << c.name;
  }
  EXPECT_EQ(health(1), 10);
  EXPECT_FALSE(queued(4));
}

} // namespace
} // namespace korv
