// The two kinds of brushes the brush tools pass along: render brushes (textured faces) and
// collision brushes (faces with a collision map and a walkable flag).
#pragma once

#include "engine/polygons/col_poly_aux_data.h"
#include "engine/polygons/polygon.h"
#include "engine/polygons/vertex_types.h"
#include "tools/common/brushes/brush_file.h"
#include "tools/common/brushes/polyhedral_brush.h"

#include <memory>
#include <string>

namespace korv {

using RenderPolygon = Polygon<TexturedVector3d, std::string>;
using RenderPolygonPtr = std::shared_ptr<RenderPolygon>;
using RenderBrush = PolyhedralBrush<RenderPolygon>;
using RenderBrushPtr = std::shared_ptr<RenderBrush>;

using CollisionPolygon = Polygon<Vector3d, ColPolyAuxData>;
using CollisionPolygonPtr = std::shared_ptr<CollisionPolygon>;
using CollisionBrush = PolyhedralBrush<CollisionPolygon>;
using CollisionBrushPtr = std::shared_ptr<CollisionBrush>;

} // namespace korv
