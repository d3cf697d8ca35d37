#include "tools/common/portals/portal_files.h"

#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace korv {
namespace {

std::shared_ptr<BSPTree> bsp_tree(const std::string& nodeLines) {
  std::istringstream in(nodeLines);
  return BSPTree::load_postorder_text(in);
}

std::shared_ptr<OnionTree> onion_tree(const std::string& text) {
  std::istringstream in(text);
  return OnionTree::load_postorder_text(in);
}

// The portals as polygon lines, one per portal.
template <typename Poly> std::string portal_lines(const std::list<std::shared_ptr<Poly>>& portals) {
  std::ostringstream out;
  for (const auto& portal : portals)
    write_polygon_line(out, *portal);
  return out.str();
}

TEST(PortalGeneratorTest, ClosedRoomHasNoPortals) {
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
  EXPECT_EQ(portal_lines(*portals),
            "4 ( -1e+06 -1e+06 0 ) ( 1e+06 -1e+06 0 ) ( 1e+06 1e+06 0 ) ( -1e+06 1e+06 0 ) [ 1 0 ]\n"
            "4 ( -1e+06 1e+06 0 ) ( 1e+06 1e+06 0 ) ( 1e+06 -1e+06 0 ) ( -1e+06 -1e+06 0 ) [ 0 1 ]\n");
  EXPECT_EQ(portals->front()->normal().z, 1);
}

// The planes come in lexicographic order, z = 0 before x = 0. The square of x = 0 is cut by the
// root's plane z = 0; its lower half reaches the right leaf before meeting its own plane and is
// dropped.
TEST(PortalGeneratorTest, FragmentThatMissesItsOwnPlaneIsDropped) {
  const auto tree = bsp_tree("5\n0 E 2 0 [ ]\n1 E 2 0 [ ]\n2 B 0 1 4 ( 1 0 0 0 )\n3 E 4 0 [ ]\n"
                             "4 B 2 3 -1 ( 0 0 1 0 )\n");
  PortalGenerator generator;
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
  EXPECT_EQ(generator.collect_split_planes(*tree).size(), 2u);
  EXPECT_EQ(generator.find_unique_planes(generator.collect_split_planes(*tree)).size(), 1u);
}

TEST(OnionPortalGeneratorTest, PortalsOpenInTheMapsBothLeavesAreEmptyIn) {
  struct Case {
    std::string tree;
    std::string expected;
  };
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
  EXPECT_EQ(portal.fromMaps, (std::set<int>{1, 2}));
  EXPECT_EQ(portal.toMaps, (std::set<int>{0, 1}));
  EXPECT_EQ(twin.fromMaps, portal.toMaps);
  EXPECT_EQ(twin.toMaps, portal.fromMaps);
  EXPECT_EQ(twin.maps, portal.maps);
  EXPECT_EQ(OnionPortalGenerator::determine_empty_maps(*onion_tree("3\n1\n0 ( 010 ) -1 0 [ ]\n")->leaves()[0]),
            (std::set<int>{0, 2}));
}

} // namespace
} // namespace korv
