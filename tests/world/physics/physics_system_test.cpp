#include "world/physics/physics_system.h"

#include "tests/support/message_of.h"
#include "tests/world/physics/physics_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::floor_tree;
using test::make_body;
using test::make_bounds_manager;
using test::message_of;

// Records each call with the force the body had on entry, and adds its own force.
class RecordingGenerator : public ForceGenerator {
public:
  RecordingGenerator(std::string name, std::vector<std::string>& log, Vector3d force)
      : m_name(std::move(name)), m_log(log), m_force(force) {}
  void update_force(PhysicsObject& object) override {
    std::ostringstream os;
    os << m_name << " saw " << object.force();
    m_log.push_back(os.str());
    object.set_force(object.force() + m_force);
  }

private:
  std::string m_name;
  std::vector<std::string>& m_log;
  Vector3d m_force;
};

TEST(PhysicsSystemTest, OneIntegrationStep) {
  const double dt = 0.016;
  struct Case {
    std::string name;
    double inverseMass, damping;
    Vector3d velocity;
    Vector3d expectedMove, expectedVelocity;
  };
  const std::vector<Case> cases = {
      {"falling", 1, 1, {0, 0, 0}, {0, 0, -9.81 * dt * dt / 2}, {0, 0, -9.81 * dt}},
      // The weight is strength times mass, so the acceleration does not depend on the mass.
      {"heavy", 0.25, 1, {0, 0, 0}, {0, 0, -9.81 * dt * dt / 2}, {0, 0, -9.81 * dt}},
      // Damping 0 takes the velocity the force gave in this very step as well.
      {"damped", 1, 0, {0, 0, 0}, {0, 0, -9.81 * dt * dt / 2}, {0, 0, 0}},
      // The position moves with the velocity from before the step; damping applies once.
      {"moving", 1, 0.5, {2, 0, 1}, {2 * dt, 0, dt - 9.81 * dt * dt / 2}, {1, 0, (1 - 9.81 * dt) * 0.5}},
      // Inverse mass 0: no force, only the velocity (times damping).
      {"immovable", 0, 0.5, {0, 0, -4}, {0, 0, -4 * dt}, {0, 0, -2}},
  };
  for (const Case& c : cases) {
    PhysicsSystem system;
    auto body = std::make_shared<NormalPhysicsObject>(c.inverseMass, PM_ITEM, ObjectID(5), Vector3d(1, 2, 3),
                                                      c.velocity, "unit", "default", c.damping);
    const auto handle = system.register_object(body);
    system.force_generators()[*handle]["Weight"] = std::make_shared<WeightForceGenerator>(9.81);
    EXPECT_FALSE(body->previous_position()) << c.name;

    system.update(make_bounds_manager(), nullptr, 16);

    ASSERT_TRUE(body->previous_position()) << c.name;
    EXPECT_EQ(body->previous_position()->z, 3) << c.name;
    const Vector3d move = body->position() - Vector3d(1, 2, 3);
    EXPECT_NEAR(move.x, c.expectedMove.x, 1e-12) << c.name;
    EXPECT_NEAR(move.y, c.expectedMove.y, 1e-12) << c.name;
    EXPECT_NEAR(move.z, c.expectedMove.z, 1e-12) << c.name;
    EXPECT_NEAR(body->velocity().x, c.expectedVelocity.x, 1e-12) << c.name;
    EXPECT_NEAR(body->velocity().y, c.expectedVelocity.y, 1e-12) << c.name;
    EXPECT_NEAR(body->velocity().z, c.expectedVelocity.z, 1e-12) << c.name;
    EXPECT_NEAR(body->force().z, c.inverseMass == 0 ? 0 : -9.81 / c.inverseMass, 1e-12) << c.name;
  }
}

