// Polygon operations the geometry tools share, generic over the polygon type: classification of a
// convex polygon against a plane, splitting a straddling polygon in two, reversing its winding and
// the very large square lying in a plane. Input polygons are never changed; new ones are built.
#pragma once

#include "engine/math/plane.h"
#include "engine/polygons/polygon.h"
#include "engine/polygons/polygon_geometry.h"
#include "engine/util/exception.h"
#include "tools/common/geometry/plane_operations.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace korv {

// The point a fraction t of the way from a to b; every component, texture coordinates included,
// is interpolated with the same t.
inline Vector3d interpolate_vertex(const Vector3d& a, const Vector3d& b, double t) { return a + t * (b - a); }
inline TexturedVector3d interpolate_vertex(const TexturedVector3d& a, const TexturedVector3d& b, double t) {
  const Vector3d p = interpolate_vertex(position_of(a), position_of(b), t);
  return TexturedVector3d(p.x, p.y, p.z, a.u + t * (b.u - a.u), a.v + t * (b.v - a.v));
}
inline TexturedLitVector3d interpolate_vertex(const TexturedLitVector3d& a, const TexturedLitVector3d& b, double t) {
  const Vector3d p = interpolate_vertex(position_of(a), position_of(b), t);
  return TexturedLitVector3d(p.x, p.y, p.z, a.u + t * (b.u - a.u), a.v + t * (b.v - a.v), a.lu + t * (b.lu - a.lu),
                             a.lv + t * (b.lv - a.lv));
}

// Classifies a polygon whose undirected plane is known against a plane whose undirected form is
// known: 1 when the two undirected planes agree within 0.001 (whichever way the polygon faces),
// else 3 as soon as vertices on both sides are seen, else 0 or 2 for the side seen, else 1.
// Callers that classify often compute the undirected planes once.
template <typename Poly>
PlaneClassification classify_polygon_against_plane(const Poly& polygon, const Plane& undirectedPolygonPlane,
                                                   const Plane& plane, const Plane& undirectedPlane) {
  if (std::fabs(undirectedPolygonPlane.normal() * undirectedPlane.normal() - 1) < PLANE_EPSILON &&
      std::fabs(undirectedPolygonPlane.d() - undirectedPlane.d()) < PLANE_EPSILON) {
    return CP_COPLANAR;
  }
  bool back = false, front = false;
  for (const auto& vertex : polygon.vertices()) {
    const PlaneClassification side = classify_point_against_plane(plane, position_of(vertex));
    if (side == CP_BACK) back = true;
    if (side == CP_FRONT) front = true;
    if (back && front) return CP_STRADDLE;
  }
  if (back) return CP_BACK;
  if (front) return CP_FRONT;
  return CP_COPLANAR;
}

// 0 behind, 1 coplanar, 2 in front, 3 straddling.
template <typename Poly> PlaneClassification classify_polygon_against_plane(const Poly& polygon, const Plane& plane) {
  return classify_polygon_against_plane(polygon, make_undirected_plane(make_plane(polygon)), plane,
                                        make_undirected_plane(plane));
}

// One step of split_polygon: from the start index, appends vertices to the current list while
// they lie on the given side; then appends the crossing (an on-plane vertex, or the point where the
// edge crosses the plane) to both lists. Returns the index of the next vertex off the crossing and
// its side.
template <typename Vertex>
std::pair<std::size_t, PlaneClassification>
walk_to_plane_crossing(std::size_t start, const std::vector<Vertex>& vertices, std::vector<Vertex>& current,
                       std::vector<Vertex>& other, const Plane& plane, PlaneClassification side) {
  const std::size_t n = vertices.size();
  std::size_t i = start;
  PlaneClassification c;
  do {
    current.push_back(vertices[i]);
    i = (i + 1) % n;
    c = classify_point_against_plane(plane, position_of(vertices[i]));
  } while (c == side);

  if (c == CP_COPLANAR) {
    current.push_back(vertices[i]);
    other.push_back(vertices[i]);
    i = (i + 1) % n;
    // Further on-plane vertices join neither list. The polygon straddles, so a vertex off the plane
    // ends the walk.
    while (classify_point_against_plane(plane, position_of(vertices[i])) == CP_COPLANAR)
      i = (i + 1) % n;
    return {i, plane.distance_to_point(position_of(vertices[i])) > 0 ? CP_FRONT : CP_BACK};
  }

  const Vertex& from = vertices[(i + n - 1) % n];
  const Vertex& to = vertices[i];
  const Vector3d start3 = position_of(from);
  const Vector3d step = position_of(to) - start3;
  const double t = (plane.d() - plane.normal() * start3) / (plane.normal() * step);
  const Vertex crossing = interpolate_vertex(from, to, t);
  current.push_back(crossing);
  other.push_back(crossing);
  return {i, c};
}

