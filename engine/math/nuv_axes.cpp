#include "engine/math/nuv_axes.h"

#include "engine/math/geom_tests.h"

namespace korv {

namespace {
const Vector3d UP(0, 0, 1);
}

VerticallyConstrainedNUVAxes::VerticallyConstrainedNUVAxes(const Vector3d& look) { set_look(look); }

void VerticallyConstrainedNUVAxes::set_look(const Vector3d& look) {
  Vector3d n = look;
  n.normalize();
  Vector3d u = cross(UP, n);
  u.normalize();
  Vector3d v = cross(n, u);
  v.normalize();
  m_n = n;
  m_u = u;
  m_v = v;
}

void VerticallyConstrainedNUVAxes::rotate(const Vector3d& axis, double angleDegrees) {
  const Vector3d newN = (&axis == &m_n) ? m_n : rotate_about_axis(m_n, axis, angleDegrees);
  if (cross(newN, UP).length() < 0.001) return;

  const Vector3d newV = (&axis == &m_v) ? m_v : rotate_about_axis(m_v, axis, angleDegrees);
  if (newV.z < 0) return;

  // u is turned last: when the axis is the frame's own u, it must still be the old u while the
  // other two turn about it.
  if (&axis != &m_u) m_u = rotate_about_axis(m_u, axis, angleDegrees);
  m_n = newN;
  m_v = newV;
}

} // namespace korv
