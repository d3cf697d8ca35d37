// The tools run as programs: their command lines, messages and exit statuses, and their outputs
// read back through the engine's readers.
#include "tools/common/geometry/tool_polygons.h"
#include "tools/common/portals/portal_files.h"
#include "tools/common/portals/tree_files.h"

#include "engine/trees/find_leaf_index.h"

#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace korv {
namespace {

// Every rejected bspbuild command line must print exactly this text, newline included, because
// each case compares a tool's whole output with its expected text.
const std::string BSPBUILD_USAGE =
    "Usage: bspbuild {-r|-c} <input geometry> {<input hints>|nohints} <output tree> [-w<number>]\n";
// bspportals and layerportals print these on a bad command line; they take exactly a switch, an
// input and an output, with no optional weight.
const std::string BSPPORTALS_USAGE = "Usage: bspportals {-r|-c} <input filename> <output filename>\n";
const std::string LAYERPORTALS_USAGE = "Usage: layerportals {-r|-c} <input filename> <output filename>\n";

// Printed when a polygon's plane is not finite, both for "-r" and "-c" input, as the 1e308 cases
// below expect.
const std::string NOT_FINITE = "Error: Invalid Parameter: The plane's normal and distance must be finite numbers\n";

// Gives the path string of a file in the shared test data under "tools/"; names not passed through
// it, such as "two.bsp" or "out", are relative and resolve in the folder a case runs in.
std::string data(const std::string& name) { return test::data_file("tools/" + name).string(); }

// One run of a tool: its arguments, and what it must print and return.
struct Case {
  std::string program;
  std::vector<std::string> arguments;
  // Everything the tool must print, compared whole, so "" means it must print nothing at all.
  std::string output;
  // Exit status: 0 where the tool succeeds, 1 for every usage or error case here.
  int status;
};

// Runs each case in a folder that holds a BSP tree file "two.bsp" and triangles with one
// coordinate of 1e308 (whose plane is no finite number) and of 1e150, of either polygon type.
void run_cases(const std::vector<Case>& cases) {
  // All cases of one call share this single folder, so their relative input and output names all
  // resolve inside it.
  test::TempDir dir;
  test::write_file(dir / "two.bsp",
                   "Polygons\n{\n0\n}\nBSPTree\n{\n3\n0 E 2 0 [ ]\n1 E 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 )\n}\n");
  // Each value gives one render and one collision triangle file; 1e150 is large but must still
  // build, so only a plane that is not finite is refused.
  for (const std::string y : {"1e308", "1e150"}) {
    // Render vertices carry five numbers and the polygon ends in a name, while the collision
    // vertices below carry three and end in a bracketed list; giving one kind to the wrong switch
    // fails on the vector component count, as the box case with "-r" shows.
    test::write_file(dir / ("render-" + y + ".txt"), "3 ( 0 " + y + " 0 0 0 ) ( 16 7.5 8 0 0 ) ( 0 7.5 8 0 0 ) x\n");
    test::write_file(dir / ("collision-" + y + ".txt"), "3 ( 0 " + y + " 0 ) ( 16 7.5 8 ) ( 0 7.5 8 ) [ 0 1 ]\n");
  }
  for (const Case& c : cases) {
    // The tool runs with the case folder as its working directory, so bare names refer to the
    // files written above.
    const test::ToolRun run = test::run_tool_program(c.program, c.arguments, dir.path());
    // The full command line is streamed into both failure messages, so a failing case names
    // itself.
    std::string line = c.program;
    for (const std::string& argument : c.arguments)
      line += " " + argument;
    EXPECT_EQ(run.output, c.output) << line;
    EXPECT_EQ(run.status, c.status) << line;
  }
}

TEST(ToolProgramsTest, BspbuildCommandLines) {
  const std::string box = data("box.txt");
  // bspbuild takes a switch, geometry, hints or "nohints", an output and at most one weight; the
  // weight must be "-w" followed at once by a finite number, so a space, trailing text, "inf",
  // "nan" or 1e999, which overflows, are refused, and "-R" shows the switch is case sensitive.
  run_cases({
      {"bspbuild", {}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-c", box, "nohints"}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-c", box, "nohints", "out", "-w0.5", "extra"}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-c", box, "nohints", "out"}, "", 0},
      {"bspbuild", {"-c", box, "nohints", "out", "-w0.5"}, "", 0},
      {"bspbuild", {"-c", box, "nohints", "out", "-w"}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-c", box, "nohints", "out", "-wabc"}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-c", box, "nohints", "out", "-w0.5x"}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-c", box, "nohints", "out", "-w 0.5"}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-c", box, "nohints", "out", "w0.5"}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-c", box, "nohints", "out", "-x0.5"}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-c", box, "nohints", "out", "-winf"}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-c", box, "nohints", "out", "-wnan"}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-c", box, "nohints", "out", "-w1e999"}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-R", box, "nohints", "out"}, BSPBUILD_USAGE, 1},
      // The weight is checked before the switch.
      {"bspbuild", {"-x", box, "nohints", "out", "-wx"}, BSPBUILD_USAGE, 1},
      {"bspbuild", {"-c", "missing.txt", "nohints", "out"}, "Error: Could not open missing.txt for reading\n", 1},
      {"bspbuild", {"-c", box, "missing.txt", "out"}, "Error: Could not open missing.txt for reading\n", 1},
      {"bspbuild", {"-c", box, "nohints", "no/such/dir/out"}, "Error: Could not open no/such/dir/out for writing\n", 1},
      // Hints of textured polygons are no collision polygons.
      {"bspbuild", {"-c", box, data("hall_hint.txt"), "out"}, "Error: Bad auxiliary data on line 1\n", 1},
      {"bspbuild", {"-r", box, "nohints", "out"}, "Error: Incorrect number of vector components\n", 1},
      {"bspbuild", {"-c", data("empty.txt"), "nohints", "out"}, "Error: Unknown solidity descriptor for leaf\n", 1},
      // A plane that is no finite number is refused, not split by for ever.
      {"bspbuild", {"-r", "render-1e308.txt", "nohints", "huge"}, NOT_FINITE, 1},
      {"bspbuild", {"-c", "collision-1e308.txt", "nohints", "huge"}, NOT_FINITE, 1},
      {"bspbuild", {"-r", "render-1e150.txt", "nohints", "large"}, "", 0},
      {"bspbuild", {"-c", "collision-1e150.txt", "nohints", "large"}, "", 0},
  });
}

