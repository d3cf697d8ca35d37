/*
 * Checks unit quaternions, slerp and rigid-body transforms made of a rotation quaternion and a
 * translation, including conversion to and from RBTMatrix. slerp(t, q1, q2) returns q2 at t = 0
 * and q1 at t = 1, returns the ends for t outside [0, 1] and blends nearly equal rotations
 * linearly. RBTQuaternion::interpolate weights its arguments the same way. Since q and −q are one
 * rotation, most comparisons go through expect_same_rotation.
 */
#include "engine/math/quaternion.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korv {
namespace {

const double PI = 3.141592653589793;

void expect_quaternion_near(const Quaternion& a, const Quaternion& b, double tolerance = 1e-9) {
  EXPECT_NEAR(a.w, b.w, tolerance);
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The same rotation: q or −q.
void expect_same_rotation(const Quaternion& a, const Quaternion& b) { EXPECT_NEAR(std::fabs(dot(a, b)), 1, 1e-9); }

// Builds the unit quaternion (cos(θ/2), sin(θ/2)·axis) for an angle θ in radians, normalising a
// copy of the axis first.
Quaternion about(const Vector3d& axis, double angle) {
  Vector3d a = axis;
  a.normalize();
  const double s = std::sin(angle / 2);
  return Quaternion(std::cos(angle / 2), a.x * s, a.y * s, a.z * s);
}

TEST(QuaternionTest, Normalize) {
  // Length 5 scales (3, 4) to (0.6, 0.8).
  Quaternion q(0, 3, 0, 4);
  q.normalize();
  expect_quaternion_near(q, Quaternion(0, 0.6, 0, 0.8));
  // A length of 1e-11 is too short to normalise and throws.
  EXPECT_EQ(test::message_of([] { Quaternion(1e-11, 0, 0, 0).normalize(); }),
            "Unable to normalize quaternion: too close to zero");
}

TEST(QuaternionTest, SlerpEnds) {
  const Quaternion q1 = about(Vector3d(0, 0, 1), 1.0);
  const Quaternion q2 = about(Vector3d(1, 0, 0), 0.5);
  struct Case {
    double t;
    Quaternion expected;
  };
  // t = 0 and below give q2, and t = 1 and above give q1, so the weight t belongs to the first
  // argument.
  for (const Case& c : std::vector<Case>{{-0.5, q2}, {0, q2}, {1, q1}, {1.5, q1}}) {
    SCOPED_TRACE(c.t);
    expect_quaternion_near(slerp(c.t, q1, q2), c.expected);
  }
  // Outside [0, 1] the end comes back exactly as given, even when q1 would be negated.
  const Quaternion far(-1, 0, 0, 0);
  const Quaternion out = slerp(1.5, far, q2);
  EXPECT_EQ(out.w, -1);
}

TEST(QuaternionTest, SlerpTakesTheShorterArc) {
  const Quaternion identity(1, 0, 0, 0);
  const Quaternion quarter = about(Vector3d(0, 0, 1), PI / 2);
  // Halfway between a quarter turn and the identity is an eighth turn, whichever sign q1 has.
  for (const Quaternion& q1 : {quarter, -quarter}) {
    const Quaternion half = slerp(0.5, q1, identity);
    expect_same_rotation(half, about(Vector3d(0, 0, 1), PI / 4));
    // The blend must also stay unit length, checked through its dot product with itself.
    EXPECT_NEAR(dot(half, half), 1, 1e-12);
  }
  // Dot product −0.5: every blend is unit length, so rigid-body blends never fail their check.
  const Quaternion a(0.5, std::sqrt(0.75), 0, 0);
  const Quaternion b(-1, 0, 0, 0);
  ASSERT_NEAR(dot(a, b), -0.5, 1e-12);
  // Steps of 0.125 are exact in binary, so t reaches 1.0 exactly and nine blends are tested.
  for (double t = 0; t <= 1.0; t += 0.125) {
    const Quaternion q = slerp(t, a, b);
    EXPECT_NEAR(dot(q, q), 1, 1e-12);
    EXPECT_NO_THROW(RBTQuaternion::interpolate(t, RBTQuaternion(a, Vector3d()), RBTQuaternion(b, Vector3d())));
  }
}

TEST(QuaternionTest, SlerpOfNearlyEqualRotationsBlendsLinearly) {
  // q and −q, and two rotations with c within 0.001 of 1, take the normalised linear blend.
  const Quaternion q = about(Vector3d(1, 1, 0), 0.3);
  const Quaternion near = about(Vector3d(1, 1, 0), 0.3 + 0.05); // c = cos(0.025) ≈ 0.99969
  for (double t : {0.0, 0.25, 0.5, 1.0}) {
    // q and −q have dot product −1, yet the blend still gives the rotation of q at every t.
    expect_same_rotation(slerp(t, q, -q), q);
    // The expected value weights near by t, matching how slerp weights its first argument, and is
    // compared to within 1e-15.
    Quaternion linear = t * near + (1 - t) * q;
    linear.normalize();
    expect_quaternion_near(slerp(t, near, q), linear, 1e-15);
  }
}

TEST(QuaternionTest, RigidBodyQuaternionNeedsUnitRotation) {
  // A rotation of length 0.5 is refused, while a unit rotation is accepted with any translation.
  EXPECT_EQ(test::message_of([] { RBTQuaternion(Quaternion(0.5, 0, 0, 0), Vector3d()); }),
            "RBTQuaternion: The quaternion rotation component must be of unit length");
  EXPECT_EQ(test::message_of([] { RBTQuaternion(Quaternion(0, 0, 1, 0), Vector3d(1, 2, 3)); }), "no exception");
}

TEST(QuaternionTest, MatrixToQuaternionBranches) {
  struct Case {
    const char* name;
    Vector3d axis;
    double angle;
    Quaternion expected;
  };
  // The identity takes the trace branch; half turns have trace + 1 = 0 and take the branch of
  // their axis.
  const std::vector<Case> cases = {
      {"identity", {0, 0, 1}, 0, {1, 0, 0, 0}},
      {"half turn about x", {1, 0, 0}, PI, {0, 1, 0, 0}},
      {"half turn about y", {0, 1, 0}, PI, {0, 0, 1, 0}},
      {"half turn about z", {0, 0, 1}, PI, {0, 0, 0, 1}},
      {"quarter turn about z", {0, 0, 1}, PI / 2, about(Vector3d(0, 0, 1), PI / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses translation (1, 2, 3), which must come through the conversion unchanged.
    const RBTMatrixPtr m = RBTMatrix::from_axis_angle_translation(c.axis, c.angle, Vector3d(1, 2, 3));
    const RBTQuaternionPtr q = RBTQuaternion::from_rbt_matrix(*m);
    expect_same_rotation(q->rotation(), c.expected);
    EXPECT_EQ(q->translation().y, 2);
  }
}

TEST(QuaternionTest, RoundTripsThroughMatrices) {
  // Half turns about each axis sit beside general rotations, including angles close to ±π and a
  // negative one.
  const std::vector<std::pair<Vector3d, double>> rotations = {{{1, 0, 0}, PI},  {{0, 1, 0}, PI},     {{0, 0, 1}, PI},
                                                              {{1, 2, 3}, 0.4}, {{-1, 0.5, 2}, 2.9}, {{0, 1, 1}, -3.0}};
  for (const auto& [axis, angle] : rotations) {
    const RBTMatrixPtr m = RBTMatrix::from_axis_angle_translation(axis, angle, Vector3d(-1, 0.5, 7));
    // Matrix → quaternion → matrix gives the matrix back.
    const RBTMatrixPtr back = RBTQuaternion::to_rbt_matrix(*RBTQuaternion::from_rbt_matrix(*m));
    // All 12 entries of the 3 × 4 matrix are compared, translation included.
    for (int i = 0; i < 12; ++i)
      EXPECT_NEAR((*back)[i], (*m)[i], 1e-9) << angle << " entry " << i;
    // Quaternion → matrix → quaternion gives the rotation back (up to sign).
    const RBTQuaternion q(about(axis, angle), Vector3d(3, 2, 1));
    const RBTQuaternionPtr again = RBTQuaternion::from_rbt_matrix(*RBTQuaternion::to_rbt_matrix(q));
    expect_same_rotation(again->rotation(), q.rotation());
    EXPECT_EQ(again->translation().x, 3);
  }
}

TEST(QuaternionTest, InterpolateBlendsTranslationLinearly) {
  // p is the identity at (10, 0, 0); q is a quarter turn about z at (0, 0, 20).
  const RBTQuaternion p(Quaternion(1, 0, 0, 0), Vector3d(10, 0, 0));
  const RBTQuaternion q(about(Vector3d(0, 0, 1), PI / 2), Vector3d(0, 0, 20));
  // With weight 0.25 on p, x = 0.25 × 10 = 2.5 and z = 0.75 × 20 = 15, and the rotation is three
  // quarters of the quarter turn of q.
  const RBTQuaternionPtr r = RBTQuaternion::interpolate(0.25, p, q);
  EXPECT_NEAR(r->translation().x, 2.5, 1e-12);
  EXPECT_NEAR(r->translation().z, 15, 1e-12);
  expect_same_rotation(r->rotation(), about(Vector3d(0, 0, 1), PI / 2 * 0.75));
}

} // namespace
} // namespace korv