TEST(PhysicsSystemTest, GeneratorsRunInNameOrderOnAFreshForce) {
  PhysicsSystem system;
  auto body = make_body("unit", Vector3d(0, 0, 0));
  const auto handle = system.register_object(body);
  std::vector<std::string> log;
  auto& generators = system.force_generators()[*handle];
  generators["b"] = std::make_shared<RecordingGenerator>("b", log, Vector3d(0, 1, 0));
  generators["a"] = std::make_shared<RecordingGenerator>("a", log, Vector3d(1, 0, 0));
  generators["Weight"] = std::make_shared<RecordingGenerator>("first weight", log, Vector3d(0, 0, 7));
  // A second generator under the same name replaces the first.
  generators["Weight"] = std::make_shared<RecordingGenerator>("Weight", log, Vector3d(0, 0, 1));

  system.update(make_bounds_manager(), nullptr, 10);
  system.update(make_bounds_manager(), nullptr, 10);

  const std::vector<std::string> expected = {
      "Weight saw ( 0 0 0 )", "a saw ( 0 0 1 )", "b saw ( 1 0 1 )",
      "Weight saw ( 0 0 0 )", "a saw ( 0 0 1 )", "b saw ( 1 0 1 )",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(body->force().x, 1);
  EXPECT_EQ(body->force().y, 1);
  EXPECT_EQ(body->force().z, 1);
}

// Each body runs its own generators, whatever entries the registry holds for ids without a body
// and whatever ids are free between the bodies; a body whose entry is gone ends the update.
TEST(PhysicsSystemTest, EachBodyRunsItsOwnGenerators) {
  PhysicsSystem system;
  std::vector<std::shared_ptr<int>> handles;
  std::vector<std::shared_ptr<NormalPhysicsObject>> bodies;
  for (int i = 0; i < 5; ++i) {
    bodies.push_back(make_body("unit", Vector3d(3.0 * i, 0, 0)));
    handles.push_back(system.register_object(bodies.back()));
  }
  handles[1].reset();
  handles[3].reset();
  system.update(make_bounds_manager(), nullptr, 16);
  std::vector<std::string> log;
  for (const int id : {-1, 1, 3, 7})
    system.force_generators()[id]["x"] = std::make_shared<RecordingGenerator>("stray", log, Vector3d(100, 0, 0));
  for (const int i : {0, 2, 4}) {
    system.force_generators()[i]["x"] =
        std::make_shared<RecordingGenerator>("body " + std::to_string(i), log, Vector3d(i + 1, 0, 0));
  }
  system.update(make_bounds_manager(), nullptr, 16);
  EXPECT_EQ(log, (std::vector<std::string>{"body 0 saw ( 0 0 0 )", "body 2 saw ( 0 0 0 )", "body 4 saw ( 0 0 0 )"}));
  for (const int i : {0, 2, 4})
    EXPECT_EQ(bodies[i]->force().x, i + 1) << i;

  system.force_generators().remove(2);
  EXPECT_EQ(message_of([&] { system.update(make_bounds_manager(), nullptr, 16); }),
            "No such ID in force generator registry: 2");
}

TEST(PhysicsSystemTest, DroppedHandlesReleaseTheirBodiesAtTheNextUpdate) {
  PhysicsSystem system;
  auto first = make_body("unit", Vector3d(0, 0, 0));
  auto second = make_body("unit", Vector3d(10, 0, 0));
  std::shared_ptr<int> firstHandle = system.register_object(first);
  const std::shared_ptr<int> secondHandle = system.register_object(second);
  EXPECT_EQ(*firstHandle, 0);
  EXPECT_EQ(*secondHandle, 1);
  EXPECT_EQ(first->physics_id(), 0);
  EXPECT_EQ(second->physics_id(), 1);
  system.force_generators()[0]["Weight"] = std::make_shared<WeightForceGenerator>(9.81);

  const std::weak_ptr<PhysicsObject> watched = first;
  first.reset();
  // A copy of the handle keeps the body.
  std::shared_ptr<int> copy = firstHandle;
  firstHandle.reset();
  system.update(make_bounds_manager(), nullptr, 16);
  EXPECT_FALSE(watched.expired());
  EXPECT_TRUE(watched.lock()->previous_position());

  copy.reset();
  // Nothing happens before the next update.
  EXPECT_FALSE(watched.expired());
  EXPECT_EQ(system.force_generators().lookup(0).size(), 1u);

  system.update(make_bounds_manager(), nullptr, 16);
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(message_of([&] { system.force_generators().lookup(0); }), "No such ID in force generator registry: 0");
  EXPECT_TRUE(second->previous_position());

  // The freed id is handed out again, with an empty generator map.
  const auto third = system.register_object(make_body("unit", Vector3d(20, 0, 0)));
  EXPECT_EQ(*third, 0);
  EXPECT_TRUE(system.force_generators().lookup(0).empty());
}

// Bodies dropped side by side, first and last among them, all go in one update; the others stay.
TEST(PhysicsSystemTest, NeighbouringDroppedBodiesGoTogether) {
  PhysicsSystem system;
  std::vector<std::shared_ptr<int>> handles;
  std::vector<std::weak_ptr<PhysicsObject>> watched;
  for (int i = 0; i < 6; ++i) {
    auto body = make_body("unit", Vector3d(3.0 * i, 0, 0));
    watched.push_back(body);
    handles.push_back(system.register_object(body));
  }
  for (const int i : {0, 1, 3, 4, 5})
    handles[i].reset();
  system.update(make_bounds_manager(), nullptr, 16);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(watched[i].expired(), i != 2) << i;
  EXPECT_EQ(*system.register_object(make_body("unit", Vector3d())), 0);
  EXPECT_EQ(*system.register_object(make_body("unit", Vector3d())), 1);
  EXPECT_EQ(*system.register_object(make_body("unit", Vector3d())), 3);
}

TEST(PhysicsSystemTest, ForceGeneratorRegistryRefusesUnknownIds) {
  ForceGeneratorRegistry registry;
  registry[3];
  EXPECT_EQ(message_of([&] { registry.lookup(3); }), "no exception");
  EXPECT_EQ(message_of([&] { registry.lookup(4); }), "No such ID in force generator registry: 4");
  EXPECT_EQ(message_of([&] { registry.remove(-2); }), "No such ID in force generator registry: -2");
  EXPECT_EQ(message_of([&] { registry.remove(3); }), "no exception");
  EXPECT_EQ(message_of([&] { registry.remove(3); }), "No such ID in force generator registry: 3");
}

TEST(PhysicsSystemTest, NonFiniteBodiesAreRefusedUnchanged) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string name;
    Vector3d position, velocity;
    double gravity;
  };
  const std::vector<Case> cases = {
      {"position", {nan, 0, 0}, {0, 0, 0}, 0},
      {"velocity", {0, 0, 0}, {0, inf, 0}, 0},
      {"overflowing force", {0, 0, 0}, {0, 0, 0}, 1e308},
  };
  for (const Case& c : cases) {
    PhysicsSystem system;
    auto body = std::make_shared<NormalPhysicsObject>(1e-10, PM_ITEM, ObjectID(9), c.position, c.velocity, "unit",
                                                      "default", 1.0);
    const auto handle = system.register_object(body);
    system.force_generators()[*handle]["Weight"] = std::make_shared<WeightForceGenerator>(c.gravity);
    EXPECT_EQ(message_of([&] { system.update(make_bounds_manager(), nullptr, 16); }),
              "Physics object 0 (ObjectID 9) has a non-finite position or velocity")
        << c.name;
    EXPECT_FALSE(body->previous_position()) << c.name;
  }
}

