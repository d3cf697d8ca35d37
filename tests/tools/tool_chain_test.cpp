// The level-building tools one after another on a small room with a pillar and a step, each output
// read back through the engine's readers.
#include "engine/nav/nav_section.h"
#include "engine/nav/step_link.h"
#include "engine/trees/find_leaf_index.h"
#include "tests/tools/support/nav_checks.h"
#include "tests/tools/support/tool_test_support.h"
#include "tools/common/brushes/brush_file.h"
#include "tools/common/brushes/brush_kinds.h"
#include "tools/common/geometry/tool_polygons.h"
#include "tools/common/portals/tree_files.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace korv {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::run_tool_program;
using test::TempDir;
using test::write_file;

// One face of the room: the rectangle at `value` on `axis` (0 x, 1 y, 2 z) over [lo1, hi1] and
// [lo2, hi2] of the next two axes in cyclic order, facing towards +axis when `positive`.
struct Face {
  int axis;
  double value, lo1, hi1, lo2, hi2;
  bool positive;
  bool walkable;
};

std::vector<Vector3d> corners(const Face& f) {
  auto point = [&](double s, double t) {
    double c[3];
    c[f.axis] = f.value;
    c[(f.axis + 1) % 3] = s;
    c[(f.axis + 2) % 3] = t;
    return Vector3d(c[0], c[1], c[2]);
  };
  // Counter-clockwise in the two following axes faces +axis.
  std::vector<Vector3d> result = {point(f.lo1, f.lo2), point(f.hi1, f.lo2), point(f.hi1, f.hi2), point(f.lo1, f.hi2)};
  if (!f.positive) std::reverse(result.begin(), result.end());
  return result;
}

// The boundary of the empty space of an 8 × 8 × 4 room: a pillar over [5, 6] × [5, 6] and a step
// 0.3 high over x in [0, 2]. Every face looks into the empty space.
std::vector<Face> room_faces() {
  const double step = 0.3;
  return {
      // Floors: the step's top and the floor around the pillar.
      {2, step, 0, 2, 0, 8, true, true},
      {2, 0, 2, 5, 0, 8, true, true},
      {2, 0, 5, 6, 0, 5, true, true},
      {2, 0, 5, 6, 6, 8, true, true},
      {2, 0, 6, 8, 0, 8, true, true},
      // The step's riser.
      {0, 2, 0, 8, 0, step, true, false},
      // Ceiling around the pillar.
      {2, 4, 0, 5, 0, 8, false, false},
      {2, 4, 5, 6, 0, 5, false, false},
      {2, 4, 5, 6, 6, 8, false, false},
      {2, 4, 6, 8, 0, 8, false, false},
      // Walls; those at y = 0 and y = 8 in two pieces, above the step and beside it.
      {0, 0, 0, 8, step, 4, true, false},
      {0, 8, 0, 8, 0, 4, false, false},
      {1, 0, step, 4, 0, 2, true, false},
      {1, 0, 0, 4, 2, 8, true, false},
      {1, 8, step, 4, 0, 2, false, false},
      {1, 8, 0, 4, 2, 8, false, false},
      // The pillar.
      {0, 5, 5, 6, 0, 4, false, false},
      {0, 6, 5, 6, 0, 4, true, false},
      {1, 5, 0, 4, 5, 6, false, false},
      {1, 6, 0, 4, 5, 6, true, false},
  };
}

std::string vertex_text(const Vector3d& p) {
  std::ostringstream out;
  out << "( " << p.x << ' ' << p.y << ' ' << p.z << ' ';
  return out.str();
}

// Render geometry: textured faces with texture coordinates from x and y.
std::string render_polygon_file() {
  std::string text;
  for (const Face& face : room_faces()) {
    text += "4 ";
    for (const Vector3d& p : corners(face)) {
      std::ostringstream uv;
      uv << p.x << ' ' << p.y << " ) ";
      text += vertex_text(p) + uv.str();
    }
    text += "stone\n";
  }
  return text;
}

// Collision geometry of map 0, floors walkable.
std::string collision_polygon_file() {
  std::string text;
  for (const Face& face : room_faces()) {
    text += "4 ";
    for (const Vector3d& p : corners(face))
      text += vertex_text(p) + ") ";
    text += face.walkable ? "[ 0 1 ]\n" : "[ 0 0 ]\n";
  }
  return text;
}

