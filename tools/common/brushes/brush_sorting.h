// Dividing a map's render brushes by brush function (brushsort) and converting render brushes into
// collision brushes (brushsort and colbrush).
#pragma once

#include "tools/common/brushes/brush_kinds.h"

#include <string>
#include <vector>

namespace korv {

// A collision brush with the source's bounds and function; each face keeps its vertex positions
// and gets map index -1 and the 45-degree walkable flag. Texture names and coordinates are dropped.
CollisionBrushPtr render_to_collision_brush(const RenderBrush& brush);

// The faces textured exactly "HINT" of the hint brushes, in order (the same shared polygons).
std::vector<RenderPolygonPtr> extract_hint_polygons(const std::vector<RenderBrushPtr>& hintBrushes);

// The brushsort driver: reads the render brushes and writes, in this order, the converted
// collision brushes (NORMAL and COLLISION), the DETAIL brushes, the hint polygons (a bare polygon
// file), the NORMAL brushes and the WATER brushes. Every output is written, empty or not.
void divide_brushes(const std::string& input, const std::string& normalOutput, const std::string& collisionOutput,
                    const std::string& detailOutput, const std::string& hintOutput, const std::string& specialOutput);

// The colbrush driver: render brushes to collision brushes, both in the layout without
// brush-function lines.
void convert_brush_file(const std::string& input, const std::string& output);

} // namespace korv