// bspportals needs exactly three arguments whose switch is "-r" or "-c", dash included and lower
// case; two.bsp loads under either switch, while an onion file lacks the BSPTree section.
TEST(ToolProgramsTest, BspportalsCommandLines) {
  run_cases({
      {"bspportals", {}, BSPPORTALS_USAGE, 1},
      {"bspportals", {"-r", "two.bsp"}, BSPPORTALS_USAGE, 1},
      {"bspportals", {"-R", "two.bsp", "out"}, BSPPORTALS_USAGE, 1},
      {"bspportals", {"r", "two.bsp", "out"}, BSPPORTALS_USAGE, 1},
      {"bspportals", {"-r", "two.bsp", "out"}, "", 0},
      {"bspportals", {"-c", "two.bsp", "out"}, "", 0},
      {"bspportals", {"-r", "missing.bsp", "out"}, "Error: Could not open missing.bsp for reading\n", 1},
      {"bspportals", {"-r", "two.bsp", "no/such/dir/out"}, "Error: Could not open no/such/dir/out for writing\n", 1},
      {"bspportals", {"-c", data("two_maps.onion"), "out"}, "Error: Expected BSPTree\n", 1},
  });
}

// layerportals reads an onion tree of collision polygons: "-c" loads two_maps.onion, "-r" fails on
// its vertex size, "-C" is a usage error, and a BSP file lacks the OnionTree section.
TEST(ToolProgramsTest, LayerportalsCommandLines) {
  run_cases({
      {"layerportals", {}, LAYERPORTALS_USAGE, 1},
      {"layerportals", {"-C", data("two_maps.onion"), "out"}, LAYERPORTALS_USAGE, 1},
      {"layerportals", {"-c", data("two_maps.onion"), "out"}, "", 0},
      {"layerportals", {"-r", data("two_maps.onion"), "out"}, "Error: Incorrect number of vector components\n", 1},
      {"layerportals", {"-c", "two.bsp", "out"}, "Error: Expected OnionTree\n", 1},
      {"layerportals", {"-c", "missing", "out"}, "Error: Could not open missing for reading\n", 1},
  });
}

TEST(ToolProgramsTest, OneTriangleTree) {
  test::TempDir dir;
  // ASSERT ends the test when the build fails, so the output file is never read when it was not
  // written.
  ASSERT_EQ(test::run_tool_program("bspbuild", {"-r", data("triangle.txt"), "nohints", "tree.bsp"}, dir.path()).status,
            0);
  // Compared byte for byte; the triangle's vertices (0,0,0), (1,0,0) and (0,1,0) lie in z = 0,
  // matching the only branch node's plane ( 0 0 1 0 ).
  EXPECT_EQ(test::read_file(dir / "tree.bsp"), "Polygons\n{\n1\n3 ( 0 0 0 0 0 ) ( 1 0 0 1 0 ) ( 0 1 0 0 1 ) floor\n}\n"
                                               "BSPTree\n{\n3\n0 E 2 1 [ 0 ]\n1 S 2\n2 B 0 1 -1 ( 0 0 1 0 )\n}\n");
}

