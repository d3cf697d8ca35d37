// The plane of a polygon and the point-in-polygon test.
#pragma once

#include "engine/math/plane.h"
#include "engine/polygons/polygon.h"

#include <cmath>
#include <vector>

namespace korv {

// The plane through the first vertex with the polygon's normal.
template <typename Vertex, typename AuxData> Plane make_plane(const Polygon<Vertex, AuxData>& polygon) {
  const Vector3d& normal = polygon.normal();
  return Plane(normal, normal * position_of(polygon.vertices()[0]));
}

// Whether the point lies on the polygon's plane (within 0.001) and inside its outline, by summing
// the angles the outline subtends at the point. A point within 0.001 of a vertex, or on an edge,
// counts as inside.
template <typename Vertex, typename AuxData>
bool point_in_polygon(const Polygon<Vertex, AuxData>& polygon, const Vector3d& point) {
  const Plane plane = make_plane(polygon);
  if (std::fabs(plane.normal() * point - plane.d()) >= 0.001) return false;

  std::vector<Vector3d> directions;
  directions.reserve(polygon.vertices().size());
  for (const Vertex& vertex : polygon.vertices()) {
    Vector3d w = position_of(vertex) - point;
    if (w * w < 1e-6) return true;
    directions.push_back(w.normalize());
  }

  double angleSum = 0;
  const std::size_t count = directions.size();
  for (std::size_t i = 0; i < count; ++i) {
    const double c = directions[i] * directions[(i + 1) % count];
    if (c <= -1) {
      angleSum += 3.141592654;
    } else if (c < 1) {
      angleSum += std::acos(c);
    }
  }
  return std::fabs(angleSum - 6.283185308) < 0.001;
}

} // namespace korv
