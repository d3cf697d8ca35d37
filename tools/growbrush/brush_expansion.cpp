/*
 * Expands collision brushes for each collision bounds. determine_brush_planes gathers a brush's
 * face planes, axial bevels and edge bevels into a tolerant PlaneSet, in which the first
 * near-equal plane wins. expand_brush_planes moves each plane along its normal by the bounds'
 * distance. expand_brush rebuilds every plane as a polygon clipped by all the others, and
 * expand_brush_file writes one file per bounds.
 */
#include "tools/growbrush/brush_expansion.h"

#include "tools/common/brushes/walkable.h"
#include "tools/common/definitions_input.h"
#include "tools/common/geometry/polygon_operations.h"

#include <iostream>

namespace korv {

namespace {

// Planes of one brush closer than 2 degrees (with the editor's value of pi) and 0.005 are one.
constexpr double PLANE_ANGLE_TOLERANCE = 0.034906585044444445;
constexpr double PLANE_DISTANCE_TOLERANCE = 0.005;

Plane reversed(const Plane& p) { return Plane(-p.a(), -p.b(), -p.c(), -p.d()); }

} // namespace

// Planes within both tolerances are one member, so insertion order decides which plane and aux
// data stay; a rejected duplicate leaves the first one's data.
BrusrAdodider::PlaneSet::PlaneSet() : m_planes(PlanePred(PLANE_ANGLE_TOLERANCE, PLANE_DISTANCE_TOLERANCE)) {}

bool BrusrAdodider::PlaneSet::insert(const BrushPlane& plane) {
  const auto [entry, added] = m_planes.insert(plane.plane);
  if (added) entry->value = plane.aux;
  return added;
}

bool BrusrAdodider::PlaneSet::contains(const Plane& plane) { return m_planes.find(plane) != nullptr; }

std::vector<BrusrAdodider::BrushPlane> BrusrAdodider::PlaneSet::in_order() const {
  std::vector<BrushPlane> planes;
  for (const auto* entry : m_planes.in_order())
    planes.push_back(BrushPlane{entry->plane, entry->value});
  return planes;
}

BrusrAdodider::PlaneSetPtr BrusrAdodider::determine_brush_planes(const CollisionBrush& brush) {
  auto planes = std::make_shared<PlaneSet>();
  for (const CollisionPolygonPtr& face : brush.polygons) {
    planes->insert(BrushPlane{make_plane(*face), std::make_shared<ColPolyAuxData>(face->auxiliary_data())});
  }

  // A bevel that coincides with an axis-aligned face is not added, so the face keeps its data.
  const Vector3d& lo = brush.bounds.minimum();
  const Vector3d& hi = brush.bounds.maximum();
  // Each bevel faces out of the box: the -x plane has normal (-1, 0, 0) and d = -lo.x, so a point
  // with x = lo.x lies on it.
  for (const Plane& bevel : {Plane(-1, 0, 0, -lo.x), Plane(0, -1, 0, -lo.y), Plane(0, 0, -1, -lo.z),
                             Plane(1, 0, 0, hi.x), Plane(0, 1, 0, hi.y), Plane(0, 0, 1, hi.z)}) {
    planes->insert(BrushPlane{bevel, nullptr});
  }

  // Planes through the edges along each axis keep an expanded corner from reaching out too far:
  // one is added where the whole brush lies on one side of it, facing away from the brush.
  const Vector3d axes[3] = {Vector3d(1, 0, 0), Vector3d(0, 1, 0), Vector3d(0, 0, 1)};
  for (const CollisionPolygonPtr& face : brush.polygons) {
    const std::vector<Vector3d>& vertices = face->vertices();
    for (std::size_t k = 0; k < vertices.size(); ++k) {
      const Vector3d& from = vertices[k];
      const Vector3d& to = vertices[(k + 1) % vertices.size()];
      for (const Vector3d& axis : axes) {
        // n is perpendicular to both the edge and the axis, so the plane contains the edge and
        // runs parallel to the axis; an edge along the axis gives a near-zero product and is
        // skipped.
        Vector3d n = cross(to - from, axis);
        if (n * n < 1e-6) continue;
        n.normalize();
        const Plane p(n, n * from);
        const Plane reverse = reversed(p);
        // Checking both facings stops the neighbouring face, whose shared edge runs the other way
        // and so gives the reversed normal, from adding the same bevel again.
        if (planes->contains(p) || planes->contains(reverse)) continue;
        // A brush that straddles the plane or lies wholly on it gets no bevel; otherwise the
        // facing is chosen so the brush lies behind it.
        switch (classify_brush_against_plane(brush, p)) {
        case CP_BACK:
          planes->insert(BrushPlane{p, nullptr});
          break;
        case CP_FRONT:
          planes->insert(BrushPlane{reverse, nullptr});
          break;
        default:
          break;
        }
      }
    }
  }
  return planes;
}

BrusrAdodider::BrushPlane BrusrAdodider::expand_plane(const Bounds& bounds, const BrushPlane& plane) {
  const Vector3d n = plane.plane.normal();
  // Only d changes: the plane keeps its direction and moves by brush_expansion_distance(n) along
  // its normal.
  return BrushPlane{Plane(n, plane.plane.d() + bounds.brush_expansion_distance(n)), plane.aux};
}

BrusrAdodider::PlaneSetPtr BrusrAdodider::expand_brush_planes(const PlaneSet& planes, const Bounds& bounds) {
  auto expanded = std::make_shared<PlaneSet>();
  for (const BrushPlane& plane : planes.in_order())
    expanded->insert(expand_plane(bounds, plane));
  return expanded;
}

CollisionBrushPtr BrusrAdodider::expand_brush(const CollisionBrush& brush, const Bounds& bounds, int mapIndex) {
  const std::vector<BrushPlane> planes = expand_brush_planes(*determine_brush_planes(brush), bounds)->in_order();

  std::vector<CollisionPolygonPtr> result;
  for (std::size_t i = 0; i < planes.size(); ++i) {
    ColPolyAuxData aux;
    // Face planes copy their face's data; bevels get a walkable flag from their normal, and every
    // polygon's map index is overwritten just below.
    if (planes[i].aux) {
      aux = *planes[i].aux;
    } else {
      aux.mapIndex = -1;
      aux.walkable = is_walkable_normal(planes[i].plane.normal());
    }
    // Starts from a square spanning the plane and keeps only what lies behind every other plane;
    // the loop stops once the polygon is discarded, and a straddle keeps the first, back half of
    // the split.
    CollisionPolygonPtr polygon = make_plane_polygon<CollisionPolygon>(planes[i].plane, aux);
    polygon->auxiliary_data().mapIndex = mapIndex;

    for (std::size_t j = 0; j < planes.size() && polygon; ++j) {
      if (j == i) continue;
      switch (classify_polygon_against_plane(*polygon, planes[j].plane)) {
      case CP_COPLANAR:
        std::cout << "BrusrAdodider: Unexpected duplicate plane" << std::endl;
        break;
      case CP_FRONT:
        polygon.reset();
        break;
      case CP_STRADDLE:
        polygon = split_polygon(planes[j].plane, *polygon).first;
        break;
      case CP_BACK:
        break;
      }
    }
    // A plane whose polygon is clipped away entirely adds no face.
    if (polygon) result.push_back(polygon);
  }
  // The bounds are recomputed from the clipped faces, so they cover the expanded shape.
  return std::make_shared<CollisionBrush>(calculate_brush_bounds(result), result, brush.function);
}

PlaneClassification BrusrAdodider::classify_brush_against_plane(const CollisionBrush& brush, const Plane& plane) {
  bool back = false, front = false;
  for (const CollisionPolygonPtr& face : brush.polygons) {
    switch (classify_polygon_against_plane(*face, plane)) {
    case CP_STRADDLE:
      return CP_STRADDLE;
    case CP_BACK:
      back = true;
      break;
    case CP_FRONT:
      front = true;
      break;
    case CP_COPLANAR:
      break;
    }
    // Once both sides have been seen the answer cannot change, so the scan stops early.
    if (back && front) return CP_STRADDLE;
  }
  if (back) return CP_BACK;
  if (front) return CP_FRONT;
  return CP_COPLANAR;
}

AABB BrusrAdodider::calculate_brush_bounds(const std::vector<CollisionPolygonPtr>& polygons) {
  // Starts from an inverted box at the 32-bit integer limits, so the first vertex sets both
  // corners.
  Vector3d lo(2147483647, 2147483647, 2147483647);
  Vector3d hi(-2147483648.0, -2147483648.0, -2147483648.0);
  for (const CollisionPolygonPtr& polygon : polygons) {
    for (const Vector3d& v : polygon->vertices()) {
      lo = Vector3d(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
      hi = Vector3d(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
    }
  }
  return AABB(lo, hi);
}

std::string expanded_brush_file_stem(const std::string& brushFilename) {
  // Only the file's own name is cut at its first dot: a dot in a folder name, or the "." of
  // "./level.brushes", must not decide where the outputs go.
  const std::size_t nameStart =
      brushFilename.find_last_of('/') == std::string::npos ? 0 : brushFilename.find_last_of('/') + 1;
  // For "./level.brushes" the last '/' is at 1, so nameStart is 2, the dot is found at 7 and the
  // stem is "./level-"; with no dot in the name, the whole string is kept.
  const std::size_t dot = brushFilename.find('.', nameStart);
  return brushFilename.substr(0, dot) + "-";
}

void expand_brush_file(const std::string& definitionsSpecifierFilename, const std::string& brushFilename) {
  const std::string definitionsFilename = load_definitions_specifier(definitionsSpecifierFilename);
  const std::shared_ptr<BoundsManager> boundsManager =
      load_bounds_definitions(definitions_file_path(definitionsFilename));
  const std::vector<CollisionBrushPtr> brushes = load_brushes<CollisionPolygon>(brushFilename);

  const std::string stem = expanded_brush_file_stem(brushFilename);
  // The bounds index names the output file and becomes the map index of every expanded polygon.
  for (int i = 0; i < boundsManager->bounds_count(); ++i) {
    const Bounds& bounds = *boundsManager->bounds(i);
    std::vector<CollisionBrushPtr> expanded;
    for (const CollisionBrushPtr& brush : brushes)
      expanded.push_back(BrusrAdodider::expand_brush(*brush, bounds, i));
    save_brushes(stem + std::to_string(i) + ".ebr", expanded);
  }
}

} // namespace korv