// Appends the vertices from index from up to, not including, index to, wrapping past the last.
template <typename Vertex>
void copy_cyclic_vertex_range(std::size_t from, std::vector<Vertex>& list, const std::vector<Vertex>& vertices,
                              std::size_t to) {
  for (std::size_t i = from; i != to; i = (i + 1) % vertices.size())
    list.push_back(vertices[i]);
}

// Splits a polygon that straddles the plane into (the part behind, the part in front), each with a
// copy of the auxiliary data. Throws InvalidParameterException unless the polygon straddles.
template <typename Poly>
std::pair<std::shared_ptr<Poly>, std::shared_ptr<Poly>> split_polygon(const Plane& plane, const Poly& polygon) {
  using Vertex = typename Poly::VertexType;
  if (classify_polygon_against_plane(polygon, plane) != CP_STRADDLE) {
    throw InvalidParameterException("Polygon doesn't straddle plane");
  }
  const std::vector<Vertex>& vertices = polygon.vertices();
  std::size_t start = 0;
  while (start < vertices.size() && std::fabs(plane.distance_to_point(position_of(vertices[start]))) < PLANE_EPSILON) {
    ++start;
  }
  if (start == vertices.size()) {
    throw InvalidParameterException(
        "Polygon lies in plane: unable to find a non-coplanar start vertex for polygon splitting");
  }

  std::vector<Vertex> back, front;
  const bool startsBehind = plane.distance_to_point(position_of(vertices[start])) <= 0;
  std::vector<Vertex>& first = startsBehind ? back : front;
  std::vector<Vertex>& second = startsBehind ? front : back;
  const auto [a, sideA] =
      walk_to_plane_crossing(start, vertices, first, second, plane, startsBehind ? CP_BACK : CP_FRONT);
  const auto b = walk_to_plane_crossing(a, vertices, second, first, plane, sideA).first;
  copy_cyclic_vertex_range(b, first, vertices, start);

  return {std::make_shared<Poly>(back, polygon.auxiliary_data()),
          std::make_shared<Poly>(front, polygon.auxiliary_data())};
}

// A new polygon with the vertices in reverse order (so the opposite normal) and a copy of the
// auxiliary data.
template <typename Poly> std::shared_ptr<Poly> flipped_winding(const Poly& polygon) {
  const auto& vertices = polygon.vertices();
  return std::make_shared<Poly>(std::vector<typename Poly::VertexType>(vertices.rbegin(), vertices.rend()),
                                polygon.auxiliary_data());
}

// The square of half-size 1000000 lying in the plane, centred on the point nearest the origin and
// facing the same way as the plane.
template <typename Poly>
std::shared_ptr<Poly> make_plane_polygon(const Plane& plane, const typename Poly::AuxDataType& auxData) {
  const Vector3d centre = nearest_point_on_plane(plane, Vector3d(0, 0, 0));
  const Vector3d u = generate_arbitrary_coplanar_unit_vector(plane);
  const Vector3d v = cross(u, plane.normal()).normalize();
  const Vector3d bigU = 1e6 * u;
  const Vector3d bigV = 1e6 * v;
  const std::vector<Vector3d> vertices = {centre - bigU - bigV, centre - bigU + bigV, centre + bigU + bigV,
                                          centre + bigU - bigV};
  return std::make_shared<Poly>(vertices, auxData);
}

} // namespace korv
