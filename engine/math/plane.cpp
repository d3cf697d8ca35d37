#include "engine/math/plane.h"

#include <cmath>

namespace korv {

namespace {

const char* const NOT_FINITE = "The plane's normal and distance must be finite numbers";

} // namespace

Plane::Plane(double a, double b, double c, double d) : m_a(a), m_b(b), m_c(c), m_d(d) { normalize(); }

Plane::Plane(const Vector3d& normal, double d) : Plane(normal.x, normal.y, normal.z, d) {}

Plane::Plane(const Vector3d& normal, const Vector3d& point) : Plane(normal.x, normal.y, normal.z, normal * point) {}

void Plane::normalize() {
  const double length = std::sqrt(m_a * m_a + m_b * m_b + m_c * m_c);
  // A normal or distance that is not a finite number (made from huge or broken coordinates) would
  // classify every point as neither side, and the tools that split by planes would never end.
  if (!std::isfinite(length) || !std::isfinite(m_d)) throw InvalidParameterException(NOT_FINITE);
  if (length <= 1e-10) throw InvalidParameterException("The plane's normal must be non-zero");
  m_a /= length;
  m_b /= length;
  m_c /= length;
  m_d /= length;
  if (!std::isfinite(m_d)) throw InvalidParameterException(NOT_FINITE);
}

PlaneClassification Plane::classify_point(const Vector3d& p) const {
  const double s = distance_to_point(p);
  if (std::fabs(s) < PLANE_EPSILON) return CP_COPLANAR;
  return s > 0 ? CP_FRONT : CP_BACK;
}

} // namespace korv
