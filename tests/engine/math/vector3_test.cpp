/*
 * Exercises the Vector3d value type through gtest: arithmetic and geometric helpers, the normalize
 * threshold, the stream text form, stream input and construction from component strings. Failures
 * are checked by comparing the thrown message, captured by message_of, against exact text, so any
 * change of wording in the engine must be mirrored here.
 */
#include "engine/math/vector3.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string_view>
#include <vector>

namespace korv {
namespace {

using test::message_of;

TEST(Vector3Test, Arithmetic) {
  const Vector3d a(1, 2, 3), b(4, 5, 6);
  // With a = (1,2,3) and b = (4,5,6) the cross product is (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6,
  // -3), and a * b is the dot product 4+10+18 = 32.
  const Vector3d sum = a + b, diff = b - a, scaled = a * 2.0, crossed = cross(a, b);
  EXPECT_EQ(sum.x, 5);
  EXPECT_EQ(sum.z, 9);
  EXPECT_EQ(diff.y, 3);
  EXPECT_EQ(scaled.z, 6);
  EXPECT_EQ(a * b, 32);
  EXPECT_EQ(crossed.x, -3);
  EXPECT_EQ(crossed.y, 6);
  EXPECT_EQ(crossed.z, -3);
  EXPECT_DOUBLE_EQ(distance(Vector3d(0, 0, 0), Vector3d(3, 4, 0)), 5);
  // Projecting (2,3,0) onto the x axis keeps only its x part, (2,0,0); projecting (2,3,4) onto the
  // plane with normal (0,0,5) drops the z part, so the normal's length must not matter.
  const Vector3d projected = project_onto(Vector3d(2, 3, 0), Vector3d(2, 0, 0));
  EXPECT_DOUBLE_EQ(projected.x, 2);
  EXPECT_DOUBLE_EQ(projected.y, 0);
  const Vector3d perpendicular = project_onto_plane(Vector3d(2, 3, 4), Vector3d(0, 0, 5));
  EXPECT_DOUBLE_EQ(perpendicular.z, 0);
  EXPECT_DOUBLE_EQ(perpendicular.y, 3);
}

TEST(Vector3Test, NormalizeAtTheThreshold) {
  // Pins the limit: a length of exactly 1e-10 is still accepted, while anything shorter, down to
  // the zero vector, is refused with the same message.
  Vector3d v(1e-10, 0, 0);
  v.normalize();
  EXPECT_DOUBLE_EQ(v.x, 1);
  Vector3d small(0.99e-10, 0, 0);
  EXPECT_EQ(message_of([&] { small.normalize(); }), "Unable to normalize vector: too close to zero");
  Vector3d zero;
  EXPECT_EQ(message_of([&] { zero.normalize(); }), "Unable to normalize vector: too close to zero");
  Vector3d w(0, 3, 4);
  // (0,3,4) has length 5, so the normalized result must have length 1.
  EXPECT_DOUBLE_EQ(w.normalize().length(), 1);
}

TEST(Vector3Test, TextOutputUsesSixSignificantDigits) {
  struct Case {
    Vector3d v;
    std::string text;
  };
  // Output uses six significant digits: 1234567 becomes 1.23457e+06, 3.14159265 becomes 3.14159,
  // and negative zero keeps its sign as -0.
  const std::vector<Case> cases = {
      {{1, 2, 3}, "( 1 2 3 )"},
      {{0.5, -1.25, 1234567}, "( 0.5 -1.25 1.23457e+06 )"},
      {{1e-05, -0.0, 3.14159265}, "( 1e-05 -0 3.14159 )"},
  };
  for (const Case& c : cases) {
    std::ostringstream os;
    os << c.v;
    EXPECT_EQ(os.str(), c.text);
  }
}

TEST(Vector3Test, StreamInput) {
  // Both round and square brackets are accepted as delimiters, and the reader must cope with a
  // noskipws stream and leave that flag as it found it.
  std::istringstream in("( 1 2.5 -3 ) [ 4 5 6 ]");
  in >> std::noskipws;
  Vector3d a, b;
  in >> a >> b;
  ASSERT_TRUE(in);
  EXPECT_EQ(a.y, 2.5);
  EXPECT_EQ(b.x, 4);
  EXPECT_EQ(b.z, 6);
  EXPECT_FALSE(in.flags() & std::ios::skipws) << "format flags restored";

  // A non-numeric component puts the stream into the failed state rather than throwing.
  std::istringstream bad("( 1 x 3 )");
  Vector3d c;
  bad >> c;
  EXPECT_TRUE(bad.fail());
}

TEST(Vector3Test, FromComponentStrings) {
  struct Case {
    std::vector<std::string_view> components;
    std::string message; // empty: accepted
  };
  // Exactly three components are needed and each must be a whole number string: a trailing blank,
  // the word inf or an empty string is refused, while exponent notation such as 3e2 = 300 is
  // taken.
  const std::vector<Case> cases = {
      {{"1", "-2.5", "3e2"}, ""},
      {{"1", "2"}, "Incorrect number of vector components"},
      {{"1", "2", "3", "4"}, "Incorrect number of vector components"},
      {{}, "Incorrect number of vector components"},
      {{"1", "2 ", "3"}, "One of the vector components is not a number"},
      {{"1", "inf", "3"}, "One of the vector components is not a number"},
      {{"1", "", "3"}, "One of the vector components is not a number"},
  };
  for (const Case& c : cases) {
    if (c.message.empty()) {
      const Vector3d v(c.components);
      EXPECT_EQ(v.x, 1);
      EXPECT_EQ(v.y, -2.5);
      EXPECT_EQ(v.z, 300);
    } else {
      EXPECT_EQ(message_of([&] { Vector3d v(c.components); }), c.message);
    }
  }
}

} // namespace
} // namespace korv
