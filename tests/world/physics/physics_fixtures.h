// Bodies and bounds for the physics tests.
#pragma once

#include "engine/bounds/bounds_manager.h"
#include "engine/trees/onion_tree.h"
#include "world/physics/physics_object.h"

#include <memory>
#include <sstream>
#include <string>

namespace korv::test {

// Bounds 0 "unit" (a sphere of radius 1), 1 "cube" (an axis-aligned box of half size 0.5),
// 2 "dot" (a point), 3 "slab" (a box 60 wide, too large for any grid level below the last),
// each the "default" posture of a group of the same name; group "shifty" stands as "cube" and
// crouches as "unit".
inline std::shared_ptr<BoundsManager> make_bounds_manager() {
  const std::vector<std::shared_ptr<Bounds>> bounds = {
      std::make_shared<SphereBounds>(1), std::make_shared<AABBBounds>(0.5, 0.5, 0.5), std::make_shared<PointBounds>(),
      std::make_shared<AABBBounds>(30, 30, 0.5)};
  const BoundsManager::BoundsGroups groups = {{"unit", {{"default", "unit"}}},
                                              {"cube", {{"default", "cube"}}},
                                              {"dot", {{"default", "dot"}}},
                                              {"slab", {{"default", "slab"}}},
                                              {"shifty", {{"stand", "cube"}, {"crouch", "unit"}}}};
  const std::map<std::string, int> indices = {{"unit", 0}, {"cube", 1}, {"dot", 2}, {"slab", 3}};
  return std::make_shared<BoundsManager>(bounds, groups, indices, std::vector<bool>{false, false, false, false});
}

// A body of the given group (posture "default"), damping 1, no velocity.
inline std::shared_ptr<NormalPhysicsObject> make_body(const std::string& group, const Vector3d& position,
                                                      PhysicsMaterial material = PM_CHARACTER, double inverseMass = 1,
                                                      int objectID = 1) {
  return std::make_shared<NormalPhysicsObject>(inverseMass, material, ObjectID(objectID), position, Vector3d(), group,
                                               "default", 1.0);
}

// Map 0 ("unit") and map 1 ("cube") are solid below the floor z = 0; map 2 ("dot") is empty
// everywhere. The floor's normal points up, into the empty side.
inline std::shared_ptr<OnionTree> floor_tree(int mapCount = 3) {
  const std::string empty(mapCount, '0');
  std::string solid = std::string(mapCount, '1');
  solid[2] = '0';
  std::istringstream in("OnionTree\n{\n" + std::to_string(mapCount) + "\n3\n0 ( " + empty + " ) 2 0 [ ]\n1 ( " + solid +
                        " ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 )\n}\n");
  return load_onion_tree_section(in);
}

} // namespace korv::test
