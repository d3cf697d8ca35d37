// Planes n . p = d with a unit normal, and the side codes every plane classification uses.
#pragma once

#include "engine/math/vector3.h"

namespace korv {

// Side of a point, segment or polygon against a plane.
enum PlaneClassification : int {
  CP_BACK = 0,
  CP_COPLANAR = 1,
  CP_FRONT = 2,
  CP_STRADDLE = 3,
};

// Points closer to a plane than this lie on it; also the tolerance of parallel tests.
constexpr double PLANE_EPSILON = 0.001;

// The points p with a*p.x + b*p.y + c*p.z = d; always stored with |(a, b, c)| = 1 and finite
// components.
class Plane {
public:
  Plane(double a, double b, double c, double d);
  Plane(const Vector3d& normal, double d);
  Plane(const Vector3d& normal, const Vector3d& point);

  double a() const { return m_a; }
  double b() const { return m_b; }
  double c() const { return m_c; }
  double d() const { return m_d; }
  Vector3d normal() const { return Vector3d(m_a, m_b, m_c); }

  // Signed distance of a point: positive in front.
  double distance_to_point(const Vector3d& p) const { return m_a * p.x + m_b * p.y + m_c * p.z - m_d; }

  // 0 behind, 1 on the plane (within 0.001), 2 in front.
  PlaneClassification classify_point(const Vector3d& p) const;

private:
  // Divides the normal and d by the normal's length; refuses a zero normal and a normal or d that
  // is not a finite number (before or after the division).
  void normalize();

  double m_a, m_b, m_c, m_d;
};

} // namespace korv
