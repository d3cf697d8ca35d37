#include "world/physics/narrow_phase.h"

#include "tests/support/expect_near.h"
#include "tests/support/message_of.h"
#include "tests/world/physics/physics_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::expect_near;
using test::floor_tree;
using test::make_body;
using test::make_bounds_manager;
using test::message_of;

std::shared_ptr<NormalPhysicsObject> moving_body(const std::string& group, const Vector3d& from, const Vector3d& to) {
  auto body = make_body(group, to);
  body->set_previous_position(from);
  return body;
}

// Two bodies at rest, B at distance d from A along a direction: they touch when d is below the
// touching distance of their shapes along it; distances within 0.01 of it are left out. A hit
// has the normal from B toward A, time 0, and penetration equal to the overlap.
TEST(NarrowPhaseTest, BodiesAtRest) {
  const auto manager = make_bounds_manager();
  const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0);
  struct Shapes {
    std::string a, b;
    Vector3d direction;
    double touching;
  };
  const std::vector<Shapes> shapes = {
      {"unit", "unit", {1, 0, 0}, 2},
      {"unit", "unit", {1 / r3, -1 / r3, 1 / r3}, 2},
      {"cube", "cube", {0, 0, 1}, 1},
      {"cube", "cube", {1 / r2, 1 / r2, 0}, r2},
      {"cube", "cube", {-1 / r3, 1 / r3, 1 / r3}, r3},
      {"unit", "cube", {0, -1, 0}, 1.5},
      {"cube", "unit", {1 / r2, 0, 1 / r2}, 1 + r2 / 2},
      {"dot", "unit", {0, 1, 0}, 1},
      {"cube", "dot", {-1, 0, 0}, 0.5},
  };
  for (const Shapes& s : shapes) {
    for (const double offset : {-0.9, -0.5, -0.1, -0.02, 0.02, 0.1, 1.0}) {
      const double d = s.touching + offset;
      if (d <= 0) continue;
      std::ostringstream what;
      what << s.a << " " << s.b << " " << s.direction << " at " << d;
      auto a = make_body(s.a, Vector3d(1, 2, 3));
      auto b = make_body(s.b, Vector3d(1, 2, 3) + s.direction * d);
      const std::optional<Contact> contact = find_object_object_contact(*manager, *a, *b);
      ASSERT_EQ(contact.has_value(), offset < 0) << what.str();
      if (!contact) continue;
      EXPECT_EQ(contact->first_object(), a.get());
      EXPECT_EQ(contact->second_object(), b.get());
      EXPECT_EQ(contact->first_map_index(), manager->lookup_bounds_index(s.a));
      EXPECT_EQ(contact->second_map_index(), manager->lookup_bounds_index(s.b));
      expect_near(contact->normal(), -s.direction, what.str());
      EXPECT_EQ(contact->time(), 0) << what.str();
      EXPECT_NEAR(contact->penetration(), -offset, 1e-9) << what.str();
    }
  }
}

