/*
 * Tests contact geometry, the resolver registry and how the physics system dispatches contacts.
 * RecordingResolver appends its name, the operation and the contact's shortened time to a shared
 * log, so a test can compare the order of dispatch as strings. Contacts are built by hand, with
 * normals and second points chosen to give known penetrations. Resolution runs through
 * PhysicsSystem, which looks up a resolver by material pair; the expected logs show that it skips
 * separated contacts and pairs with no resolver, and refuses non-finite times before resolving any
 * contact.
 */
#include "world/physics/contact_resolver.h"
#include "world/physics/physics_system.h"

#include "tests/support/message_of.h"
#include "tests/world/physics/physics_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::make_body;

// Notes each contact it gets, by its time, and which operation handled it.
class RecordingResolver : public ContactResolver {
public:
  // Only a reference to the log is kept, so the vector must outlive the resolver.
  RecordingResolver(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  void resolve_object_object(const Contact& contact, const std::shared_ptr<OnionTree>&) override {
    // std::to_string prints six decimals, so 0.2 becomes "0.200000" and the first three characters
    // give "0.2"; this works only for times below 10.
    m_log.push_back(m_name + " object " + std::to_string(contact.time()).substr(0, 3));
  }
  void resolve_object_world(const Contact& contact) override {
    m_log.push_back(m_name + " world " + std::to_string(contact.time()).substr(0, 3));
  }

private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

TEST(ContactTest, PointsAndPenetrationFollowThePositions) {
  auto a = make_body("unit", Vector3d(0, 0, 0));
  auto b = make_body("unit", Vector3d(1.5, 0, 0));
  // Normal from b toward a; the surface points overlap by 0.5 along it.
  const Contact contact(0, 0, Vector3d(-1, 0, 0), a.get(), b.get(), Vector3d(1, 0, 0), Vector3d(-1, 0, 0), 0.25);
  // The second point is relative to b: 1.5 + (-1) = 0.5.
  EXPECT_EQ(contact.second_world_point().x, 0.5);
  // The first world point is 0 + 1 = 1, so the points differ by 0.5 - 1 = -0.5; along the normal
  // (-1, 0, 0) that is a penetration of 0.5.
  EXPECT_DOUBLE_EQ(contact.penetration(), 0.5);
  // The penetration is read from the current positions: the second point is now at 1.5, and (1.5 -
  // 1) * -1 gives -0.5.
  b->set_position(Vector3d(2.5, 0, 0));
  EXPECT_DOUBLE_EQ(contact.penetration(), -0.5);

  // A world contact's second point is a world point.
  const Contact world(0, std::nullopt, Vector3d(0, 0, 1), a.get(), nullptr, Vector3d(), Vector3d(0, 0, 0.25), 0.5);
  // With no second object, the second point is already a world point and is not offset.
  EXPECT_EQ(world.second_world_point().z, 0.25);
  EXPECT_DOUBLE_EQ(world.penetration(), 0.25);
  EXPECT_FALSE(world.second_map_index());
}

TEST(ContactResolverTest, RegistryIgnoresTheOrderOfMaterials) {
  std::vector<std::string> log;
  ContactResolverRegistry registry;
  auto first = std::make_shared<RecordingResolver>("first", log);
  auto second = std::make_shared<RecordingResolver>("second", log);
  // The pair is stored without regard to order, so a later set with the materials swapped replaces
  // this entry.
  registry.set(PM_WORLD, PM_CHARACTER, first);
  EXPECT_EQ(registry.lookup(PM_CHARACTER, PM_WORLD), first);
  EXPECT_EQ(registry.lookup(PM_WORLD, PM_CHARACTER), first);
  EXPECT_EQ(registry.lookup(PM_CHARACTER, PM_CHARACTER), nullptr);
  registry.set(PM_CHARACTER, PM_WORLD, second);
  EXPECT_EQ(registry.lookup(PM_WORLD, PM_CHARACTER), second);
}

TEST(ContactResolverTest, ContactsAreResolvedInTimeOrderWorldFirst) {
  std::vector<std::string> log;
  PhysicsSystem system;
  system.set_contact_resolver(PM_CHARACTER, PM_CHARACTER, std::make_shared<RecordingResolver>("pair", log));
  system.set_contact_resolver(PM_CHARACTER, PM_WORLD, std::make_shared<RecordingResolver>("wall", log));
  auto a = make_body("unit", Vector3d(0, 0, 0));
  auto b = make_body("unit", Vector3d(1, 0, 0));
  auto item = make_body("unit", Vector3d(0, 0, 0), PM_ITEM);
  // Points relative to b (at x = 1) and world points, each with the penetration it gives along n.
  const Vector3d n(-1, 0, 0);
  const Vector3d overlapping(-2, 0, 0); // 1
  const Vector3d touching(-1, 0, 0);    // 0: still handled
  const Vector3d separated(0.5, 0, 0);  // -1.5
  const Vector3d worldInside(-1, 0, 0); // 1
  const Vector3d worldOutside(1, 0, 0); // -1
  auto pair = [&](PhysicsObject* first, PhysicsObject* second, double time, const Vector3d& secondPoint) {
    return std::make_shared<Contact>(0, 0, n, first, second, Vector3d(), secondPoint, time);
  };
  auto wall = [&](PhysicsObject* object, double time, const Vector3d& point) {
    return std::make_shared<Contact>(0, std::nullopt, n, object, nullptr, Vector3d(), point, time);
  };
  // Expected order: 0.1 is separated and 0.7 lies outside the wall, so both are skipped; 0.0 and
  // 0.3 involve the item, which has no resolver; 0.2 is handled though it only touches; at 0.5 the
  // world contact comes before the object contact, though it is listed after it.
  const PhysicsSystem::Contacts contacts = {
      pair(a.get(), b.get(), 0.5, overlapping),
      wall(a.get(), 0.5, worldInside),
      pair(a.get(), b.get(), 0.2, touching),
      // Separated: skipped.
      pair(a.get(), b.get(), 0.1, separated),
      wall(a.get(), 0.7, worldOutside),
      wall(a.get(), 0.9, worldInside),
      // Character and item have no resolver.
      pair(a.get(), item.get(), 0.0, Vector3d(-3, 0, 0)),
      // A world contact asks for the pair (world, first object's material): an item has none.
      wall(item.get(), 0.3, worldInside),
  };
  // Every contact here is linked through a, so all of them form one group in their input order.
  const auto groups = PhysicsSystem::group_contacts(contacts);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0], contacts);
  EXPECT_TRUE(PhysicsSystem::group_contacts({}).empty());

