/*
 * Checks the polygon template and its free functions. The normal comes from the first three
 * vertices in their winding order. Construction refuses fewer than three vertices or a degenerate
 * first triple. Auxiliary data is held by the polygon and can be changed through the reference it
 * returns. make_plane and point_in_polygon are tried on a square, plus a plain-vertex polygon with
 * collision data and a textured one with a string payload.
 */
#include "engine/polygons/col_poly_aux_data.h"
#include "engine/polygons/polygon.h"
#include "engine/polygons/polygon_geometry.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <string>

namespace korv {
namespace {

using test::message_of;
using ColPoly = Polygon<Vector3d, ColPolyAuxData>;

TEST(PolygonTest, NormalFollowsTheFirstThreeVertices) {
  // Edges (1,0,0) and (0,1,0) from the first vertex give a normal of +z.
  const ColPoly ccw({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, ColPolyAuxData(2, true));
  EXPECT_EQ(ccw.normal().z, 1);
  EXPECT_EQ(ccw.normal().x, 0);
  EXPECT_EQ(ccw.auxiliary_data(), ColPolyAuxData(2, true));
  // Swapping the second and third vertices reverses the winding, so the normal flips to -z.
  const ColPoly cw({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, ColPolyAuxData());
  EXPECT_EQ(cw.normal().z, -1);

  // Edges (0,0,2) and (0,3,0) cross to (-6,0,0), which normalises to x = -1. The last two numbers
  // of each vertex are texture coordinates and play no part in the normal.
  const Polygon<TexturedVector3d, std::string> textured({{0, 0, 0, 0, 0}, {0, 0, 2, 1, 0}, {0, 3, 0, 0, 1}}, "stone");
  EXPECT_EQ(textured.normal().x, -1);
  EXPECT_EQ(textured.vertices()[1].u, 1);
  EXPECT_EQ(textured.auxiliary_data(), "stone");
}

TEST(PolygonTest, ConstructionFailures) {
  EXPECT_EQ(message_of([] {
              ColPoly({{0, 0, 0}, {1, 0, 0}}, {});
            }),
            "Invalid Parameter: A polygon must have at least 3 vertices");
  // Naming the exception type gives the same text, so this refusal is an
  // InvalidParameterException.
  EXPECT_EQ(message_of<InvalidParameterException>([] {
              ColPoly({{0, 0, 0}}, {});
            }),
            "Invalid Parameter: A polygon must have at least 3 vertices");
  // Only the first three vertices are looked at, even when a later one would give a plane.
  EXPECT_EQ(message_of([] {
              ColPoly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {});
            }),
            "Unable to normalize vector: too close to zero");
  EXPECT_EQ(message_of([] {
              // The first two vertices coincide, so one edge is zero and the normal cannot be
              // normalised.
              ColPoly({{1, 1, 1}, {1, 1, 1}, {0, 1, 0}}, {});
            }),
            "Unable to normalize vector: too close to zero");
}

TEST(PolygonTest, AuxiliaryDataChangesInPlace) {
  ColPoly polygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
  polygon.auxiliary_data().mapIndex = 4;
  EXPECT_EQ(polygon.auxiliary_data().mapIndex, 4);
}

TEST(PolygonTest, MakePlane) {
  // Seen from +z, these three vertices wind the other way, so the normal is (0,0,-1). The result d
  // matches the normal dotted with any vertex: -1 × 5 = -5.
  const ColPoly polygon({{0, 0, 5}, {0, 2, 5}, {2, 0, 5}}, {});
  const Plane plane = make_plane(polygon);
  EXPECT_EQ(plane.c(), -1);
  EXPECT_EQ(plane.d(), -5);
}

TEST(PolygonTest, PointInPolygon) {
  const ColPoly square({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {});
  struct Case {
    Vector3d point;
    bool inside;
  };
  // The cases bound the tolerance. At 0.002 off the plane the point is outside, and at 0.0009 it
  // is inside. Just past a corner, 0.0005 is inside and 0.01 is outside. Points on an edge count
  // as inside, and 0.001 past the x = 1 edge is outside.
  const std::vector<Case> cases = {
      {{0.5, 0.5, 0}, true},      {{0.5, 0.5, 0.002}, false}, {{0.5, 0.5, 0.0009}, true}, {{-0.0005, -0.0005, 0}, true},
      {{-0.01, -0.01, 0}, false}, {{0.5, 0, 0}, true},        {{2, 2, 0}, false},         {{1, 0.3, 0}, true},
      {{1.001, 0.5, 0}, false},
  };
  for (const Case& c : cases) {
    // Streaming the point adds it to the failure message, so a failed case shows which point it
    // was.
    EXPECT_EQ(point_in_polygon(square, c.point), c.inside) << c.point;
  }
  // The hypotenuse is x + y = 4. (1,1) sums to 2 and lies inside, while (3,3) sums to 6 and lies
  // outside. The vertex type here differs from the square's.
  const Polygon<TexturedVector3d, std::string> triangle({{0, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {0, 4, 0, 0, 0}}, "t");
  EXPECT_TRUE(point_in_polygon(triangle, Vector3d(1, 1, 0)));
  EXPECT_FALSE(point_in_polygon(triangle, Vector3d(3, 3, 0)));
}

} // namespace
} // namespace korv
