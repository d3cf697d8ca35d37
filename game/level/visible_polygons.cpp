/*
 * Gathers the render polygon indices a frame draws: the level chooses the visible leaves and each
 * leaf's BSP index list is appended as it stands.
 */
#include "game/level/visible_polygons.h"

#include "engine/trees/bsp_node.h"
#include "engine/trees/bsp_tree.h"
#include "game/level/level.h"

namespace korv {

std::vector<int> visible_polygon_indices(const Level& level, const Vector3d& eye) {
  std::vector<int> indices;
  for (int leafIndex : level.find_visible_leaves(eye)) {
    const std::vector<int>& leafPolygons = level.bsp_tree()->leaf(leafIndex).polygon_indices();
    indices.insert(indices.end(), leafPolygons.begin(), leafPolygons.end());
  }
  return indices;
}

} // namespace korv
