/*
 * Checks the brush text format both ways: read_all pulls brushes from a string stream through
 * read_brush until it yields nothing, the error cases compare exact exception messages, and each
 * load and save pair must give back its input byte for byte. Brushes are tested in both layouts,
 * with a function line after the opening brace and without one. Bare polygon files, one polygon
 * per line, are tested the same way.
 */
#include "tools/common/brushes/brush_file.h"

#include "engine/polygons/col_poly_aux_data.h"
#include "engine/polygons/polygon.h"
#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

using RenderPoly = Polygon<TexturedVector3d, std::string>;
using ColPoly = Polygon<Vector3d, ColPolyAuxData>;
using test::message_of;

// A textured triangle line gives the vertex count, then x y z u v per vertex in parentheses, then
// the texture name, which may hold spaces since "floor tile" is read back whole. COL_FACE has
// three coordinates per vertex and bracketed auxiliary data instead.
const std::string RENDER_FACE = "3 ( 0 0 0 0 0 ) ( 1 0 0 1 0 ) ( 0 1 0 0 1 ) floor tile\n";
const std::string COL_FACE = "3 ( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) [ -1 1 ]\n";

std::vector<std::shared_ptr<PolyhedralBrush<RenderPoly>>> read_all(const std::string& text,
                                                                   BrushLayout layout = BrushLayout::WITH_FUNCTION) {
  std::istringstream in(text);
  std::vector<std::shared_ptr<PolyhedralBrush<RenderPoly>>> brushes;
  // Each read yields a shared pointer in a result that tests false once no brush is left, so the
  // loop ends cleanly at end of input; malformed text escapes as an exception instead.
  while (auto brush = read_brush<RenderPoly>(in, layout))
    brushes.push_back(*brush);
  return brushes;
}

TEST(BrushFileTest, ReadsBrushes) {
  EXPECT_TRUE(read_all("").empty());
  const std::string brush = "{\nDETAIL\n( 0 0 0 ) ( 1 2 3 )\n1\n" + RENDER_FACE + "}";
  // The same brush with no trailing newline, with one, and followed by a second brush must all
  // give the same first brush.
  for (const std::string& text : {brush, brush + "\n", brush + "\n" + brush}) {
    const auto brushes = read_all(text);
    ASSERT_FALSE(brushes.empty());
    EXPECT_EQ(brushes[0]->function, BrushFunction::DETAIL);
    EXPECT_EQ(brushes[0]->bounds.maximum().z, 3);
    ASSERT_EQ(brushes[0]->polygons.size(), 1u);
    EXPECT_EQ(brushes[0]->polygons[0]->auxiliary_data(), "floor tile");
  }
  EXPECT_EQ(read_all(brush + "\n" + brush).size(), 2u);
  // The older layout has no function line and also takes bounds in square brackets; a count of 0
  // gives a brush with no polygons.
  const auto old = read_all("{\n[ 0 0 0 ] [ 1 1 1 ]\n0\n}\n", BrushLayout::WITHOUT_FUNCTION);
  ASSERT_EQ(old.size(), 1u);
  EXPECT_TRUE(old[0]->polygons.empty());
}

TEST(BrushFileTest, Errors) {
  struct Case {
    std::string text;
    BrushLayout layout;
    std::string message;
  };
  const std::string bounds = "( 0 0 0 ) ( 1 1 1 )\n";
  const auto with = BrushLayout::WITH_FUNCTION;
  const std::vector<Case> cases = {
      {"\n{\nNORMAL\n" + bounds + "0\n}\n", with, "Expected {"},
      {"{ \n", with, "Expected {"},
      {"{\n", with, "Unexpected EOF whilst trying to read brush function"},
      {"{\nnormal\n", with, "Unexpected brush function normal"},
      {"{\n NORMAL\n", with, "Unexpected brush function "},
      {"{\nNORMAL \n" + bounds, with, "Unexpected text after the brush function on the line NORMAL "},
      {"{\nNORMAL\n", with, "Unexpected EOF whilst trying to read bounds"},
      {"{\nNORMAL\n(0 0 0) (1 1 1)\n", with, "PolyhedralBrush: Invalid bounds specification"},
      {"{\nNORMAL\n( 0 0 0 ) ( 1 1 0 )\n", with, "The minimum bound is not strictly less than the maximum bound"},
      {"{\nNORMAL\n( 0 0 x ) ( 1 1 1 )\n", with, "One of the vector components is not a number"},
      {"{\nNORMAL\n" + bounds, with, "Unexpected EOF whilst trying to read polygon count"},
      {"{\nNORMAL\n" + bounds + "1 \n", with, "The polygon count is not an integer"},
      {"{\nNORMAL\n" + bounds + "2\n" + RENDER_FACE + RENDER_FACE + RENDER_FACE + "}\n", with, "Expected }"},
      {"{\nNORMAL\n" + bounds + "1\n" + RENDER_FACE, with, "Unexpected EOF whilst trying to read }"},
      {"{\nNORMAL\n" + bounds + "1\n3 ( 0 0 0 0 0 ) ( 1 0 0 1 0 ) floor\n}\n", with, "Bad vertex data on line 1"},
      // Each layout refuses the other.
      {"{\n" + bounds + "0\n}\n", with, "Unexpected brush function ("},
      {"{\nNORMAL\n" + bounds + "0\n}\n", BrushLayout::WITHOUT_FUNCTION,
       "PolyhedralBrush: Invalid bounds specification"},
  };
  // Each case must fail with exactly its message, and the text is printed beside any mismatch.
  for (const Case& c : cases)
    EXPECT_EQ(message_of([&] { read_all(c.text, c.layout); }), c.message) << c.text;
}