// An onion tree file of mapCount maps from a BSP tree file: the same polygons and branches, each
// empty leaf empty in every map and each solid leaf solid in every map.
std::string onion_tree_file_from_bsp_tree_file(const std::string& bspText, int mapCount) {
  std::istringstream in(bspText);
  std::ostringstream out;
  std::string line;
  bool inTree = false;
  int afterHeader = 0;
  while (std::getline(in, line)) {
    if (line == "BSPTree") {
      out << "OnionTree\n";
      inTree = true;
      continue;
    }
    if (inTree && ++afterHeader == 2) out << mapCount << '\n'; // before the node count
    std::istringstream tokens(line);
    std::string index, kind, parent, rest;
    tokens >> index >> kind >> parent;
    std::getline(tokens, rest);
    if (inTree && kind == "E") {
      out << index << " ( " << std::string(mapCount, '0') << " ) " << parent << rest << '\n';
    } else if (inTree && kind == "S") {
      out << index << " ( " << std::string(mapCount, '1') << " ) " << parent << " 0 [ ]\n";
    } else {
      out << line << '\n';
    }
  }
  return out.str();
}

// The reverse of a portal: the same corners in the opposite order, from and to swapped.
template <typename Poly> bool are_twins(const Poly& a, const Poly& b) {
  const auto& va = a.vertices();
  const auto& vb = b.vertices();
  if (va.size() != vb.size() || a.auxiliary_data().fromLeaf != b.auxiliary_data().toLeaf ||
      a.auxiliary_data().toLeaf != b.auxiliary_data().fromLeaf)
    return false;
  for (std::size_t i = 0; i < va.size(); ++i) {
    if (distance(va[i], vb[va.size() - 1 - i]) > 1e-4) return false;
  }
  return true;
}

// The room's dataset: its nav polygons are the walkable polygons, with walk links, steps up and
// down between the floor and the step, and routes that follow the graph.
void expect_room_navigation(const NavDataset& dataset, const std::vector<std::shared_ptr<CollisionPolygon>>& polygons) {
  const NavMesh& mesh = *dataset.nav_mesh();
  std::size_t walkable = 0;
  for (const auto& polygon : polygons)
    walkable += polygon->auxiliary_data().walkable;
  ASSERT_EQ(mesh.polygons().size(), walkable);
  for (const auto& navPolygon : mesh.polygons())
    EXPECT_TRUE(polygons.at(navPolygon->collision_polygon())->auxiliary_data().walkable);

  int walks = 0, ups = 0, downs = 0;
  for (const auto& link : mesh.links()) {
    const auto* step = dynamic_cast<const StepLink*>(link.get());
    if (!step) {
      ++walks;
      continue;
    }
    // Steps join the floor at height 0 and the step's top at 0.3 along x = 2.
    const bool up = step->link_type() == "StepUp";
    (up ? ups : downs) += 1;
    EXPECT_NEAR(step->p1().x, 2, 1e-4);
    EXPECT_NEAR(step->p1().z, up ? 0 : 0.3, 1e-4);
    EXPECT_NEAR(step->p3().z, up ? 0.3 : 0, 1e-4);
  }
  EXPECT_GT(walks, 0);
  EXPECT_GT(ups, 0);
  EXPECT_EQ(ups, downs);
  test::expect_paths_follow_the_graph(dataset);

  // The floor by the far wall is reachable from the step's top, round the pillar.
  const PathTable& paths = *dataset.path_table();
  int reachable = 0;
  for (int from = 0; from < paths.size(); ++from)
    for (int to = 0; to < paths.size(); ++to)
      reachable += paths.entry(from, to).cost != PathTable::NO_PATH_COST;
  EXPECT_GT(reachable, paths.size() * paths.size() / 2);
}

// Some portals, each followed by its reversed twin.
template <typename Poly> void expect_twin_pairs(const std::vector<std::shared_ptr<Poly>>& portals) {
  ASSERT_FALSE(portals.empty());
  ASSERT_EQ(portals.size() % 2, 0u);
  for (std::size_t i = 0; i < portals.size(); i += 2) {
    EXPECT_TRUE(are_twins(*portals[i], *portals[i + 1])) << i;
  }
}

// A portals file: the empty leaf count line, then portals between empty leaves, each followed by its
// reversed twin.
void expect_portals_in_twin_pairs(const std::string& fileName, int emptyLeafCount) {
  std::ifstream portalsFile(fileName);
  std::string countLine;
  std::getline(portalsFile, countLine);
  EXPECT_EQ(countLine, std::to_string(emptyLeafCount));
  std::vector<std::shared_ptr<PortalPolygon>> portals;
  load_polygons_section(portalsFile, "Portals", portals);
  expect_twin_pairs(portals);
  for (const auto& portal : portals) {
    EXPECT_LT(portal->auxiliary_data().fromLeaf, emptyLeafCount);
    EXPECT_LT(portal->auxiliary_data().toLeaf, emptyLeafCount);
  }
}