// Notes the contacts it is given: first object's id, the second's or "world", and the time.
class LoggingResolver : public ContactResolver {
public:
  explicit LoggingResolver(std::vector<std::string>& log) : m_log(log) {}
  void resolve_object_object(const Contact& contact, const std::shared_ptr<OnionTree>& tree) override {
    m_log.push_back(describe(contact) + (tree ? " with tree" : ""));
  }
  void resolve_object_world(const Contact& contact) override { m_log.push_back(describe(contact)); }

  static std::string describe(const Contact& contact) {
    std::ostringstream os;
    os << contact.first_object()->physics_id() << "-"
       << (contact.second_object() ? std::to_string(contact.second_object()->physics_id()) : "world") << " at "
       << contact.time();
    return os.str();
  }

private:
  std::vector<std::string>& m_log;
};

TEST(PhysicsSystemTest, ContactsOfAStep) {
  std::vector<std::string> log;
  PhysicsSystem system;
  const auto resolver = std::make_shared<LoggingResolver>(log);
  system.set_contact_resolver(PM_CHARACTER, PM_CHARACTER, resolver);
  system.set_contact_resolver(PM_CHARACTER, PM_WORLD, resolver);
  // 0 and 1 overlap at rest above the floor; 2 falls 1.6 in the step and crosses the floor after 1
  // of it; 3, an item, overlaps 0 and falls through the floor too, but items have no resolver.
  auto falling = make_body("unit", {10, 0, 1});
  falling->set_velocity(Vector3d(0, 0, -100));
  auto item = make_body("cube", {0.5, 0, 5}, PM_ITEM);
  item->set_velocity(Vector3d(0, 0, -400));
  std::vector<std::shared_ptr<int>> handles;
  for (const auto& body : {make_body("unit", {0, 0, 5}), make_body("unit", {1, 0, 5}), falling, item}) {
    handles.push_back(system.register_object(body));
  }

  const auto manager = make_bounds_manager();
  system.update(manager, floor_tree(), 16);
  const std::vector<std::string> expected = {"0-1 at 0 with tree", "2-world at 0.625"};
  EXPECT_EQ(log, expected);

  // Detection alone: pairs first, in pair order, then world contacts by physics id.
  std::vector<std::string> detected;
  for (const auto& contact : system.detect_contacts(manager, floor_tree())) {
    detected.push_back(LoggingResolver::describe(*contact));
  }
  const std::vector<std::string> expectedDetected = {"0-1 at 0", "0-3 at 0", "1-3 at 0", "2-world at 0.625",
                                                     "3-world at 0.78125"};
  EXPECT_EQ(detected, expectedDetected);

  // Without a tree there are no world contacts.
  log.clear();
  system.update(manager, nullptr, 16);
  EXPECT_EQ(log, std::vector<std::string>{"0-1 at 0"});
}

