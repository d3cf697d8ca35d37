// Tolerant plane comparison: planes within an angle and a distance tolerance count as one.
#pragma once

#include "engine/math/plane.h"

namespace korv {

// Compares planes with an angle tolerance (radians) and a distance tolerance. Near-equality is not
// transitive, so this is no strict weak ordering: never use it as the ordering of a standard
// container; TolerantPlaneMap and TolerantPlaneSet give the intended collections.
class PlanePred {
public:
  PlanePred(double angleTolerance, double distanceTolerance)
      : m_angleTolerance(angleTolerance), m_distanceTolerance(distanceTolerance) {}

  double angle_tolerance() const { return m_angleTolerance; }
  double distance_tolerance() const { return m_distanceTolerance; }

  // True when the normals are less than the angle tolerance apart and the distances less than the
  // distance tolerance. Planes facing opposite ways are never near-equal.
  bool near_equal(const Plane& p, const Plane& q) const;

  // False for near-equal planes; otherwise the exact lexicographic order of (a, b, c, d).
  bool operator()(const Plane& p, const Plane& q) const;

private:
  double m_angleTolerance;
  double m_distanceTolerance;
};

// The exact lexicographic order of (a, b, c, d): a strict weak ordering.
bool exact_plane_less(const Plane& p, const Plane& q);

} // namespace korv
