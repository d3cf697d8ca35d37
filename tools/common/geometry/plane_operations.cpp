/*
 * Plane helpers: a canonical orientation, projection of a point onto the plane, and a unit vector
 * lying in it.
 */
#include "tools/common/geometry/plane_operations.h"

#include <cmath>

namespace korv {

Plane make_undirected_plane(const Plane& plane) {
  double a = plane.a(), b = plane.b(), c = plane.c(), d = plane.d();
  if (std::fabs(a) < PLANE_EPSILON) a = 0;
  if (std::fabs(b) < PLANE_EPSILON) b = 0;
  if (std::fabs(c) < PLANE_EPSILON) c = 0;
  // For example, a normal of (0, -1, 0) with d 5 has a of zero and b negative, so it becomes (0,
  // 1, 0) with d -5.
  if (a < 0 || (a == 0 && b < 0) || (a == 0 && b == 0 && c < 0)) {
    a = -a;
    b = -b;
    c = -c;
    d = -d;
  }
  // The plane constructor renormalises, since a component may have been zeroed.
  return Plane(a, b, c, d);
}

Vector3d nearest_point_on_plane(const Plane& plane, const Vector3d& point) {
  // With a unit normal, the point (1, 1, 5) against the plane z = 2 is 3 in front, giving (1, 1,
  // 2).
  return point - plane.distance_to_point(point) * plane.normal();
}

Vector3d generate_arbitrary_coplanar_unit_vector(const Plane& plane) {
  Vector3d u;
  // With a normal close to the z axis, the product with the z axis would be almost zero, so the x
  // axis is used.
  if (std::fabs(plane.a()) < PLANE_EPSILON && std::fabs(plane.b()) < PLANE_EPSILON) {
    u = Vector3d(0, plane.c(), -plane.b()); // n x (1, 0, 0)
  } else {
    u = Vector3d(plane.b(), -plane.a(), 0); // n x (0, 0, 1)
  }
  return u.normalize();
}

} // namespace korv
