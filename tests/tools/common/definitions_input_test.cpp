/*
 * Checks the three steps that load definitions: a specifier file names the definitions XML, that
 * name is resolved inside the settings directory, and only the bounds section of the XML is read
 * into a BoundsManager.
 */
#include "tools/common/definitions_input.h"

#include "engine/util/resource_directories.h"

#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

using test::message_of;

TEST(DefinitionsInputTest, SpecifierNamesTheDefinitionsFile) {
  test::TempDir dir;
  // The specifier is the keyword line, an opening brace, the name on a line of its own with spaces
  // kept, and a closing brace.
  test::write_file(dir / "a.defs", "DefinitionsSpecifier\n{\nmy defs.xml\n}\n");
  test::write_file(dir / "b.defs", "DefinitionsSpecifier\r\n{\r\ntest-def.xml\r\n}\r\n");
  EXPECT_EQ(load_definitions_specifier((dir / "a.defs").string()), "my defs.xml");
  // With CRLF endings the first line keeps its carriage return, so it no longer matches the
  // keyword.
  EXPECT_EQ(message_of([&] { load_definitions_specifier((dir / "b.defs").string()); }),
            "Expected DefinitionsSpecifier");
  const std::string missing = (dir / "missing.defs").string();
  EXPECT_EQ(message_of([&] { load_definitions_specifier(missing); }), "Could not open " + missing + " for reading");
}

TEST(DefinitionsInputTest, DefinitionsLieInTheSettingsFolder) {
  // Names resolve against the settings directory, and subfolders are allowed.
  EXPECT_EQ(definitions_file_path("test-def.xml"), determine_settings_directory() / "test-def.xml");
  EXPECT_EQ(definitions_file_path("games/one.xml"), determine_settings_directory() / "games/one.xml");
  // A name that climbs out with .. or that is absolute is refused with its own message.
  EXPECT_EQ(message_of([] { definitions_file_path("../test-def.xml"); }),
            "Resource name must not leave its directory: ../test-def.xml");
  EXPECT_EQ(message_of([] { definitions_file_path("/etc/test-def.xml"); }),
            "Resource name must be relative to its directory: /etc/test-def.xml");
}

TEST(DefinitionsInputTest, OnlyTheBoundsAreRead) {
  test::TempDir dir;
  struct Case {
    std::string xml;
    std::string message; // empty: loads, with bounds "a" then "b"
  };
  // Elements around the bounds are ignored, and nav='x' reads as false just as 'false' does. A
  // doubled objects element, missing bounds or a wrong root element each fail.
  const std::vector<Case> cases = {
      {"<definitions><objects><bounds><bound name='a' type='point' nav='true'/>"
       "<bound name='b' type='sphere' radius='2' nav='false'/></bounds></objects></definitions>",
       ""},
      {"<definitions><objects><components/><bounds><bound name='a' type='point' nav='true'/>"
       "<bound name='b' type='point' nav='x'/></bounds><archetypes/></objects></definitions>",
       ""},
      {"<definitions><objects><bounds/></objects><objects><bounds/></objects></definitions>",
       "The element has more than one child named objects"},
      {"<definitions><objects/></definitions>", "The element has no child named bounds"},
      {"<defs/>", "The element has no child named definitions"},
  };
  for (const Case& c : cases) {
    test::write_file(dir / "defs.xml", c.xml);
    if (c.message.empty()) {
      // Bounds are indexed in document order.
      const std::shared_ptr<BoundsManager> bounds = load_bounds_definitions(dir / "defs.xml");
      ASSERT_EQ(bounds->bounds_count(), 2) << c.xml;
      EXPECT_EQ(bounds->lookup_bounds_index("a"), 0);
      EXPECT_EQ(bounds->lookup_bounds_index("b"), 1);
      EXPECT_TRUE(bounds->is_nav_bounds(0));
      EXPECT_FALSE(bounds->is_nav_bounds(1));
    } else {
      EXPECT_EQ(message_of([&] { load_bounds_definitions(dir / "defs.xml"); }), c.message) << c.xml;
    }
  }
  const std::string missing = (dir / "missing.xml").string();
  EXPECT_EQ(message_of([&] { load_bounds_definitions(missing); }), "Could not open " + missing + " for reading");
}

// The definitions file the tools ship with: a standing and a crouching biped.
TEST(DefinitionsInputTest, ShippedDefinitions) {
  const std::shared_ptr<BoundsManager> bounds =
      load_bounds_definitions(test::data_dir() / "../../resources/settings/test-def.xml");
  // Here the lookup takes two names, and the shipped file must give two distinct nav bounds, with
  // the standing one taller.
  const int stand = bounds->lookup_bounds_index("Biped", "stand");
  const int crouch = bounds->lookup_bounds_index("Biped", "crouch");
  EXPECT_NE(stand, crouch);
  EXPECT_TRUE(bounds->is_nav_bounds(stand));
  EXPECT_TRUE(bounds->is_nav_bounds(crouch));
  EXPECT_GT(bounds->bounds(stand)->height(), bounds->bounds(crouch)->height());
}

} // namespace
} // namespace korv
