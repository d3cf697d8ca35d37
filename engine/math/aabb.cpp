/*
 * Builds axis-aligned boxes and checks at construction that each has a positive extent on all
 * three axes.
 */
#include "engine/math/aabb.h"

namespace korv {

AABB::AABB(const Vector3d& minimum, const Vector3d& maximum) : m_minimum(minimum), m_maximum(maximum) {
  check_invariant();
}

void AABB::check_invariant() const {
  // Because the test is negated, NaN coordinates also throw, since their comparisons are false;
  // equal bounds, giving a flat box, throw too.
  if (!(m_maximum.x > m_minimum.x && m_maximum.y > m_minimum.y && m_maximum.z > m_minimum.z)) {
    throw Exception("The minimum bound is not strictly less than the maximum bound");
  }
}

} // namespace korv
