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

  const std::vector<Vertex>& vertices = polygon.vertices();
  for (const Vertex& vertex : vertices) {
    const Vector3d w = position_of(vertex) - point;
    if (w * w < 1e-6) return true;
  }

  // Movement asks this several times a frame per biped, so the directions are made as they are
  // needed rather than kept in a list.
  const auto direction = [&](std::size_t i) {
    Vector3d w = position_of(vertices[i]) - point;
    return w.normalize();
  };
  const Vector3d first = direction(0);
  Vector3d current = first;
  double angleSum = 0;
  const std::size_t count = vertices.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Vector3d next = i + 1 < count ? direction(i + 1) : first;
    const double c = current * next;
    if (c <= -1) {
      angleSum += 3.141592654;
    } else if (c < 1) {
      angleSum += std::acos(c);
    }
    current = next;
  }
  return std::fabs(angleSum - 6.283185308) < 0.001;
}

} // namespace korv