// Bounds for the pre-check scenes: besides the usual shapes a tiny sphere, a box flat in z and a
// box of negative size on x (accepted by the bounds manager; its box holds nothing of its shape).
std::shared_ptr<BoundsManager> make_precheck_bounds_manager() {
  const std::vector<std::string> names = {"unit", "cube", "dot", "speck", "sheet", "inverted"};
  const std::vector<std::shared_ptr<Bounds>> bounds = {
      std::make_shared<SphereBounds>(1),         std::make_shared<AABBBounds>(0.5, 0.5, 0.5),
      std::make_shared<PointBounds>(),           std::make_shared<SphereBounds>(0.002),
      std::make_shared<AABBBounds>(0.6, 0.6, 0), std::make_shared<AABBBounds>(-0.05, 0.3, 0.3)};
  BoundsManager::BoundsGroups groups;
  std::map<std::string, int> indices;
  for (std::size_t i = 0; i < names.size(); ++i) {
    groups[names[i]] = {{"default", names[i]}};
    indices[names[i]] = static_cast<int>(i);
  }
  return std::make_shared<BoundsManager>(bounds, groups, indices, std::vector<bool>(names.size(), false));
}

// Every field of an object-object contact, the numbers exactly.
std::string exact_text(const Contact& c) {
  std::ostringstream os;
  os << std::hexfloat << c.first_object()->physics_id() << "-" << c.second_object()->physics_id() << " maps "
     << c.first_map_index() << " " << c.second_map_index().value() << " normal " << c.normal() << " points "
     << c.first_point() << " " << c.second_point() << " time " << c.time();
  return os.str();
}

// A body of the group moved in the last step from one point to another.
std::shared_ptr<NormalPhysicsObject> moved_body(const std::string& group, const Vector3d& from, const Vector3d& to) {
  auto body = make_body(group, to);
  body->set_previous_position(from);
  return body;
}

// The contacts of the step as found by testing every pair that the broad phase reports, with no
// pre-check of the swept boxes. Counts the pairs whose boxes the pre-check would have skipped,
// and the contacts of pairs whose swept boxes do not quite meet.
struct UncheckedContacts {
  std::vector<std::string> contacts;
  int skippable = 0;
  int apart = 0;
};

UncheckedContacts contacts_without_precheck(const std::shared_ptr<BoundsManager>& manager,
                                            const std::vector<std::shared_ptr<NormalPhysicsObject>>& bodies) {
  UncheckedContacts result;
  BroadPhase broadPhase(manager, PhysicsSystem::MIN_CELL_SIZE, PhysicsSystem::MAX_CELL_SIZE);
  for (const auto& body : bodies)
    broadPhase.insert(body);
  for (const auto& [first, second] : broadPhase.pairs()) {
    const ContactBody a = make_contact_body(*manager, *first);
    const ContactBody b = make_contact_body(*manager, *second);
    if (!may_touch(a, b)) ++result.skippable;
    if (const auto contact = find_object_object_contact(*manager, *first, *second)) {
      result.contacts.push_back(exact_text(*contact));
      if (!boxes_overlap(a.box, b.box)) ++result.apart;
    }
  }
  return result;
}

