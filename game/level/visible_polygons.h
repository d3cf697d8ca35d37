// Which render polygons a frame draws: those of the BSP leaves visible from the eye.
#pragma once

#include "engine/math/vector3.h"

#include <vector>

namespace korv {

class Level;

// The polygon indices of each leaf visible from the eye, leaf by leaf in increasing leaf order and
// in each leaf's own order; a polygon in several visible leaves is listed once per leaf.
std::vector<int> visible_polygon_indices(const Level& level, const Vector3d& eye);

} // namespace korv
