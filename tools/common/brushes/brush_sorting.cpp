/*
 * Sorts render brushes by their function into separate output files and converts render brushes
 * into collision brushes. divide_brushes loads every brush, routes each one into per-function
 * lists, converts the collision list face by face with render_to_collision_brush, then saves each
 * list. extract_hint_polygons turns the hint list into a flat list of faces. convert_brush_file
 * runs the same conversion on files whose brushes carry no function lines.
 */
#include "tools/common/brushes/brush_sorting.h"

#include "engine/util/exception.h"
#include "tools/common/brushes/walkable.h"

namespace korv {

CollisionBrushPtr render_to_collision_brush(const RenderBrush& brush) {
  std::vector<CollisionPolygonPtr> polygons;
  for (const RenderPolygonPtr& source : brush.polygons) {
    std::vector<Vector3d> vertices;
    for (const TexturedVector3d& v : source->vertices())
      vertices.emplace_back(v.x, v.y, v.z);
    ColPolyAuxData aux;
    aux.mapIndex = -1;
    aux.walkable = is_walkable_normal(source->normal());
    polygons.push_back(std::make_shared<CollisionPolygon>(vertices, aux));
  }
  // The result holds newly built polygons, so changing it never touches the source brush's faces;
  // only bounds and function carry over.
  return std::make_shared<CollisionBrush>(brush.bounds, polygons, brush.function);
}

std::vector<RenderPolygonPtr> extract_hint_polygons(const std::vector<RenderBrushPtr>& hintBrushes) {
  std::vector<RenderPolygonPtr> hints;
  for (const RenderBrushPtr& brush : hintBrushes) {
    for (const RenderPolygonPtr& polygon : brush->polygons) {
      // Other faces of a hint brush are dropped, and the kept ones are the source's own shared
      // polygons, not copies.
      if (polygon->auxiliary_data() == "HINT") hints.push_back(polygon);
    }
  }
  return hints;
}

void divide_brushes(const std::string& input, const std::string& normalOutput, const std::string& collisionOutput,
                    const std::string& detailOutput, const std::string& hintOutput, const std::string& specialOutput) {
  const std::vector<RenderBrushPtr> brushes = load_brushes<RenderPolygon>(input);

  std::vector<RenderBrushPtr> normal, collision, detail, hint, special;
  for (const RenderBrushPtr& brush : brushes) {
    switch (brush->function) {
    // A NORMAL brush is both drawn and solid, so the same shared brush goes into two lists.
    case BrushFunction::NORMAL:
      normal.push_back(brush);
      collision.push_back(brush);
      break;
    case BrushFunction::COLLISION:
      collision.push_back(brush);
      break;
    case BrushFunction::DETAIL:
      detail.push_back(brush);
      break;
    case BrushFunction::HINT:
      hint.push_back(brush);
      break;
    case BrushFunction::WATER:
      special.push_back(brush);
      break;
    // Reached only by a value outside the enumeration.
    default:
      throw Exception("Forgot to handle one of the brush function cases");
    }
  }

  // Every brush is classified before any file is written, so an unknown function throws with no
  // output touched.
  std::vector<CollisionBrushPtr> converted;
  for (const RenderBrushPtr& brush : collision)
    converted.push_back(render_to_collision_brush(*brush));

  save_brushes(collisionOutput, converted);
  save_brushes(detailOutput, detail);
  save_bare_polygon_file(hintOutput, extract_hint_polygons(hint));
  save_brushes(normalOutput, normal);
  save_brushes(specialOutput, special);
}

void convert_brush_file(const std::string& input, const std::string& output) {
  const std::vector<RenderBrushPtr> brushes = load_brushes<RenderPolygon>(input, BrushLayout::WITHOUT_FUNCTION);
  std::vector<CollisionBrushPtr> converted;
  for (const RenderBrushPtr& brush : brushes)
    converted.push_back(render_to_collision_brush(*brush));
  save_brushes(output, converted, BrushLayout::WITHOUT_FUNCTION);
}

} // namespace korv