class ToolChainTest : public ::testing::Test {
protected:
  void run(const std::string& program, const std::vector<std::string>& arguments) {
    const test::ToolRun result = run_tool_program(program, arguments, m_dir.path());
    ASSERT_EQ(result.status, 0) << program << ": " << result.output;
    EXPECT_EQ(result.output, "") << program;
  }
  std::string path(const std::string& name) const { return (m_dir / name).string(); }

  TempDir m_dir;
};

// The room as a MEF map (16 × 16 × 8 world units inside; a pillar over [7, 9]²; a step 0.25 high over
// x in [0, 2]; a hint brush across the middle) through the brush tools, then its render faces and
// hints through the BSP compiler and the portal generator. (The collision side continues from an
// onion tree made outside the tools, below.)
TEST_F(ToolChainTest, MefMapThroughTheBrushToolsTheRenderTreeAndItsPortals) {
  ASSERT_NO_FATAL_FAILURE(run("mefimport", {test::data_file("tools/chain_room.mef").string(), "room.brushes",
                                            "room.defspec", "room.objects", "room.lights"}));
  ASSERT_NO_FATAL_FAILURE(run("brushsort", {"room.brushes", "normal.brushes", "collision.brushes", "detail.brushes",
                                            "hint.polys", "special.brushes"}));
  const auto normal = load_brushes<RenderPolygon>(path("normal.brushes"));
  ASSERT_EQ(normal.size(), 8u);
  EXPECT_EQ(load_brushes<CollisionPolygon>(path("collision.brushes")).size(), 8u);
  EXPECT_TRUE(load_brushes<RenderPolygon>(path("detail.brushes")).empty());
  EXPECT_TRUE(load_brushes<RenderPolygon>(path("special.brushes")).empty());
  const auto hints = load_bare_polygon_file<RenderPolygon>(path("hint.polys"));
  ASSERT_EQ(hints.size(), 2u);

  // The brush converter works on the older layout: only the faces looking up are walkable.
  save_brushes(path("old.brushes"), normal, BrushLayout::WITHOUT_FUNCTION);
  ASSERT_NO_FATAL_FAILURE(run("colbrush", {"old.brushes", "old.collision"}));
  const auto converted = load_brushes<CollisionPolygon>(path("old.collision"), BrushLayout::WITHOUT_FUNCTION);
  ASSERT_EQ(converted.size(), 8u);
  for (const auto& brush : converted) {
    for (const auto& face : brush->polygons) {
      EXPECT_EQ(face->auxiliary_data().walkable, face->normal().z > 0.99);
    }
  }

  // The brush expander reads the specifier the importer wrote (the game's test definitions: three
  // bounds) and writes one expanded file per bounds; the pillar (brush 6, x in [7, 9]) grows by the
  // half width of each bounds: 0.4 for the two biped boxes, nothing for the point.
  ASSERT_NO_FATAL_FAILURE(run("growbrush", {"room.defspec", "collision.brushes"}));
  const std::vector<double> pillarMaxX = {9.4, 9.4, 9};
  for (int map = 0; map < 3; ++map) {
    const auto expanded = load_brushes<CollisionPolygon>(path("collision-" + std::to_string(map) + ".ebr"));
    ASSERT_EQ(expanded.size(), 8u) << map;
    double maxX = -1e9;
    for (const auto& face : expanded[6]->polygons) {
      for (const Vector3d& v : face->vertices())
        maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(maxX, pillarMaxX[map], 1e-4) << map;
    for (const auto& brush : expanded) {
      for (const auto& face : brush->polygons)
        EXPECT_EQ(face->auxiliary_data().mapIndex, map);
    }
  }

  std::vector<RenderPolygonPtr> faces;
  for (const auto& brush : normal)
    faces.insert(faces.end(), brush->polygons.begin(), brush->polygons.end());
  save_bare_polygon_file(path("room.geometry"), faces);
  ASSERT_NO_FATAL_FAILURE(run("bspbuild", {"-r", "room.geometry", "hint.polys", "room.bsp"}));
  const auto bsp = load_polygons_and_tree<TexturedPolygon, BSPTree>(path("room.bsp"));
  EXPECT_GE(bsp.polygons.size(), faces.size());
  ASSERT_GE(bsp.tree->empty_leaf_count(), 2);
  EXPECT_GT(bsp.tree->leaf_count(), bsp.tree->empty_leaf_count());
  auto solid_at = [&](const Vector3d& p) { return bsp.tree->leaf(find_leaf_index(p, bsp.tree)).is_solid(); };
  // The brushes' faces overlap where brushes touch, so only the plain cases are checked here; the
  // hand-made geometry below checks the step as well.
  EXPECT_TRUE(solid_at({8, 8, 4}));    // in the pillar
  EXPECT_TRUE(solid_at({4, 4, -0.5})); // in the floor
  EXPECT_FALSE(solid_at({4, 4, 4}));   // in the room
  EXPECT_FALSE(solid_at({1, 8, 1}));   // above the step
  EXPECT_FALSE(solid_at({12, 12, 4})); // behind the pillar

  ASSERT_NO_FATAL_FAILURE(run("bspportals", {"-r", "room.bsp", "room.portals"}));
  expect_portals_in_twin_pairs(path("room.portals"), bsp.tree->empty_leaf_count());
}

TEST_F(ToolChainTest, RenderTreeAndPortals) {
  write_file(m_dir / "room.geometry", render_polygon_file());
  // A hint across the middle of the room.
  write_file(m_dir / "room.hints", "4 ( 0 4 0 0 0 ) ( 8 4 0 0 0 ) ( 8 4 4 0 0 ) ( 0 4 4 0 0 ) HINT\n");
  ASSERT_NO_FATAL_FAILURE(run("bspbuild", {"-r", path("room.geometry"), path("room.hints"), path("room.bsp")}));
  const auto bsp = load_polygons_and_tree<TexturedPolygon, BSPTree>(path("room.bsp"));
  EXPECT_GE(bsp.polygons.size(), room_faces().size());
  ASSERT_GE(bsp.tree->empty_leaf_count(), 2); // the hint splits the room
  EXPECT_GT(bsp.tree->leaf_count(), bsp.tree->empty_leaf_count());
  auto solid_at = [&](const Vector3d& p) { return bsp.tree->leaf(find_leaf_index(p, bsp.tree)).is_solid(); };
  EXPECT_TRUE(solid_at({5.5, 5.5, 2})); // in the pillar
  EXPECT_TRUE(solid_at({1, 4, 0.1}));   // in the step
  EXPECT_TRUE(solid_at({4, 4, -1}));    // under the floor
  EXPECT_FALSE(solid_at({3, 3, 2}));    // in the room
  EXPECT_FALSE(solid_at({1, 4, 0.5}));  // above the step

  ASSERT_NO_FATAL_FAILURE(run("bspportals", {"-r", path("room.bsp"), path("room.portals")}));
  expect_portals_in_twin_pairs(path("room.portals"), bsp.tree->empty_leaf_count());
}

TEST_F(ToolChainTest, CollisionTreeOnionPortalsAndNavigation) {
  write_file(m_dir / "room.collision", collision_polygon_file());
  ASSERT_NO_FATAL_FAILURE(run("bspbuild", {"-c", path("room.collision"), "nohints", path("room.cbsp")}));
  write_file(m_dir / "room.otr", onion_tree_file_from_bsp_tree_file(read_file(m_dir / "room.cbsp"), 3));
  const auto onion = load_polygons_and_tree<CollisionPolygon, OnionTree>(path("room.otr"));
  ASSERT_EQ(onion.tree->map_count(), 3);
  EXPECT_TRUE(onion.tree->leaf(find_leaf_index(Vector3d(5.5, 5.5, 2), onion.tree)).is_solid(0));
  EXPECT_FALSE(onion.tree->leaf(find_leaf_index(Vector3d(3, 3, 2), onion.tree)).is_solid(0));

  ASSERT_NO_FATAL_FAILURE(run("layerportals", {"-c", path("room.otr"), path("room.oportals")}));
  std::ifstream onionPortalsFile(path("room.oportals"));
  std::vector<std::shared_ptr<OnionPortalPolygon>> onionPortals;
  load_polygons_section(onionPortalsFile, "OnionPortals", onionPortals);
  expect_twin_pairs(onionPortals);
  // Every leaf is alike in the three maps, so every portal is open in all of them.
  for (const auto& portal : onionPortals) {
    EXPECT_EQ(portal->auxiliary_data().maps, (std::set<int>{0, 1, 2}));
  }

  // The game's test definitions have three bounds, the first two marked for navigation; the
  // room's polygons all belong to map 0, so map 1 gets a dataset without polygons.
  write_file(m_dir / "room.defspec", "DefinitionsSpecifier\n{\ntest-def.xml\n}\n");
  ASSERT_NO_FATAL_FAILURE(run("navbuild", {"room.defspec", "room.otr", "room.nav"}));
  std::ifstream navFile(path("room.nav"), std::ios::binary);
  const std::shared_ptr<NavManager> nav = load_nav_section(navFile);
  ASSERT_EQ(nav->datasets().size(), 2u);
  expect_room_navigation(*nav->dataset(0), onion.polygons);
  EXPECT_TRUE(nav->dataset(1)->nav_mesh()->polygons().empty());
  EXPECT_EQ(nav->dataset(1)->path_table()->size(), 0);
}

} // namespace
} // namespace korv
