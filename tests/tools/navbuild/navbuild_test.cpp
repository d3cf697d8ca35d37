#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace korv {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::run_tool_program;
using test::write_file;

const std::string USAGE = "Usage: navbuild <input definitions specifier> <input onion tree> <output navmesh stem>\n";
const std::string TEST_DEFINITIONS = "DefinitionsSpecifier\n{\ntest-def.xml\n}\n";

// An onion tree file of mapCount maps with one walkable square of map 0, whose second vertex is
// given, and a tree of one empty leaf.
std::string onion_tree_file(int mapCount, const std::string& secondVertex = "( 1 0 0 )") {
  return "Polygons\n{\n1\n4 ( 0 0 0 ) " + secondVertex + " ( 1 1 0 ) ( 0 1 0 ) [ 0 1 ]\n}\nOnionTree\n{\n" +
         std::to_string(mapCount) + "\n1\n0 ( " + std::string(mapCount, '0') + " ) -1 0 [ ]\n}\n";
}

TEST(NavbuildTest, FailuresPrintOneLineAndWriteNoNavFile) {
  test::TempDir dir;
  write_file(dir / "test.defs", TEST_DEFINITIONS);
  write_file(dir / "one-map.otr", onion_tree_file(1));
  write_file(dir / "vertical.otr", onion_tree_file(3, "( 0 0 1 )"));
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
  };
  const std::vector<Case> cases = {
      {{}, USAGE},
      {{"test.defs", "one-map.otr"}, USAGE},
      {{"test.defs", "one-map.otr", "out.nav", "extra"}, USAGE},
      {{"missing.defs", "one-map.otr", "out.nav"}, "Error: Could not open missing.defs for reading\n"},
      {{"test.defs", "missing.otr", "out.nav"}, "Error: Could not open missing.otr for reading\n"},
      // The game's test definitions have three bounds.
      {{"test.defs", "one-map.otr", "out.nav"}, "Error: There must be exactly one bounds per map in the onion tree\n"},
      {{"test.defs", "vertical.otr", "out.nav"},
       "Error: Bad input to the navigation mesh generator: one of the polygons was vertical\n"},
  };
  for (const Case& c : cases) {
    const test::ToolRun run = run_tool_program("navbuild", c.arguments, dir.path());
    EXPECT_EQ(run.status, 1) << c.output;
    EXPECT_EQ(run.output, c.output);
    EXPECT_FALSE(fs::exists(dir / "out.nav")) << c.output;
  }
}

TEST(NavbuildTest, NoBoundsMarkedForNavigationGiveAnEmptySection) {
  // navbuild reads its definitions beside itself: a copy of it beside a settings folder of its own.
  test::TempDir dir;
  fs::create_directories(dir / "bin/resources/settings");
  fs::copy_file(test::bin_dir() / "navbuild", dir / "bin/navbuild");
  write_file(dir / "bin/resources/settings/walls.xml",
             "<definitions><objects><bounds>"
             "<bound name=\"Crate\" type=\"aabb\" sx=\"1\" sy=\"1\" sz=\"1\" nav=\"false\"/>"
             "</bounds></objects></definitions>\n");
  write_file(dir / "walls.defs", "DefinitionsSpecifier\n{\nwalls.xml\n}\n");
  write_file(dir / "one-map.otr", onion_tree_file(1));
  const test::ToolRun run =
      run_tool_program((dir / "bin/navbuild").string(), {"walls.defs", "one-map.otr", "crate"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  // The output name is used as given, with no extension added.
  EXPECT_EQ(read_file(dir / "crate"), "Nav\n{\n}\n");
}

} // namespace
} // namespace korv
