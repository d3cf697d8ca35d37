// The polygon types the tools pass between them, and the switch that names the type of a tool's
// input polygons.
#pragma once

#include "engine/polygons/col_poly_aux_data.h"
#include "engine/polygons/onion_portal_info.h"
#include "engine/polygons/polygon.h"
#include "engine/polygons/portal_info.h"

#include <string>
#include <type_traits>

namespace korv {

// Render polygons: textured vertices, the texture name as auxiliary data ("-r").
using TexturedPolygon = Polygon<TexturedVector3d, std::string>;
// Collision polygons: positions, map index and walkability ("-c").
using CollisionPolygon = Polygon<Vector3d, ColPolyAuxData>;
// Portals between the empty leaves of a BSP tree.
using PortalPolygon = Polygon<Vector3d, PortalInfo>;
// Portals between the leaves of an onion tree, with the maps they are open in.
using OnionPortalPolygon = Polygon<Vector3d, OnionPortalInfo>;

// Calls work with std::type_identity of the polygon type that a "-r" (render polygons) or "-c"
// (collision polygons) switch names, and returns true; returns false for any other switch.
template <typename Work> bool with_polygon_type(const std::string& flag, Work&& work) {
  if (flag == "-r") {
    work(std::type_identity<TexturedPolygon>());
    return true;
  }
  if (flag == "-c") {
    work(std::type_identity<CollisionPolygon>());
    return true;
  }
  return false;
}

} // namespace korv
