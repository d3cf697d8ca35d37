// Brushes: convex solids of the map given by their face polygons, their bounds and their role.
#pragma once

#include "engine/math/aabb.h"
#include "tools/common/brushes/brush_function.h"

#include <memory>
#include <string>
#include <vector>

namespace korv {

// Parses a bounds line "( x y z ) ( x y z )": the line is split at blanks into exactly 10 words
// (else "PolyhedralBrush: Invalid bounds specification"); words 1-3 are the minimum and 6-8 the
// maximum, the brackets are not examined. Both corners are multiplied by the scale, and the
// minimum must lie strictly below the maximum on every axis.
AABB read_brush_bounds(const std::string& line, double scale);

// One brush: bounds, faces in file order and function. Held by shared pointer. Brushes of the
// older file layout store no function; they carry NORMAL.
template <typename Poly> struct PolyhedralBrush {
  using PolygonType = Poly;

  AABB bounds;
  std::vector<std::shared_ptr<Poly>> polygons;
  BrushFunction function = BrushFunction::NORMAL;

  // Parses a bounds line; see read_brush_bounds.
  static AABB read_bounds(const std::string& line, double scale) { return read_brush_bounds(line, scale); }

  PolyhedralBrush(const AABB& bounds_, const std::vector<std::shared_ptr<Poly>>& polygons_, BrushFunction function_)
      : bounds(bounds_), polygons(polygons_), function(function_) {}
};

} // namespace korv