// The physics system skips the test of a pair whose swept boxes lie out of each other's reach, and
// finds exactly the contacts, in the same order, that testing every reported pair finds: on
// hand-made scenes at the edge of touching and on crowded random scenes of every kind of shape and
// path, each followed for several steps by one system.
TEST(PhysicsSystemTest, SweptBoxPrecheckKeepsEveryContact) {
  const auto manager = make_precheck_bounds_manager();
  using Bodies = std::vector<std::shared_ptr<NormalPhysicsObject>>;
  std::vector<std::pair<std::string, Bodies>> scenes = {
      // Two points passing 0.015 apart: the test finds a contact (the interior point, the first
      // support point and the origin count as in line), though their swept boxes do not meet; the
      // pre-check leaves such pairs within its reach.
      {"points passing close", {make_body("dot", {0, 0, 0}), moved_body("dot", {0.07, 0.015, 0}, {-0.03, 0.015, 0})}},
      {"points at rest close", {make_body("dot", {0, 0, 0}), make_body("dot", {-0.0001, 0.0009, 0})}},
      {"faces touching", {make_body("cube", {0, 0, 0}), make_body("cube", {1, 0, 0})}},
      {"edges touching", {make_body("cube", {0, 0, 0}), make_body("cube", {1, 1, 0})}},
      {"sheets stacked", {make_body("sheet", {0, 0, 0}), make_body("sheet", {0.3, 0.2, 0})}},
      // A box of negative size: its swept box lies 0.05 off the cube's, yet the test finds a
      // contact, so such bodies always take it.
      {"inverted box", {make_body("cube", {0, 0, 0}), moved_body("inverted", {-0.5, -0.15, 0.15}, {-0.5, 0, 0})}},
      {"specks crossing",
       {moved_body("speck", {-1, 0, 0}, {1, 0, 0}), moved_body("speck", {0, -1, 0.003}, {0, 1, 0.003})}},
  };
  std::mt19937 random(29);
  const std::vector<std::string> groups = {"unit", "cube", "dot", "speck", "sheet", "inverted"};
  std::uniform_real_distribution<double> coordinate(-3, 3);
  for (int scene = 0; scene < 40; ++scene) {
    Bodies bodies;
    for (int i = 0; i < 60; ++i) {
      Vector3d to(coordinate(random), coordinate(random), coordinate(random));
      // Centres on a half-unit lattice make shapes touch exactly and share centres.
      if (random() % 3 == 0)
        to = Vector3d(std::round(to.x * 2) / 2, std::round(to.y * 2) / 2, std::round(to.z * 2) / 2);
      const double reach = std::array<double, 3>{0, 0.05, 2}[random() % 3];
      std::uniform_real_distribution<double> step(-reach, reach);
      bodies.push_back(
          moved_body(groups[random() % groups.size()], to - Vector3d(step(random), step(random), step(random)), to));
    }
    scenes.emplace_back("random scene " + std::to_string(scene), bodies);
  }

  int skippable = 0, apart = 0, contacts = 0;
  for (const auto& [name, bodies] : scenes) {
    PhysicsSystem system;
    std::vector<std::shared_ptr<int>> handles;
    for (const auto& body : bodies)
      handles.push_back(system.register_object(body));
    for (int step = 0; step < 3; ++step) {
      const UncheckedContacts expected = contacts_without_precheck(manager, bodies);
      std::vector<std::string> found;
      for (const auto& contact : system.detect_contacts(manager, nullptr))
        found.push_back(exact_text(*contact));
      EXPECT_EQ(found, expected.contacts) << name << ", step " << step;
      skippable += expected.skippable;
      apart += expected.apart;
      contacts += static_cast<int>(expected.contacts.size());
      // Every body moves on a little for the next step, some of them along a lattice axis.
      std::uniform_real_distribution<double> shift(-0.3, 0.3);
      for (const auto& body : bodies) {
        const Vector3d move = random() % 2 == 0 ? Vector3d(shift(random), shift(random), shift(random))
                                                : Vector3d(std::round(shift(random) * 10) / 10, 0, 0);
        body->set_previous_position(body->position());
        body->set_position(body->position() + move);
      }
    }
  }
  // The scenes test something: many pairs are skipped, many contacts found, and some contacts lie
  // beyond swept boxes that do not meet.
  EXPECT_GT(skippable, 1000);
  EXPECT_GT(contacts, 1000);
  EXPECT_GT(apart, 0);
}

TEST(PhysicsSystemTest, UnknownBoundsEndTheUpdateAfterIntegration) {
  PhysicsSystem system;
  auto body = make_body("robot", Vector3d(0, 0, 0));
  const auto handle = system.register_object(body);
  EXPECT_EQ(message_of([&] { system.update(make_bounds_manager(), nullptr, 16); }), "No such bounds group: robot");
  EXPECT_TRUE(body->previous_position());
}

TEST(PhysicsSystemTest, PostureChoosesTheBounds) {
  const auto manager = make_bounds_manager();
  NormalPhysicsObject body(1, PM_CHARACTER, ObjectID(1), Vector3d(), Vector3d(), "shifty", "stand", 1);
  EXPECT_EQ(body.bounds(*manager), manager->bounds(1));
  body.set_posture("crouch");
  EXPECT_EQ(body.bounds(*manager), manager->bounds(0));
  body.set_posture("lie");
  EXPECT_EQ(message_of([&] { body.bounds(*manager); }), "No such posture: lie(in bounds group shifty)");
}

} // namespace
} // namespace korv