  // The resolvers ignore the onion tree, so null is passed.
  system.resolve_contacts(contacts, nullptr);
  const std::vector<std::string> expected = {"pair object 0.2", "wall world 0.5", "pair object 0.5", "wall world 0.9"};
  EXPECT_EQ(log, expected);
}

TEST(ContactResolverTest, ContactsWithATimeThatIsNotFiniteAreRefused) {
  std::vector<std::string> log;
  PhysicsSystem system;
  system.set_contact_resolver(PM_CHARACTER, PM_WORLD, std::make_shared<RecordingResolver>("wall", log));
  auto a = make_body("unit", Vector3d(0, 0, 0));
  a->set_physics_id(4);
  // NaN and infinity are both refused.
  for (const double time : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    const PhysicsSystem::Contacts contacts = {
        std::make_shared<Contact>(0, std::nullopt, Vector3d(-1, 0, 0), a.get(), nullptr, Vector3d(), Vector3d(-1, 0, 0),
                                  0.5),
        std::make_shared<Contact>(0, std::nullopt, Vector3d(-1, 0, 0), a.get(), nullptr, Vector3d(), Vector3d(-1, 0, 0),
                                  time),
    };
    // The message names both the physics id and the object id. The finite contact at 0.5 is listed
    // first but is not resolved, so the log stays empty.
    EXPECT_EQ(test::message_of([&] { system.resolve_contacts(contacts, nullptr); }),
              "A contact of physics object 4 (ObjectID " + std::to_string(a->object_id().value()) +
                  ") has a non-finite time");
    // Refused before anything is resolved.
    EXPECT_TRUE(log.empty());
  }
}

} // namespace
} // namespace korv
