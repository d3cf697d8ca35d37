// Building the nav mesh of one collision map: which walkable polygons a walker can pass between,
// across a shared edge at the same height (walk links) or up or down a low step (step links).
#pragma once

#include "engine/nav/nav_mesh.h"
#include "tools/common/geometry/tolerant_plane_map.h"
#include "tools/common/geometry/tool_polygons.h"
#include "tools/navbuild/interval.h"
#include "tools/navbuild/line_segment.h"

#include <memory>
#include <vector>

namespace korv {

// Edge j of nav polygon k, running from vertex j to vertex (j + 1) mod n.
struct EdgeReference {
  int navPolygon;
  int edge;
};

// Coordinates on a vertical edge plane: a point p has s = (p - origin) . u along the wall and
// z = (p - origin) . v up it.
struct EdgePlaneFrame {
  Vector3d origin;
  Vector3d normal;
  Vector3d u;
  Vector3d v;

  Vector2d to_2d(const Vector3d& p) const { return {(p - origin) * u, (p - origin) * v}; }
  Vector3d to_3d(const Vector2d& p) const { return origin + p.x * u + p.y * v; }
};

// Where two edges on one wall can be crossed, each part absent when null. "Down" and "up" are seen
// from edge 1's polygon: a step-down part is where edge 2 lies lower by at most the maximum step.
struct LinkSegments {
  std::shared_ptr<LineSegment<Vector2d>> stepDown1;
  std::shared_ptr<LineSegment<Vector2d>> stepUp2;
  std::shared_ptr<LineSegment<Vector2d>> stepUp1;
  std::shared_ptr<LineSegment<Vector2d>> stepDown2;
  std::shared_ptr<LineSegment<Vector2d>> walk;
};

// Makes the nav mesh of the walkable polygons among its input polygons.
class NavMeshGenerator {
public:
  // Each walkable polygon becomes a nav polygon, in input order, naming its input index; links
  // bridge steps of at most maxHeightDifference.
  NavMeshGenerator(const std::vector<std::shared_ptr<CollisionPolygon>>& polygons, double maxHeightDifference);

  // The mesh, built by the first call. Throws "Bad input to the navigation mesh generator: one of
  // the polygons was vertical" for a walkable polygon with a vertical or degenerate edge.
  std::shared_ptr<NavMesh> generate_mesh();

  // The frame of a vertical edge plane: origin its point nearest the world origin, u horizontal
  // in it, v straight up.
  static EdgePlaneFrame make_edge_plane_frame(const Plane& plane);

  // The parts of edge 1 (p1 to q1) and edge 2 (p2 to q2) over the overlap of their s ranges where
  // a walker can cross: steps where the edges differ in height by at most maxHeightDifference, or
  // the walk segment where parallel edges lie at the same height. Each part runs from low s to high.
  static LinkSegments calculate_link_segments(const LineSegment<Vector2d>& edge1, const LineSegment<Vector2d>& edge2,
                                              const Interval& overlap, double maxHeightDifference);

private:
  // The edges along one undirected edge plane: those whose own edge plane faces as the key does,
  // and those that face the other way.
  struct EdgeLists {
    std::vector<EdgeReference> sameFacing;
    std::vector<EdgeReference> oppositeFacing;
  };

  void build_edge_plane_table();
  void determine_links();
  void link_edges(const EdgePlaneFrame& frame, const EdgeReference& a, const EdgeReference& b);
  void add_link(const std::shared_ptr<NavLink>& link);
  void clean_intermediate_data();

  const CollisionPolygon& polygon_of(int navPolygon) const;

  std::vector<std::shared_ptr<CollisionPolygon>> m_polygons;
  // Per nav polygon: its input polygon index and its in- and out-links, in the order they arise.
  std::vector<int> m_navPolygonSources;
  std::vector<std::vector<int>> m_inLinks;
  std::vector<std::vector<int>> m_outLinks;
  double m_maxHeightDifference;
  std::unique_ptr<TolerantPlaneMap<EdgeLists>> m_edgePlaneTable;
  std::vector<std::shared_ptr<NavLink>> m_links;
  std::shared_ptr<NavMesh> m_mesh;
};

} // namespace korv
