/*
 * Implements the geometric queries. Point-side tests combine into segment classes, and one
 * line-plane solve underlies the segment and edge-crossing tests. Slab and quadratic methods give
 * the entry and exit parameters for boxes and spheres. determine_edge_crossing builds a vertical
 * wall plane in place, intersects the segment with it, then checks that the hit lies along the
 * edge. rotate_about_axis applies Rodrigues' formula.
 */
#include "engine/math/geom_tests.h"

#include <algorithm>
#include <cmath>

namespace korv {

PlaneClassification classify_linesegment_against_plane(const Vector3d& p, const Vector3d& q, const Plane& plane,
                                                       PlaneClassification& cp, PlaneClassification& cq) {
  cp = plane.classify_point(p);
  cq = plane.classify_point(q);
  // A back end together with a front end straddles, while a back end with a coplanar end counts as
  // back: (CP_BACK, CP_COPLANAR) gives CP_BACK.
  if (cp == CP_BACK || cq == CP_BACK) {
    return (cp == CP_FRONT || cq == CP_FRONT) ? CP_STRADDLE : CP_BACK;
  }
  // With no back end, any front end makes the segment front, and two coplanar ends make it
  // coplanar.
  return (cp == CP_FRONT || cq == CP_FRONT) ? CP_FRONT : CP_COPLANAR;
}

LinePlaneIntersection determine_line_plane_intersection(const Vector3d& start, const Vector3d& direction,
                                                        const Plane& plane) {
  const Vector3d n = plane.normal();
  const double k = n * direction;
  // Only an exact zero throws; a nearly parallel direction gives a very large t instead.
  if (k == 0) throw Exception("n . v == 0");
  // Solves n·(start + t v) = d for t. For the plane z = 5, start (0,0,0) and direction (0,0,2), t
  // = 2.5 and the point is (0,0,5).
  const double t = (plane.d() - n * start) / k;
  return {start + direction * t, t};
}

SegmentPlaneIntersection determine_linesegment_plane_intersection(const Vector3d& p, const Vector3d& q,
                                                                  const Plane& plane, bool strict) {
  // The direction q - p puts t = 0 at p and t = 1 at q, so t in [0, 1] means the hit lies on the
  // segment.
  const LinePlaneIntersection hit = determine_line_plane_intersection(p, q - p, plane);
  const bool within = strict ? (0 < hit.t && hit.t < 1) : (0 <= hit.t && hit.t <= 1);
  return {hit.point, within};
}

std::optional<std::pair<double, double>> determine_line_aabb_intersection(const AABB& box, const Vector3d& start,
                                                                          const Vector3d& direction) {
  const double mins[3] = {box.minimum().x, box.minimum().y, box.minimum().z};
  const double maxs[3] = {box.maximum().x, box.maximum().y, box.maximum().z};
  const double starts[3] = {start.x, start.y, start.z};
  const double dirs[3] = {direction.x, direction.y, direction.z};

  double tmin = 0, tmax = 0;
  for (int axis = 0; axis < 3; ++axis) {
    // Each axis with a usable direction gives an entry/exit interval, and the result is the
    // intersection of those intervals.
    if (std::fabs(dirs[axis]) > PLANE_EPSILON) {
      double t1 = (mins[axis] - starts[axis]) / dirs[axis];
      double t2 = (maxs[axis] - starts[axis]) / dirs[axis];
      // Ordering the pair makes t1 the entry, including for negative directions.
      if (t1 > t2) std::swap(t1, t2);
      // The first axis seeds the interval, and later axes can only narrow it.
      if (axis == 0) {
        tmin = t1;
        tmax = t2;
      } else {
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
      }
    } else {
      // Parallel to this slab: the line must run strictly inside it.
      if (!(mins[axis] < starts[axis] && starts[axis] < maxs[axis])) return std::nullopt;
      // A parallel x axis seeds a fixed wide range that y or z then narrow; if all three axes are
      // parallel, that range is returned.
      if (axis == 0) {
        tmin = -2147483648.0;
        tmax = 2147483647.0;
      }
    }
  }
  // An empty or single-point interval (tmin == tmax) is a miss; tmin may be negative when the
  // start is inside or past the box.
  if (tmin < tmax) return std::make_pair(tmin, tmax);
  return std::nullopt;
}

std::optional<std::pair<double, double>> determine_line_sphere_intersection(const Vector3d& centre, double radius,
                                                                            const Vector3d& start,
                                                                            const Vector3d& direction) {
  const Vector3d m = start - centre;
  const double a = direction * direction;
  const double b = 2 * (m * direction);
  // Substituting start + t·direction into |p - centre|² = r² gives a t² + b t + c = 0 with these
  // coefficients.
  const double c = m * m - radius * radius;
  const double discriminant = b * b - 4 * a * c;
  // A zero discriminant is the tangent case and is refused; a zero direction makes a and b zero,
  // so it is refused too.
  if (discriminant <= 0) return std::nullopt;
  const double root = std::sqrt(discriminant);
  // For centre (0,0,0), radius 1, start (-2,0,0) and direction (1,0,0): a = 1, b = -4, c = 3, the
  // discriminant is 4, and the roots are 1 and 3.
  return std::make_pair((-root - b) / (2 * a), (root - b) / (2 * a));
}

std::shared_ptr<Plane> make_axial_plane(const Vector3d& a, const Vector3d& b, const Vector3d& axis) {
  // The normal is perpendicular to both the edge and the axis, so the plane contains both.
  const Vector3d normal = cross(b - a, axis);
  if (normal * normal < 1e-6) return {};
  return std::make_shared<Plane>(normal, a);
}

std::optional<Vector3d> determine_edge_crossing(const Vector3d& p, const Vector3d& q, const Vector3d& e0,
                                                const Vector3d& e1) {
  // The plane make_axial_plane would give, made in place: movement asks this for every out-link
  // of the body's nav polygon in every pass, and should not allocate.
  const Vector3d normal = cross(e1 - e0, Vector3d(0, 0, 1));
  if (normal * normal < 1e-6) return std::nullopt;
  const Plane wall(normal, e0);
  // Segments running along the wall are skipped here, which also keeps the intersection call from
  // throwing on a parallel segment.
  if (std::fabs(wall.normal() * (q - p)) < PLANE_EPSILON) return std::nullopt;

  // The test is non-strict, so a crossing at either end of the segment counts.
  const SegmentPlaneIntersection hit = determine_linesegment_plane_intersection(p, q, wall, false);
  if (!hit.within) return std::nullopt;

  const Vector3d a = hit.point - e0;
  const Vector3d e = e1 - e0;
  const double la = a.length();
  const double le = e.length();
  // A crossing exactly at e0 has no direction to compare, and lies on the edge.
  if (la == 0) return hit.point;
  const double cosine = (e * a) / (la * le);
  // The hit must point along e, with its cosine within 1e-10 of 1, and be no longer than e. For e0
  // (0,0,0), e1 (2,0,0) and hit (1,0,0), the cosine is 1 and la = 1 <= le = 2.
  if (std::fabs(cosine - 1) <= 1e-10 && la <= le) return hit.point;
  return std::nullopt;
}

Vector3d rotate_about_axis(const Vector3d& v, const Vector3d& axis, double angleDegrees) {
  // Any axis whose squared length is within 0.001 of 1 is accepted.
  if (std::fabs(axis * axis - 1) > 0.001) throw Exception("The axis of rotation must be normalized");
  const double theta = angleDegrees * 3.141592654 / 180;
  const double cosTheta = std::cos(theta);
  const double sinTheta = std::sin(theta);
  // Computes v cosθ + (axis × v) sinθ + axis (axis·v)(1 − cosθ); turning v = (1,0,0) about (0,0,1)
  // by 90 gives about (0,1,0).
  return v * cosTheta + cross(axis, v) * sinTheta + axis * ((axis * v) * (1 - cosTheta));
}

} // namespace korv
