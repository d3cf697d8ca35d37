/*
 * Checks the three Bounds shapes, all centred on the origin, through table-driven cases that name
 * themselves in failure output. A box is given by half extents, a sphere by its radius, and a
 * point has no size.
 */
#include "engine/bounds/bounds.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korv {
namespace {

void expect_vector(const Vector3d& actual, const Vector3d& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

TEST(BoundsTest, ExpansionExtentsAndHeight) {
  struct Case {
    std::string name;
    std::shared_ptr<Bounds> bounds;
    Vector3d normal;
    double expansion;
    Vector3d halfExtents;
    double height;
  };
  // With s = sqrt(0.5), (s, -s, 0) is a unit diagonal.
  const double s = std::sqrt(0.5);
  // Expansion is the sum of |n_i| * h_i: the diagonal gives s*1 + s*2 = 3s. Negative half extents
  // keep their sign: 1 * -2 = -2. Height is twice the z half extent, so it is 6, 4, 0 and -4.
  const std::vector<Case> cases = {
      {"box up", std::make_shared<AABBBounds>(1, 2, 3), Vector3d(0, 0, 1), 3, Vector3d(1, 2, 3), 6},
      {"box down", std::make_shared<AABBBounds>(1, 2, 3), Vector3d(0, 0, -1), 3, Vector3d(1, 2, 3), 6},
      {"box diagonal", std::make_shared<AABBBounds>(1, 2, 3), Vector3d(s, -s, 0), 3 * s, Vector3d(1, 2, 3), 6},
      {"sphere", std::make_shared<SphereBounds>(2), Vector3d(s, 0, s), 2, Vector3d(2, 2, 2), 4},
      {"point", std::make_shared<PointBounds>(), Vector3d(1, 0, 0), 0, Vector3d(0, 0, 0), 0},
      {"negative box kept", std::make_shared<AABBBounds>(-1, 0, -2), Vector3d(0, 0, 1), -2, Vector3d(-1, 0, -2), -4},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.bounds->brush_expansion_distance(c.normal), c.expansion, 1e-12) << c.name;
    expect_vector(c.bounds->half_extents(), c.halfExtents, c.name);
    EXPECT_DOUBLE_EQ(c.bounds->height(), c.height) << c.name;
  }
}

TEST(BoundsTest, SupportPoints) {
  struct Case {
    std::string name;
    std::shared_ptr<Bounds> bounds;
    Vector3d direction, expected;
  };
  const auto box = std::make_shared<AABBBounds>(1, 2, 3);
  // A box's support point takes +h on an axis only when that direction component is positive, so
  // zero picks -h: (0.1, -5, 0) gives (1, -2, -3). A sphere scales the direction by its radius
  // without normalising it: 2 * 0.5 = 1.
  const std::vector<Case> cases = {
      {"box zero direction", box, Vector3d(0, 0, 0), Vector3d(-1, -2, -3)},
      {"box mixed", box, Vector3d(0.1, -5, 0), Vector3d(1, -2, -3)},
      {"box all positive", box, Vector3d(1, 1, 1), Vector3d(1, 2, 3)},
      {"sphere not normalised", std::make_shared<SphereBounds>(2), Vector3d(0, 0, 0.5), Vector3d(0, 0, 1)},
      {"point", std::make_shared<PointBounds>(), Vector3d(1, 2, 3), Vector3d(0, 0, 0)},
  };
  for (const Case& c : cases)
    expect_vector(c.bounds->support_point(c.direction), c.expected, c.name);
}

TEST(BoundsTest, HalfRayIntersections) {
  struct Case {
    std::string name;
    std::shared_ptr<Bounds> bounds;
    Vector3d start, direction;
    bool hit;
    Vector3d entry, exit;
  };
  const auto box = std::make_shared<AABBBounds>(1, 1, 1);
  const auto sphere = std::make_shared<SphereBounds>(2);
  // A hit is an (entry, exit) pair, and the direction's length does not change it. Starting inside
  // makes the entry the start. A ray behind the start, one that only touches a corner at (-1, 1,
  // 0), one starting on the far face, and one tangent to the sphere are all misses, and a point is
  // never hit.
  const std::vector<Case> cases = {
      {"box from outside", box, Vector3d(-5, 0, 0), Vector3d(1, 0, 0), true, Vector3d(-1, 0, 0), Vector3d(1, 0, 0)},
      {"box unnormalised direction", box, Vector3d(0, -5, 0), Vector3d(0, 2, 0), true, Vector3d(0, -1, 0),
       Vector3d(0, 1, 0)},
      {"box from inside", box, Vector3d(0.5, 0, 0), Vector3d(1, 0, 0), true, Vector3d(0.5, 0, 0), Vector3d(1, 0, 0)},
      {"box behind start", box, Vector3d(5, 0, 0), Vector3d(1, 0, 0), false, {}, {}},
      {"box missed", box, Vector3d(-5, 3, 0), Vector3d(1, 0, 0), false, {}, {}},
      {"box grazing corner", box, Vector3d(-2, 0, 0), Vector3d(1, 1, 0), false, {}, {}},
      {"box start on far face", box, Vector3d(1, 0, 0), Vector3d(1, 0, 0), false, {}, {}},
      {"sphere from outside", sphere, Vector3d(0, 0, 10), Vector3d(0, 0, -1), true, Vector3d(0, 0, 2),
       Vector3d(0, 0, -2)},
      {"sphere from inside", sphere, Vector3d(1, 0, 0), Vector3d(1, 0, 0), true, Vector3d(1, 0, 0), Vector3d(2, 0, 0)},
      {"sphere behind start", sphere, Vector3d(5, 0, 0), Vector3d(1, 0, 0), false, {}, {}},
      {"sphere tangent", sphere, Vector3d(-5, 2, 0), Vector3d(1, 0, 0), false, {}, {}},
      {"point", std::make_shared<PointBounds>(), Vector3d(-1, 0, 0), Vector3d(1, 0, 0), false, {}, {}},
  };
  for (const Case& c : cases) {
    const HalfRayHit hit = c.bounds->determine_halfray_intersection(c.start, c.direction);
    // ASSERT ends the case on a mismatch, so an absent hit is never dereferenced below.
    ASSERT_EQ(hit.has_value(), c.hit) << c.name;
    if (!hit) continue;
    expect_vector(hit->first, c.entry, c.name + " entry");
    expect_vector(hit->second, c.exit, c.name + " exit");
  }
}

TEST(BoundsTest, FlatBoxRefusesHalfRayButAnswersTheRest) {
  // A zero z half extent makes the box flat. The ray query throws, but height and expansion still
  // answer.
  const AABBBounds flat(1, 1, 0);
  EXPECT_EQ(test::message_of([&] { flat.determine_halfray_intersection(Vector3d(0, 0, 5), Vector3d(0, 0, -1)); }),
            "The minimum bound is not strictly less than the maximum bound");
  EXPECT_DOUBLE_EQ(flat.height(), 0);
  EXPECT_DOUBLE_EQ(flat.brush_expansion_distance(Vector3d(1, 0, 0)), 1);
}

} // namespace
} // namespace korv
