// A small grown level for the place and movement tests: an object manager that knows a biped's
// bounds, an onion tree with floors and a wall, and a nav mesh of three floor polygons joined by a
// walk link and a step link.
#pragma once

#include "engine/bounds/bounds.h"
#include "engine/bounds/bounds_manager.h"
#include "engine/nav/nav_manager.h"
#include "engine/nav/step_link.h"
#include "engine/nav/walk_link.h"
#include "engine/trees/onion_tree.h"
#include "world/objects/interfaces/level_geometry.h"
#include "world/objects/object_manager.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace korv::test {

// Bounds group "biped" with postures "stand" (map 0) and "crouch" (map 1).
inline std::shared_ptr<BoundsManager> make_biped_bounds() {
  const std::vector<std::shared_ptr<Bounds>> bounds = {std::make_shared<AABBBounds>(0.3, 0.3, 0.9),
                                                       std::make_shared<AABBBounds>(0.3, 0.3, 0.5)};
  const BoundsManager::BoundsGroups groups = {{"biped", {{"stand", "standing"}, {"crouch", "crouching"}}}};
  return std::make_shared<BoundsManager>(bounds, groups, std::map<std::string, int>{{"standing", 0}, {"crouching", 1}},
                                         std::vector<bool>{true, true});
}

inline std::unique_ptr<ObjectManager> make_level_manager() {
  return std::make_unique<ObjectManager>(nullptr, Archetypes(), make_biped_bounds(), ComponentPropertyTypes(), nullptr,
                                         nullptr);
}

// Both maps alike: for x > 0 a floor at z = 0 and a wall at x = 10 (solid beyond); for x < 0 a
// floor at z = 0.3. Everything below the floors is solid.
inline std::shared_ptr<OnionTree> make_level_tree() {
  std::istringstream in("OnionTree\n{\n2\n9\n"
                        "0 ( 00 ) 2 2 [ 0 1 ]\n"
                        "1 ( 11 ) 2 0 [ ]\n"
                        "2 B 0 1 4 ( 0 0 1 0 )\n"
                        "3 ( 11 ) 4 0 [ ]\n"
                        "4 B 2 3 8 ( -1 0 0 -10 )\n"
                        "5 ( 00 ) 7 1 [ 2 ]\n"
                        "6 ( 11 ) 7 0 [ ]\n"
                        "7 B 5 6 8 ( 0 0 1 0.3 )\n"
                        "8 B 4 7 -1 ( 1 0 0 0 )\n"
                        "}\n");
  return load_onion_tree_section(in);
}

inline std::shared_ptr<Polygon<Vector3d, ColPolyAuxData>> floor_polygon(double x0, double x1, double z) {
  const std::vector<Vector3d> vertices = {Vector3d(x0, 0, z), Vector3d(x1, 0, z), Vector3d(x1, 10, z),
                                          Vector3d(x0, 10, z)};
  return std::make_shared<Polygon<Vector3d, ColPolyAuxData>>(vertices, ColPolyAuxData(0, true));
}

// 0: x in [0, 5]; 1: x in [5, 10]; 2: x in [-5, 0], 0.3 higher; all for y in [0, 10].
inline OnionPolygons make_level_polygons() {
  return {floor_polygon(0, 5, 0), floor_polygon(5, 10, 0), floor_polygon(-5, 0, 0.3)};
}

// Nav polygon i stands on collision polygon i. Link 0 walks from 0 to 1 and link 1 back across
// x = 5; link 2 steps up from 0 over its edge x = 0 onto the edge x = 0 of polygon 2.
inline std::shared_ptr<NavManager> make_level_nav() {
  const std::vector<std::shared_ptr<NavPolygon>> polygons = {
      std::make_shared<NavPolygon>(0, std::vector<int>{1}, std::vector<int>{0, 2}),
      std::make_shared<NavPolygon>(1, std::vector<int>{0}, std::vector<int>{1}),
      std::make_shared<NavPolygon>(2, std::vector<int>{2}, std::vector<int>{})};
  const std::vector<std::shared_ptr<NavLink>> links = {
      std::make_shared<WalkLink>(0, 1, Vector3d(5, 0, 0), Vector3d(5, 10, 0)),
      std::make_shared<WalkLink>(1, 0, Vector3d(5, 10, 0), Vector3d(5, 0, 0)),
      std::make_shared<StepUpLink>(0, 2, Vector3d(0, 0, 0), Vector3d(0, 10, 0), Vector3d(0, 0, 0.3),
                                   Vector3d(0, 10, 0.3))};
  const auto mesh = std::make_shared<NavMesh>(polygons, links);
  auto manager = std::make_shared<NavManager>();
  manager->set_dataset(
      0, std::make_shared<NavDataset>(std::make_shared<AdjacencyList>(3), mesh, std::make_shared<PathTable>(3)));
  return manager;
}

} // namespace korv::test
