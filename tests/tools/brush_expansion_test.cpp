/*
 * Checks that convex collision brushes grow by a bounding shape as expected. A box, a wedge and a
 * tetrahedron are assembled face by face and expanded. The planes of the resulting polygons are
 * gathered into a map keyed by rounded normal, so each expected plane can be looked up whatever
 * the polygon order; bounds are checked separately. The last two tests cover the error for a brush
 * with no polygons and how output file stems are named.
 */
#include "tools/common/brush_expansion.h"

#include "engine/polygons/polygon_geometry.h"

#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace korv {
namespace {

using test::message_of;

// The -1 is only a starting value: the expansions below expect that field to become the number
// passed to expand_brush, while the walkable flag is kept.
CollisionPolygonPtr face(std::vector<Vector3d> vertices, bool walkable = false) {
  return std::make_shared<CollisionPolygon>(vertices, ColPolyAuxData(-1, walkable));
}

// Faces are wound so that their planes face outwards, matching the outward normals expected below;
// only the top face at hi.z is walkable.
CollisionBrush box_brush(const Vector3d& lo, const Vector3d& hi) {
  const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  return CollisionBrush(AABB(lo, hi),
                        {face({{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}),
                         face({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, true),
                         face({{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}),
                         face({{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}),
                         face({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}),
                         face({{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}})},
                        BrushFunction::COLLISION);
}

// The unit wedge whose top is a ramp falling from x = 0 to x = 1.
CollisionBrush wedge_brush() {
  // NORMAL rather than COLLISION, so a test can see that the function is carried through
  // expansion; the ramp is the walkable face and the two ends are triangles.
  return CollisionBrush(AABB(Vector3d(0, 0, 0), Vector3d(1, 1, 1)),
                        {face({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}),
                         face({{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}),
                         face({{0, 0, 1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, true),
                         face({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}), face({{0, 1, 0}, {0, 1, 1}, {1, 1, 0}})},
                        BrushFunction::NORMAL);
}

// The planes of an expanded brush's polygons: normal (rounded to 1e-9) to (d, auxiliary data).
struct ExpandedPlane {
  double d;
  ColPolyAuxData aux;
};
using PlaneKey = std::tuple<double, double, double>;

PlaneKey key_of(const Vector3d& n) {
  // Rounding lets normals reached by different arithmetic compare equal, and adding 0.0 turns a
  // rounded -0.0 into +0.0, so a zero component has one key whatever its sign.
  const auto r = [](double v) { return std::round(v * 1e9) / 1e9 + 0.0; };
  return {r(n.x), r(n.y), r(n.z)};
}

std::map<PlaneKey, ExpandedPlane> planes_of(const CollisionBrush& brush) {
  std::map<PlaneKey, ExpandedPlane> planes;
  for (const CollisionPolygonPtr& polygon : brush.polygons) {
    const Plane plane = make_plane(*polygon);
    // emplace refuses a second polygon with the same normal, so a duplicated plane in the expanded
    // brush fails here.
    EXPECT_TRUE(planes.emplace(key_of(plane.normal()), ExpandedPlane{plane.d(), polygon->auxiliary_data()}).second);
  }
  return planes;
}

void expect_planes(const CollisionBrush& brush, const std::map<PlaneKey, ExpandedPlane>& expected) {
  const std::map<PlaneKey, ExpandedPlane> planes = planes_of(brush);
  // Sizes are compared first, so an extra plane fails even when every expected one is found; a
  // failed ASSERT leaves only this helper.
  ASSERT_EQ(planes.size(), expected.size());
  for (const auto& [normal, plane] : expected) {
    const auto found = planes.find(normal);
    ASSERT_NE(found, planes.end()) << std::get<0>(normal) << " " << std::get<1>(normal) << " " << std::get<2>(normal);
    EXPECT_NEAR(found->second.d, plane.d, 1e-9);
    EXPECT_EQ(found->second.aux, plane.aux);
  }
}

void expect_box(const AABB& box, const Vector3d& lo, const Vector3d& hi) {
  EXPECT_NEAR(box.minimum().x, lo.x, 1e-9);
  EXPECT_NEAR(box.minimum().y, lo.y, 1e-9);
  EXPECT_NEAR(box.minimum().z, lo.z, 1e-9);
  EXPECT_NEAR(box.maximum().x, hi.x, 1e-9);
  EXPECT_NEAR(box.maximum().y, hi.y, 1e-9);
  EXPECT_NEAR(box.maximum().z, hi.z, 1e-9);
}

TEST(BrushExpansionTest, BoxGrowsByTheHalfSizes) {
  const CollisionBrush box = box_brush(Vector3d(0, 0, 0), Vector3d(2, 2, 2));
  // Every face of a box is axial, so no bevels join its six planes.
  EXPECT_EQ(BrusrAdodider::determine_brush_planes(box)->in_order().size(), 6u);

  // Each face moves out by the half size along its normal. The -x face at x = 0 goes to x = -1,
  // giving 1 for normal (-1, 0, 0). The top at z = 2 goes to z = 5. The 4 becomes the first field
  // of every polygon's auxiliary data.
  const CollisionBrushPtr grown = BrusrAdodider::expand_brush(box, AABBBounds(1, 2, 3), 4);
  EXPECT_EQ(grown->function, BrushFunction::COLLISION);
  expect_box(grown->bounds, Vector3d(-1, -2, -3), Vector3d(3, 4, 5));
  expect_planes(*grown, {{{0, 0, -1}, {3, {4, false}}},
                         {{0, 0, 1}, {5, {4, true}}},
                         {{-1, 0, 0}, {1, {4, false}}},
                         {{1, 0, 0}, {3, {4, false}}},
                         {{0, -1, 0}, {2, {4, false}}},
                         {{0, 1, 0}, {4, {4, false}}}});

  // A point adds no size, so the bounds and the face count stay as they were.
  const CollisionBrushPtr same = BrusrAdodider::expand_brush(box, PointBounds(), 0);
  expect_box(same->bounds, Vector3d(0, 0, 0), Vector3d(2, 2, 2));
  EXPECT_EQ(same->polygons.size(), 6u);
}

TEST(BrushExpansionTest, WedgeGainsTwoAxialBevels) {
  const CollisionBrush wedge = wedge_brush();
  // The wedge has no faces at x = 1 or z = 1, the sides of its bounds that it meets only along an
  // edge. So two axial bevels join its five faces; they are the planes whose auxiliary data tests
  // false.
  const auto planes = BrusrAdodider::determine_brush_planes(wedge)->in_order();
  ASSERT_EQ(planes.size(), 7u);
  int bevels = 0;
  for (const auto& plane : planes)
    bevels += plane.aux ? 0 : 1;
  EXPECT_EQ(bevels, 2);

  const double s = std::sqrt(0.5);
  const CollisionBrushPtr grown = BrusrAdodider::expand_brush(wedge, AABBBounds(0.5, 0.25, 1), 2);
  EXPECT_EQ(grown->function, BrushFunction::NORMAL);
  expect_box(grown->bounds, Vector3d(-0.5, -0.25, -1), Vector3d(1.5, 1.25, 2));
  // The ramp x + z = 1 has unit normal (s, 0, s) and lies s from the origin. The half sizes push
  // it out by 0.5 s along x plus 1 s along z, so it ends at 2.5 s. The bevel at z = 1 is expected
  // walkable, the one at x = 1 not.
  expect_planes(*grown, {{{0, 0, -1}, {1, {2, false}}},
                         {{-1, 0, 0}, {0.5, {2, false}}},
                         {key_of(Vector3d(s, 0, s)), {2.5 * s, {2, true}}},
                         {{0, -1, 0}, {0.25, {2, false}}},
                         {{0, 1, 0}, {1.25, {2, false}}},
                         {{1, 0, 0}, {1.5, {2, false}}},
                         {{0, 0, 1}, {2, {2, true}}}});

  // A point keeps the wedge: the bevels touch it only along an edge.
  const CollisionBrushPtr same = BrusrAdodider::expand_brush(wedge, PointBounds(), 1);
  // Five polygons: neither bevel appears as a face of the result.
  EXPECT_EQ(same->polygons.size(), 5u);
  expect_box(same->bounds, Vector3d(0, 0, 0), Vector3d(1, 1, 1));
}

TEST(BrushExpansionTest, TetrahedronGainsEdgeBevels) {
  // A corner tetrahedron whose slanted face is walkable; besides the three axial planes it lacks,
  // the expected result holds a bevel for each slanted edge.
  const CollisionBrush tetrahedron(AABB(Vector3d(0, 0, 0), Vector3d(1, 1, 1)),
                                   {face({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}), face({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}),
                                    face({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}),
                                    face({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, true)},
                                   BrushFunction::COLLISION);
  const double s = std::sqrt(0.5), t = std::sqrt(1.0 / 3);
  const CollisionBrushPtr grown = BrusrAdodider::expand_brush(tetrahedron, AABBBounds(0.5, 0.5, 0.5), 0);
  // The slanted face x + y + z = 1 lies t from the origin, and half sizes of 0.5 move it by 1.5 t.
  // The edge bevel (s, s, 0) through x + y = 1 starts at s and moves by 0.5 s + 0.5 s, ending at 2
  // s.
  expect_planes(*grown, {{{0, 0, -1}, {0.5, {0, false}}},
                         {{-1, 0, 0}, {0.5, {0, false}}},
                         {{0, -1, 0}, {0.5, {0, false}}},
                         {key_of(Vector3d(t, t, t)), {t + 1.5 * t, {0, true}}},
                         {{1, 0, 0}, {1.5, {0, false}}},
                         {{0, 1, 0}, {1.5, {0, false}}},
                         {{0, 0, 1}, {1.5, {0, true}}},
                         {key_of(Vector3d(s, s, 0)), {2 * s, {0, false}}},
                         {key_of(Vector3d(s, 0, s)), {2 * s, {0, true}}},
                         {key_of(Vector3d(0, s, s)), {2 * s, {0, true}}}});
}

TEST(BrushExpansionTest, BrushClippedAwayFailsItsBounds) {
  // An empty polygon list leaves nothing to bound, and the failure comes out as the message about
  // the minimum and maximum bounds.
  EXPECT_EQ(message_of([] { BrusrAdodider::calculate_brush_bounds({}); }),
            "The minimum bound is not strictly less than the maximum bound");
}

TEST(BrushExpansionTest, OutputStemComesFromTheFileName) {
  struct Case {
    std::string input;
    std::string stem;
  };
  // The stem keeps the folder, even one with a dot in its name, drops the file name from its first
  // dot on, and ends in a hyphen; a name without a dot only gains the hyphen.
  const std::vector<Case> cases = {
      {"maps/level.brushes", "maps/level-"},
      {"./level.brushes", "./level-"},
      {"my.maps/level.brushes", "my.maps/level-"},
      {"my.maps/level", "my.maps/level-"},
      {"brushes", "brushes-"},
      {"level.col.brushes", "level-"},
      {"/abs/level.brushes", "/abs/level-"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(expanded_brush_file_stem(c.input), c.stem) << c.input;
}

} // namespace
} // namespace korv
