/*
 * Checks RBTMatrix, a rigid-body transform held as the 12 entries of a 3 × 4 matrix, read row by
 * row, with the translation in entries 3, 7 and 11. Matrices are built from an axis, an angle in
 * radians and a translation, then inverted, multiplied, scaled and summed. rep() widens them to a
 * column-major 4 × 4 array. The factory functions hand out RBTMatrixPtr handles, which the tests
 * dereference before comparing.
 */
#include "engine/math/rbt_matrix.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korv {
namespace {

const double PI = 3.141592653589793;

// Compares entry by entry through operator[], to within 1e-12 unless a tolerance is given.
void expect_matrix_near(const RBTMatrix& actual, const std::array<double, 12>& expected, double tolerance = 1e-12) {
  for (int i = 0; i < 12; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

TEST(RBTMatrixTest, AxisAngleMatrices) {
  struct Case {
    Vector3d axis;
    double angle;
    Vector3d translation;
    std::array<double, 12> expected;
  };
  // Entries read row by row; in the first case the rows (0, -1, 0) and (1, 0, 0) send x to y and y
  // to -x.
  const std::vector<Case> cases = {
      // A long axis is normalised; a quarter turn about z takes x to y.
      {{0, 0, 2}, PI / 2, {0, 0, 0}, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
      {{1, 0, 0}, PI / 2, {1, 2, 3}, {1, 0, 0, 1, 0, 0, -1, 2, 0, 1, 0, 3}},
      {{0, 1, 0}, PI, {0, 0, 0}, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0}},
      {{0, 0, 1}, 0, {4, 5, 6}, {1, 0, 0, 4, 0, 1, 0, 5, 0, 0, 1, 6}},
      // Squared length 0.5 is normalised.
      {{0, 0, std::sqrt(0.5)}, PI / 2, {0, 0, 0}, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    expect_matrix_near(*RBTMatrix::from_axis_angle_translation(c.axis, c.angle, c.translation), c.expected);
  }
}

TEST(RBTMatrixTest, NearlyUnitAxisIsUsedAsItIs) {
  // Squared length 1 + 5e-11: within tolerance, so the entries carry the axis's own scale.
  const double z = std::sqrt(1 + 5e-11);
  const RBTMatrixPtr m = RBTMatrix::from_axis_angle_translation(Vector3d(0, 0, z), PI, Vector3d());
  // Entry 10 is the z, z element; it is compared exactly, so z must be used without being
  // normalised.
  EXPECT_EQ((*m)[10], std::cos(PI) + (1 - std::cos(PI)) * z * z);
}

TEST(RBTMatrixTest, ZeroAxisIsRefused) {
  // Axes of length 1e-3 and 1e-4 are refused just like the zero axis.
  for (const Vector3d& axis : {Vector3d(0, 0, 0), Vector3d(0, 0, 1e-3), Vector3d(1e-4, 0, 0)}) {
    EXPECT_EQ(test::message_of([&] { RBTMatrix::from_axis_angle_translation(axis, 1, Vector3d()); }),
              "RBTMatrix::from_axis_angle_translation: Can't rotate about a zero-length axis");
  }
}

TEST(RBTMatrixTest, RepIsColumnMajor) {
  RBTMatrix m = RBTMatrix::identity_value();
  m.set_translation(Vector3d(1, 2, 3));
  // rep() appends the bottom row (0, 0, 0, 1) and lists the columns in turn, so the translation
  // lands in positions 12 to 14.
  EXPECT_EQ(m.rep(), (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
  // The 12 values fill rows, so rep() reads 1, 5, 9 down the first column.
  const RBTMatrix r({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(r.rep(), (std::vector<double>{1, 5, 9, 0, 2, 6, 10, 0, 3, 7, 11, 0, 4, 8, 12, 1}));
}

TEST(RBTMatrixTest, InverseTimesMatrixIsIdentity) {
  const std::vector<RBTMatrixPtr> matrices = {
      RBTMatrix::from_axis_angle_translation(Vector3d(1, 2, 3), 0.7, Vector3d(4, -5, 6)),
      RBTMatrix::from_axis_angle_translation(Vector3d(0, 0, 1), PI, Vector3d(1, 0, 0)),
      RBTMatrix::from_axis_angle_translation(Vector3d(-1, 1, 0), -2.5, Vector3d(0, 0, 0)),
      RBTMatrix::identity(),
  };
  const std::array<double, 12> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  for (const RBTMatrixPtr& m : matrices) {
    // Both orders must give the identity, including for a half turn and for the identity itself.
    expect_matrix_near(*RBTMatrix::inverse(*m) * *m, identity);
    expect_matrix_near(*m * *RBTMatrix::inverse(*m), identity);
  }
}

TEST(RBTMatrixTest, ProductRotatesTheOtherTranslation) {
  const RBTMatrixPtr a = RBTMatrix::from_axis_angle_translation(Vector3d(0, 0, 1), PI / 2, Vector3d(10, 0, 0));
  const RBTMatrixPtr b = RBTMatrix::from_axis_angle_translation(Vector3d(0, 0, 1), 0, Vector3d(1, 0, 0));
  // The product applies b first: the quarter turn of a sends the (1, 0, 0) of b to (0, 1, 0), then
  // the (10, 0, 0) of a is added.
  const Vector3d t = (*a * *b).translation();
  EXPECT_NEAR(t.x, 10, 1e-12);
  EXPECT_NEAR(t.y, 1, 1e-12);
  EXPECT_NEAR(t.z, 0, 1e-12);
}

TEST(RBTMatrixTest, ProductAssignmentLeavesTheSharedMatrixAlone) {
  const RBTMatrixPtr shared = RBTMatrix::from_axis_angle_translation(Vector3d(0, 0, 1), 0, Vector3d(1, 0, 0));
  RBTMatrixPtr held = shared;
  // held and shared start as the same pointer; the product must go to a new matrix, so held shows
  // x = 2 while shared keeps x = 1.
  held *= *shared;
  EXPECT_EQ(held->translation().x, 2);
  EXPECT_EQ(shared->translation().x, 1);
}

TEST(RBTMatrixTest, AddScaledAndZeros) {
  RBTMatrix sum = *RBTMatrix::zeros();
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(sum[i], 0);
  // add_scaled adds each entry times the scale: 0.5 × identity plus 2 × all ones gives 2.5 on the
  // diagonal and 2 elsewhere, translation included.
  sum.add_scaled(0.5, RBTMatrix::identity_value());
  sum.add_scaled(2, RBTMatrix({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  expect_matrix_near(sum, {2.5, 2, 2, 2, 2, 2.5, 2, 2, 2, 2, 2.5, 2});
}

} // namespace
} // namespace korv
