// The loaded level and its visibility queries.
#include "game/level/level.h"

#include "engine/nav/nav_manager.h"
#include "engine/trees/bsp_tree.h"
#include "engine/trees/find_leaf_index.h"
#include "engine/trees/onion_tree.h"
#include "world/objects/object_manager.h"

#include <utility>

namespace korv {

Level::Level(std::shared_ptr<GeometryRenderer> geometryRenderer, std::shared_ptr<BSPTree> bspTree,
             PortalPolygons portals, std::shared_ptr<VisTable<LeafVisState>> visTable, OnionPolygons onionPolygons,
             std::shared_ptr<OnionTree> onionTree, OnionPortalPolygons onionPortals,
             std::shared_ptr<NavManager> navManager, std::shared_ptr<ObjectManager> objectManager)
    : m_geometryRenderer(std::move(geometryRenderer)), m_bspTree(std::move(bspTree)), m_portals(std::move(portals)),
      m_visTable(std::move(visTable)), m_onionPolygons(std::move(onionPolygons)), m_onionTree(std::move(onionTree)),
      m_onionPortals(std::move(onionPortals)), m_navManager(std::move(navManager)),
      m_objectManager(std::move(objectManager)) {}

// Members are destroyed in reverse order of declaration, which is the order wanted; the objects go
// first, while the level data their components were handed still exists.
Level::~Level() = default;

int Level::find_eye_leaf(const Vector3d& eye) const { return find_leaf_index(eye, m_bspTree); }

std::vector<int> Level::find_visible_leaves(const Vector3d& eye) const {
  const int leaf = find_eye_leaf(eye);
  const int n = m_visTable->size();
  std::vector<int> result;
  const bool inSolid = leaf >= m_bspTree->empty_leaf_count();
  for (int i = 0; i < n; ++i) {
    if (inSolid || m_visTable->get(leaf, i) != LEAF_NOT_VISIBLE) result.push_back(i);
  }
  return result;
}

} // namespace korv
