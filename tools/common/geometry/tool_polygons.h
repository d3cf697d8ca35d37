// The polygon types the tools pass between them.
#pragma once

#include "engine/polygons/col_poly_aux_data.h"
#include "engine/polygons/onion_portal_info.h"
#include "engine/polygons/polygon.h"
#include "engine/polygons/portal_info.h"

#include <string>

namespace korv {

// Render polygons: textured vertices, the texture name as auxiliary data ("-r").
using TexturedPolygon = Polygon<TexturedVector3d, std::string>;
// Collision polygons: positions, map index and walkability ("-c").
using CollisionPolygon = Polygon<Vector3d, ColPolyAuxData>;
// Portals between the empty leaves of a BSP tree.
using PortalPolygon = Polygon<Vector3d, PortalInfo>;
// Portals between the leaves of an onion tree, with the maps they are open in.
using OnionPortalPolygon = Polygon<Vector3d, OnionPortalInfo>;

} // namespace korv
