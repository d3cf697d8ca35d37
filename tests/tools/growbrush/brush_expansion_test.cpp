/*
 * Tests brush expansion: BrusrAdodider::determine_brush_planes adds bevel planes to a brush's
 * faces, and expand_brush pushes each plane out by a bounds shape, recomputes the box and writes
 * the given map index into every polygon's auxiliary data. Expanded brushes are reduced by
 * planes_of to a map from rounded normal to distance and auxiliary data, so comparisons do not
 * depend on polygon order. The later tests run the growbrush program itself, after mefimport and
 * brushsort on the room map and as a copy beside a settings folder of its own, checking one .ebr
 * file per bounds definition, the output names, and the error lines and status for bad input.
 */
#include "tools/growbrush/brush_expansion.h"

#include "engine/polygons/polygon_geometry.h"
#include "tools/common/definitions_input.h"

#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace korv {
namespace {

using test::message_of;

// The map index starts at -1 so the tests can see expand_brush replace it; walkable marks the
// faces whose flag must survive expansion.
CollisionPolygonPtr face(std::vector<Vector3d> vertices, bool walkable = false) {
  return std::make_shared<CollisionPolygon>(vertices, ColPolyAuxData(-1, walkable));
}

// Six outward quads of an axis-aligned box; only the top face at z1 is walkable.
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
  // Bottom, the x = 0 side, the walkable ramp through (0, 0, 1) and (1, 0, 0), and two triangular
  // ends; there is no face at x = 1 or z = 1, which the bevels supply.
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
  // Rounding to 1e-9 lets normals computed from vertices match the literal keys, and adding 0.0
  // turns -0.0 into 0.0 so a negative zero component does not make a different key.
  const auto r = [](double v) { return std::round(v * 1e9) / 1e9 + 0.0; };
  return {r(n.x), r(n.y), r(n.z)};
}

std::map<PlaneKey, ExpandedPlane> planes_of(const CollisionBrush& brush) {
  std::map<PlaneKey, ExpandedPlane> planes;
  for (const CollisionPolygonPtr& polygon : brush.polygons) {
    const Plane plane = make_plane(*polygon);
    // Two polygons with the same normal would share a key; emplace then returns false and the
    // check fails.
    EXPECT_TRUE(planes.emplace(key_of(plane.normal()), ExpandedPlane{plane.d(), polygon->auxiliary_data()}).second);
  }
  return planes;
}

