/*
 * Finds the nav polygon under a position by testing collision polygons with point_in_polygon. The
 * previous nav polygon's own collision polygon is tested first, as a cheap hit. After that, each
 * collision polygon listed in the onion leaf holding the position is tried, mapped to its nav
 * polygon through the mesh's lookup.
 */
#include "engine/nav/find_nav_polygon.h"

#include "engine/polygons/polygon_geometry.h"
#include "engine/trees/find_leaf_index.h"

namespace korv {

namespace {

// A collision polygon index outside the list contains nothing.
bool contains(const std::vector<std::shared_ptr<Polygon<Vector3d, ColPolyAuxData>>>& polygons, int index,
              const Vector3d& position) {
  if (index < 0 || static_cast<std::size_t>(index) >= polygons.size()) return false;
  return point_in_polygon(*polygons[index], position);
}

} // namespace

int find_nav_polygon(int previous, const Vector3d& position,
                     const std::vector<std::shared_ptr<Polygon<Vector3d, ColPolyAuxData>>>& onionPolygons,
                     const std::shared_ptr<OnionTree>& tree, const std::shared_ptr<NavMesh>& mesh) {
  const int polygonCount = static_cast<int>(mesh->polygons().size());
  // An out-of-range previous, such as 7 in a mesh of 5 polygons, is treated as none, so the mesh
  // vector is never indexed with it.
  if (previous < -1 || previous >= polygonCount) previous = -1;

  int previousCollisionPolygon = -1;
  if (previous != -1) {
    previousCollisionPolygon = mesh->polygons()[previous]->collision_polygon();
    if (contains(onionPolygons, previousCollisionPolygon, position)) return previous;
  }

  const OnionLeaf& leaf = tree->leaf(find_leaf_index(position, tree));
  for (const int q : leaf.polygon_indices()) {
    // Skips the collision polygon that was already tested and missed above.
    if (previous != -1 && q == previousCollisionPolygon) continue;
    const int navPolygon = mesh->nav_polygon_index(q);
    if (navPolygon != -1 && contains(onionPolygons, q, position)) return navPolygon;
  }
  return -1;
}

} // namespace korv
