// Orthonormal look frames: n (look direction), u (side axis) and v (the frame's own up).
#pragma once

#include "engine/math/vector3.h"

namespace korv {

class NUVAxes {
public:
  virtual ~NUVAxes() = default;

  // Turns the frame about a unit axis by the angle in degrees.
  virtual void rotate(const Vector3d& axis, double angleDegrees) = 0;

  // Rebuilds the frame from a new look vector.
  virtual void set_look(const Vector3d& look) = 0;

  const Vector3d& n() const { return m_n; }
  const Vector3d& u() const { return m_u; }
  const Vector3d& v() const { return m_v; }

protected:
  Vector3d m_n, m_u, m_v;
};

// A frame kept upright with respect to +z: u is horizontal, to the left of the look direction,
// and turns that would bring the look within 0.001 of vertical or tip v downwards are refused.
class VerticallyConstrainedNUVAxes : public NUVAxes {
public:
  explicit VerticallyConstrainedNUVAxes(const Vector3d& look);

  // Passing the frame's own n, u or v (the same object) as the axis leaves that axis as it is.
  void rotate(const Vector3d& axis, double angleDegrees) override;
  void set_look(const Vector3d& look) override;
};

} // namespace korv
