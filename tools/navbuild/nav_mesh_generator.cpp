/*
 * Builds a nav mesh from the walkable collision polygons. Each polygon edge's vertical plane is
 * grouped with nearly equal planes in a tolerant map. Then each pair of edges that lie in one
 * plane but run in opposite directions is compared in that plane's two coordinates. Where their
 * spans along the wall overlap and their heights differ by at most the step limit, a pair of links
 * is added, one each way: walk, step up or step down. generate_mesh runs these steps once and
 * caches the result.
 */
#include "tools/navbuild/nav_mesh_generator.h"

#include "engine/math/geom_tests.h"
#include "engine/nav/step_link.h"
#include "engine/nav/walk_link.h"
#include "tools/common/geometry/plane_operations.h"

#include <algorithm>
#include <cmath>

namespace korv {

namespace {

// Edge planes within 2 degrees and 0.005 of each other count as one wall.
const PlanePred EDGE_PLANE_PRED(0.034906585044444445, 0.005);

// The part of the line z = m s + c over an interval.
std::shared_ptr<LineSegment<Vector2d>> part_over(const Interval& range, double m, double c) {
  // range.low() and range.high() throw on an empty interval, so callers pass only intervals
  // already tested as non-empty.
  return std::make_shared<LineSegment<Vector2d>>(
      LineSegment<Vector2d>{{range.low(), m * range.low() + c}, {range.high(), m * range.high() + c}});
}

Interval interval_between(double a, double b) { return Interval(std::min(a, b), std::max(a, b)); }

} // namespace

NavMeshGenerator::NavMeshGenerator(const std::vector<std::shared_ptr<CollisionPolygon>>& polygons,
                                   double maxHeightDifference)
    : m_polygons(polygons), m_maxHeightDifference(maxHeightDifference) {
  // Only walkable polygons become nav polygons. Nav polygon k stands for
  // m_polygons[m_navPolygonSources[k]], and links use the k numbering.
  for (std::size_t i = 0; i < m_polygons.size(); ++i) {
    if (m_polygons[i]->auxiliary_data().walkable) {
      m_navPolygonSources.push_back(static_cast<int>(i));
    }
  }
  m_inLinks.resize(m_navPolygonSources.size());
  m_outLinks.resize(m_navPolygonSources.size());
}

std::shared_ptr<NavMesh> NavMeshGenerator::generate_mesh() {
  // The first call builds the mesh and drops the intermediate tables. Later calls return the same
  // cached mesh.
  if (!m_mesh) {
    build_edge_plane_table();
    determine_links();
    std::vector<std::shared_ptr<NavPolygon>> navPolygons;
    for (std::size_t k = 0; k < m_navPolygonSources.size(); ++k) {
      navPolygons.push_back(std::make_shared<NavPolygon>(m_navPolygonSources[k], m_inLinks[k], m_outLinks[k]));
    }
    m_mesh = std::make_shared<NavMesh>(navPolygons, m_links);
    clean_intermediate_data();
  }
  return m_mesh;
}

const CollisionPolygon& NavMeshGenerator::polygon_of(int navPolygon) const {
  return *m_polygons[static_cast<std::size_t>(m_navPolygonSources[static_cast<std::size_t>(navPolygon)])];
}

void NavMeshGenerator::build_edge_plane_table() {
  m_edgePlaneTable = std::make_unique<TolerantPlaneMap<EdgeLists>>(EDGE_PLANE_PRED);
  for (std::size_t k = 0; k < m_navPolygonSources.size(); ++k) {
    const std::vector<Vector3d>& vertices = polygon_of(static_cast<int>(k)).vertices();
    const std::size_t n = vertices.size();
    for (std::size_t j = 0; j < n; ++j) {
      // The plane through the edge that contains the world z axis, i.e. the vertical wall above
      // and below the edge. A null result is refused with the "vertical" error.
      const std::shared_ptr<Plane> edgePlane = make_axial_plane(vertices[j], vertices[(j + 1) % n], Vector3d(0, 0, 1));
      if (!edgePlane) {
        throw Exception("Bad input to the navigation mesh generator: one of the polygons was vertical");
      }
      // Both directions of a wall map to one undirected key. The sign of the dot product records
      // which way each edge runs, so two neighbouring polygons with the same winding, which
      // traverse their shared edge in opposite directions, land in opposite lists.
      const Plane undirected = make_undirected_plane(*edgePlane);
      EdgeLists& lists = m_edgePlaneTable->insert(undirected).first->value;
      const EdgeReference reference{static_cast<int>(k), static_cast<int>(j)};
      if (edgePlane->normal() * undirected.normal() > 0) {
        lists.sameFacing.push_back(reference);
      } else {
        lists.oppositeFacing.push_back(reference);
      }
    }
  }
}

// The frame's origin is the plane's point nearest the world origin, its second axis is world z and
// its first axis is a unit vector lying in the plane. Both edges of a pair are measured in this
// same frame.
EdgePlaneFrame NavMeshGenerator::make_edge_plane_frame(const Plane& plane) {
  return {nearest_point_on_plane(plane, Vector3d(0, 0, 0)), plane.normal(),
          generate_arbitrary_coplanar_unit_vector(plane), Vector3d(0, 0, 1)};
}

void NavMeshGenerator::determine_links() {
  // Only same-facing × opposite-facing pairs are tried, so two edges that run the same way along a
  // wall are never linked.
  for (const auto* entry : m_edgePlaneTable->in_order()) {
    const EdgePlaneFrame frame = make_edge_plane_frame(entry->plane);
    for (const EdgeReference& a : entry->value.sameFacing) {
      for (const EdgeReference& b : entry->value.oppositeFacing) {
        link_edges(frame, a, b);
      }
    }
  }
}

void NavMeshGenerator::link_edges(const EdgePlaneFrame& frame, const EdgeReference& a, const EdgeReference& b) {
  const CollisionPolygon& polygon1 = polygon_of(a.navPolygon);
  const CollisionPolygon& polygon2 = polygon_of(b.navPolygon);
  // Polygons of different maps are never linked, even where their edges share a wall.
  if (polygon2.auxiliary_data().mapIndex != polygon1.auxiliary_data().mapIndex) {
    return;
  }
  auto edge_2d = [&](const CollisionPolygon& polygon, int edge) {
    const std::vector<Vector3d>& vertices = polygon.vertices();
    const std::size_t j = static_cast<std::size_t>(edge);
    return LineSegment<Vector2d>{frame.to_2d(vertices[j]), frame.to_2d(vertices[(j + 1) % vertices.size()])};
  };
  const LineSegment<Vector2d> edge1 = edge_2d(polygon1, a.edge);
  const LineSegment<Vector2d> edge2 = edge_2d(polygon2, b.edge);
  const Interval range1 = interval_between(edge1.e1.x, edge1.e2.x);
  const Interval range2 = interval_between(edge2.e1.x, edge2.e2.x);
  // An overlap shorter than 0.001 is empty. This also means each edge spans at least 0.001 along
  // the wall, which keeps the slope divisions in calculate_link_segments finite.
  const Interval overlap = range1.intersect(range2);
  if (overlap.empty()) {
    return;
  }
  const LinkSegments segments = calculate_link_segments(edge1, edge2, overlap, m_maxHeightDifference);

  auto to_3d = [&](const std::shared_ptr<LineSegment<Vector2d>>& part) {
    return std::make_pair(frame.to_3d(part->e1), frame.to_3d(part->e2));
  };
  const int p = a.navPolygon, q = b.navPolygon;
  // Every step or walk segment becomes two links, one each way. The step-down link of one polygon
  // is paired with the step-up link of the other, each carrying both sides' segments.
  if (segments.stepDown1) {
    const auto [d1, d2] = to_3d(segments.stepDown1);
    const auto [u1, u2] = to_3d(segments.stepUp2);
    add_link(std::make_shared<StepDownLink>(p, q, d1, d2, u1, u2));
    add_link(std::make_shared<StepUpLink>(q, p, u1, u2, d1, d2));
  }
  if (segments.stepUp1) {
    const auto [u1, u2] = to_3d(segments.stepUp1);
    const auto [d1, d2] = to_3d(segments.stepDown2);
    add_link(std::make_shared<StepUpLink>(p, q, u1, u2, d1, d2));
    add_link(std::make_shared<StepDownLink>(q, p, d1, d2, u1, u2));
  }
  if (segments.walk) {
    const auto [w1, w2] = to_3d(segments.walk);
    add_link(std::make_shared<WalkLink>(p, q, w1, w2));
    add_link(std::make_shared<WalkLink>(q, p, w1, w2));
  }
}

LinkSegments NavMeshGenerator::calculate_link_segments(const LineSegment<Vector2d>& edge1,
                                                       const LineSegment<Vector2d>& edge2, const Interval& overlap,
                                                       double maxHeightDifference) {
  // Each edge is the line y = m s + c in wall coordinates. The overlap test in link_edges keeps
  // both denominators at least 0.001 in size.
  const double m1 = (edge1.e2.y - edge1.e1.y) / (edge1.e2.x - edge1.e1.x);
  const double c1 = edge1.e1.y - m1 * edge1.e1.x;
  const double m2 = (edge2.e2.y - edge2.e1.y) / (edge2.e2.x - edge2.e1.x);
  const double c2 = edge2.e1.y - m2 * edge2.e1.x;
  // Edge 2 lies dc + dm s above edge 1 at s.
  const double dm = m2 - m1;
  const double dc = c2 - c1;

  LinkSegments segments;
  // Edges that are not parallel cross at s = level and drift apart by up to the limit at down and
  // up. For example, with m1 = 0, c1 = 0, m2 = 1, c2 = -1 and a limit of 0.5: level = 1, down =
  // 0.5 and up = 1.5. On [0.5, 1], edge 2 is lower and polygon 1 steps down; on [1, 1.5], it steps
  // up.
  if (std::fabs(dm) > 0.001) {
    const double level = -dc / dm;
    const double down = (-maxHeightDifference - dc) / dm;
    const double up = (maxHeightDifference - dc) / dm;
    const Interval downRange = interval_between(level, down).intersect(overlap);
    const Interval upRange = interval_between(level, up).intersect(overlap);
    if (!downRange.empty()) {
      segments.stepDown1 = part_over(downRange, m1, c1);
      segments.stepUp2 = part_over(downRange, m2, c2);
    }
    if (!upRange.empty()) {
      segments.stepUp1 = part_over(upRange, m1, c1);
      segments.stepDown2 = part_over(upRange, m2, c2);
    }
    return segments;
  }

  // Parallel edges are linked along the whole overlap only if their constant height gap is within
  // the limit.
  if (std::fabs(dc) > maxHeightDifference) {
    return segments;
  }
  const auto part1 = part_over(overlap, m1, c1);
  const auto part2 = part_over(overlap, m2, c2);
  // A gap within 1e-10 counts as level and gives a walk segment. Otherwise the sign of dc decides
  // which side steps up.
  if (dc > 1e-10) {
    segments.stepUp1 = part1;
    segments.stepDown2 = part2;
  } else if (dc < -1e-10) {
    segments.stepDown1 = part1;
    segments.stepUp2 = part2;
  } else {
    segments.walk = part1;
  }
  return segments;
}

void NavMeshGenerator::add_link(const std::shared_ptr<NavLink>& link) {
  // A link's index is its position in m_links. Its source and destination are nav polygon numbers,
  // used to file it in that polygon's out and in lists.
  const int index = static_cast<int>(m_links.size());
  m_links.push_back(link);
  m_outLinks[static_cast<std::size_t>(link->source())].push_back(index);
  m_inLinks[static_cast<std::size_t>(link->destination())].push_back(index);
}

void NavMeshGenerator::clean_intermediate_data() {
  // This runs only after the mesh has been built from the links.
  m_edgePlaneTable.reset();
  m_links.clear();
}

} // namespace korv
