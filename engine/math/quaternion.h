// Quaternions for blending rotations, and rigid-body transforms held as a unit rotation quaternion
// plus a translation, with their conversions to and from RBTMatrix.
#pragma once

#include "engine/math/rbt_matrix.h"
#include "engine/math/vector3.h"

#include <memory>

namespace korv {

// w + xi + yj + zk; a rotation by φ about the unit axis a is (cos φ/2, a sin φ/2).
struct Quaternion {
  double w = 0, x = 0, y = 0, z = 0;

  Quaternion() = default;
  Quaternion(double w_, double x_, double y_, double z_) : w(w_), x(x_), y(y_), z(z_) {}

  // Divides the quaternion in place by its norm; refused below a norm of 1e-10.
  Quaternion& normalize();
};

inline Quaternion operator+(const Quaternion& a, const Quaternion& b) {
  return Quaternion(a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Quaternion operator*(double s, const Quaternion& q) { return Quaternion(s * q.w, s * q.x, s * q.y, s * q.z); }
inline Quaternion operator-(const Quaternion& q) { return Quaternion(-q.w, -q.x, -q.y, -q.z); }
// The four-component dot product.
inline double dot(const Quaternion& a, const Quaternion& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

// Spherical interpolation of two unit quaternions, q1 weighted by t and q2 by 1 - t (t = 1 gives
// q1), along the shorter arc. A t outside [0, 1] gives the nearer end unchanged.
Quaternion slerp(double t, const Quaternion& q1, Quaternion q2);

class RBTQuaternion;
using RBTQuaternionPtr = std::shared_ptr<RBTQuaternion>;

// A rigid-body transform as a unit rotation quaternion and a translation.
class RBTQuaternion {
public:
  // The rotation must have unit length within 1e-10 (in its squared norm).
  RBTQuaternion(const Quaternion& rotation, const Vector3d& translation);

  const Quaternion& rotation() const { return m_rotation; }
  const Vector3d& translation() const { return m_translation; }

  // The quaternion of the matrix's rotation block (not normalised again, so a block that is not
  // orthonormal fails the unit check) and its translation.
  static RBTQuaternionPtr from_rbt_matrix(const RBTMatrix& m);
  static RBTMatrixPtr to_rbt_matrix(const RBTQuaternion& q);

  // Rotation slerp(t, p, q), translation t p + (1 - t) q.
  static RBTQuaternionPtr interpolate(double t, const RBTQuaternion& p, const RBTQuaternion& q);

private:
  Quaternion m_rotation;
  Vector3d m_translation;
};

} // namespace korv
