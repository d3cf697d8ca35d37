/*
 * Exercises the XML lexer and parser. The lexer reads from a path, so each helper first writes the
 * text to a file in a temporary directory. tokens_of turns the token stream into "type:text"
 * words, stopping at the first null token. parse_text builds a tree whose top element is named
 * "<root>". The tests fix the token stream for sample inputs and the lexer's error texts. They
 * also cover element and attribute lookups, the inputs the parser refuses, and the limit on
 * nesting depth.
 */
#include "engine/xml/xml_lexer.h"
#include "engine/xml/xml_parser.h"

#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

using test::message_of;

// Parses the text as a file.
std::shared_ptr<XMLElement> parse_text(const std::string& text) {
  // The TempDir must outlive the parse; the lexer reads the file while parse runs.
  test::TempDir dir;
  test::write_file(dir / "data.xml", text);
  XMLParser parser(std::make_shared<XMLLexer>((dir / "data.xml").string()));
  return parser.parse();
}

// The tokens of the text as "type:text" words.
std::string tokens_of(const std::string& text) {
  test::TempDir dir;
  test::write_file(dir / "data.xml", text);
  XMLLexer lexer((dir / "data.xml").string());
  std::string result;
  while (const std::shared_ptr<XMLToken> token = lexer.next_token()) {
    result += std::to_string(token->type) + ":" + token->text + " ";
  }
  // Once the stream has ended, asking again must still give null rather than throw.
  EXPECT_EQ(lexer.next_token(), nullptr);
  return result;
}

