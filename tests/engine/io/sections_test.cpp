/*
 * Tests the readers of whole file sections. Each reads an exact header line and "{", then its
 * body, then a closing "}", and throws a message naming the line or value at fault. The
 * definitions specifier keeps its name line untrimmed. The vis table reads a size and then that
 * many rows of '0' and '1' characters into a square VisTable. The name list sections report their
 * header and their item kind.
 */
#include "engine/io/definitions_specifier_section.h"
#include "engine/io/name_list_sections.h"
#include "engine/io/vis_table_section.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korv {
namespace {

using test::message_of;

TEST(DefinitionsSpecifierSectionTest, ReadsTheNameUntrimmed) {
  std::istringstream in("DefinitionsSpecifier\n{\n defs/game.xml \n}\n");
  // Only the framing lines are checked exactly, so the spaces around the filename survive.
  EXPECT_EQ(load_definitions_specifier_section(in), " defs/game.xml ");

  struct Case {
    std::string text;
    std::string message;
  };
  // Each framing line must match with no carriage return, and each missing line names what was
  // sought.
  const std::vector<Case> cases = {
      {"DefinitionsSpecifier\r\n{\nx\n}\n", "Expected DefinitionsSpecifier"},
      {"DefinitionsSpecifier\n{\n", "Unexpected EOF whilst trying to read definitions filename"},
      {"DefinitionsSpecifier\n{\nx\n", "Unexpected EOF whilst trying to read }"},
      {"DefinitionsSpecifier\n{\nx\n}\r\n", "Expected }"},
  };
  for (const Case& c : cases) {
    std::istringstream is(c.text);
    EXPECT_EQ(message_of([&] { load_definitions_specifier_section(is); }), c.message) << c.text;
  }
}

TEST(VisTableSectionTest, ReadsTheCells) {
  // Row r of the text gives get(r, c) for each column c. Row 0 "100" makes (0,0) visible and (0,1)
  // not; row 1 "011" makes (1,2) visible; row 2 "001" leaves (2,1) not visible.
  std::istringstream in("VisTable\n{\n3\n100\n011\n001\n}\n");
  const auto table = load_vis_table_section(in);
  ASSERT_EQ(table->size(), 3);
  EXPECT_EQ(table->get(0, 0), LEAF_VISIBLE);
  EXPECT_EQ(table->get(0, 1), LEAF_NOT_VISIBLE);
  EXPECT_EQ(table->get(1, 2), LEAF_VISIBLE);
  EXPECT_EQ(table->get(2, 1), LEAF_NOT_VISIBLE);

  // A zero size reads no rows, and the closing brace needs no line feed after it.
  std::istringstream empty("VisTable\n{\n0\n}");
  EXPECT_EQ(load_vis_table_section(empty)->size(), 0);
}

TEST(VisTableSectionTest, Errors) {
  struct Case {
    std::string text;
    std::string message;
  };
  // The size line is parsed without trimming, so "2 " and "2\r" fail. A row must hold exactly size
  // characters: "01\r" has three and "1" has one. A size of 2000000000 fails only when the rows
  // run out.
  const std::vector<Case> cases = {
      {"VisTable \n{\n0\n}\n", "Expected VisTable"},
      {"VisTable\n{\n2 \n", "The vis table size was not an integer"},
      {"VisTable\n{\n2\r\n", "The vis table size was not an integer"},
      {"VisTable\n{\n-1\n}\n", "The vis table size was negative"},
      {"VisTable\n{\n", "Unexpected EOF whilst trying to read vis table size"},
      {"VisTable\n{\n2\n10\n01\r\n}\n", "Bad vis table row 1"},
      {"VisTable\n{\n2\n1\n", "Bad vis table row 0"},
      {"VisTable\n{\n2\n10\n0x\n}\n", "Bad vis table value in row 1"},
      {"VisTable\n{\n2\n10\n", "Unexpected EOF whilst trying to read vis table row 1"},
      {"VisTable\n{\n2000000000\n", "Unexpected EOF whilst trying to read vis table row 0"},
      {"VisTable\n{\n1\n1\n", "Unexpected EOF whilst trying to read }"},
      {"VisTable\n{\n1\n1\n1\n}\n", "Expected }"},
  };
  for (const Case& c : cases) {
    std::istringstream is(c.text);
    EXPECT_EQ(message_of([&] { load_vis_table_section(is); }), c.message) << c.text;
  }
}

TEST(VisTableTest, Construction) {
  VisTable<LeafVisState> table(2, LEAF_VISIBLE);
  // set changes one cell and leaves (1, 1) at the fill value.
  table.set(1, 0, LEAF_NOT_VISIBLE);
  EXPECT_EQ(table.get(1, 0), LEAF_NOT_VISIBLE);
  EXPECT_EQ(table.row(1)[1], LEAF_VISIBLE);
  EXPECT_EQ(message_of([] { VisTable<LeafVisState>(-1, LEAF_VISIBLE); }),
            "Invalid Parameter: A vis table cannot have a negative size");
  // Rows of unequal length, here one and zero, are rejected.
  EXPECT_EQ(message_of([] {
              VisTable<LeafVisState>(std::vector<std::vector<LeafVisState>>{{LEAF_VISIBLE}, {}});
            }),
            "Invalid Parameter: A vis table must be square");
}

TEST(NameListSectionsTest, Info) {
  // Each info pair gives the section's header line and the kind of item it lists.
  EXPECT_EQ(model_names_section_info(), std::make_pair(std::string("ModelNames"), std::string("model")));
  EXPECT_EQ(sprite_names_section_info(), std::make_pair(std::string("SpriteNames"), std::string("sprite")));
}

} // namespace
} // namespace korv
