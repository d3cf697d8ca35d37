/*
 * Tests for the field readers, which split a "Name = value" line at its first " = ", check the
 * name against the one expected (an empty expected name accepts any) and convert the value to a
 * type. read_field first reads a line from a stream and trims it. Each failure is checked through
 * message_of, which turns a thrown exception into its message text. The typed cases show that
 * message_of yields "no exception" when nothing is thrown.
 */
#include "engine/io/fields.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korv {
namespace {

using test::message_of;

TEST(FieldsTest, ParseField) {
  using Field = std::pair<std::string, std::string>;
  EXPECT_EQ(parse_field("Count", "Count = 12"), Field("Count", "12"));
  // The value keeps inner runs of spaces and any later " = ", because only the first separator
  // splits the line.
  EXPECT_EQ(parse_field("", "Name = a  b c"), Field("Name", "a  b c"));
  EXPECT_EQ(parse_field("", "Name = x = y"), Field("Name", "x = y"));

  struct Case {
    std::string expected;
    std::string line;
    std::string message;
  };
  // A value that is empty after the '=' is reported as missing. A line with no " = ", or no name
  // before it, is a bad field. The last case shows that the name is read as the text up to one
  // character before the '=', so "Count= 12" reports the name Coun.
  const std::vector<Case> cases = {
      {"Count", "Count = ", "Missing field value: Count = "},
      {"Count", "Count =", "Missing field value: Count ="},
      {"Count", "Count 12", "Bad field: Count 12"},
      {"Count", "", "Bad field: "},
      {"Count", "= 12", "Bad field: = 12"},
      {"", "=12", "Bad field: =12"},
      {"Count", "Number = 12", "Bad field name Number, expected Count"},
      {"Count", "Count= 12", "Bad field name Coun, expected Count"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of([&] { parse_field(c.expected, c.line); }), c.message) << c.line;
  }
}

TEST(FieldsTest, ReadFieldTrimsTheLine) {
  std::istringstream in("  Count = 12 \r\nName = some thing\t\n");
  // Leading spaces and the trailing space, carriage return and tab are all removed before the line
  // is split.
  EXPECT_EQ(read_field(in, "Count"), "12");
  EXPECT_EQ(read_field(in, ""), "some thing");
  EXPECT_EQ(message_of([&] { read_field(in, "Count"); }), "Unexpected EOF whilst trying to read Count");
}

TEST(FieldsTest, ReadTypedField) {
  struct Case {
    std::string text;
    std::string message;
  };
  // A value with a fraction, a second token or no digits fails, so the whole value must convert,
  // not just its start.
  const std::vector<Case> cases = {
      {"Count = 3.5\n", "The value for Count was not of the right type"},
      {"Count = 3 4\n", "The value for Count was not of the right type"},
      {"Count = x\n", "The value for Count was not of the right type"},
      {"Count = 12\n", "no exception"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    EXPECT_EQ(message_of([&] { read_typed_field<int>(in, "Count"); }), c.message) << c.text;
  }
  std::istringstream in("Count = -7\n");
  EXPECT_EQ(read_typed_field<int>(in, "Count"), -7);
}

} // namespace
} // namespace korv
