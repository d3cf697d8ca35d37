// Rigid-body transforms as 3×4 row-major matrices: a rotation block and a translation column.
// Matrices that are shared (held by RBTMatrixPtr) are never changed: every operation that could
// change one makes a new matrix instead.
#pragma once

#include "engine/math/vector3.h"

#include <array>
#include <memory>
#include <vector>

namespace korv {

class RBTMatrix;
using RBTMatrixPtr = std::shared_ptr<const RBTMatrix>;

// Rows (m0 m1 m2 m3), (m4 m5 m6 m7), (m8 m9 m10 m11); the implied fourth row is (0, 0, 0, 1).
class RBTMatrix {
public:
  // All twelve entries 0.
  RBTMatrix() = default;
  explicit RBTMatrix(const std::array<double, 12>& entries) : m_entries(entries) {}

  // A rotation by angle (radians, counter-clockwise looking down the axis towards the origin)
  // about the axis, then the translation. An axis of squared length within 1e-10 of 1 is used as
  // it is, a longer or shorter one is normalised; one of squared length at most 1e-6 is refused.
  static RBTMatrixPtr from_axis_angle_translation(const Vector3d& axis, double angle, const Vector3d& translation);
  static RBTMatrixPtr identity();
  static RBTMatrixPtr zeros();
  static RBTMatrixPtr copy(const RBTMatrix& m);
  // The rigid inverse [Rᵀ | −Rᵀ t].
  static RBTMatrixPtr inverse(const RBTMatrix& m);

  // The value forms of the above, for code that works on matrices it owns.
  static RBTMatrix identity_value();
  RBTMatrix inverse_value() const;

  double operator[](int i) const { return m_entries[i]; }
  double& operator[](int i) { return m_entries[i]; }
  double at(int row, int column) const { return m_entries[row * 4 + column]; }

  Vector3d translation() const { return Vector3d(m_entries[3], m_entries[7], m_entries[11]); }
  void set_translation(const Vector3d& t);

  // m[i] += factor × other[i] for all twelve entries.
  void add_scaled(double factor, const RBTMatrix& other);

  // R p + t.
  Vector3d transform_point(const Vector3d& p) const;
  // Rᵀ v: the rotation of the inverse applied to a direction.
  Vector3d inverse_rotate(const Vector3d& v) const;

  // The sixteen entries in OpenGL's column-major order (for glMultMatrixd and glLoadMatrixd).
  std::vector<double> rep() const;

private:
  std::array<double, 12> m_entries{};
};

// [Ra Rb | Ra tb + ta].
RBTMatrix operator*(const RBTMatrix& a, const RBTMatrix& b);

// The held pointer is replaced by a new matrix a × b; the old matrix stays as its other holders see it.
RBTMatrixPtr& operator*=(RBTMatrixPtr& a, const RBTMatrix& b);

} // namespace korv
