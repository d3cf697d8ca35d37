// Line, segment, plane, box and sphere tests, and the rotation of a vector about an axis.
#pragma once

#include "engine/math/aabb.h"
#include "engine/math/plane.h"

#include <memory>
#include <optional>
#include <utility>

namespace korv {

// Classifies the segment p-q: 0 behind, 1 coplanar, 2 in front, 3 straddling. The classes of the
// two ends (0, 1 or 2) are written to cp and cq.
PlaneClassification classify_linesegment_against_plane(const Vector3d& p, const Vector3d& q, const Plane& plane,
                                                       PlaneClassification& cp, PlaneClassification& cq);

// Where a line meets a plane.
struct LinePlaneIntersection {
  Vector3d point;
  double t;
};

// Throws "n . v == 0" when the direction is exactly parallel to the plane.
LinePlaneIntersection determine_line_plane_intersection(const Vector3d& start, const Vector3d& direction,
                                                        const Plane& plane);

// Where a segment's line meets a plane, and whether that lies on the segment.
struct SegmentPlaneIntersection {
  Vector3d point;
  bool within;
};

// within is 0 < t < 1 when strict, 0 <= t <= 1 otherwise; throws for a parallel segment.
SegmentPlaneIntersection determine_linesegment_plane_intersection(const Vector3d& p, const Vector3d& q,
                                                                  const Plane& plane, bool strict);

// The parameters (tmin, tmax) of the line start + t*direction inside the box, or nothing.
std::optional<std::pair<double, double>> determine_line_aabb_intersection(const AABB& box, const Vector3d& start,
                                                                          const Vector3d& direction);

// The parameters t0 < t1 where the line meets the sphere; a tangent line does not count.
std::optional<std::pair<double, double>> determine_line_sphere_intersection(const Vector3d& centre, double radius,
                                                                            const Vector3d& start,
                                                                            const Vector3d& direction);

// The plane through a containing the line a-b and the direction axis; empty when they are parallel.
std::shared_ptr<Plane> make_axial_plane(const Vector3d& a, const Vector3d& b, const Vector3d& axis);

// Where the segment p-q crosses the vertical wall standing on the edge e0-e1, if over the edge.
std::optional<Vector3d> determine_edge_crossing(const Vector3d& p, const Vector3d& q, const Vector3d& e0,
                                                const Vector3d& e1);

// v turned about a unit axis by the angle in degrees (counter-clockwise looking against the axis).
Vector3d rotate_about_axis(const Vector3d& v, const Vector3d& axis, double angleDegrees);

} // namespace korv
