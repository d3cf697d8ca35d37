/*
 * Checks the free geometry helpers against the plane z = 0, the box from the origin to (2, 2, 2)
 * and the unit sphere at the origin, mostly through tables of cases run in a loop. Each helper is
 * called on its own, and the only thing the tests share is the constant plane. The cases pin down
 * the tolerances: a point 0.0005 from a plane counts as on it, a direction component of 0.001
 * counts as parallel, and an axis of length 1.0004 passes as unit length while 1.01 does not.
 */
#include "engine/math/geom_tests.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// Normal (0, 0, 1) at distance 0, so a point's signed distance is just its z and front means z >
// 0.
const Plane GROUND(Vector3d(0, 0, 1), 0.0);

TEST(GeomTest, ClassifySegment) {
  struct Case {
    double zp, zq;
    PlaneClassification segment, p, q;
  };
  // An end within 0.0005 of the plane is coplanar and the segment takes the side of the other end;
  // both ends coplanar make the segment coplanar, and only ends on opposite sides make it
  // straddle.
  const std::vector<Case> cases = {
      {0.0005, -0.5, CP_BACK, CP_COPLANAR, CP_BACK},
      {0.5, -0.5, CP_STRADDLE, CP_FRONT, CP_BACK},
      {-0.5, 0.5, CP_STRADDLE, CP_BACK, CP_FRONT},
      {0.5, 0.0, CP_FRONT, CP_FRONT, CP_COPLANAR},
      {0.0, 0.0005, CP_COPLANAR, CP_COPLANAR, CP_COPLANAR},
      {-1, -2, CP_BACK, CP_BACK, CP_BACK},
      {1, 2, CP_FRONT, CP_FRONT, CP_FRONT},
  };
  for (const Case& c : cases) {
    PlaneClassification cp, cq;
    EXPECT_EQ(classify_linesegment_against_plane(Vector3d(0, 0, c.zp), Vector3d(1, 1, c.zq), GROUND, cp, cq),
              c.segment);
    EXPECT_EQ(cp, c.p);
    EXPECT_EQ(cq, c.q);
  }
}

TEST(GeomTest, SegmentPlaneIntersectionAtTheEnds) {
  struct Case {
    double zp, zq;
    bool strict, within;
  };
  // strict decides whether an end lying on the plane counts as a hit: it does with strict false
  // and does not with strict true, while a crossing strictly between the ends counts either way.
  const std::vector<Case> cases = {
      {0, -1, false, true}, {0, -1, true, false}, {1, 0, false, true},
      {1, 0, true, false},  {1, -1, true, true},  {2, 1, false, false},
  };
  for (const Case& c : cases) {
    const auto hit =
        determine_linesegment_plane_intersection(Vector3d(0, 0, c.zp), Vector3d(0, 0, c.zq), GROUND, c.strict);
    EXPECT_EQ(hit.within, c.within) << c.zp << " " << c.zq << " " << c.strict;
  }
  // The segment falls from z = 1 to z = -1 while x runs from 2 to 4, so it meets the plane
  // halfway, at x = 3.
  const auto mid = determine_linesegment_plane_intersection(Vector3d(2, 0, 1), Vector3d(4, 0, -1), GROUND, true);
  EXPECT_DOUBLE_EQ(mid.point.x, 3);
  // Both ends at z = 1 give a direction perpendicular to the normal, and the call throws rather
  // than returning a point.
  EXPECT_EQ(test::message_of(
                [] { determine_linesegment_plane_intersection(Vector3d(0, 0, 1), Vector3d(5, 0, 1), GROUND, false); }),
            "n . v == 0");
  // t is measured in units of the direction: 4 + 2 × (-2) = 0, so t = 2.
  const auto line = determine_line_plane_intersection(Vector3d(0, 0, 4), Vector3d(0, 0, -2), GROUND);
  EXPECT_DOUBLE_EQ(line.t, 2);
}

TEST(GeomTest, LineBoxIntersection) {
  const AABB box(Vector3d(0, 0, 0), Vector3d(2, 2, 2));
  struct Case {
    Vector3d start, direction;
    bool hit;
    double tmin, tmax;
  };
  // Each case gives the entry and exit parameters along the line; start (-1, 1, 1) moving along +x
  // reaches x = 0 at t = 1 and x = 2 at t = 3. Negative t is allowed, so a line pointing away from
  // the box still hits it behind the start.
  const std::vector<Case> cases = {
      {{-1, 1, 1}, {1, 0, 0}, true, 1, 3},
      {{-1, 0, 1}, {1, 0, 0}, false, 0, 0},     // on the y = min face: not strictly inside
      {{1, 1, -2}, {0, 0, 2}, true, 1, 2},      // parallel in x and y, inside both
      {{-1, 1, 1}, {0.001, 0, 0}, false, 0, 0}, // |d.x| = 0.001 counts as parallel, start outside x
      {{1, 1, 1}, {0.001, 0, 0}, true, -2147483648.0, 2147483647.0},
      {{-1, 3, 1}, {1, 0, 0}, false, 0, 0},
      {{-1, -1, 1}, {1, 1, 0}, true, 1, 3},
      {{-1, 1, 1}, {-1, 0, 0}, true, -3, -1},
  };
  for (const Case& c : cases) {
    // A start inside the box with every component treated as parallel leaves nothing to narrow the
    // interval, so it comes back with the bounds the fifth case lists.
    const auto result = determine_line_aabb_intersection(box, c.start, c.direction);
    // ASSERT returns from the test on a mismatch, so the dereferences below never touch an empty
    // result.
    ASSERT_EQ(result.has_value(), c.hit) << c.start << c.direction;
    if (c.hit) {
      EXPECT_DOUBLE_EQ(result->first, c.tmin);
      EXPECT_DOUBLE_EQ(result->second, c.tmax);
    }
  }
}

