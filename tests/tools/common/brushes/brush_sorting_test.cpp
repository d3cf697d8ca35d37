/*
 * Checks how render brushes become collision brushes and how a brush file is divided by function.
 * tilted_triangle builds faces with a known tilt so the walkable flag can be checked around the 45
 * degree limit, and hint extraction is checked on exact texture names. The brushsort, mefimport
 * and colbrush programs are run in a temporary directory, and their exit status, printed output
 * and written files are compared.
 */
#include "tools/common/brushes/brush_sorting.h"

#include "tools/common/brushes/walkable.h"

#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace korv {
namespace {

using test::message_of;

// Test angles use the precise pi, so 45 degrees lies just inside the tools' limit.
const double DEGREES = std::numbers::pi / 180;

// A render triangle through the origin whose normal (sin a, 0, cos a) is tilted from +z by the
// angle a.
RenderPolygonPtr tilted_triangle(double degrees, const std::string& texture) {
  const double a = degrees * DEGREES;
  // Two edges: along y, and along the direction perpendicular to y and to the tilted normal.
  const Vector3d along(std::cos(a), 0, -std::sin(a));
  const Vector3d p1 = along;
  const Vector3d p2 = along + Vector3d(0, 1, 0);
  // At 0 degrees the vertices are (0,0,0), (1,0,0) and (1,1,0). The edges (cos a, 0, -sin a) and
  // (cos a, 1, -sin a) cross to (sin a, 0, cos a), so this vertex order sets the facing, and 180
  // degrees points straight down. The texture coordinates play no part.
  return std::make_shared<RenderPolygon>(std::vector<TexturedVector3d>{TexturedVector3d(0, 0, 0, 0.5, 0.25),
                                                                       TexturedVector3d(p1.x, p1.y, p1.z, 1, 0),
                                                                       TexturedVector3d(p2.x, p2.y, p2.z, 1, 1)},
                                         texture);
}

TEST(BrushSortingTest, WalkableWithinFortyFiveDegreesOfUp) {
  struct Case {
    double degrees;
    bool walkable;
  };
  // 45 degrees is walkable and 46 is not, and 90 or more faces sideways or down.
  const std::vector<Case> cases = {{0, true},   {30, true},   {45, true},  {46, false},
                                   {90, false}, {135, false}, {180, false}};
  std::vector<RenderPolygonPtr> faces;
  for (const Case& c : cases)
    faces.push_back(tilted_triangle(c.degrees, "rock"));
  const RenderBrush brush(AABB(Vector3d(-1, -1, -1), Vector3d(2, 2, 2)), faces, BrushFunction::COLLISION);

  // The conversion keeps the bounds, the function and the face order.
  const CollisionBrushPtr converted = render_to_collision_brush(brush);
  EXPECT_EQ(converted->function, BrushFunction::COLLISION);
  EXPECT_EQ(converted->bounds.minimum().x, -1);
  EXPECT_EQ(converted->bounds.maximum().z, 2);
  ASSERT_EQ(converted->polygons.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const CollisionPolygon& polygon = *converted->polygons[i];
    // Every converted face here gets -1 as its first auxiliary value, and only the walkable flag
    // follows the tilt.
    EXPECT_EQ(polygon.auxiliary_data(), ColPolyAuxData(-1, cases[i].walkable)) << cases[i].degrees;
    ASSERT_EQ(polygon.vertices().size(), 3u);
    EXPECT_EQ(polygon.vertices()[1].x, faces[i]->vertices()[1].x);
    EXPECT_EQ(polygon.vertices()[2].y, 1);
  }
}

TEST(BrushSortingTest, NormalsRoundedPastOneStayWalkable) {
  EXPECT_TRUE(is_walkable_normal(Vector3d(0, 0, 1)));
  // A normal whose z rounds just past 1 must still count as walkable, and one just past -1 must
  // not.
  EXPECT_TRUE(is_walkable_normal(Vector3d(0, 0, std::nextafter(1.0, 2.0))));
  EXPECT_FALSE(is_walkable_normal(Vector3d(0, 0, std::nextafter(-1.0, -2.0))));
  EXPECT_FALSE(is_walkable_normal(Vector3d(1, 0, 0)));
}

TEST(BrushSortingTest, HintPolygonsAreTheFacesTexturedHint) {
  // Only the exact name "HINT" counts, so lower case, another name and a trailing space are all
  // left out.
  const std::vector<std::string> textures = {"HINT", "SKIP", "hint", "HINT", "HINT "};
  std::vector<RenderPolygonPtr> faces;
  for (const std::string& texture : textures)
    faces.push_back(tilted_triangle(90, texture));
  const auto brush =
      std::make_shared<RenderBrush>(AABB(Vector3d(0, 0, 0), Vector3d(1, 1, 1)), faces, BrushFunction::HINT);
  // Passing the same brush twice yields its two hint faces twice, in brush then face order.
  // Because shared pointers compare by address, the results must be the very face objects, not
  // copies.
  const std::vector<RenderPolygonPtr> hints = extract_hint_polygons({brush, brush});
  ASSERT_EQ(hints.size(), 4u);
  EXPECT_EQ(hints[0], faces[0]);
  EXPECT_EQ(hints[1], faces[3]);
  EXPECT_EQ(hints[2], faces[0]);
}

// The room map, imported, then divided: walls, floor and ceiling are NORMAL; the pillar DETAIL, a
// clip brush COLLISION, a hint brush with two "HINT" faces, and a pool WATER.
TEST(BrushSortingTest, DividesTheImportedRoom) {
  test::TempDir dir;
  // brushsort reads the brush file that mefimport writes from the room map, so the import must
  // succeed first.
  ASSERT_EQ(test::run_tool_program(
                "mefimport", {test::data_file("tools/room.mef").string(), "room.brushes", "d", "o", "l"}, dir.path())
                .status,
            0);
  const test::ToolRun run = test::run_tool_program(
      "brushsort",
      {"room.brushes", "normal.brushes", "collision.brushes", "detail.brushes", "hint.polys", "special.brushes"},
      dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");

  const auto all = load_brushes<RenderPolygon>((dir / "room.brushes").string());
  const auto normal = load_brushes<RenderPolygon>((dir / "normal.brushes").string());
  const auto collision = load_brushes<CollisionPolygon>((dir / "collision.brushes").string());
  const auto detail = load_brushes<RenderPolygon>((dir / "detail.brushes").string());
  const auto hints = load_bare_polygon_file<RenderPolygon>((dir / "hint.polys").string());
  const auto special = load_brushes<RenderPolygon>((dir / "special.brushes").string());
  // The collision output holds seven brushes, the six NORMAL ones converted plus the clip brush,
  // so DETAIL, HINT and WATER brushes never reach it.
  ASSERT_EQ(all.size(), 10u);
  EXPECT_EQ(normal.size(), 6u);
  ASSERT_EQ(collision.size(), 7u);
  ASSERT_EQ(detail.size(), 1u);
  ASSERT_EQ(special.size(), 1u);
  ASSERT_EQ(hints.size(), 2u);

  // The NORMAL file is the input's NORMAL brushes unchanged.
  std::ostringstream expectedNormal, writtenNormal;
  // The first six input brushes are the NORMAL ones, so writing them again must match the normal
  // output byte for byte.
  for (std::size_t i = 0; i < 6; ++i)
    write_brush(*all[i], expectedNormal);
  for (const auto& brush : normal)
    write_brush(*brush, writtenNormal);
  EXPECT_EQ(writtenNormal.str(), expectedNormal.str());

  // Converted NORMAL brushes keep their function and come before the clip brush.
  EXPECT_EQ(collision[6]->function, BrushFunction::COLLISION);
  EXPECT_EQ(collision[0]->function, BrushFunction::NORMAL);
  // The floor's top face is walkable, its bottom and sides are not.
  EXPECT_EQ(collision[0]->polygons[0]->auxiliary_data(), ColPolyAuxData(-1, false));
  EXPECT_EQ(collision[0]->polygons[1]->auxiliary_data(), ColPolyAuxData(-1, true));
  EXPECT_EQ(collision[0]->polygons[2]->auxiliary_data(), ColPolyAuxData(-1, false));
  EXPECT_EQ(detail[0]->function, BrushFunction::DETAIL);
  EXPECT_EQ(special[0]->function, BrushFunction::WATER);
  for (const auto& hint : hints) {
    EXPECT_EQ(hint->auxiliary_data(), "HINT");
    EXPECT_EQ(std::fabs(hint->normal().y), 1);
  }
  // The two hint faces lie at y 7.5 and 8.5 and list their vertices in opposite orders, so they
  // face opposite ways. They are written as bare polygons that keep their texture name.
  EXPECT_EQ(test::read_file(dir / "hint.polys"),
            "4 ( 0 7.5 0 0 0 ) ( 16 7.5 0 4 0 ) ( 16 7.5 8 4 -2 ) ( 0 7.5 8 0 -2 ) HINT\n"
            "4 ( 0 8.5 0 0 0 ) ( 0 8.5 8 0 -2 ) ( 16 8.5 8 4 -2 ) ( 16 8.5 0 4 0 ) HINT\n");
}

TEST(BrushSortingTest, EveryOutputIsWrittenEvenWhenEmpty) {
  test::TempDir dir;
  const std::string detailOnly =
      "{\nDETAIL\n( 0 0 0 ) ( 1 1 1 )\n1\n3 ( 0 0 0 0 0 ) ( 1 0 0 1 0 ) ( 1 1 0 1 1 ) rock\n}\n";
  test::write_file(dir / "in.brushes", detailOnly);
  // Every output is created even when nothing goes to it, and the lone DETAIL brush reaches the
  // detail file unchanged.
  divide_brushes((dir / "in.brushes").string(), (dir / "n").string(), (dir / "c").string(), (dir / "d").string(),
                 (dir / "h").string(), (dir / "s").string());
  EXPECT_EQ(test::read_file(dir / "n"), "");
  EXPECT_EQ(test::read_file(dir / "c"), "");
  EXPECT_EQ(test::read_file(dir / "h"), "");
  EXPECT_EQ(test::read_file(dir / "s"), "");
  EXPECT_EQ(test::read_file(dir / "d"), detailOnly);
}

TEST(BrushSortingTest, ColbrushConvertsTheOlderLayout) {
  test::TempDir dir;
  // colbrush reads and writes the older layout, so the NORMAL line in new.brushes sits where the
  // bounds are expected.
  test::write_file(dir / "old.brushes", "{\n( 0 0 0 ) ( 1 1 1 )\n2\n3 ( 0 0 0 0 0 ) ( 1 0 0 1 0 ) ( 1 1 0 1 1 ) rock\n"
                                        "3 ( 0 0 0 0 0 ) ( 0 0 1 1 0 ) ( 0 1 1 1 1 ) rock\n}\n");
  test::write_file(dir / "new.brushes", "{\nNORMAL\n( 0 0 0 ) ( 1 1 1 )\n0\n}\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string output;
  };
  // Failures exit with 1 and print the exception message after "Error: ", and a wrong argument
  // count prints the usage line.
  const std::vector<Case> cases = {
      {{"old.brushes", "out.brushes"}, 0, ""},
      {{"new.brushes", "bad.brushes"}, 1, "Error: PolyhedralBrush: Invalid bounds specification\n"},
      {{"old.brushes"}, 1, "Usage: colbrush <input filename> <output filename>\n"},
  };
  for (const Case& c : cases) {
    const test::ToolRun run = test::run_tool_program("colbrush", c.arguments, dir.path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.output, c.output);
  }
  // The flat face, with normal +z, is walkable and written [ -1 1 ]. The second face's edges
  // (0,0,1) and (0,1,1) cross to (-1,0,0), a wall, written [ -1 0 ].
  EXPECT_EQ(test::read_file(dir / "out.brushes"),
            "{\n( 0 0 0 ) ( 1 1 1 )\n2\n3 ( 0 0 0 ) ( 1 0 0 ) ( 1 1 0 ) [ -1 1 ]\n"
            "3 ( 0 0 0 ) ( 0 0 1 ) ( 0 1 1 ) [ -1 0 ]\n}\n");
  // A failed read leaves no output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.brushes"));
}

TEST(BrushSortingTest, BrushsortUsageAndFailures) {
  test::TempDir dir;
  test::write_file(dir / "bad.brushes", "{\nnormal\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
  };
  // Five arguments instead of six print the usage, and a missing or malformed input reports its
  // reading error.
  const std::vector<Case> cases = {
      {{"a", "b", "c", "d", "e"},
       "Usage: brushsort <input brushes> <output normal brushes> <output collision brushes> <output detail polygons> "
       "<output hint planes> <output special brushes>\n"},
      {{"missing", "b", "c", "d", "e", "f"}, "Error: Could not open missing for reading\n"},
      {{"bad.brushes", "b", "c", "d", "e", "f"}, "Error: Unexpected brush function normal\n"},
  };
  for (const Case& c : cases) {
    const test::ToolRun run = test::run_tool_program("brushsort", c.arguments, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, c.output);
  }
}

} // namespace
} // namespace korv