TEST(ToolProgramsTest, ClosedBoxHasNoPortals) {
  test::TempDir dir;
  ASSERT_EQ(test::run_tool_program("bspbuild", {"-c", data("box.txt"), "nohints", "box.bsp"}, dir.path()).status, 0);
  // Reads the output back through the engine's loader, as collision polygons since it was built
  // with "-c".
  const auto input = load_polygons_and_tree<CollisionPolygon, BSPTree>((dir / "box.bsp").string());
  EXPECT_EQ(input.polygons.size(), 6u);
  EXPECT_EQ(input.tree->nodes().size(), 13u);
  // With one empty leaf there is no second leaf for a portal to join, which is why the portal file
  // below holds none.
  EXPECT_EQ(input.tree->empty_leaf_count(), 1);
  EXPECT_EQ(input.tree->leaf(0).polygon_indices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

  ASSERT_EQ(test::run_tool_program("bspportals", {"-c", "box.bsp", "box.portals"}, dir.path()).status, 0);
  // The first line equals the empty leaf count, 1 here and 2 in the hall test, ahead of the
  // Portals section.
  EXPECT_EQ(test::read_file(dir / "box.portals"), "1\nPortals\n{\n0\n}\n");
}

// A hall split in two by a hint plane: one portal where the halves meet, and its twin.
TEST(ToolProgramsTest, HallWithHintHasOnePortalPair) {
  test::TempDir dir;
  // "-w4" exercises the accepted form of the optional weight alongside a real hint file.
  ASSERT_EQ(
      test::run_tool_program("bspbuild", {"-r", data("hall.txt"), data("hall_hint.txt"), "hall.bsp", "-w4"}, dir.path())
          .status,
      0);
  const auto input = load_polygons_and_tree<TexturedPolygon, BSPTree>((dir / "hall.bsp").string());
  EXPECT_EQ(input.tree->empty_leaf_count(), 2);

  ASSERT_EQ(test::run_tool_program("bspportals", {"-r", "hall.bsp", "hall.portals"}, dir.path()).status, 0);
  std::ifstream in(dir / "hall.portals");
  std::string line;
  // The leading count line is read by hand first, because load_polygons_section is handed the
  // stream positioned at the Portals section.
  std::getline(in, line);
  EXPECT_EQ(line, "2");
  std::vector<std::shared_ptr<PortalPolygon>> portals;
  load_polygons_section(in, "Portals", portals);
  ASSERT_EQ(portals.size(), 2u);
  // The twins join the same two leaves in opposite directions, so their leaf pairs are swapped.
  EXPECT_EQ(portals[0]->auxiliary_data(), PortalInfo(1, 0));
  EXPECT_EQ(portals[1]->auxiliary_data(), PortalInfo(0, 1));
  // Every vertex has x = 1 and y, z each 0 or 1: the portal is the unit square on the plane x = 1,
  // whose centre is used below.
  for (const auto& vertex : portals[0]->vertices()) {
    EXPECT_EQ(vertex.x, 1);
    EXPECT_TRUE(vertex.y == 0 || vertex.y == 1);
    EXPECT_TRUE(vertex.z == 0 || vertex.z == 1);
  }
  // The portal faces into its to-leaf; its from-leaf lies behind it.
  const Vector3d centre(1, 0.5, 0.5);
  // So PortalInfo(1, 0) names from-leaf 1 and to-leaf 0; the probes sit 0.1 either side of the
  // square's centre.
  EXPECT_EQ(find_leaf_index(centre + 0.1 * portals[0]->normal(), input.tree), 0);
  EXPECT_EQ(find_leaf_index(centre - 0.1 * portals[0]->normal(), input.tree), 1);
}

TEST(ToolProgramsTest, OnionTreeOfTwoMaps) {
  test::TempDir dir;
  ASSERT_EQ(test::run_tool_program("layerportals", {"-c", data("two_maps.onion"), "out.portals"}, dir.path()).status,
            0);
  // Both portals cover the same quad at x = 0, from -1e+06 to 1e+06 in y and 0 to 1e+06 in z, with
  // the vertex order reversed and the leaf pairs swapped.
  EXPECT_EQ(test::read_file(dir / "out.portals"),
            "OnionPortals\n{\n2\n"
            "4 ( 0 1e+06 0 ) ( 0 1e+06 1e+06 ) ( 0 -1e+06 1e+06 ) ( 0 -1e+06 0 ) [ 1 0 { 0 } ]\n"
            "4 ( 0 -1e+06 0 ) ( 0 -1e+06 1e+06 ) ( 0 1e+06 1e+06 ) ( 0 1e+06 0 ) [ 0 1 { 0 } ]\n}\n");
  std::ifstream in(dir / "out.portals");
  std::vector<std::shared_ptr<OnionPortalPolygon>> portals;
  // Reading the file back checks that the bracketed "{ 0 }" parses into the first portal's set of
  // maps.
  load_polygons_section(in, "OnionPortals", portals);
  ASSERT_EQ(portals.size(), 2u);
  EXPECT_EQ(portals[0]->auxiliary_data().maps, std::set<int>{0});
}

} // namespace
} // namespace korv
