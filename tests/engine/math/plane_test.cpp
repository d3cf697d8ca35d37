/*
 * Checks that the Plane and AABB constructors normalise or refuse their input. The normal is
 * scaled to unit length with d scaled alongside. Non-finite or overflowing values, near-zero
 * normals and boxes without strictly increasing bounds throw. message_of returns the thrown
 * message, or "no exception" when the call returns normally.
 */
#include "engine/math/aabb.h"
#include "engine/math/plane.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::message_of;

TEST(PlaneTest, ConstructorsNormalise) {
  // A normal of length 2 divides both values: c = 2 / 2 and d = 4 / 2.
  const Plane p(Vector3d(0, 0, 2), 4.0);
  EXPECT_EQ(p.c(), 1);
  EXPECT_EQ(p.d(), 2);
  // From a normal and a point, d is the unit normal dotted with the point: (0, 1, 0) · (7, 2, 9) =
  // 2.
  const Plane q(Vector3d(0, 3, 0), Vector3d(7, 2, 9));
  EXPECT_EQ(q.b(), 1);
  EXPECT_EQ(q.d(), 2);
  const Plane r(1, 1, 0, 0);
  EXPECT_DOUBLE_EQ(r.normal().length(), 1);
}

TEST(PlaneTest, ZeroNormalIsAnInvalidParameter) {
  // A normal of length 1e-10 is refused while 1.1e-10 passes, so the cut-off lies between them.
  for (const Vector3d& n : {Vector3d(0, 0, 0), Vector3d(1e-10, 0, 0)}) {
    EXPECT_EQ(message_of<InvalidParameterException>([&] { Plane p(n, 1.0); }),
              "Invalid Parameter: The plane's normal must be non-zero");
  }
  EXPECT_NO_THROW(Plane(Vector3d(1.1e-10, 0, 0), 1.0));
}

TEST(PlaneTest, NonFiniteNormalOrDistanceIsAnInvalidParameter) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string refused = "Invalid Parameter: The plane's normal and distance must be finite numbers";
  struct Case {
    double a, b, c, d;
    std::string message;
  };
  // The accepted cases stay in range: 1e150 and 1e150 give a finite length near 1.41e150, and
  // 1e299 / 1e-9 = 1e308 is still below the largest double.
  const std::vector<Case> cases = {
      {inf, 0, 0, 0, refused},
      {0, nan, 1, 0, refused},
      {0, 0, -inf, 5, refused},
      {0, 0, 1, inf, refused},
      {0, 0, 1, nan, refused},
      // The length of a finite normal overflows: it is no finite number either.
      {1e200, 1e200, 0, 0, refused},
      // d divided by a short normal overflows.
      {1e-9, 0, 0, 1e300, refused},
      {1e150, 1e150, 0, 1e300, "no exception"},
      {0, 0, 1e-9, 1e299, "no exception"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of([&] { Plane(c.a, c.b, c.c, c.d); }), c.message)
        << c.a << ' ' << c.b << ' ' << c.c << ' ' << c.d;
  }
  // A triangle with a coordinate of 1e308 has a normal whose length overflows.
  const Vector3d p(0, 1e308, 0), q(16, 7.5, 8), r(0, 7.5, 8);
  EXPECT_EQ(message_of([&] { Plane(cross(q - p, r - p), p); }), refused);
}

TEST(PlaneTest, ClassifyPoint) {
  const Plane p(Vector3d(0, 0, 1), 0.0);
  struct Case {
    double z;
    PlaneClassification side;
  };
  // Points closer than 0.001 to the plane are coplanar; at exactly 0.001 they already take a side.
  const std::vector<Case> cases = {{0.5, CP_FRONT},        {-0.5, CP_BACK},   {0.0009, CP_COPLANAR},
                                   {-0.0009, CP_COPLANAR}, {0.001, CP_FRONT}, {-0.001, CP_BACK}};
  for (const Case& c : cases)
    EXPECT_EQ(p.classify_point(Vector3d(3, 4, c.z)), c.side) << c.z;
}

TEST(AABBTest, Invariant) {
  EXPECT_NO_THROW(AABB(Vector3d(0, 0, 0), Vector3d(1, 1, 1)));
  // Each max coordinate must exceed its min, so a bound that is equal on any single axis is
  // refused, as is a smaller one.
  for (const Vector3d& max : {Vector3d(0, 1, 1), Vector3d(1, 0, 1), Vector3d(1, 1, 0), Vector3d(1, 1, -1)}) {
    EXPECT_EQ(message_of([&] { AABB(Vector3d(0, 0, 0), max); }),
              "The minimum bound is not strictly less than the maximum bound");
  }
}

} // namespace
} // namespace korv
