// A walkable collision polygon as a node of a nav mesh, with the links that enter and leave it.
#pragma once

#include <vector>

namespace korv {

// One walkable polygon of a nav mesh: its collision polygon and its in- and out-links.
class NavPolygon {
public:
  NavPolygon(int collisionPolygon, const std::vector<int>& inLinks, const std::vector<int>& outLinks)
      : m_collisionPolygon(collisionPolygon), m_inLinks(inLinks), m_outLinks(outLinks) {}

  // Index into the level's onion (collision) polygons.
  int collision_polygon() const { return m_collisionPolygon; }
  // Links whose destination is this polygon.
  const std::vector<int>& in_links() const { return m_inLinks; }
  // Links whose source is this polygon.
  const std::vector<int>& out_links() const { return m_outLinks; }

private:
  int m_collisionPolygon;
  std::vector<int> m_inLinks;
  std::vector<int> m_outLinks;
};

} // namespace korv
