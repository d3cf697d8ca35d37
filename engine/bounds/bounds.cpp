#include "engine/bounds/bounds.h"

#include "engine/math/geom_tests.h"

#include <cmath>

namespace korv {

namespace {

// Turns the line parameters of a hit into the half-ray's entry and exit points: the half-ray
// starts at t = 0, and a hit that does not reach past its entry is none.
HalfRayHit clip_to_halfray(const std::optional<std::pair<double, double>>& line, const Vector3d& start,
                           const Vector3d& direction) {
  if (!line) return std::nullopt;
  const double entry = line->first < 0 ? 0 : line->first;
  const double exit = line->second;
  if (!(exit > entry)) return std::nullopt;
  return std::make_pair(start + entry * direction, start + exit * direction);
}

} // namespace

double AABBBounds::brush_expansion_distance(const Vector3d& n) const { return -n * support_point(-n); }

HalfRayHit AABBBounds::determine_halfray_intersection(const Vector3d& start, const Vector3d& direction) const {
  const AABB box(Vector3d(-m_sx, -m_sy, -m_sz), Vector3d(m_sx, m_sy, m_sz));
  return clip_to_halfray(determine_line_aabb_intersection(box, start, direction), start, direction);
}

Vector3d AABBBounds::support_point(const Vector3d& d) const {
  return Vector3d(d.x > 0 ? m_sx : -m_sx, d.y > 0 ? m_sy : -m_sy, d.z > 0 ? m_sz : -m_sz);
}

HalfRayHit SphereBounds::determine_halfray_intersection(const Vector3d& start, const Vector3d& direction) const {
  return clip_to_halfray(determine_line_sphere_intersection(Vector3d(0, 0, 0), m_radius, start, direction), start,
                         direction);
}

} // namespace korv
