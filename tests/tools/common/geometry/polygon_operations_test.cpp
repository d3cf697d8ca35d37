/*
 * Tests the polygon helpers that classify a polygon against a plane, split a straddling polygon
 * into back and front parts, reverse its winding and build a large square lying in a plane.
 * Collision polygons come from col(), which attaches the fixed auxiliary data ColPolyAuxData(2,
 * true), so the split tests can check that both halves keep it. Results go through
 * expect_vertices, which compares vertex by vertex in order within 1e-12, so a half with the right
 * points but a different starting vertex or order fails.
 */
#include "tools/common/geometry/polygon_operations.h"

#include "engine/polygons/col_poly_aux_data.h"
#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace korv {
namespace {

using ColPoly = Polygon<Vector3d, ColPolyAuxData>;
using TexPoly = Polygon<TexturedVector3d, std::string>;
using test::message_of;

std::vector<Vector3d> positions(const ColPoly& p) { return p.vertices(); }

// ASSERT_EQ on the sizes ends the test before the loop could index past the shorter list; each
// failing component is tagged with its vertex index.
void expect_vertices(const std::vector<Vector3d>& actual, const std::vector<Vector3d>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12) << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12) << i;
    EXPECT_NEAR(actual[i].z, expected[i].z, 1e-12) << i;
  }
}

// Every polygon gets the same auxiliary data, which the split tests expect to find unchanged on
// both halves.
ColPoly col(const std::vector<Vector3d>& vertices) { return ColPoly(vertices, ColPolyAuxData(2, true)); }

TEST(PolygonOperationsTest, ClassifyPolygon) {
  const Plane z0(0, 0, 1, 0);
  struct Case {
    std::vector<Vector3d> vertices;
    PlaneClassification expected;
  };
  // The tolerance cases pin the boundary: a vertex 0.0009 from the plane counts as on it, and one
  // 0.001 away counts as off it. Vertices on the plane never decide the side, so on-plane plus
  // front vertices give CP_FRONT, and a coplanar polygon is CP_COPLANAR whichever way it faces.
  const std::vector<Case> cases = {
      {{{0, 0, 1}, {1, 0, 1}, {0, 1, 2}}, CP_FRONT},
      {{{0, 0, -1}, {1, 0, -1}, {0, 1, -2}}, CP_BACK},
      {{{0, 0, -1}, {1, 0, 1}, {0, 1, 2}}, CP_STRADDLE},
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, CP_COPLANAR},
      {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, CP_COPLANAR},            // facing the other way
      {{{0, 0, 0.0009}, {1, 0, 0}, {0, 1, -0.0009}}, CP_COPLANAR}, // all within 0.001
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, CP_FRONT},               // on-plane and front vertices
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, -1}}, CP_BACK},               // on-plane and back vertices
      {{{0, 0, 0.001}, {1, 0, 0}, {0, 1, -0.5}}, CP_STRADDLE},     // 0.001 is off the plane
  };
  for (const Case& c : cases)
    EXPECT_EQ(classify_polygon_against_plane(col(c.vertices), z0), c.expected);
}

TEST(PolygonOperationsTest, SplitTriangleThroughVertex) {
  const Plane x0(1, 0, 0, 0);
  // Only the edge from (1, -1, 0) to (-1, -1, 0) crosses x = 0, at (0, -1, 0); the on-plane vertex
  // (0, 0, 0) goes into both halves and ends each of them.
  const ColPoly triangle = col({{0, 0, 0}, {1, -1, 0}, {-1, -1, 0}}); // first vertex on the plane
  // The result is a pair with the back part first.
  const auto [back, front] = split_polygon(x0, triangle);
  expect_vertices(positions(*back), {{0, -1, 0}, {-1, -1, 0}, {0, 0, 0}});
  expect_vertices(positions(*front), {{1, -1, 0}, {0, -1, 0}, {0, 0, 0}});
  EXPECT_EQ(back->auxiliary_data(), ColPolyAuxData(2, true));
  EXPECT_EQ(front->auxiliary_data(), ColPolyAuxData(2, true));
  // The back half keeps the original's facing rather than a flipped one.
  EXPECT_EQ(back->normal().z, triangle.normal().z);
}

