// Axis-aligned boxes whose maximum corner lies strictly above the minimum on every axis.
#pragma once

#include "engine/math/vector3.h"

namespace korv {

class AABB {
public:
  AABB(const Vector3d& minimum, const Vector3d& maximum);

  const Vector3d& minimum() const { return m_minimum; }
  const Vector3d& maximum() const { return m_maximum; }

  // Throws unless max > min on every axis.
  void check_invariant() const;

private:
  Vector3d m_minimum, m_maximum;
};

} // namespace korv
