// Which nav polygon a position stands on.
#pragma once

#include "engine/nav/nav_mesh.h"
#include "engine/polygons/col_poly_aux_data.h"
#include "engine/polygons/polygon.h"
#include "engine/trees/onion_tree.h"

#include <memory>
#include <vector>

namespace korv {

// The index of a nav polygon whose collision polygon contains the position, or -1. The previous
// polygon (-1 for none; an index outside the mesh counts as none) is tried first without searching
// the tree; otherwise the polygons of the onion leaf holding the position are tried in order.
int find_nav_polygon(int previous, const Vector3d& position,
                     const std::vector<std::shared_ptr<Polygon<Vector3d, ColPolyAuxData>>>& onionPolygons,
                     const std::shared_ptr<OnionTree>& tree, const std::shared_ptr<NavMesh>& mesh);

} // namespace korv
