// The walkable polygons of one collision map and the links between them.
#pragma once

#include "engine/nav/nav_link.h"
#include "engine/nav/nav_polygon.h"

#include <map>
#include <memory>
#include <vector>

namespace korv {

// Nav polygons and links, each indexed by its position, with the lookup from collision polygon to
// nav polygon.
class NavMesh {
public:
  // Where two nav polygons name the same collision polygon, the lookup keeps the first.
  NavMesh(const std::vector<std::shared_ptr<NavPolygon>>& polygons, const std::vector<std::shared_ptr<NavLink>>& links);

  const std::vector<std::shared_ptr<NavLink>>& links() const { return m_links; }
  const std::vector<std::shared_ptr<NavPolygon>>& polygons() const { return m_polygons; }
  // The nav polygon of a collision polygon, or -1 when it has none.
  int nav_polygon_index(int collisionPolygon) const;

private:
  std::vector<std::shared_ptr<NavLink>> m_links;
  std::vector<std::shared_ptr<NavPolygon>> m_polygons;
  std::map<int, int> m_navPolygonOfCollisionPolygon;
};

} // namespace korv
