/*
 * Checks the plane helpers and the tolerant containers built on PlanePred. These cover point
 * classification, turning a plane to a canonical facing, projection and coplanar vectors, and
 * near-equality alongside a strict order. The sets and maps merge near-equal planes and keep the
 * first one inserted. A seeded random run compares the map with a linear search.
 */
#include "tools/common/geometry/plane_operations.h"
#include "tools/common/geometry/plane_pred.h"
#include "tools/common/geometry/tolerant_plane_map.h"

#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace korv {
namespace {

constexpr double PI = 3.141592654;
// The two limits are half a degree in radians and a distance of 0.001. Planes 0.4 degrees or
// 0.0009 apart are near-equal, while planes 0.6 degrees or 0.0011 apart are not.
const PlanePred PORTAL_PRED(0.5 * PI / 180, 0.001);

void expect_plane(const Plane& p, double a, double b, double c, double d) {
  EXPECT_NEAR(p.a(), a, 1e-12);
  EXPECT_NEAR(p.b(), b, 1e-12);
  EXPECT_NEAR(p.c(), c, 1e-12);
  EXPECT_NEAR(p.d(), d, 1e-12);
}

TEST(PlaneOperationsTest, ClassifyPointUsesTolerance) {
  const Plane p(0, 0, 1, 0);
  // The coplanar band is open, so 0.000999 from the plane is coplanar and exactly 0.001 is already
  // in front.
  EXPECT_EQ(classify_point_against_plane(p, Vector3d(0, 0, 0.000999)), CP_COPLANAR);
  EXPECT_EQ(classify_point_against_plane(p, Vector3d(0, 0, 0.001)), CP_FRONT);
  EXPECT_EQ(classify_point_against_plane(p, Vector3d(0, 0, -0.001)), CP_BACK);
}

TEST(PlaneOperationsTest, MakeUndirectedPlane) {
  struct Case {
    Plane input;
    double a, b, c, d;
  };
  // A plane satisfies n·p = d, so flipping the normal also negates d. The result has its first
  // nonzero component positive and unit length, as (0,-1,1,0) becoming (0, √0.5, -√0.5, 0) shows.
  const std::vector<Case> cases = {
      {Plane(0, 0, -1, -5), 0, 0, 1, 5},
      {Plane(0, 0, 1, 5), 0, 0, 1, 5},
      {Plane(-1, 0, 0, 2), 1, 0, 0, -2},
      {Plane(0, -1, 1, 0), 0, std::sqrt(0.5), -std::sqrt(0.5), 0},
  };
  for (const Case& c : cases)
    expect_plane(make_undirected_plane(c.input), c.a, c.b, c.c, c.d);
  // A tiny first component is zeroed, so the second decides the facing.
  const Plane tilted(0.0005, -1, 0, 2);
  const Plane undirected = make_undirected_plane(tilted);
  // b comes out exactly 1, so the length is restored after the small a is dropped, which moves d
  // only slightly from -2.
  EXPECT_EQ(undirected.a(), 0);
  EXPECT_EQ(undirected.b(), 1);
  EXPECT_NEAR(undirected.d(), -2, 1e-6);
}

TEST(PlaneOperationsTest, NearestPointAndCoplanarVector) {
  const Plane p(0, 0, 1, 2);
  // The plane (0,0,1,2) is z = 2, so the point drops straight down onto it.
  const Vector3d nearest = nearest_point_on_plane(p, Vector3d(3, 4, 9));
  EXPECT_EQ(nearest.x, 3);
  EXPECT_EQ(nearest.y, 4);
  EXPECT_EQ(nearest.z, 2);

  const Vector3d u = generate_arbitrary_coplanar_unit_vector(p);
  EXPECT_EQ(u.x, 0);
  EXPECT_EQ(u.y, 1);
  EXPECT_EQ(u.z, 0);
  const Plane slanted(1, 2, 3, 0);
  const Vector3d w = generate_arbitrary_coplanar_unit_vector(slanted);
  EXPECT_NEAR(w.length(), 1, 1e-12);
  EXPECT_NEAR(w * slanted.normal(), 0, 1e-12);
  EXPECT_EQ(w.z, 0);
}

TEST(PlanePredTest, NearEqualityAndOrder) {
  const double e = 0.0009;
  EXPECT_TRUE(PORTAL_PRED.near_equal(Plane(0, 0, 1, 3), Plane(0, 0, 1, 3 + e)));
  // Planes 0.0009 apart are near-equal, and the order treats them as equivalent, since neither is
  // less than the other.
  EXPECT_FALSE(PORTAL_PRED(Plane(0, 0, 1, 3), Plane(0, 0, 1, 3 + e)));
  EXPECT_FALSE(PORTAL_PRED(Plane(0, 0, 1, 3 + e), Plane(0, 0, 1, 3)));
  // Facing counts: the same plane turned around is not near-equal, and the one facing -z orders
  // first.
  EXPECT_FALSE(PORTAL_PRED.near_equal(Plane(0, 0, 1, 3), Plane(0, 0, -1, -3)));
  EXPECT_TRUE(PORTAL_PRED(Plane(0, 0, -1, -3), Plane(0, 0, 1, 3)));
  EXPECT_FALSE(PORTAL_PRED.near_equal(Plane(0, 0, 1, 3), Plane(0, 0, 1, 3.0011)));

  const auto tilted = [](double degrees) {
    const double r = degrees * PI / 180;
    return Plane(std::sin(r), 0, std::cos(r), 0);
  };
  EXPECT_TRUE(PORTAL_PRED.near_equal(tilted(0), tilted(0.4)));
  EXPECT_FALSE(PORTAL_PRED.near_equal(tilted(0), tilted(0.6)));
  EXPECT_TRUE(PORTAL_PRED(tilted(0), tilted(0.6)));
}

TEST(TolerantPlaneSetTest, KeepsFirstOfNearEqualGroupInLexicographicOrder) {
  TolerantPlaneSet set(PORTAL_PRED);
  // The first insert of a near-equal group stays and later ones return false, so 3.0004 is kept
  // rather than 3. planes() sorts by a, then b, c and d.
  EXPECT_TRUE(set.insert(Plane(0, 0, 1, 3.0004)));
  EXPECT_FALSE(set.insert(Plane(0, 0, 1, 3)));
  EXPECT_TRUE(set.insert(Plane(1, 0, 0, -1)));
  EXPECT_TRUE(set.insert(Plane(0, 1, 0, 7)));
  EXPECT_TRUE(set.insert(Plane(0, 0, 1, -2)));
  EXPECT_FALSE(set.insert(Plane(0, 0.0001, 1, -2.0002)));
  const std::vector<Plane> planes = set.planes();
  ASSERT_EQ(planes.size(), 4u);
  expect_plane(planes[0], 0, 0, 1, -2);
  expect_plane(planes[1], 0, 0, 1, 3.0004);
  expect_plane(planes[2], 0, 1, 0, 7);
  expect_plane(planes[3], 1, 0, 0, -1);
}

// A plane near-equal to two members that are not near-equal to each other (a chain a ~ b ~ c with
// a and c apart) always finds the earlier member, whatever the insertion history around it.
TEST(TolerantPlaneMapTest, ChainFindsEarliestMember) {
  TolerantPlaneMap<int> map(PORTAL_PRED);
  // 1.0 and 1.0016 are 0.0016 apart, beyond tolerance, so both are kept. 1.0008 lies within 0.0008
  // of each and must resolve to the earlier one, value 1. 1.0012 is 0.0012 from 1.0 and so only
  // matches 1.0016.
  map.insert(Plane(0, 0, 1, 1.0)).first->value = 1;
  map.insert(Plane(0, 0, 1, 1.0016)).first->value = 2;
  const auto [entry, added] = map.insert(Plane(0, 0, 1, 1.0008));
  EXPECT_FALSE(added);
  EXPECT_EQ(entry->value, 1);
  EXPECT_EQ(map.find(Plane(0, 0, 1, 1.0012))->value, 2);
  EXPECT_EQ(map.find(Plane(0, 0, 1, 0.5)), nullptr);
  EXPECT_EQ(map.size(), 2u);
}

TEST(TolerantPlaneMapTest, FarPlanes) {
  TolerantPlaneSet set(PORTAL_PRED);
  // Distances near the top of the double range stay apart, such as 1e300 and 9e299, while exact
  // repeats of 1e300 and 1.7e308 merge, leaving four planes.
  EXPECT_TRUE(set.insert(Plane(0, 0, 1, 1e300)));
  EXPECT_TRUE(set.insert(Plane(0, 0, 1, 9e299)));
  EXPECT_FALSE(set.insert(Plane(0, 0, 1, 1e300)));
  EXPECT_TRUE(set.insert(Plane(0, 0, 1, -1e300)));
  EXPECT_TRUE(set.insert(Plane(0, 0, 1, 1.7e308)));
  EXPECT_FALSE(set.insert(Plane(0, 0, 1, 1.7e308)));
  EXPECT_EQ(set.size(), 4u);
}

// Against a plain search over all members, on random planes clustered so that many are near-equal.
TEST(TolerantPlaneMapTest, AgreesWithExhaustiveSearch) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> axis(0, 5);
  std::uniform_real_distribution<double> jitter(-0.01, 0.01);
  std::uniform_real_distribution<double> offset(-0.003, 0.003);
  TolerantPlaneMap<int> map(PORTAL_PRED);
  std::vector<Plane> members;
  for (int i = 0; i < 2000; ++i) {
    // k % 3 picks the axis and k < 3 the sign, so each normal is a signed axis plus up to 0.01 of
    // jitter. Distances cluster on 0, 1 and 2 within 0.003, so many planes fall within tolerance
    // of earlier ones.
    const int k = axis(random);
    Vector3d n(jitter(random), jitter(random), jitter(random));
    (k % 3 == 0 ? n.x : k % 3 == 1 ? n.y : n.z) += k < 3 ? 1 : -1;
    const Plane plane(n, static_cast<double>(i % 3) + offset(random));
    // The expected answer is the earliest near-equal member in insertion order, and each entry's
    // value records its member index.
    int expected = -1;
    for (std::size_t j = 0; j < members.size() && expected < 0; ++j) {
      if (PORTAL_PRED.near_equal(members[j], plane)) expected = static_cast<int>(j);
    }
    const auto [entry, added] = map.insert(plane);
    if (expected < 0) {
      ASSERT_TRUE(added);
      entry->value = static_cast<int>(members.size());
      members.push_back(plane);
    } else {
      ASSERT_FALSE(added);
      ASSERT_EQ(entry->value, expected);
    }
  }
  const auto ordered = map.in_order();
  ASSERT_EQ(ordered.size(), members.size());
  // in_order must list one entry per member, strictly increasing under exact_plane_less.
  for (std::size_t i = 1; i < ordered.size(); ++i)
    EXPECT_TRUE(exact_plane_less(ordered[i - 1]->plane, ordered[i]->plane));
}

} // namespace
} // namespace korv
