// The navigation data of every navigable map of an onion tree.
#pragma once

#include "engine/bounds/bounds_manager.h"
#include "engine/nav/nav_manager.h"
#include "engine/trees/onion_tree.h"
#include "tools/common/geometry/tool_polygons.h"

#include <memory>
#include <vector>

namespace korv {

// One dataset per map whose bounds is marked for navigation, made from that map's walkable
// polygons with steps of at most half the bounds' height. Throws "There must be exactly one bounds
// per map in the onion tree" when the counts differ.
std::shared_ptr<NavManager> build_nav_manager(const std::vector<std::shared_ptr<CollisionPolygon>>& polygons,
                                              const OnionTree& tree, const BoundsManager& bounds);

} // namespace korv