// Whichever side the input's first vertex lies on, each half lists its vertices in the order they
// are met walking the input from its first vertex, with each cut point placed in both halves.
TEST(PolygonOperationsTest, SplitSquareBackFirstWhicheverSideStarts) {
  const Plane x0(1, 0, 0, 0);
  const std::vector<Vector3d> backHalf = {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0}};
  const std::vector<Vector3d> frontHalf = {{0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 1, 0}};
  {
    const auto [back, front] = split_polygon(x0, col({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}));
    expect_vertices(positions(*back), backHalf);
    expect_vertices(positions(*front), frontHalf);
  }
  {
    // Walking this square: (1, 1) front, cut at (0, 1), (-1, 1) and (-1, -1) back, cut at (0, -1),
    // then (1, -1) front, which gives the two lists below.
    const auto [back, front] = split_polygon(x0, col({{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}}));
    expect_vertices(positions(*back), {{0, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {0, -1, 0}});
    expect_vertices(positions(*front), {{1, 1, 0}, {0, 1, 0}, {0, -1, 0}, {1, -1, 0}});
  }
}

TEST(PolygonOperationsTest, SplitInterpolatesTextureCoordinates) {
  const Plane z0(0, 0, 1, 0);
  // The first edge runs from z = -1 with u, v = 2, 10 to z = 1 with 4, 20, so z = 0 lies halfway
  // and the cut gets u = 3 and v = 15.
  const TexPoly quad({{0, 0, -1, 2, 10}, {0, 0, 1, 4, 20}, {0, 1, 1, 4, 20}, {0, 1, -1, 2, 10}}, "stone wall");
  const auto [back, front] = split_polygon(z0, quad);
  ASSERT_EQ(back->vertices().size(), 4u);
  // The back half starts with the z = -1 vertex, so index 1 is the first cut point.
  const TexturedVector3d& cut = back->vertices()[1];
  EXPECT_EQ(cut.z, 0);
  EXPECT_EQ(cut.u, 3);
  EXPECT_EQ(cut.v, 15);
  // The string auxiliary data of a textured polygon is carried to the halves as well.
  EXPECT_EQ(front->auxiliary_data(), "stone wall");
}

TEST(PolygonOperationsTest, SplitRefusesNonStraddlingPolygons) {
  const Plane z0(0, 0, 1, 0);
  // All-front, all-on-plane and on-plane-plus-back triangles do not straddle, so each split must
  // throw with this message, which message_of returns.
  for (const auto& vertices : std::vector<std::vector<Vector3d>>{
           {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, -1}}}) {
    EXPECT_EQ(message_of([&] { split_polygon(z0, col(vertices)); }),
              "Invalid Parameter: Polygon doesn't straddle plane");
  }
}

TEST(PolygonOperationsTest, FlippedWindingAndPlanePolygon) {
  const ColPoly triangle = col({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Reversing the vertex list turns the normal from +z to -z and leaves the auxiliary data
  // unchanged.
  const auto flipped = flipped_winding(triangle);
  expect_vertices(positions(*flipped), {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(flipped->normal().z, -1);
  EXPECT_EQ(flipped->auxiliary_data(), triangle.auxiliary_data());

  // The square spans ±1e6 on x and y within the plane z = 2 and is wound so its normal matches the
  // plane's.
  const auto square = make_plane_polygon<ColPoly>(Plane(0, 0, 1, 2), ColPolyAuxData());
  expect_vertices(positions(*square),
                  {{-1000000, -1000000, 2}, {1000000, -1000000, 2}, {1000000, 1000000, 2}, {-1000000, 1000000, 2}});
  EXPECT_EQ(square->normal().z, 1);
  const auto slanted = make_plane_polygon<ColPoly>(Plane(1, -2, 3, 4), ColPolyAuxData());
  // A dot product of 1 with the plane's normal means the square faces the same way as the slanted
  // plane; rebuilding a plane from the square gives back the same d.
  EXPECT_NEAR(slanted->normal() * Plane(1, -2, 3, 4).normal(), 1, 1e-12);
  EXPECT_NEAR(make_plane(*slanted).d(), Plane(1, -2, 3, 4).d(), 1e-9);
}

} // namespace
} // namespace korv