TEST(BrushFileTest, FunctionNames) {
  std::ostringstream out;
  out << BrushFunction::COLLISION << ' ' << BrushFunction::HINT << ' ' << BrushFunction::WATER;
  EXPECT_EQ(out.str(), "COLLISION HINT WATER");
  // A value outside the named functions throws rather than printing anything.
  EXPECT_EQ(message_of([] {
              std::ostringstream os;
              os << static_cast<BrushFunction>(9);
            }),
            "Forgot to handle one of the brush function cases");
}

TEST(BrushFileTest, SaveAndLoadRoundTrip) {
  test::TempDir dir;
  // Numbers such as -1.5 and 3.25 are written back without padding, so loading then saving
  // reproduces the text exactly, including a four-vertex face and an empty WATER brush.
  const std::string text =
      "{\nCOLLISION\n( -1.5 0 0 ) ( 1 2 3.25 )\n2\n" + COL_FACE +
      "4 ( 0 0 0 ) ( 1 0 0 ) ( 1 1 0 ) ( 0 1 0 ) [ 3 0 ]\n}\n{\nWATER\n( 0 0 0 ) ( 1 1 1 )\n0\n}\n";
  test::write_file(dir / "in.txt", text);
  const auto brushes = load_brushes<ColPoly>((dir / "in.txt").string());
  ASSERT_EQ(brushes.size(), 2u);
  save_brushes((dir / "out.txt").string(), brushes);
  EXPECT_EQ(test::read_file(dir / "out.txt"), text);

  // The older layout round trips too, when both the load and the save are told to use it.
  const std::string oldText = "{\n( 0 0 0 ) ( 1 1 1 )\n1\n" + COL_FACE + "}\n";
  test::write_file(dir / "old.txt", oldText);
  const auto old = load_brushes<ColPoly>((dir / "old.txt").string(), BrushLayout::WITHOUT_FUNCTION);
  save_brushes((dir / "old-out.txt").string(), old, BrushLayout::WITHOUT_FUNCTION);
  EXPECT_EQ(test::read_file(dir / "old-out.txt"), oldText);

  const std::string missing = (dir / "missing.txt").string();
  EXPECT_EQ(message_of([&] { load_brushes<ColPoly>(missing); }), "Could not open " + missing + " for reading");
}

TEST(BarePolygonFileTest, ReadsEveryLineAndNumbersThemAll) {
  test::TempDir dir;
  const std::string name = (dir / "polys.txt").string();
  // Whitespace-only and empty lines between faces are skipped on reading and absent from the saved
  // file.
  test::write_file(name, RENDER_FACE + "  \n\n" + RENDER_FACE);
  const auto polygons = load_bare_polygon_file<RenderPoly>(name);
  ASSERT_EQ(polygons.size(), 2u);
  save_bare_polygon_file((dir / "out.txt").string(), polygons);
  EXPECT_EQ(test::read_file(dir / "out.txt"), RENDER_FACE + RENDER_FACE);

  // A face with only three numbers per vertex fails with a message that carries no line number.
  test::write_file(name, RENDER_FACE + RENDER_FACE + "\n3 ( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) floor\n");
  EXPECT_EQ(message_of([&] { load_bare_polygon_file<RenderPoly>(name); }), "Incorrect number of vector components");
  test::write_file(name, RENDER_FACE + "\n\n3 ( 0 0 0 0 0 ) ( 1 0 0 1 0 ) ( 0 1 0 0 1 )\n");
  EXPECT_EQ(message_of([&] { load_bare_polygon_file<RenderPoly>(name); }), "Bad input on line 4");
  // Textured polygons are no collision polygons: their texture name is bad auxiliary data.
  test::write_file(name, RENDER_FACE);
  EXPECT_EQ(message_of([&] { load_bare_polygon_file<ColPoly>(name); }), "Bad auxiliary data on line 1");
}

} // namespace
} // namespace korv
