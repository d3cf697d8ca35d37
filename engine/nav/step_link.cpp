/*
 * Reads, writes and moves along step links that enter over an edge p1-p2 and leave over an edge
 * p3-p4. load_step reads the fields that output writes after the type word, which it does not read
 * itself. The source and destination positions are the entry and exit edge midpoints. Crossing is
 * tested against the entry edge only.
 */
#include "engine/nav/step_link.h"

#include "engine/math/geom_tests.h"

namespace korv {

// The expected order is source, destination, "[", p1, p2, "]", "[", p3, p4, "]"; every bracket
// word goes into one string and is never compared.
template <typename Link> std::shared_ptr<NavLink> StepLink::load_step(std::istream& is) {
  int source = 0, destination = 0;
  Vector3d p1, p2, p3, p4;
  std::string bracket;
  is >> source >> destination >> bracket >> p1 >> p2 >> bracket >> bracket >> p3 >> p4 >> bracket;
  return std::make_shared<Link>(source, destination, p1, p2, p3, p4);
}

std::shared_ptr<NavLink> StepUpLink::load(std::istream& is) { return load_step<StepUpLink>(is); }

std::shared_ptr<NavLink> StepDownLink::load(std::istream& is) { return load_step<StepDownLink>(is); }

Vector3d StepLink::dest_position() const { return (m_p3 + m_p4) * 0.5; }

std::optional<Vector3d> StepLink::intersection(const Vector3d& start, const Vector3d& end) const {
  // Only the entry edge counts; the exit edge plays no part in crossing.
  return determine_edge_crossing(start, end, m_p1, m_p2);
}

void StepLink::output(std::ostream& os) const {
  os << link_type() << ' ' << source() << ' ' << destination() << " [ " << m_p1 << ' ' << m_p2 << " ] [ " << m_p3 << ' '
     << m_p4 << " ]";
}

Vector3d StepLink::source_position() const { return (m_p1 + m_p2) * 0.5; }

Vector3d StepLink::traverse(const Vector3d& point, double /*fraction*/) const {
  const double entryLength = distance(m_p1, m_p2);
  // The generator drops edges shorter than 0.001; a degenerate one arrives at the exit edge's start.
  if (entryLength < 1e-10) return m_p3;
  // For example, an entry edge of length 4 with the point 1 from p1 gives f = 0.25, so the result
  // is 0.75 * p3 + 0.25 * p4.
  const double f = distance(m_p1, point) / entryLength;
  return m_p3 * (1 - f) + m_p4 * f;
}

} // namespace korv