TEST(XMLLexerTest, Tokens) {
  struct Case {
    std::string text;
    std::string tokens;
  };
  // Inside quotes, the other quote, '<', '>', '=' and a line break are kept as text. Leading ?, !,
  // -, : and _ are skipped, yet a name may start with a digit and hold '.' and '_'. Non-ASCII
  // bytes are dropped, so "été" yields only "t". A lone "<" gives one token, and an empty file
  // gives none.
  const std::vector<Case> cases = {
      {"<a b=\"1\"/>", "2: 1:a 1:b 0: 6:1 5: "},
      {"</a>", "3: 1:a 4: "},
      {"<x y='it\"s <>='>", "2: 1:x 1:y 0: 6:it\"s <>= 4: "},
      {"\"line\nbreak\"", "6:line\nbreak "},
      {"?!-:_a 3d.e_f", "1:a 1:3d.e_f "},
      {"\xc3\xa9t\xc3\xa9", "1:t "},
      {"ab", "1:ab "},
      {"<", "2: "},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

TEST(XMLLexerTest, Errors) {
  EXPECT_EQ(message_of([] { tokens_of("<a b=\"1/>"); }), "Error: Expected \"");
  // An unclosed single-quoted value reports the same `Expected "` text as a double-quoted one.
  EXPECT_EQ(message_of([] { tokens_of("<a b='1/>"); }), "Error: Expected \"");
  // A '/' must be followed at once by '>'. A space between them, or a '/' on its own, is an error.
  EXPECT_EQ(message_of([] { tokens_of("<a / >"); }), "Error: Expected >");
  EXPECT_EQ(message_of([] { tokens_of("/"); }), "Error: Expected >");
  // The file is opened in the constructor, so a bad path fails before any token is asked for.
  EXPECT_EQ(message_of([] { XMLLexer("/nonexistent/data.xml"); }), "Could not open /nonexistent/data.xml for reading");
}

TEST(XMLParserTest, ElementsAttributesAndChildren) {
  const auto root = parse_text("<defs version='2' name=\"demo\">\n"
                               "  <item id=\"1\"/>\n"
                               "  <other/>\n"
                               "  <item id='2' id='3'></item>\n"
                               "  <item id=\"4\"><sub/></item>\n"
                               "</defs>\n"
                               "<second/>\n");
  // Every top-level element becomes a child of the "<root>" element, so "second", after "defs" has
  // closed, is found there too.
  EXPECT_EQ(root->name(), "<root>");
  EXPECT_TRUE(root->has_child("second"));
  const auto defs = root->find_unique_child("defs");
  EXPECT_EQ(defs->attribute("version"), "2");
  EXPECT_EQ(defs->attribute("name"), "demo");
  EXPECT_FALSE(defs->has_attribute("missing"));
  const auto items = defs->find_children("item");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->attribute("id"), "1");
  // With id='2' id='3' repeated on one element, the later value is the one kept.
  EXPECT_EQ(items[1]->attribute("id"), "3");
  EXPECT_TRUE(items[2]->has_child("sub"));
  EXPECT_TRUE(defs->find_children("absent").empty());
  EXPECT_FALSE(defs->has_child("absent"));

  // find_unique_child throws both when the name repeats and when it is absent. find_children and
  // has_child just report an empty list or false.
  EXPECT_EQ(message_of([&] { defs->find_unique_child("item"); }), "The element has more than one child named item");
  EXPECT_EQ(message_of([&] { defs->find_unique_child("absent"); }), "The element has no child named absent");
  EXPECT_EQ(message_of([&] { defs->attribute("missing"); }), "The element does not have an attribute named missing");
}

TEST(XMLParserTest, EmptyInputAndTrailingText) {
  // An empty file gives an empty root rather than an error.
  EXPECT_FALSE(parse_text("")->has_child("a"));
  // Reading stops at the first top-level token that is not "<".
  const auto root = parse_text("<a/> words <b/>");
  EXPECT_TRUE(root->has_child("a"));
  EXPECT_FALSE(root->has_child("b"));
}

TEST(XMLParserTest, Refusals) {
  struct Case {
    std::string text;
    std::string message;
  };
  // XML declarations and comments are not understood; both end in a missing-token error.
  // Attributes need a quoted value, and text between tags is refused. A tag mismatch names the
  // expected tag first. Truncated input reports a missing token, and a lexer error passes through
  // parse unchanged.
  const std::vector<Case> cases = {
      {"<?xml version=\"1.0\"?>\n<a/>\n", "Token unexpectedly missing"},
      {"<!-- note -->\n<a/>\n", "Token unexpectedly missing"},
      {"<a b></a>", "Unexpected token type"},
      {"<a b=c></a>", "Unexpected token type"},
      {"<a =\"1\"/>", "Unexpected token type"},
      {"<a>text</a>", "Unexpected token type"},
      {"<a></b>", "Mismatched element tags: expected a not b"},
      {"<a><b></a></b>", "Mismatched element tags: expected b not a"},
      {"<a", "Token unexpectedly missing"},
      {"<a>", "Token unexpectedly missing"},
      {"<", "Token unexpectedly missing"},
      {"<a></a", "Token unexpectedly missing"},
      {"<a b=\"1>", "Error: Expected \""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(message_of([&] { parse_text(c.text); }), c.message) << c.text;

  std::string deep;
  for (int i = 0; i < 5000; ++i)
    deep += "<a>";
  // 5000 unclosed "<a>" hit the depth limit before the missing-token error that truncation would
  // give. The 1000-deep nest below is accepted, so the limit lies between the two.
  EXPECT_EQ(message_of([&] { parse_text(deep); }), "The elements are nested too deeply");
  std::string nested;
  for (int i = 0; i < 1000; ++i)
    nested = "<a>" + nested + "</a>";
  EXPECT_TRUE(parse_text(nested)->has_child("a"));
}

TEST(XMLParserTest, DeclarationBecomesAnElement) {
  test::TempDir dir;
  test::write_file(dir / "data.xml", "<?xml version=\"1.0\"?><a/>");
  XMLLexer lexer((dir / "data.xml").string());
  // '?' is skipped and "?>" lexes like ">". The declaration therefore looks like an unclosed
  // element named xml, which is why the parser later reports a missing token for it.
  const std::string expected[] = {"2:", "1:xml", "1:version", "0:", "6:1.0", "4:", "2:", "1:a", "5:"};
  for (const std::string& e : expected) {
    const auto token = lexer.next_token();
    ASSERT_TRUE(token);
    EXPECT_EQ(std::to_string(token->type) + ":" + token->text, e);
  }
}

} // namespace
} // namespace korv
