// A loaded level: its render geometry with the renderer that draws it, the render tree with its
// portals and visibility table, the collision geometry, the navigation data and the level's objects.
#pragma once

#include "engine/io/vis_table.h"
#include "engine/math/vector3.h"
#include "engine/polygons/onion_portal_info.h"
#include "engine/polygons/polygon.h"
#include "engine/polygons/portal_info.h"
#include "world/objects/interfaces/level_geometry.h"

#include <memory>
#include <vector>

namespace korv {

class BSPTree;
class GeometryRenderer;
class NavManager;
class ObjectManager;
class OnionTree;

using PortalPolygons = std::vector<std::shared_ptr<Polygon<Vector3d, PortalInfo>>>;
using OnionPortalPolygons = std::vector<std::shared_ptr<Polygon<Vector3d, OnionPortalInfo>>>;

// Built once by the level loader and read-only afterwards; held by shared pointer. The geometry
// renderer may be empty when the level was loaded without one (headless).
class Level {
public:
  Level(std::shared_ptr<GeometryRenderer> geometryRenderer, std::shared_ptr<BSPTree> bspTree, PortalPolygons portals,
        std::shared_ptr<VisTable<LeafVisState>> visTable, OnionPolygons onionPolygons,
        std::shared_ptr<OnionTree> onionTree, OnionPortalPolygons onionPortals, std::shared_ptr<NavManager> navManager,
        std::shared_ptr<ObjectManager> objectManager);
  // Releases the members in reverse order.
  ~Level();
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  const std::shared_ptr<GeometryRenderer>& geometry_renderer() const { return m_geometryRenderer; }
  const std::shared_ptr<BSPTree>& bsp_tree() const { return m_bspTree; }
  const PortalPolygons& portals() const { return m_portals; }
  const std::shared_ptr<VisTable<LeafVisState>>& vis_table() const { return m_visTable; }
  const OnionPolygons& onion_polygons() const { return m_onionPolygons; }
  const std::shared_ptr<OnionTree>& onion_tree() const { return m_onionTree; }
  const OnionPortalPolygons& onion_portals() const { return m_onionPortals; }
  const std::shared_ptr<NavManager>& nav_manager() const { return m_navManager; }
  const std::shared_ptr<ObjectManager>& object_manager() const { return m_objectManager; }

  // The index of the BSP leaf that holds the point.
  int find_eye_leaf(const Vector3d& eye) const;
  // The empty leaves visible from the eye's leaf, ascending; every empty leaf when the eye is in
  // solid space.
  std::vector<int> find_visible_leaves(const Vector3d& eye) const;

private:
  std::shared_ptr<GeometryRenderer> m_geometryRenderer;
  std::shared_ptr<BSPTree> m_bspTree;
  PortalPolygons m_portals;
  std::shared_ptr<VisTable<LeafVisState>> m_visTable;
  OnionPolygons m_onionPolygons;
  std::shared_ptr<OnionTree> m_onionTree;
  OnionPortalPolygons m_onionPortals;
  std::shared_ptr<NavManager> m_navManager;
  std::shared_ptr<ObjectManager> m_objectManager;
};

} // namespace korv