void expect_planes(const CollisionBrush& brush, const std::map<PlaneKey, ExpandedPlane>& expected) {
  const std::map<PlaneKey, ExpandedPlane> planes = planes_of(brush);
  ASSERT_EQ(planes.size(), expected.size());
  for (const auto& [normal, plane] : expected) {
    const auto found = planes.find(normal);
    // A missing plane is reported by its normal's components.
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
  // A box has no edge or corner that needs a bevel, so its planes are just its six faces.
  EXPECT_EQ(BrusrAdodider::determine_brush_planes(box)->in_order().size(), 6u);

  // Each plane moves out by the half size along its axis: the top z = 2 goes to 2 + 3 = 5, the
  // bottom z = 0 to -3, written as d = 3 for the normal (0, 0, -1). Map index 4 lands on every
  // polygon and walkability stays on the top.
  const CollisionBrushPtr grown = BrusrAdodider::expand_brush(box, AABBBounds(1, 2, 3), 4);
  EXPECT_EQ(grown->function, BrushFunction::COLLISION);
  expect_box(grown->bounds, Vector3d(-1, -2, -3), Vector3d(3, 4, 5));
  expect_planes(*grown, {{{0, 0, -1}, {3, {4, false}}},
                         {{0, 0, 1}, {5, {4, true}}},
                         {{-1, 0, 0}, {1, {4, false}}},
                         {{1, 0, 0}, {3, {4, false}}},
                         {{0, -1, 0}, {2, {4, false}}},
                         {{0, 1, 0}, {4, {4, false}}}});

  // A point has no extent, so expansion changes nothing and keeps all six faces.
  const CollisionBrushPtr same = BrusrAdodider::expand_brush(box, PointBounds(), 0);
  expect_box(same->bounds, Vector3d(0, 0, 0), Vector3d(2, 2, 2));
  EXPECT_EQ(same->polygons.size(), 6u);
}

TEST(BrushExpansionTest, WedgeGainsTwoAxialBevels) {
  const CollisionBrush wedge = wedge_brush();
  const auto planes = BrusrAdodider::determine_brush_planes(wedge)->in_order();
  ASSERT_EQ(planes.size(), 7u);
  // Planes without auxiliary data are the added bevels, here the two axial ones at x = 1 and z =
  // 1.
  int bevels = 0;
  for (const auto& plane : planes)
    bevels += plane.aux ? 0 : 1;
  EXPECT_EQ(bevels, 2);

  const double s = std::sqrt(0.5);
  const CollisionBrushPtr grown = BrusrAdodider::expand_brush(wedge, AABBBounds(0.5, 0.25, 1), 2);
  EXPECT_EQ(grown->function, BrushFunction::NORMAL);
  expect_box(grown->bounds, Vector3d(-0.5, -0.25, -1), Vector3d(1.5, 1.25, 2));
  // The ramp x + z = 1 has d = s; the box reaches 0.5s + 1s along (s, 0, s), so d grows to 2.5s.
  // The bevels at x = 1 and z = 1 grow to 1.5 and 2, and the z = 1 bevel is marked walkable like
  // the ramp.
  expect_planes(*grown, {{{0, 0, -1}, {1, {2, false}}},
                         {{-1, 0, 0}, {0.5, {2, false}}},
                         {key_of(Vector3d(s, 0, s)), {2.5 * s, {2, true}}},
                         {{0, -1, 0}, {0.25, {2, false}}},
                         {{0, 1, 0}, {1.25, {2, false}}},
                         {{1, 0, 0}, {1.5, {2, false}}},
                         {{0, 0, 1}, {2, {2, true}}}});

  // A point keeps the wedge: the bevels touch it only along an edge.
  const CollisionBrushPtr same = BrusrAdodider::expand_brush(wedge, PointBounds(), 1);
  EXPECT_EQ(same->polygons.size(), 5u);
  expect_box(same->bounds, Vector3d(0, 0, 0), Vector3d(1, 1, 1));
}

TEST(BrushExpansionTest, TetrahedronGainsEdgeBevels) {
  // The slanted face x + y + z = 1 is the only walkable one.
  const CollisionBrush tetrahedron(AABB(Vector3d(0, 0, 0), Vector3d(1, 1, 1)),
                                   {face({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}), face({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}),
                                    face({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}),
                                    face({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, true)},
                                   BrushFunction::COLLISION);
  const double s = std::sqrt(0.5), t = std::sqrt(1.0 / 3);
  // Besides three axial bevels, each slanted edge gets one: the edge from (1, 0, 0) to (0, 1, 0)
  // lies on x + y = 1 with d = s and grows by 0.5s + 0.5s to 2s, while the slanted face grows from
  // t by 1.5t. Here the bevels marked walkable are those whose normal points up.
  const CollisionBrushPtr grown = BrusrAdodider::expand_brush(tetrahedron, AABBBounds(0.5, 0.5, 0.5), 0);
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
  // An empty polygon list gives no extent, and the check that the minimum is strictly below the
  // maximum throws.
  EXPECT_EQ(message_of([] { BrusrAdodider::calculate_brush_bounds({}); }),
            "The minimum bound is not strictly less than the maximum bound");
}

TEST(BrushExpansionTest, OutputStemComesFromTheFileName) {
  struct Case {
    std::string input;
    std::string stem;
  };
  // Everything from the first dot of the last path component is dropped and "-" appended; dots in
  // directory names are kept, and a name without a dot is kept whole.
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

// The whole chain on the room map, with the definitions the tools ship with.
TEST(GrowbrushChainTest, RoomThroughTheBrushTools) {
  test::TempDir dir;
  // Each tool runs in the temporary directory, reading what the one before wrote there; growbrush
  // writes room-0.ebr, room-1.ebr and so on from room.col.
  const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
      {"mefimport", {test::data_file("tools/room.mef").string(), "room.brushes", "room.defs", "room.objects", "l"}},
      {"brushsort", {"room.brushes", "n", "room.col", "d", "h", "s"}},
      {"growbrush", {"room.defs", "room.col"}},
  };
  for (const auto& [program, arguments] : runs)
    EXPECT_EQ(test::run_tool_program(program, arguments, dir.path()).status, 0);

  const std::shared_ptr<BoundsManager> shipped =
      load_bounds_definitions(test::bin_dir() / "resources/settings/test-def.xml");
  // One file per shipped bounds definition, each with the room's 7 brushes of 6 polygons stamped
  // with that file's index, and no file past the last index.
  for (int i = 0; i < shipped->bounds_count(); ++i) {
    const auto expanded = load_brushes<CollisionPolygon>((dir / ("room-" + std::to_string(i) + ".ebr")).string());
    ASSERT_EQ(expanded.size(), 7u);
    for (const auto& brush : expanded) {
      EXPECT_EQ(brush->polygons.size(), 6u);
      for (const auto& polygon : brush->polygons)
        EXPECT_EQ(polygon->auxiliary_data().mapIndex, i);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir / ("room-" + std::to_string(shipped->bounds_count()) + ".ebr")));
}

TEST(BrushExpansionTest, NearlyParallelFacesReportADuplicatePlane) {
  // Two faces through the origin 2.3 degrees apart, both with no negative normal component: more
  // than the set's 2 degrees, yet their undirected planes agree within the polygon
  // classification's 0.001.
  const double a = 2.3 * std::numbers::pi / 180;
  const CollisionBrush brush(
      AABB(Vector3d(-1, -1, -1), Vector3d(1, 1, 0)),
      {face({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), face({{0, 0, 0}, {1, 0, -std::sin(a)}, {0, 1, 0}})},
      BrushFunction::COLLISION);
  testing::internal::CaptureStdout();
  // message_of yields "no exception" when nothing was thrown, so the duplicate is only reported on
  // standard output and expansion carries on.
  const std::string message = message_of([&] { BrusrAdodider::expand_brush(brush, PointBounds(), 0); });
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("BrusrAdodider: Unexpected duplicate plane\n"), std::string::npos) << output;
  EXPECT_EQ(message, "no exception");
}

// growbrush finds its definitions beside the program, so the test runs a copy of it beside a
// settings folder of its own.
class GrowbrushProgramTest : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(m_dir / "bin/resources/settings");
    std::filesystem::copy_file(test::bin_dir() / "growbrush", m_dir / "bin/growbrush");
    // Three bounds, an AABB, a sphere and a point, give map indexes 0, 1 and 2; each spells nav
    // false in a different way.
    test::write_file(m_dir / "bin/resources/settings/three.xml",
                     "<definitions><objects><bounds>\n"
                     "<bound name='man' type='aabb' sx='0.5' sy='0.5' sz='1' nav='false'/>\n"
                     "<bound name='ball' type='sphere' radius='0.25' nav='no'/>\n"
                     "<bound name='dot' type='point' nav='False'/>\n"
                     "</bounds></objects></definitions>\n");
    std::filesystem::create_directories(m_dir / "work/maps");
    std::filesystem::create_directories(m_dir / "work/my.maps");
    const std::vector<CollisionBrushPtr> box = {
        std::make_shared<CollisionBrush>(box_brush(Vector3d(0, 0, 0), Vector3d(2, 2, 2)))};
    save_brushes((m_dir / "work/maps/level.brushes").string(), box);
    save_brushes((m_dir / "work/my.maps/level.brushes").string(), box);
    write_specifier("three.defs", "three.xml");
  }

  // A specifier names one definitions file inside braces; the name is resolved in the settings
  // folder.
  void write_specifier(const std::string& name, const std::string& definitions) {
    test::write_file(m_dir / "work" / name, "DefinitionsSpecifier\n{\n" + definitions + "\n}\n");
  }

  // Runs the copied program with the given folder under the test directory as its working
  // directory.
  test::ToolRun run(const std::vector<std::string>& arguments, const std::string& folder = "work") {
    return test::run_tool_program((m_dir / "bin/growbrush").string(), arguments, m_dir / folder);
  }

  test::TempDir m_dir;
};

