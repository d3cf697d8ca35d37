// Growing collision brushes by the collision bounds of the game (growbrush): every face is pushed
// out by the distance a bounds of that shape needs, so that testing an object's centre against the
// expanded brushes is testing its bounds against the brushes themselves.
#pragma once

#include "engine/bounds/bounds.h"
#include "engine/math/aabb.h"
#include "tools/common/brushes/brush_kinds.h"
#include "tools/common/geometry/tolerant_plane_map.h"

#include <memory>
#include <string>
#include <vector>

namespace korv {

// The growbrush driver: reads the definitions named by the specifier and the collision brushes, and
// writes one expanded brush file per bounds, named from the brush file name (see
// expanded_brush_file_stem) with the bounds index and ".ebr".
void expand_brush_file(const std::string& definitionsSpecifierFilename, const std::string& brushFilename);

// The part of the output names before the bounds index: the brush file name with its last
// component cut at that component's first ".", followed by "-" ("maps/level.brushes" gives
// "maps/level-").
std::string expanded_brush_file_stem(const std::string& brushFilename);

// The operations of brush expansion; it holds no state.
class BrusrAdodider {
public:
  // A plane of a brush: from a face (with a copy of the face's map index and walkable flag) or a
  // bevel (no auxiliary data).
  struct BrushPlane {
    Plane plane;
    std::shared_ptr<ColPolyAuxData> aux;
  };

  // The planes of a brush; planes within 2 degrees and 0.005 of a member count as that member, and
  // the members are visited in the exact order of their planes.
  class PlaneSet {
  public:
    PlaneSet();

    // Adds the plane unless a near-equal one is there already; true when added.
    bool insert(const BrushPlane& plane);
    bool contains(const Plane& plane);
    std::vector<BrushPlane> in_order() const;

  private:
    TolerantPlaneMap<std::shared_ptr<ColPolyAuxData>> m_planes;
  };
  using PlaneSetPtr = std::shared_ptr<PlaneSet>;

  static CollisionBrushPtr expand_brush(const CollisionBrush& brush, const Bounds& bounds, int mapIndex);

  // The face planes, then the six axial bevels of the brush's box, then the edge bevels.
  static PlaneSetPtr determine_brush_planes(const CollisionBrush& brush);

  static PlaneSetPtr expand_brush_planes(const PlaneSet& planes, const Bounds& bounds);
  static BrushPlane expand_plane(const Bounds& bounds, const BrushPlane& plane);

  // 0 when every face is behind or on the plane, 2 when every face is in front or on it, 1 when all
  // are on it (or there are none), 3 otherwise.
  static PlaneClassification classify_brush_against_plane(const CollisionBrush& brush, const Plane& plane);

  // The box of every vertex; refused (the box invariant) when there are no polygons.
  static AABB calculate_brush_bounds(const std::vector<CollisionPolygonPtr>& polygons);
};

} // namespace korv
