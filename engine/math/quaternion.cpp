/*
 * Implements quaternion normalisation and slerp, and the rigid-body transform that converts to and
 * from RBTMatrix through its rotation block. Interpolation blends the rotation by slerp and the
 * translation linearly.
 */
#include "engine/math/quaternion.h"

#include "engine/util/exception.h"

#include <cmath>

namespace korv {

Quaternion& Quaternion::normalize() {
  const double norm = std::sqrt(w * w + x * x + y * y + z * z);
  if (norm < 1e-10) throw Exception("Unable to normalize quaternion: too close to zero");
  const double inverse = 1 / norm;
  w *= inverse;
  x *= inverse;
  y *= inverse;
  z *= inverse;
  return *this;
}

Quaternion slerp(double t, const Quaternion& q1In, Quaternion q2) {
  // An out-of-range t returns the end its weight approaches: q2 below 0 and q1 above 1.
  if (t < 0) return q2;
  if (t > 1) return q1In;
  Quaternion q1 = q1In;
  double c = dot(q1, q2);
  // q and −q are the same rotation, so flipping q1 when the dot product is negative makes the
  // blend take the shorter arc.
  if (c < 0) {
    q1 = -q1;
    c = -c;
  }
  // When c is within 0.001 of 1 the rotations are nearly equal and sin θ is close to zero, so a
  // normalised linear blend replaces the sine-weighted form.
  if (std::fabs(c - 1) > 0.001) {
    const double theta = std::acos(c);
    // Weights sin(tθ) on q1 and sin((1−t)θ) on q2, so t = 1 gives q1.
    return (1 / std::sin(theta)) * (std::sin((1 - t) * theta) * q2 + std::sin(t * theta) * q1);
  }
  Quaternion blend = t * q1 + (1 - t) * q2;
  return blend.normalize();
}

RBTQuaternion::RBTQuaternion(const Quaternion& rotation, const Vector3d& translation)
    : m_rotation(rotation), m_translation(translation) {
  // The squared norm is checked, so the tolerance applies to |q|² rather than |q|.
  if (std::fabs(dot(rotation, rotation) - 1) > 1e-10) {
    throw Exception("RBTQuaternion: The quaternion rotation component must be of unit length");
  }
}

RBTQuaternionPtr RBTQuaternion::from_rbt_matrix(const RBTMatrix& m) {
  const double m00 = m.at(0, 0), m01 = m.at(0, 1), m02 = m.at(0, 2);
  const double m10 = m.at(1, 0), m11 = m.at(1, 1), m12 = m.at(1, 2);
  const double m20 = m.at(2, 0), m21 = m.at(2, 1), m22 = m.at(2, 2);
  Quaternion q;
  const double trace = m00 + m11 + m22 + 1;
  if (trace > 1e-10) {
    const double s = 2 * std::sqrt(trace);
    // With trace + 1 positive, s = 4w and the vector part comes from off-diagonal differences; the
    // identity gives trace 4, s = 4 and q = (1,0,0,0).
    q = Quaternion(s / 4, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s);
  } else if (m00 >= m11 && m00 >= m22) {
    const double s = 2 * std::sqrt(m00 - m11 - m22 + 1);
    q = Quaternion((m21 - m12) / s, s / 4, (m10 + m01) / s, (m02 + m20) / s);
  } else if (m11 >= m22) {
    const double s = 2 * std::sqrt(m11 - m00 - m22 + 1);
    q = Quaternion((m02 - m20) / s, (m10 + m01) / s, s / 4, (m21 + m12) / s);
  } else {
    const double s = 2 * std::sqrt(m22 - m00 - m11 + 1);
    q = Quaternion((m10 - m01) / s, (m02 + m20) / s, (m21 + m12) / s, s / 4);
  }
  return std::make_shared<RBTQuaternion>(q, m.translation());
}

RBTMatrixPtr RBTQuaternion::to_rbt_matrix(const RBTQuaternion& rbtq) {
  const Quaternion& q = rbtq.m_rotation;
  const double w = q.w, x = q.x, y = q.y, z = q.z;
  const Vector3d& t = rbtq.m_translation;
  // The rotation matrix of a unit quaternion, with the translation as the fourth entry of each
  // row.
  return std::make_shared<const RBTMatrix>(
      std::array<double, 12>{1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * w * z, 2 * x * z + 2 * w * y, t.x, //
                             2 * x * y + 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * w * x, t.y, //
                             2 * x * z - 2 * w * y, 2 * y * z + 2 * w * x, 1 - 2 * x * x - 2 * y * y, t.z});
}

RBTQuaternionPtr RBTQuaternion::interpolate(double t, const RBTQuaternion& p, const RBTQuaternion& q) {
  // The translation uses the same weighting as slerp, t on p and 1 − t on q, so t = 0 yields q's
  // translation.
  return std::make_shared<RBTQuaternion>(slerp(t, p.m_rotation, q.m_rotation),
                                         t * p.m_translation + (1 - t) * q.m_translation);
}

} // namespace korv