TEST(GeomTest, LineSphereIntersection) {
  // From x = -3, entering at x = -1 and leaving at x = 1 gives t = 2 and t = 4.
  const auto through = determine_line_sphere_intersection(Vector3d(0, 0, 0), 1, Vector3d(-3, 0, 0), Vector3d(1, 0, 0));
  ASSERT_TRUE(through);
  EXPECT_DOUBLE_EQ(through->first, 2);
  EXPECT_DOUBLE_EQ(through->second, 4);
  // A line at y = 1 only touches the sphere, and that tangent case counts as no intersection, like
  // the clear miss at y = 2.
  EXPECT_FALSE(determine_line_sphere_intersection(Vector3d(0, 0, 0), 1, Vector3d(-3, 1, 0), Vector3d(1, 0, 0)));
  EXPECT_FALSE(determine_line_sphere_intersection(Vector3d(0, 0, 0), 1, Vector3d(-3, 2, 0), Vector3d(1, 0, 0)));
}

TEST(GeomTest, AxialPlane) {
  // Two points that differ only along the axis span no plane with it, so nothing comes back.
  EXPECT_FALSE(make_axial_plane(Vector3d(1, 1, 1), Vector3d(1, 1, 6), Vector3d(0, 0, 1)));
  // The plane holds the base line along x and the up axis z; it comes out with b = -1 and d = 0.
  const auto wall = make_axial_plane(Vector3d(0, 0, 0), Vector3d(2, 0, 0), Vector3d(0, 0, 1));
  ASSERT_TRUE(wall);
  EXPECT_DOUBLE_EQ(wall->b(), -1);
  EXPECT_DOUBLE_EQ(wall->d(), 0);
}

TEST(GeomTest, EdgeCrossing) {
  const Vector3d e0(0, 0, 0), e1(2, 0, 0);
  struct Case {
    Vector3d p, q, e0, e1;
    bool crosses;
    double x;
  };
  // Points exactly at either end of the edge count as crossed. A segment that stops short or runs
  // nearly parallel does not, and an edge running along z gives no crossing even though pq passes
  // through its lower end.
  const std::vector<Case> cases = {
      {{1, -1, 0}, {1, 1, 0}, e0, e1, true, 1},
      {{3, -1, 0}, {3, 1, 0}, e0, e1, false, 0},               // beyond e1
      {{-1, -1, 0}, {-1, 1, 0}, e0, e1, false, 0},             // before e0
      {{0, -1, 0}, {0, 1, 0}, e0, e1, true, 0},                // exactly at e0
      {{2, -1, 0}, {2, 1, 0}, e0, e1, true, 2},                // exactly at e1
      {{1, -1, 0}, {1, -0.5, 0}, e0, e1, false, 0},            // stops short of the wall
      {{0, -1, 0}, {2, -1.0005, 0}, e0, e1, false, 0},         // runs parallel to the wall
      {{1, -1, 0}, {1, 1, 0}, {1, 0, 0}, {1, 0, 3}, false, 0}, // vertical edge
  };
  for (const Case& c : cases) {
    const auto x = determine_edge_crossing(c.p, c.q, c.e0, c.e1);
    ASSERT_EQ(x.has_value(), c.crosses) << c.p << c.q;
    if (c.crosses) {
      EXPECT_NEAR(x->x, c.x, 1e-12);
    }
  }
}

TEST(GeomTest, RotateAboutAxis) {
  // The angle is in degrees: 90 turns x onto y about z.
  const Vector3d r = rotate_about_axis(Vector3d(1, 0, 0), Vector3d(0, 0, 1), 90);
  EXPECT_NEAR(r.x, 0, 1e-9);
  EXPECT_NEAR(r.y, 1, 1e-9);
  EXPECT_NEAR(r.z, 0, 1e-9);
  // The axis length is checked against 1 with a tolerance: 1.01 is refused, 1.0004 passes.
  EXPECT_EQ(test::message_of([] { rotate_about_axis(Vector3d(1, 0, 0), Vector3d(0, 0, 1.01), 90); }),
            "The axis of rotation must be normalized");
  EXPECT_NO_THROW(rotate_about_axis(Vector3d(1, 0, 0), Vector3d(0, 0, 1.0004), 90));
}

} // namespace
} // namespace korv