TEST_F(GrowbrushProgramTest, OneFilePerBounds) {
  const test::ToolRun result = run({"three.defs", "maps/level.brushes"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  // The box 0 to 2 grows by the half sizes on each side: the AABB 0.5, 0.5, 1 gives maxima 2.5,
  // 2.5, 3 and minima -0.5, -0.5, -1; the sphere of radius 0.25 grows every axis by 0.25; the
  // point leaves it unchanged. Growth is symmetric, so the minimum is (2, 2, 2) minus the maximum.
  const std::vector<Vector3d> maxima = {Vector3d(2.5, 2.5, 3), Vector3d(2.25, 2.25, 2.25), Vector3d(2, 2, 2)};
  for (int i = 0; i < 3; ++i) {
    const auto path = m_dir / ("work/maps/level-" + std::to_string(i) + ".ebr");
    const std::vector<CollisionBrushPtr> expanded = load_brushes<CollisionPolygon>(path.string());
    ASSERT_EQ(expanded.size(), 1u);
    expect_box(expanded[0]->bounds, Vector3d(2, 2, 2) - maxima[i], maxima[i]);
    for (const auto& polygon : expanded[0]->polygons)
      EXPECT_EQ(polygon->auxiliary_data().mapIndex, i);
  }
  // Three definitions give indexes 0 to 2 and nothing more.
  EXPECT_FALSE(std::filesystem::exists(m_dir / "work/maps/level-3.ebr"));
}

TEST_F(GrowbrushProgramTest, NamesFromTheLastPathComponent) {
  // Run from inside work/maps, the outputs land beside the input as level-N.ebr; a stem taken from
  // the wrong part of the path would give names like -0.ebr.
  EXPECT_EQ(run({"../three.defs", "./level.brushes"}, "work/maps").status, 0);
  EXPECT_TRUE(std::filesystem::exists(m_dir / "work/maps/level-2.ebr"));
  EXPECT_FALSE(std::filesystem::exists(m_dir / "work/maps/-0.ebr"));

  // A dot in the directory name must not cut the stem.
  EXPECT_EQ(run({"three.defs", "my.maps/level.brushes"}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(m_dir / "work/my.maps/level-0.ebr"));
}

TEST_F(GrowbrushProgramTest, Failures) {
  write_specifier("climb.defs", "../three.xml");
  write_specifier("absolute.defs", (m_dir / "bin/resources/settings/three.xml").string());
  write_specifier("missing.defs", "missing.xml");
  // The settings path ends with a separator, as it appears in the messages.
  const std::string settings = (m_dir / "bin/resources/settings/").string();
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
  };
  // Resource names that climb out of the settings folder or are absolute are refused, a missing
  // resource is reported with its full path, missing command-line files with the path as given,
  // and a missing argument gives the usage line.
  const std::vector<Case> cases = {
      {{"climb.defs", "maps/level.brushes"}, "Error: Resource name must not leave its directory: ../three.xml\n"},
      {{"absolute.defs", "maps/level.brushes"},
       "Error: Resource name must be relative to its directory: " + settings + "three.xml\n"},
      {{"missing.defs", "maps/level.brushes"}, "Error: Could not open " + settings + "missing.xml for reading\n"},
      {{"nothing.defs", "maps/level.brushes"}, "Error: Could not open nothing.defs for reading\n"},
      {{"three.defs", "maps/none.brushes"}, "Error: Could not open maps/none.brushes for reading\n"},
      {{"three.defs"}, "Usage: growbrush <input definitions specifier> <input brushes>\n"},
  };
  for (const Case& c : cases) {
    const test::ToolRun result = run(c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, c.output);
  }
  // None of the failing runs wrote an output file.
  EXPECT_FALSE(std::filesystem::exists(m_dir / "work/maps/level-0.ebr"));
}

} // namespace
} // namespace korv
