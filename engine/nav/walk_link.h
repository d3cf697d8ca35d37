// The link across an edge that two nav polygons at the same height share.
#pragma once

#include "engine/nav/nav_link.h"

namespace korv {

// Crosses the shared stretch p1-p2 of an edge; it starts and ends at the stretch's midpoint.
class WalkLink : public NavLink {
public:
  WalkLink(int source, int destination, const Vector3d& p1, const Vector3d& p2)
      : NavLink(source, destination), m_p1(p1), m_p2(p2) {}

  // Reads source, destination and one bracketed edge.
  static std::shared_ptr<NavLink> load(std::istream& is);

  Vector3d dest_position() const override;
  std::optional<Vector3d> intersection(const Vector3d& start, const Vector3d& end) const override;
  void output(std::ostream& os) const override;
  void render() const override;
  Vector3d source_position() const override;
  Vector3d traverse(const Vector3d& point, double fraction) const override;

  const Vector3d& p1() const { return m_p1; }
  const Vector3d& p2() const { return m_p2; }

private:
  Vector3d m_p1, m_p2;
};

} // namespace korv