TEST(NarrowPhaseTest, MovingBodies) {
  const auto manager = make_bounds_manager();
  struct Case {
    std::string name;
    std::shared_ptr<NormalPhysicsObject> a, b;
    bool hit;
    Vector3d normal;
    double time;
  };
  const std::vector<Case> cases = {
      // B meets A at x = -2, 3 of its 5.5 units along its path.
      {"approaching",
       make_body("unit", {0, 0, 0}),
       moving_body("unit", {-5, 0, 0}, {0.5, 0, 0}),
       true,
       {1, 0, 0},
       3 / 5.5},
      // The same relative motion with A moving instead.
      {"approached",
       moving_body("unit", {5, 0, 0}, {-0.5, 0, 0}),
       make_body("unit", {0, 0, 0}),
       true,
       {1, 0, 0},
       3 / 5.5},
      {"stopping short", make_body("unit", {0, 0, 0}), moving_body("unit", {-5, 0, 0}, {-2.1, 0, 0}), false, {}, 0},
      // A point passing right through A within one step; its mid-step centre is A's, so the normal
      // is the fixed (-1, 0, 0) and B approached A by -10 along it: time 0.
      {"tunnelling", make_body("unit", {0, 0, 0}), moving_body("dot", {-5, 0, 0}, {5, 0, 0}), true, {-1, 0, 0}, 0},
      {"passing by", make_body("unit", {0, 0, 0}), moving_body("dot", {-5, 1.1, 0}, {5, 1.1, 0}), false, {}, 0},
      {"parallel with a gap",
       moving_body("cube", {0, 0, 0}, {1, 0, 0}),
       moving_body("cube", {0, 1.5, 0}, {1, 1.5, 0}),
       false,
       {},
       0},
      {"parallel overlapping",
       moving_body("cube", {0, 0, 0}, {1, 0, 0}),
       moving_body("cube", {0, 0.5, 0}, {1, 0.5, 0}),
       true,
       {0, -1, 0},
       0},
      // Equal centres: the interior point is moved off the origin to (0.001, 0, 0).
      {"equal centres", make_body("unit", {4, 4, 4}), make_body("cube", {4, 4, 4}), true, {-1, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const std::optional<Contact> contact = find_object_object_contact(*manager, *c.a, *c.b);
    ASSERT_EQ(contact.has_value(), c.hit) << c.name;
    if (!contact) continue;
    expect_near(contact->normal(), c.normal, c.name);
    EXPECT_NEAR(contact->time(), c.time, 1e-9) << c.name;
    // The points are relative to each body's position.
    expect_near(contact->second_world_point() - contact->second_object()->position(), contact->second_point(), c.name);
  }
}

// A body whose position is not a number makes every comparison of the refinement fail; the test
// gives up after a bounded number of iterations with no contact.
TEST(NarrowPhaseTest, NonFinitePositionsGiveNoContact) {
  const auto manager = make_bounds_manager();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Vector3d& position : {Vector3d(nan, 0, 0), Vector3d(0, nan, nan), Vector3d(inf, 0, 0)}) {
    auto a = make_body("unit", {0, 0, 0});
    auto b = moving_body("cube", {0, 0, 0}, position);
    EXPECT_FALSE(find_object_object_contact(*manager, *a, *b)) << position;
    EXPECT_FALSE(find_object_object_contact(*manager, *b, *a)) << position;
  }
}

TEST(NarrowPhaseTest, WorldContacts) {
  const auto manager = make_bounds_manager();
  const auto tree = floor_tree();
  struct Case {
    std::string name;
    std::shared_ptr<NormalPhysicsObject> body;
    bool hit;
    double z, time;
  };
  const std::vector<Case> cases = {
      {"falling through", moving_body("unit", {1, 1, 1}, {1, 1, -1}), true, 0, 0.5},
      {"landing on a slant", moving_body("cube", {0, 0, 3}, {3, 0, -1}), true, 0, 0.75},
      {"rising out", moving_body("unit", {0, 0, -1}, {0, 0, 1}), false, 0, 0},
      {"above", moving_body("unit", {0, 0, 1}, {5, 0, 1}), false, 0, 0},
      {"never integrated below", make_body("unit", {0, 0, -1}), false, 0, 0},
      // Slightly embedded: the path restarted 0.1 behind its start finds the floor, and the time
      // is still measured from the real start.
      {"embedded", moving_body("unit", {0, 0, -0.05}, {0, 0, -0.45}), true, 0, 0.125},
      {"deeply embedded", moving_body("unit", {0, 0, -0.5}, {0, 0, -1}), false, 0, 0},
      {"at rest embedded", moving_body("unit", {0, 0, -0.05}, {0, 0, -0.05}), false, 0, 0},
      // The map of the body's bounds decides: points fall through this floor.
      {"other map", moving_body("dot", {0, 0, 1}, {0, 0, -1}), false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<Contact> contact = find_object_world_contact(*c.body, *manager, tree);
    ASSERT_EQ(contact.has_value(), c.hit) << c.name;
    if (!contact) continue;
    EXPECT_EQ(contact->first_object(), c.body.get()) << c.name;
    EXPECT_EQ(contact->second_object(), nullptr) << c.name;
    EXPECT_EQ(contact->first_map_index(), manager->lookup_bounds_index(c.body->bounds_group(), "default"));
    EXPECT_FALSE(contact->second_map_index()) << c.name;
    expect_near(contact->normal(), Vector3d(0, 0, 1), c.name);
    expect_near(contact->first_point(), Vector3d(), c.name);
    EXPECT_NEAR(contact->second_point().z, c.z, 1e-9) << c.name;
    EXPECT_NEAR(contact->time(), c.time, 1e-9) << c.name;
    EXPECT_GT(contact->penetration(), 0) << c.name;
  }
}

TEST(NarrowPhaseTest, WorldContactFailures) {
  const auto manager = make_bounds_manager();
  EXPECT_EQ(message_of([&] {
              find_object_world_contact(*moving_body("slab", {0, 0, 1}, {0, 0, -1}), *manager, floor_tree());
            }),
            "The onion tree does not contain a map with index 3");
  EXPECT_EQ(message_of([&] {
              find_object_world_contact(*moving_body("robot", {0, 0, 1}, {0, 0, -1}), *manager, floor_tree());
            }),
            "No such bounds group: robot");
}

TEST(NarrowPhaseTest, SupportMappings) {
  const SegmentSupportMapping segment(Vector3d(0, 0, 0), Vector3d(2, 0, 0));
  EXPECT_EQ(segment.support(Vector3d(1, 0, 0)).x, 2);
  EXPECT_EQ(segment.support(Vector3d(-1, 0, 0)).x, 0);
  // b on a tie.
  EXPECT_EQ(segment.support(Vector3d(0, 1, 0)).x, 2);

  const SphereBounds unit(1);
  const BoundsSupportMapping sphere(unit);
  const SweptSupportMapping swept(sphere, segment);
  expect_near(swept.support(Vector3d(-1, 0, 0)), Vector3d(-1, 0, 0), "swept");
  expect_near(swept.support(Vector3d(0, 0, 1)), Vector3d(2, 0, 1), "swept");
  const MinkDiffSupportMapping difference(swept, sphere);
  expect_near(difference.support(Vector3d(1, 0, 0)), Vector3d(4, 0, 0), "difference");
  expect_near(difference.support(Vector3d(-1, 0, 0)), Vector3d(-2, 0, 0), "difference");
}

} // namespace
} // namespace korv
