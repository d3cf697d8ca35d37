// Plane operations the geometry tools share: point classification, the undirected form of a plane,
// the nearest point of a plane and a unit vector lying in it.
#pragma once

#include "engine/math/plane.h"

namespace korv {

// 0 behind, 1 on the plane (|n . p - d| < 0.001), 2 in front.
inline PlaneClassification classify_point_against_plane(const Plane& plane, const Vector3d& point) {
  return plane.classify_point(point);
}

// The plane or its reverse, whichever has its first non-zero normal component positive; normal
// components below 0.001 in magnitude are taken as zero first. A plane and its reverse map to one
// undirected plane.
Plane make_undirected_plane(const Plane& plane);

// The point of the plane nearest the given point.
Vector3d nearest_point_on_plane(const Plane& plane, const Vector3d& point);

// A unit vector perpendicular to the plane's normal.
Vector3d generate_arbitrary_coplanar_unit_vector(const Plane& plane);

} // namespace korv
