/*
 * Keeps the polygons and the links, and builds once, in the constructor, a map from each collision
 * polygon to the index of the nav polygon that names it.
 */
#include "engine/nav/nav_mesh.h"

namespace korv {

NavMesh::NavMesh(const std::vector<std::shared_ptr<NavPolygon>>& polygons,
                 const std::vector<std::shared_ptr<NavLink>>& links)
    : m_links(links), m_polygons(polygons) {
  for (std::size_t i = 0; i < m_polygons.size(); ++i) {
    m_navPolygonOfCollisionPolygon.emplace(m_polygons[i]->collision_polygon(), static_cast<int>(i));
  }
}

int NavMesh::nav_polygon_index(int collisionPolygon) const {
  const auto found = m_navPolygonOfCollisionPolygon.find(collisionPolygon);
  // Also gives -1 for a negative or unknown collision index.
  return found == m_navPolygonOfCollisionPolygon.end() ? -1 : found->second;
}

} // namespace korv
