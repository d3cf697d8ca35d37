// Links that step from an edge of one nav polygon to an edge of another at a different height.
#pragma once

#include "engine/nav/nav_link.h"

namespace korv {

// Enters over the edge p1-p2 of the source polygon and arrives on the edge p3-p4 of the
// destination polygon, at the same fraction along it.
class StepLink : public NavLink {
public:
  StepLink(int source, int destination, const Vector3d& p1, const Vector3d& p2, const Vector3d& p3, const Vector3d& p4)
      : NavLink(source, destination), m_p1(p1), m_p2(p2), m_p3(p3), m_p4(p4) {}

  Vector3d dest_position() const override;
  std::optional<Vector3d> intersection(const Vector3d& start, const Vector3d& end) const override;
  void output(std::ostream& os) const override;
  Vector3d source_position() const override;
  Vector3d traverse(const Vector3d& point, double fraction) const override;
  // The type word of the link line.
  virtual std::string link_type() const = 0;

  const Vector3d& p1() const { return m_p1; }
  const Vector3d& p2() const { return m_p2; }
  const Vector3d& p3() const { return m_p3; }
  const Vector3d& p4() const { return m_p4; }

protected:
  // Reads source, destination and the entry and exit edges into a link of type Link.
  template <typename Link> static std::shared_ptr<NavLink> load_step(std::istream& is);

private:
  Vector3d m_p1, m_p2, m_p3, m_p4;
};

// A step up to a higher polygon; drawn in magenta.
class StepUpLink : public StepLink {
public:
  using StepLink::StepLink;
  static std::shared_ptr<NavLink> load(std::istream& is);
  std::string link_type() const override { return "StepUp"; }
  void render() const override;
};

// A step down to a lower polygon; drawn in yellow.
class StepDownLink : public StepLink {
public:
  using StepLink::StepLink;
  static std::shared_ptr<NavLink> load(std::istream& is);
  std::string link_type() const override { return "StepDown"; }
  void render() const override;
};

} // namespace korv
