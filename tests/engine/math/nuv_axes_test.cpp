/*
 * Checks the camera frame built from a look direction with world up fixed at +z: n is the
 * normalised look, u points to its left and v completes the frame upwards. Rotations that would
 * tilt n to or past vertical are refused and leave all three axes as they were, while accepted
 * rotations keep n perpendicular to u and v.
 */
#include "engine/math/nuv_axes.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

void expect_near(const Vector3d& a, const Vector3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}

TEST(NUVAxesTest, FrameFromLook) {
  const VerticallyConstrainedNUVAxes frame(Vector3d(2, 0, 0));
  expect_near(frame.n(), Vector3d(1, 0, 0));
  expect_near(frame.u(), Vector3d(0, 1, 0)); // to the left of the look
  expect_near(frame.v(), Vector3d(0, 0, 1));
  // A zero look and looks along world up all throw the normalisation error.
  for (const Vector3d& look : {Vector3d(0, 0, 0), Vector3d(0, 0, 1), Vector3d(0, 0, -3)}) {
    EXPECT_EQ(test::message_of([&] { VerticallyConstrainedNUVAxes bad(look); }),
              "Unable to normalize vector: too close to zero");
  }
}

TEST(NUVAxesTest, Rotations) {
  struct Case {
    const char* name;
    int axis; // 0: world up, 1: the frame's own u, 2: the frame's own n
    double angle;
    Vector3d n; // expected look afterwards
  };
  const double s = std::sqrt(0.5);
  // A positive angle about u tilts n downwards; -89.99 degrees is already close enough to vertical
  // to be refused.
  const std::vector<Case> cases = {
      {"turn left", 0, 90, {0, 1, 0}},
      {"tilt down 45", 1, 45, {s, 0, -s}},
      {"tilt up 45", 1, -45, {s, 0, s}},
      {"tilt towards straight up is refused", 1, -89.99, {1, 0, 0}},
      {"tilt past vertical is refused", 1, -120, {1, 0, 0}},
      {"tilt straight down is refused", 1, 90, {1, 0, 0}},
      {"roll about own n keeps n", 2, 30, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    VerticallyConstrainedNUVAxes frame(Vector3d(1, 0, 0));
    const Vector3d up(0, 0, 1);
    // The axis is read from a fresh frame, so the u and n cases rotate about the unrotated (0, 1,
    // 0) and (1, 0, 0).
    const Vector3d& axis = c.axis == 0 ? up : (c.axis == 1 ? frame.u() : frame.n());
    frame.rotate(axis, c.angle);
    SCOPED_TRACE(c.name);
    expect_near(frame.n(), c.n);
    EXPECT_NEAR(frame.n() * frame.u(), 0, 1e-9);
    EXPECT_NEAR(frame.n() * frame.v(), 0, 1e-9);
  }
}

TEST(NUVAxesTest, RefusedTiltKeepsAllAxes) {
  VerticallyConstrainedNUVAxes frame(Vector3d(1, 0, 0));
  frame.rotate(frame.u(), -89.99);
  expect_near(frame.n(), Vector3d(1, 0, 0));
  expect_near(frame.u(), Vector3d(0, 1, 0));
  expect_near(frame.v(), Vector3d(0, 0, 1));
}

TEST(NUVAxesTest, TiltAboutOwnUKeepsU) {
  VerticallyConstrainedNUVAxes frame(Vector3d(1, 0, 0));
  frame.rotate(frame.u(), 30);
  expect_near(frame.u(), Vector3d(0, 1, 0));
  // v keeps a positive z after a 30 degree tilt, so the frame is not flipped upside down.
  EXPECT_GT(frame.v().z, 0);
}

} // namespace
} // namespace korv
