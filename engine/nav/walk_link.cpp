/*
 * Reads, writes and crosses walk links over an edge shared by two polygons. Both end positions are
 * the same midpoint, and traversal leaves the point where it is.
 */
#include "engine/nav/walk_link.h"

#include "engine/math/geom_tests.h"

namespace korv {

// Reads the fields after the "Walk" word that output writes; the bracket words are read but never
// checked.
std::shared_ptr<NavLink> WalkLink::load(std::istream& is) {
  int source = 0, destination = 0;
  Vector3d p1, p2;
  std::string bracket;
  is >> source >> destination >> bracket >> p1 >> p2 >> bracket;
  return std::make_shared<WalkLink>(source, destination, p1, p2);
}

Vector3d WalkLink::dest_position() const { return (m_p1 + m_p2) * 0.5; }

std::optional<Vector3d> WalkLink::intersection(const Vector3d& start, const Vector3d& end) const {
  return determine_edge_crossing(start, end, m_p1, m_p2);
}

void WalkLink::output(std::ostream& os) const {
  os << "Walk " << source() << ' ' << destination() << " [ " << m_p1 << ' ' << m_p2 << " ]";
}

Vector3d WalkLink::source_position() const { return (m_p1 + m_p2) * 0.5; }

// Both polygons share the edge, so the crossing point is already the arrival point; fraction is
// ignored.
Vector3d WalkLink::traverse(const Vector3d& point, double /*fraction*/) const { return point; }

} // namespace korv
