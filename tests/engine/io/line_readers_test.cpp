/*
 * Tests for the line readers. read_line returns each line as stored, without its line feed but
 * with any carriage return. read_trimmed_line strips every kind of white space from both ends. The
 * checked variants throw "Expected X" when the line differs from X. Each reader throws "Unexpected
 * EOF whilst trying to read " followed by the caller's description when no line is left.
 */
#include "engine/io/line_readers.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korv {
namespace {

using test::message_of;

TEST(LineReadersTest, ReadLineKeepsCarriageReturnAndReadsLastLineWithoutLineFeed) {
  std::istringstream in("first\r\n second \nlast");
  std::string line;
  read_line(in, line, "x");
  EXPECT_EQ(line, "first\r");
  read_line(in, line, "x");
  EXPECT_EQ(line, " second ");
  // The last line counts even without a line feed; only the read after it fails.
  read_line(in, line, "x");
  EXPECT_EQ(line, "last");
  EXPECT_EQ(message_of([&] { read_line(in, line, "polygon count"); }),
            "Unexpected EOF whilst trying to read polygon count");
}

TEST(LineReadersTest, EmptyLinesAreLinesButEndOfInputIsNot) {
  std::istringstream in("\n\n");
  // The empty second line is still a line. The seed text shows that the reader overwrites the
  // string rather than leaving it as it was.
  std::string line = "unchanged";
  read_line(in, line, "x");
  EXPECT_EQ(line, "");
  read_line(in, line, "x");
  EXPECT_EQ(line, "");
  EXPECT_EQ(message_of([&] { read_line(in, line, "}"); }), "Unexpected EOF whilst trying to read }");
}

TEST(LineReadersTest, TrimmedLineRemovesEveryKindOfWhiteSpace) {
  std::istringstream in(" \t\v\f a  b \t\r\n   \n");
  std::string line;
  // The carriage return is stripped here as well, together with the tab and the spaces around the
  // text.
  read_trimmed_line(in, line, "x");
  EXPECT_EQ(line, "a  b");
  read_trimmed_line(in, line, "x");
  EXPECT_EQ(line, "");
  EXPECT_EQ(trim_whitespace(""), "");
}

TEST(LineReadersTest, CheckedLines) {
  struct Case {
    std::string text;
    bool trimmed;
    std::string message;
  };
  // The untrimmed check compares the whole line, so a trailing space, a carriage return or a
  // leading space fails. The trimmed check forgives white space at the ends but not a doubled
  // brace.
  const std::vector<Case> cases = {
      {"{\n", false, "no exception"},
      {"{", false, "no exception"},
      {"{ \n", false, "Expected {"},
      {"{\r\n", false, "Expected {"},
      {" {\n", false, "Expected {"},
      {"}\n", false, "Expected {"},
      {"", false, "Unexpected EOF whilst trying to read {"},
      {"{ \n", true, "no exception"},
      {"\t{\r\n", true, "no exception"},
      {"{{\n", true, "Expected {"},
      {"", true, "Unexpected EOF whilst trying to read {"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    const std::string message = message_of([&] {
      if (c.trimmed) {
        read_checked_trimmed_line(in, "{");
      } else {
        read_checked_line(in, "{");
      }
    });
    EXPECT_EQ(message, c.message) << "'" << c.text << "' trimmed " << c.trimmed;
  }
}

} // namespace
} // namespace korv
