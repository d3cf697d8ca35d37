/*
 * Checks the text form of polygons. One line holds a vertex count, that many parenthesised
 * vertices, then auxiliary data whose form depends on the aux type: bracketed numbers for portal
 * and collision data, a braced set of map indices for onion portals, and free text for textured
 * polygons. parse_polygon_line reads one line and load_polygon_lines reads a given number of
 * lines. load_polygons reads a count and then that many lines, and load_polygons_section wraps
 * that in a named header and braces. The writers produce text these readers take back, and each
 * parse error names the line label passed in.
 */
#include "engine/polygons/col_poly_aux_data.h"
#include "engine/polygons/onion_portal_info.h"
#include "engine/polygons/polygon.h"
#include "engine/polygons/polygon_text.h"
#include "engine/polygons/portal_info.h"
#include "engine/polygons/vertex_types.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>

namespace korv {
namespace {

using test::message_of;
using LitPoly = Polygon<TexturedLitVector3d, std::string>;
using TexPoly = Polygon<TexturedVector3d, std::string>;
using PortalPoly = Polygon<Vector3d, PortalInfo>;
using ColPoly = Polygon<Vector3d, ColPolyAuxData>;
using OnionPoly = Polygon<Vector3d, OnionPortalInfo>;

// Counter-clockwise seen from +z, so every polygon built from it has normal +z.
const std::string kTriangle = "( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 )";

TEST(PolygonTextTest, GoodLineOfEachType) {
  // A lit vertex carries four numbers after x, y, z. u is the first of them (5 on the second
  // vertex) and lv the last (12 on the third). The trailing name keeps its inner double blank.
  const auto lit =
      parse_polygon_line<LitPoly>("1", "3 ( 0 0 0 1 2 3 4 ) ( 1 0 0 5 6 7 8 ) ( 0 1 0 9 10 11 12 ) lit  stone");
  ASSERT_EQ(lit->vertices().size(), 3u);
  EXPECT_EQ(lit->vertices()[2].lv, 12);
  EXPECT_EQ(lit->vertices()[1].u, 5);
  EXPECT_EQ(lit->auxiliary_data(), "lit  stone");

  // Two blanks between vertices are accepted.
  const auto tex = parse_polygon_line<TexPoly>("1", "4 ( 0 0 0 0 0 )  ( 1 0 0 1 0 ) ( 1 1 0 1 1 ) ( 0 1 0 0 1 ) wall");
  ASSERT_EQ(tex->vertices().size(), 4u);
  EXPECT_EQ(tex->vertices()[2].v, 1);
  EXPECT_EQ(tex->auxiliary_data(), "wall");

  const auto portal = parse_polygon_line<PortalPoly>("1", "3 " + kTriangle + " [ 4 7 ]");
  EXPECT_EQ(portal->auxiliary_data(), PortalInfo(4, 7));
  EXPECT_EQ(portal->normal().z, 1);

  // Collision data tolerates extra blanks inside the brackets, and its second number 1 reads as
  // true.
  const auto col = parse_polygon_line<ColPoly>("1", "3 " + kTriangle + " [  2   1 ]");
  EXPECT_EQ(col->auxiliary_data(), ColPolyAuxData(2, true));

  // The maps come back as a set, so {0, 2} holds no duplicates and no order. toLeaf is the second
  // bracketed number.
  const auto onion = parse_polygon_line<OnionPoly>("1", "3 " + kTriangle + " [ 3 5 { 2 0 2 } ]");
  EXPECT_EQ(onion->auxiliary_data().maps, (std::set<int>{0, 2}));
  EXPECT_EQ(onion->auxiliary_data().toLeaf, 5);

  // Tokens after the count's vertices are ignored.
  const auto extra = parse_polygon_line<ColPoly>("1", "3 " + kTriangle + " junk ) [ 0 0 ]");
  EXPECT_EQ(extra->vertices().size(), 3u);
}

// Each case names the check that refuses it. A short line, or text glued to the last ")", gives
// bad input. A count that is not a plain integer followed by one blank gives a bad count. A count
// of zero or less, or more vertices than the line holds, gives bad vertex data. A vertex with a
// tab inside is split at blanks only, so it has the wrong number of parts or a part that is not a
// number. A count of 2 is read in full and refused by the polygon itself, as is a collinear
// triple.
TEST(PolygonTextTest, LineErrors) {
  struct Case {
    std::string line;
    std::string message;
  };
  const std::vector<Case> col = {
      {"3", "Bad input on line 7"},
      {"x " + kTriangle + " [ 0 1 ]", "Bad vertex count on line 7"},
      {"3.0 " + kTriangle + " [ 0 1 ]", "Bad vertex count on line 7"},
      {"3\t" + kTriangle + " [ 0 1 ]", "Bad vertex count on line 7"},
      {"3 0 0 0 [ 0 1 ]", "Bad input on line 7"},
      {"3 " + kTriangle, "Bad input on line 7"},
      {"3 " + kTriangle + "x", "Bad input on line 7"},
      {"3 " + kTriangle + " x", "Bad auxiliary data on line 7"},
      {"3 " + kTriangle + " [ 0 2 ]", "Bad auxiliary data on line 7"},
      {"3 " + kTriangle + " [ 0 1 ] x", "Bad auxiliary data on line 7"},
      {"0 " + kTriangle + " [ 0 1 ]", "Bad vertex data on line 7"},
      {"-2 " + kTriangle + " [ 0 1 ]", "Bad vertex data on line 7"},
      {"5 " + kTriangle + " [ 0 1 ]", "Bad vertex data on line 7"},
      {"2000000000 " + kTriangle + " [ 0 1 ]", "Bad vertex data on line 7"},
      {"3 ( 0 0 0 1 ) ( 1 0 0 ) ( 0 1 0 ) [ 0 1 ]", "Bad vertex data on line 7"},
      {"3 [ 0 0 0 ] ( 1 0 0 ) ( 0 1 0 ) [ 0 1 ]", "Bad vertex data on line 7"},
      {"3 ( 0 0\t0 ) ( 1 0 0 ) ( 0 1 0 ) [ 0 1 ]", "Incorrect number of vector components"},
      {"3 ( 0 0 0 ) ( 1 0\t0 0 ) ( 0 1 0 ) [ 0 1 ]", "One of the vector components is not a number"},
      {"3 ( 0 0 z ) ( 1 0 0 ) ( 0 1 0 ) [ 0 1 ]", "One of the vector components is not a number"},
      {"2 ( 0 0 0 ) ( 1 0 0 ) [ 0 1 ]", "Invalid Parameter: A polygon must have at least 3 vertices"},
      {"3 ( 0 0 0 ) ( 1 0 0 ) ( 2 0 0 ) [ 0 1 ]", "Unable to normalize vector: too close to zero"},
  };
  for (const Case& c : col) {
    EXPECT_EQ(message_of([&] { parse_polygon_line<ColPoly>("7", c.line); }), c.message) << c.line;
  }

  // Portal data is stricter than collision data: a double blank inside the brackets or a missing
  // "]" is refused.
  const std::vector<Case> others = {
      {"3 " + kTriangle + " [ 4  7 ]", "Bad auxiliary data on line 2"},
      {"3 " + kTriangle + " [ 4 7", "Bad auxiliary data on line 2"},
  };
  for (const Case& c : others) {
    EXPECT_EQ(message_of([&] { parse_polygon_line<PortalPoly>("2", c.line); }), c.message) << c.line;
  }
  EXPECT_EQ(message_of([&] { parse_polygon_line<OnionPoly>("4", "3 " + kTriangle + " [ 1 2 { 3"); }),
            "Bad auxiliary data on line 4");
  // A bad map index gets its own message, with no line label.
  EXPECT_EQ(message_of([&] { parse_polygon_line<OnionPoly>("4", "3 " + kTriangle + " [ 1 2 { x } ]"); }),
            "One of the map indices was not an integer");
  // A textured vertex needs five numbers, so three-number vertices fail the component count before
  // the name is reached.
  EXPECT_EQ(message_of([&] { parse_polygon_line<TexPoly>("1", "3 " + kTriangle + " stone"); }),
            "Incorrect number of vector components");
  // The texture name starts after the last ")".
  EXPECT_EQ(
      message_of([&] { parse_polygon_line<TexPoly>("1", "3 ( 0 0 0 0 0 ) ( 1 0 0 0 0 ) ( 0 1 0 0 0 ) name (x)"); }),
      "Bad input on line 1");
}

// Compares only x, y and z as an array, whatever else the vertex type holds.
std::array<double, 3> xyz(const Vector3d& v) { return {v.x, v.y, v.z}; }

// Numbers are whole tokens as a stream reads them, words are split at blanks only, and a line read
// from a section is trimmed first: what each of these edges gives.
TEST(PolygonTextTest, NumberAndBlankEdges) {
  struct Case {
    std::string line;
    // The first vertex read, or the message of the refusal.
    std::optional<Vector3d> first;
    std::string message;
  };
  // Holds the second and third vertices and the aux data, so each case varies only the count or
  // the first vertex.
  const std::string rest = " ( 1 0 0 ) ( 0 1 0 ) [ 0 1 ]";
  // The count accepts a leading plus and leading zeros. It refuses a leading blank, hex, an
  // exponent, a doubled sign and a detached sign. Components accept a sign, an exponent and a dot
  // at either end of the digits. They refuse hex, infinities, NaN, trailing letters and a comma as
  // decimal mark. A tab next to a vertex's parentheses, or between vertices, gives bad vertex data
  // instead.
  const std::vector<Case> cases = {
      {"3 ( 0 0 0 )" + rest, Vector3d(0, 0, 0), ""},
      {"+3 ( 0 0 0 )" + rest, Vector3d(0, 0, 0), ""},
      {"03 ( 0 0 0 )" + rest, Vector3d(0, 0, 0), ""},
      {"3  (  0   0 0 )  ( 1 0 0 )   ( 0 1 0 )  [ 0 1 ]", Vector3d(0, 0, 0), ""},
      {"3 ( +2 -0 1e5 )" + rest, Vector3d(2, 0, 100000), ""},
      {"3 ( 1. .5 1E-3 )" + rest, Vector3d(1, 0.5, 0.001), ""},
      {"3 ( 0 0 0 )" + rest + "  ", Vector3d(0, 0, 0), ""},
      {" 3 ( 0 0 0 )" + rest, std::nullopt, "Bad vertex count on line 5"},
      {"0x3 ( 0 0 0 )" + rest, std::nullopt, "Bad vertex count on line 5"},
      {"3e0 ( 0 0 0 )" + rest, std::nullopt, "Bad vertex count on line 5"},
      {"++3 ( 0 0 0 )" + rest, std::nullopt, "Bad vertex count on line 5"},
      {"+ 3 ( 0 0 0 )" + rest, std::nullopt, "Bad vertex count on line 5"},
      {"3 ( 0x10 0 0 )" + rest, std::nullopt, "One of the vector components is not a number"},
      {"3 ( inf 0 0 )" + rest, std::nullopt, "One of the vector components is not a number"},
      {"3 ( 0 nan 0 )" + rest, std::nullopt, "One of the vector components is not a number"},
      {"3 ( 0 0 -inf )" + rest, std::nullopt, "One of the vector components is not a number"},
      {"3 ( 0 0 1e5x )" + rest, std::nullopt, "One of the vector components is not a number"},
      {"3 ( 0 0 1,5 )" + rest, std::nullopt, "One of the vector components is not a number"},
      {"3 ( 0 0 +-1 )" + rest, std::nullopt, "One of the vector components is not a number"},
      {"3 ( 0 0 0\t) ( 1 0 0 ) ( 0 1 0 ) [ 0 1 ]", std::nullopt, "Bad vertex data on line 5"},
      {"3 (\t0 0 0 )" + rest, std::nullopt, "Bad vertex data on line 5"},
      {"3 ( 0 0 0 )\t( 1 0 0 ) ( 0 1 0 ) [ 0 1 ]", std::nullopt, "Bad vertex data on line 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Stays null when the parse throws, so the refusal cases never read it.
    std::shared_ptr<ColPoly> polygon;
    const std::string message = message_of([&] { polygon = parse_polygon_line<ColPoly>("5", c.line); });
    if (!c.first) {
      EXPECT_EQ(message, c.message);
      continue;
    }
    // message_of gives "no exception" when the call returns normally. The ASSERT stops the case
    // before it dereferences a null polygon.
    ASSERT_EQ(message, "no exception");
    ASSERT_EQ(polygon->vertices().size(), 3u);
    EXPECT_EQ(xyz(polygon->vertices()[0]), xyz(*c.first));
    EXPECT_EQ(xyz(polygon->vertices()[2]), xyz(Vector3d(0, 1, 0)));
    // "[ 0 1 ]" in rest reads as ColPolyAuxData(0, true).
    EXPECT_EQ(polygon->auxiliary_data(), ColPolyAuxData(0, true));
  }

  // In a section the line is trimmed of blanks, tabs and carriage returns at both ends first.
  for (const std::string& padded : {"  3 ( 0 0 1 )" + rest + " \t\r", "\t3 ( 0 0 1 )" + rest + "\r"}) {
    SCOPED_TRACE(padded);
    // The trailing line feed ends the single line the loader is asked for.
    std::istringstream is(padded + "\n");
    std::vector<std::shared_ptr<ColPoly>> polygons;
    load_polygon_lines(polygons, is, 1);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(xyz(polygons[0]->vertices()[0]), xyz(Vector3d(0, 0, 1)));
  }
}

template <typename Poly>
std::vector<std::shared_ptr<Poly>> read_section(const std::string& text, const std::string& name = "Polygons") {
  std::istringstream is(text);
  std::vector<std::shared_ptr<Poly>> polygons;
  load_polygons_section(is, name, polygons);
  return polygons;
}

TEST(PolygonTextTest, Sections) {
  // A count of zero or less yields no polygons but still needs the closing brace. A brace without
  // a final line feed is accepted.
  EXPECT_TRUE(read_section<ColPoly>("Polygons\n{\n0\n}\n").empty());
  EXPECT_TRUE(read_section<ColPoly>("Polygons\n{\n-3\n}").empty());

  // The count counts lines: the blank line uses one of the two and adds no polygon. The polygon
  // line's trailing carriage return is trimmed.
  const auto portals = read_section<PortalPoly>("Portals\n{\n2\n\n3 " + kTriangle + " [ 1 2 ]\r\n}\n", "Portals");
  ASSERT_EQ(portals.size(), 1u);
  EXPECT_EQ(portals[0]->auxiliary_data(), PortalInfo(1, 2));

  struct Case {
    std::string text;
    std::string message;
  };
  const std::string good = "3 " + kTriangle + " [ 0 1 ]\n";
  const std::vector<Case> cases = {
      {"Polygons\r\n{\n0\n}\n", "Expected Polygons"},
      {"Polygons \n{\n0\n}\n", "Expected Polygons"},
      {"", "Unexpected EOF whilst trying to read Polygons"},
      {"Polygons\n", "Unexpected EOF whilst trying to read {"},
      {"Polygons\n{ \n0\n}\n", "Expected {"},
      {"Polygons\n{\n", "Unexpected EOF whilst trying to read polygon count"},
      {"Polygons\n{\n3 \n}\n", "The polygon count is not an integer"},
      {"Polygons\n{\n3\r\n}\n", "The polygon count is not an integer"},
      {"Polygons\n{\n\n}\n", "The polygon count is not an integer"},
      {"Polygons\n{\n2\n\n3 ( 0 0 0 ) [ 0 1 ]\n}\n", "Bad vertex data on line 2"},
      {"Polygons\n{\n2\n" + good, "Unexpected EOF whilst trying to read }"},
      {"Polygons\n{\n2000000000\n" + good, "Unexpected EOF whilst trying to read }"},
      {"Polygons\n{\n1\n" + good + good + "}\n", "Expected }"},
      {"Polygons\n{\n1\n" + good + "}\r\n", "Expected }"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of([&] { read_section<ColPoly>(c.text); }), c.message) << c.text;
  }
}

TEST(PolygonTextTest, FailedLineKeepsThePolygonsBeforeIt) {
  // The count 3 promises three lines. The second is "bad", so the read stops there.
  std::istringstream is("3\n" + ("3 " + kTriangle + " [ 0 1 ]\n") + "bad\n");
  std::vector<std::shared_ptr<ColPoly>> polygons;
  EXPECT_EQ(message_of([&] { load_polygons(is, polygons); }), "Bad input on line 2");
  // The polygon read before the failure stays in the output vector.
  EXPECT_EQ(polygons.size(), 1u);
}

TEST(PolygonTextTest, WrittenLinesAndRoundTrips) {
  const auto col =
      std::make_shared<ColPoly>(std::vector<Vector3d>{{0, 0, 0}, {1.5, 0, 0}, {0, -2, 0.25}}, ColPolyAuxData(0, true));
  std::ostringstream os;
  write_polygon_line(os, *col);
  // Numbers are written in their shortest form, and (0, true) is written as "[ 0 1 ]".
  EXPECT_EQ(os.str(), "3 ( 0 0 0 ) ( 1.5 0 0 ) ( 0 -2 0.25 ) [ 0 1 ]\n");

  std::vector<std::shared_ptr<TexPoly>> textured = {std::make_shared<TexPoly>(
      std::vector<TexturedVector3d>{{0, 0, 0, 0, 0}, {1, 0, 0, 0.5, 0}, {1, 1, 0, 0.5, 0.125}, {0, 1, 0, 0, 0.125}},
      "brick wall")};
  std::ostringstream texturedText;
  write_polygons_section(texturedText, "Polygons", textured);
  // A section is the header, "{", the count, one line per polygon, then "}". The texture name
  // follows the last vertex after one blank.
  EXPECT_EQ(texturedText.str(),
            "Polygons\n{\n1\n4 ( 0 0 0 0 0 ) ( 1 0 0 0.5 0 ) ( 1 1 0 0.5 0.125 ) ( 0 1 0 0 0.125 ) brick wall\n}\n");
  const auto texturedBack = read_section<TexPoly>(texturedText.str());
  ASSERT_EQ(texturedBack.size(), 1u);
  EXPECT_EQ(texturedBack[0]->vertices()[2].v, 0.125);
  EXPECT_EQ(texturedBack[0]->auxiliary_data(), "brick wall");

  OnionPortalInfo onion;
  onion.fromLeaf = 1;
  onion.toLeaf = 6;
  onion.maps = {0, 3};
  const std::vector<std::shared_ptr<OnionPoly>> onions = {
      std::make_shared<OnionPoly>(std::vector<Vector3d>{{0, 0, 1}, {0, 1, 1}, {1, 0, 1}}, onion),
      std::make_shared<OnionPoly>(std::vector<Vector3d>{{0, 0, 1}, {0, 1, 1}, {1, 0, 1}}, OnionPortalInfo())};
  std::ostringstream onionText;
  // Passing true writes the count first, which is what load_polygons reads. A default-constructed
  // OnionPortalInfo round-trips as well.
  write_polygons(onionText, onions, true);
  std::istringstream onionIn(onionText.str());
  std::vector<std::shared_ptr<OnionPoly>> onionsBack;
  load_polygons(onionIn, onionsBack);
  ASSERT_EQ(onionsBack.size(), 2u);
  EXPECT_EQ(onionsBack[0]->auxiliary_data(), onion);
  EXPECT_EQ(onionsBack[1]->auxiliary_data(), OnionPortalInfo());
  EXPECT_EQ(onionsBack[0]->vertices()[1].y, 1);

  const std::vector<std::shared_ptr<PortalPoly>> portals = {
      std::make_shared<PortalPoly>(std::vector<Vector3d>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, PortalInfo(12, -1))};
  std::ostringstream portalText;
  write_polygons(portalText, portals, false);
  // Passing false writes only the polygon lines with no count, so load_polygon_lines is told the
  // count instead.
  EXPECT_EQ(portalText.str(), "3 " + kTriangle + " [ 12 -1 ]\n");
  std::istringstream portalIn(portalText.str());
  std::vector<std::shared_ptr<PortalPoly>> portalsBack;
  load_polygon_lines(portalsBack, portalIn, 1);
  ASSERT_EQ(portalsBack.size(), 1u);
  EXPECT_EQ(portalsBack[0]->auxiliary_data(), PortalInfo(12, -1));
}

} // namespace
} // namespace korv
