/*
 * Tests portal generation on BSP trees and onion trees read from postorder text, comparing the
 * portals as written polygon lines. plainly_clipped_portal_lines rebuilds the expected output the
 * slow way, clipping each unique plane's initial square through the whole tree and appending a
 * twin after every fragment, and the first test requires generate_portals to match it exactly on
 * compiled levels and a small onion tree. The remaining tests use hand-written trees: a closed
 * room yields nothing, one splitter yields a square and its twin, opposite-facing planes merge,
 * and onion portals open only in maps where both leaves are empty.
 */
#include "tools/bspbuild/bsp_compiler.h"
#include "tools/common/portals/portal_files.h"

#include "tests/tools/support/box_faces.h"
#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace korv {
namespace {

// The text starts with the node count; each following line is one node, the last being the root,
// whose parent is -1.
std::shared_ptr<BSPTree> bsp_tree(const std::string& nodeLines) {
  std::istringstream in(nodeLines);
  return BSPTree::load_postorder_text(in);
}

// Onion text gives the map count before the node count; each leaf's parenthesised string has one
// character per map, '0' where the leaf is empty in that map, as determine_empty_maps shows at the
// end.
std::shared_ptr<OnionTree> onion_tree(const std::string& text) {
  std::istringstream in(text);
  return OnionTree::load_postorder_text(in);
}

// The portals as polygon lines, one per portal.
template <typename Poly> std::string portal_lines(const std::list<std::shared_ptr<Poly>>& portals) {
  // Each portal becomes one newline-ended line, so the string keeps the list order and an empty
  // list gives an empty string.
  std::ostringstream out;
  for (const auto& portal : portals)
    write_polygon_line(out, *portal);
  return out.str();
}

// Every plane's square clipped through the whole tree with no fragment given up early, each
// portal followed by its twin: what generate_portals must give.
template <typename Generator, typename Tree> std::string plainly_clipped_portal_lines(const Tree& tree) {
  Generator generator;
  typename Generator::PortalList portals;
  // Split planes are deduplicated first, so a plane used by several splitters gets a single
  // initial square.
  for (const Plane& plane : generator.find_unique_planes(generator.collect_split_planes(tree))) {
    for (const auto& portal :
         generator.clip_to_subtree(generator.make_initial_portal(plane), tree.root().get(), PORTAL_PLANE_NOT_MET)) {
      portals.push_back(portal);
      // The twin is the reversed polygon with flipped portal info, pushed right after its portal,
      // the same pairing generate_portals must produce.
      auto twin = flipped_winding(*portal);
      twin->auxiliary_data() = flip_portal_info(portal->auxiliary_data());
      portals.push_back(twin);
    }
  }
  return portal_lines(portals);
}

using Quad = std::shared_ptr<Polygon<Vector3d, ColPolyAuxData>>;

// A room with pillars at random places, and a convex room of many walls.
std::vector<Quad> level_polygons(bool pillars) {
  // Without pillars: a ring of 40 wall quads of radius 100 and height 10, a convex room expected
  // to yield no portals. With pillars: a 60 by 60 by 8 room holding twelve 2 by 2 pillars.
  std::vector<Quad> polygons;
  const auto quad = [&](const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3d& d) {
    polygons.push_back(std::make_shared<Polygon<Vector3d, ColPolyAuxData>>(std::vector<Vector3d>{a, b, c, d},
                                                                           ColPolyAuxData(0, false)));
  };
  if (!pillars) {
    const int n = 40;
    for (int i = 0; i < n; ++i) {
      // Segment i spans the angles 2πi/40 to 2π(i + 1)/40, 9 degrees each.
      const double a0 = 2 * 3.141592654 * i / n, a1 = 2 * 3.141592654 * (i + 1) / n;
      const Vector3d p(100 * std::cos(a0), 100 * std::sin(a0), 0), q(100 * std::cos(a1), 100 * std::sin(a1), 0);
      quad(p, p + Vector3d(0, 0, 10), q + Vector3d(0, 0, 10), q);
    }
    return polygons;
  }
  // Box faces facing inwards (the room) or outwards (a pillar).
  const auto box = [&](const Vector3d& lo, const Vector3d& hi, bool inwards) {
    test::for_each_box_face(lo, hi, inwards, quad);
  };
  box(Vector3d(0, 0, 0), Vector3d(60, 60, 8), true);
  // The fixed seed keeps the pillar layout, and so the compared output, the same on every run.
  std::mt19937 random(3);
  std::uniform_int_distribution<int> place(1, 28);
  for (int k = 0; k < 12; ++k) {
    // place gives 1 to 28, so centres sit at even coordinates 2 to 56 and each pillar, centre ±1,
    // stays inside the room's 0 to 60; pillars may overlap.
    const Vector3d centre(2 * place(random), 2 * place(random), 0);
    box(centre - Vector3d(1, 1, 0), centre + Vector3d(1, 1, 8), false);
  }
  return polygons;
}

TEST(PortalGeneratorTest, GivingUpHopelessFragmentsEarlyChangesNothing) {
  for (const bool pillars : {true, false}) {
    // The same compiled tree is fed to both the generator and the reference clipping.
    BSPCompiler<Polygon<Vector3d, ColPolyAuxData>> compiler(level_polygons(pillars), {}, 4.0);
    compiler.build_tree();
    const BSPTree& tree = *compiler.tree();
    PortalGenerator generator;
    const std::string portals = portal_lines(*generator.generate_portals(tree));
    EXPECT_EQ(portals, plainly_clipped_portal_lines<PortalGenerator>(tree)) << pillars;
    // Only the pillared room must produce portals, so for it the comparison is not merely between
    // two empty strings.
    EXPECT_EQ(portals.empty(), !pillars);
  }
  // Three maps and five nodes: the splitter z = 0 over leaves 0 and 1, and the root splitter x = 5
  // with leaf 3, which is solid in every map.
  const auto onion = onion_tree("3\n5\n0 ( 001 ) 2 0 [ ]\n1 ( 100 ) 2 0 [ ]\n2 B 0 1 4 ( 0 0 1 0 )\n"
                                "3 ( 111 ) 4 0 [ ]\n4 B 2 3 -1 ( 1 0 0 5 )\n");
  OnionPortalGenerator generator;
  const std::string portals = portal_lines(*generator.generate_portals(*onion));
  EXPECT_EQ(portals, plainly_clipped_portal_lines<OnionPortalGenerator>(*onion));
  EXPECT_FALSE(portals.empty());
}

TEST(PortalGeneratorTest, ClosedRoomHasNoPortals) {
  // Six splitters bound the cube 0 to 1 on each axis, with one E leaf inside and an S leaf beyond
  // each face; no portal is expected.
  const auto tree = bsp_tree("13\n0 E 2 6 [ 0 1 2 3 4 5 ]\n1 S 2\n2 B 0 1 4 ( -1 0 0 -1 )\n3 S 4\n"
                             "4 B 2 3 6 ( 1 0 0 0 )\n5 S 6\n6 B 4 5 8 ( 0 -1 0 -1 )\n7 S 8\n"
                             "8 B 6 7 10 ( 0 1 0 0 )\n9 S 10\n10 B 8 9 12 ( 0 0 -1 -1 )\n11 S 12\n"
                             "12 B 10 11 -1 ( 0 0 1 0 )\n");
  PortalGenerator generator;
  EXPECT_TRUE(generator.generate_portals(*tree)->empty());
}

TEST(PortalGeneratorTest, OneSplitterBetweenTwoEmptyLeaves) {
  const auto tree = bsp_tree("3\n0 E 2 0 [ ]\n1 E 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 )\n");
  PortalGenerator generator;
  const auto portals = generator.generate_portals(*tree);
  // The square lies in the splitter's plane z = 0 at ±1e6 and is followed by its twin, which
  // reverses the vertices and swaps the bracketed leaf pair.
  EXPECT_EQ(portal_lines(*portals),
            "4 ( -1e+06 -1e+06 0 ) ( 1e+06 -1e+06 0 ) ( 1e+06 1e+06 0 ) ( -1e+06 1e+06 0 ) [ 1 0 ]\n"
            "4 ( -1e+06 1e+06 0 ) ( 1e+06 1e+06 0 ) ( 1e+06 -1e+06 0 ) ( -1e+06 -1e+06 0 ) [ 0 1 ]\n");
  // The first portal faces along the splitter's normal, +z.
  EXPECT_EQ(portals->front()->normal().z, 1);
}

// The planes come in lexicographic order, z = 0 before x = 0. The square of x = 0 is cut by the
// root's plane z = 0; its lower half reaches the right leaf before meeting its own plane and is
// dropped.
TEST(PortalGeneratorTest, FragmentThatMissesItsOwnPlaneIsDropped) {
  const auto tree = bsp_tree("5\n0 E 2 0 [ ]\n1 E 2 0 [ ]\n2 B 0 1 4 ( 1 0 0 0 )\n3 E 4 0 [ ]\n"
                             "4 B 2 3 -1 ( 0 0 1 0 )\n");
  PortalGenerator generator;
  // The z = 0 square is cut by x = 0 into two halves, each followed by its twin; of the x = 0
  // square only the half from z = 0 to 1e6 survives.
  EXPECT_EQ(portal_lines(*generator.generate_portals(*tree)),
            "4 ( 0 -1e+06 0 ) ( 1e+06 -1e+06 0 ) ( 1e+06 1e+06 0 ) ( 0 1e+06 0 ) [ 2 0 ]\n"
            "4 ( 0 1e+06 0 ) ( 1e+06 1e+06 0 ) ( 1e+06 -1e+06 0 ) ( 0 -1e+06 0 ) [ 0 2 ]\n"
            "4 ( -1e+06 -1e+06 0 ) ( 0 -1e+06 0 ) ( 0 1e+06 0 ) ( -1e+06 1e+06 0 ) [ 2 1 ]\n"
            "4 ( -1e+06 1e+06 0 ) ( 0 1e+06 0 ) ( 0 -1e+06 0 ) ( -1e+06 -1e+06 0 ) [ 1 2 ]\n"
            "4 ( 0 1e+06 0 ) ( 0 1e+06 1e+06 ) ( 0 -1e+06 1e+06 ) ( 0 -1e+06 0 ) [ 1 0 ]\n"
            "4 ( 0 -1e+06 0 ) ( 0 -1e+06 1e+06 ) ( 0 1e+06 1e+06 ) ( 0 1e+06 0 ) [ 0 1 ]\n");
}

TEST(PortalGeneratorTest, UniquePlanesAreUndirectedAndMerged) {
  PortalGenerator generator;
  const double r4 = 0.4 * 3.141592654 / 180, r6 = 0.6 * 3.141592654 / 180;
  // The reversed copy of z = 2 merges with it, the plane tilted 0.4 degrees and 0.0005 further out
  // merges too, the one tilted 0.6 degrees stays separate, and -x = 3 comes out as x = -3 with a
  // positive normal. Here the three survivors come in ascending order of a.
  const std::vector<Plane> planes = generator.find_unique_planes(
      {Plane(0, 0, 1, 2), Plane(0, 0, -1, -2), Plane(std::sin(r4), 0, std::cos(r4), 2.0005),
       Plane(std::sin(r6), 0, std::cos(r6), 2), Plane(-1, 0, 0, 3)});
  ASSERT_EQ(planes.size(), 3u);
  EXPECT_EQ(planes[0].c(), 1);
  EXPECT_EQ(planes[0].d(), 2);
  EXPECT_NEAR(planes[1].a(), std::sin(r6), 1e-12);
  EXPECT_EQ(planes[2].a(), 1);
  EXPECT_EQ(planes[2].d(), -3);

  // Splitters in one plane facing opposite ways give one portal plane.
  const auto tree = bsp_tree("5\n0 E 2 0 [ ]\n1 E 2 0 [ ]\n2 B 0 1 4 ( 0 0 -1 0 )\n3 E 4 0 [ ]\n"
                             "4 B 3 2 -1 ( 0 0 1 0 )\n");
  // Node 2 splits on z = 0 facing down and the root on z = 0 facing up; both are collected, but
  // they count as one undirected plane.
  EXPECT_EQ(generator.collect_split_planes(*tree).size(), 2u);
  EXPECT_EQ(generator.find_unique_planes(generator.collect_split_planes(*tree)).size(), 1u);
}

TEST(OnionPortalGeneratorTest, PortalsOpenInTheMapsBothLeavesAreEmptyIn) {
  struct Case {
    std::string tree;
    std::string expected;
  };
  // Each expected portal line is one of these vertex lists followed by its leaf pair and, in
  // braces, the maps it opens in.
  const std::string square = "4 ( -1e+06 -1e+06 0 ) ( 1e+06 -1e+06 0 ) ( 1e+06 1e+06 0 ) ( -1e+06 1e+06 0 ) ";
  const std::string twin = "4 ( -1e+06 1e+06 0 ) ( 1e+06 1e+06 0 ) ( 1e+06 -1e+06 0 ) ( -1e+06 -1e+06 0 ) ";
  const std::vector<Case> cases = {
      // Empty in maps 0 and 1 above, in maps 1 and 2 below: open in map 1 only.
      {"3\n3\n0 ( 001 ) 2 0 [ ]\n1 ( 100 ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 )\n",
       square + "[ 1 0 { 1 } ]\n" + twin + "[ 0 1 { 1 } ]\n"},
      // Two maps: empty only in map 0 above and only in map 1 below: no portal.
      {"2\n3\n0 ( 01 ) 2 0 [ ]\n1 ( 10 ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 )\n", ""},
      // A leaf solid in every map stops every fragment.
      {"2\n3\n0 ( 00 ) 2 0 [ ]\n1 ( 11 ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 )\n", ""},
      {"2\n3\n0 ( 00 ) 2 0 [ ]\n1 ( 00 ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 )\n",
       square + "[ 1 0 { 0 1 } ]\n" + twin + "[ 0 1 { 0 1 } ]\n"},
  };
  for (const Case& c : cases) {
    OnionPortalGenerator generator;
    // On failure the tree text is printed to show which case broke.
    EXPECT_EQ(portal_lines(*generator.generate_portals(*onion_tree(c.tree))), c.expected) << c.tree;
  }
}

TEST(OnionPortalGeneratorTest, TwinExchangesLeavesAndMapSets) {
  OnionPortalGenerator generator;
  const auto portals =
      generator.generate_portals(*onion_tree("3\n3\n0 ( 001 ) 2 0 [ ]\n1 ( 100 ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 )\n"));
  ASSERT_EQ(portals->size(), 2u);
  const OnionPortalInfo& portal = portals->front()->auxiliary_data();
  const OnionPortalInfo& twin = portals->back()->auxiliary_data();
  // fromMaps holds the maps where leaf 1 ("100") is empty, {1, 2}; toMaps those of leaf 0 ("001"),
  // {0, 1}; the twin swaps them and keeps maps, the shared {1}.
  EXPECT_EQ(portal.fromMaps, (std::set<int>{1, 2}));
  EXPECT_EQ(portal.toMaps, (std::set<int>{0, 1}));
  EXPECT_EQ(twin.fromMaps, portal.toMaps);
  EXPECT_EQ(twin.toMaps, portal.fromMaps);
  EXPECT_EQ(twin.maps, portal.maps);
  // In "010" the '0' characters sit at maps 0 and 2.
  EXPECT_EQ(OnionPortalGenerator::determine_empty_maps(*onion_tree("3\n1\n0 ( 010 ) -1 0 [ ]\n")->leaves()[0]),
            (std::set<int>{0, 2}));
}

} // namespace
} // namespace korv
