// The level data that components and yokes are handed every frame: the onion polygons (indexed by
// a nav polygon's collision polygon index), the onion tree and the nav manager.
#pragma once

#include "engine/math/vector3.h"
#include "engine/polygons/col_poly_aux_data.h"
#include "engine/polygons/polygon.h"

#include <memory>
#include <vector>

namespace korv {

class NavManager;
class NavMesh;
class OnionTree;

using OnionPolygons = std::vector<std::shared_ptr<Polygon<Vector3d, ColPolyAuxData>>>;

} // namespace korv
