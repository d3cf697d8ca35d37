/*
 * Checks canonicalise_value, which parses a property value and rewrites it in a length-prefixed
 * form. Numbers keep their own text. Strings, vectors, tuples, arrays and maps become "<n>
 * payload", where n is the byte length of the payload and items are joined by single blanks. Parse
 * errors are printed to standard output as "Parse Error: " plus a detail. The returned text is
 * then the value completed before the failing token, or empty. Nesting depth is bounded, while
 * flat arrays may be any length.
 */
#include "engine/properties/canonical_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korv {
namespace {

// The canonical text and what was printed on standard output.
struct Result {
  std::string canonical;
  std::string printed;
};

// Capture starts before the call and is collected after it, so only the call's own printing is
// returned.
Result canonicalise(const std::string& text) {
  testing::internal::CaptureStdout();
  std::string canonical = canonicalise_value(text);
  return {canonical, testing::internal::GetCapturedStdout()};
}

TEST(CanonicalValueTest, CanonicalTexts) {
  struct Case {
    std::string text, canonical;
  };
  // For example, "( 1 2 3 )" has the five-byte payload "1 2 3". The map entry ("a", 1) becomes
  // "<1> a 1", seven bytes. A trailing separator adds an empty last item, so "[1,]" gives "1 " and
  // the map with ";" gives "<12> <7> <1> a 1 ". String contents, punctuation and backslashes
  // included, are copied unchanged.
  const std::vector<Case> cases = {
      {"1.5", "1.5"},
      {"-007.50", "-007.50"},
      {"  42\t", "42"},
      {"\"abc\"", "<3> abc"},
      {"\"\"", "<0> "},
      {"\"a, b; [c] (d) <e>\"", "<17> a, b; [c] (d) <e>"},
      {"\"back\\slash\"", "<10> back\\slash"},
      {"( 1 2 3 )", "<5> 1 2 3"},
      {"(  1   2 3  )", "<5> 1 2 3"},
      {"(1, 2)", "<3> 1 2"},
      {"(1,2,3)", "<5> 1 2 3"},
      {"(1, 2, 3)", "<5> 1 2 3"},
      {"[1, 2, 3]", "<5> 1 2 3"},
      {"[ 1 , 2 ]", "<3> 1 2"},
      {"[1,]", "<2> 1 "},
      {"[1, 2,]", "<4> 1 2 "},
      {"[]", "<0> "},
      {"[ \"a\", \"b\" ]", "<11> <1> a <1> b"},
      {"<>", "<0> "},
      {"<(\"a\", 1);>", "<12> <7> <1> a 1 "},
      {"<(\"a\", 1); (\"b\", 2)>", "<23> <7> <1> a 1 <7> <1> b 2"},
      {"<(\"hand\", ( 0 0.5 1 ))>", "<25> <20> <4> hand <7> 0 0.5 1"},
      {"<(\"m\", <(\"n\", 1)>)>", "<27> <22> <1> m <11> <7> <1> n 1"},
      {"( [1] (2, 3) <> )", "<18> <1> 1 <3> 2 3 <0> "},
      {"((1, 2), [], \"x\")", "<18> <3> 1 2 <0>  <1> x"},
      {"[[[]]]", "<8> <4> <0> "},
  };
  for (const Case& c : cases) {
    const Result result = canonicalise(c.text);
    EXPECT_EQ(result.canonical, c.canonical) << c.text;
    EXPECT_EQ(result.printed, "") << c.text;
  }
}

TEST(CanonicalValueTest, TextAfterNulIsIgnored) {
  // The explicit length keeps the NUL inside the string, and parsing stops at it.
  const std::string text("7\0 x", 4);
  EXPECT_EQ(canonicalise(text).canonical, "7");
}

TEST(CanonicalValueTest, LineFeedsAreEchoed) {
  // Line feeds between tokens are echoed to standard output. Inside a string they stay in the
  // payload and nothing is printed.
  const Result result = canonicalise("[1,\n2\n]");
  EXPECT_EQ(result.canonical, "<3> 1 2");
  EXPECT_EQ(result.printed, "\n\n");
  const Result inString = canonicalise("\"a\nb\"");
  EXPECT_EQ(inString.canonical, "<3> a\nb");
  EXPECT_EQ(inString.printed, "");
}

TEST(CanonicalValueTest, ParseErrors) {
  struct Case {
    std::string text, detail, canonical;
  };
  const std::string none = "";
  // A number may not start with a sign or a dot and has no exponent. A minus is only taken when it
  // is joined to the digits, as in "-007.50". Vectors need blanks just inside the parentheses and
  // exactly three numbers. Comma tuples hold two or three items, and map entries need a string, a
  // comma and a value.
  const std::vector<Case> cases = {
      {"", "syntax error, unexpected $end", none},
      {"   ", "syntax error, unexpected $end", none},
      {"1 2", "syntax error, unexpected NUMBER, expecting $end", "1"},
      {"1.", "syntax error, unexpected $undefined, expecting $end", "1"},
      {"[1] x", "invalid character: x", "<1> 1"},
      {".5", "syntax error, unexpected $undefined", none},
      {"-", "invalid character: -", none},
      {"- 1", "invalid character: -", none},
      {"+1", "invalid character: +", none},
      {"1e5", "invalid character: e", "1"},
      {"abc", "invalid character: a", none},
      {"1\r", "invalid character: \r", "1"},
      {"\"open", "invalid character: \"", none},
      {"( 1, 2 )", "syntax error, unexpected ','", none},
      {"( 1 2 )", "syntax error, unexpected VECRBRACKET", none},
      {"( 1 2 3)", "syntax error, unexpected ')', expecting VECRBRACKET", none},
      {"( 1 2 3 4 )", "syntax error, unexpected NUMBER, expecting VECRBRACKET", none},
      {"( )", "syntax error, unexpected ')'", none},
      {"()", "syntax error, unexpected ')'", none},
      {"(1 2)", "syntax error, unexpected NUMBER, expecting ','", none},
      {"(1, 2 )", "syntax error, unexpected VECRBRACKET, expecting ',' or ')'", none},
      {"(1, 2; 3)", "syntax error, unexpected ';', expecting ',' or ')'", none},
      {"(1, 2, 3, 4)", "syntax error, unexpected ',', expecting ')'", none},
      {"(1, ]", "syntax error, unexpected ']'", none},
      {"[1 2]", "syntax error, unexpected NUMBER, expecting ']'", none},
      {"[,]", "syntax error, unexpected ',', expecting ']'", none},
      {"[1,,]", "syntax error, unexpected ',', expecting ']'", none},
      {"[1", "syntax error, unexpected $end, expecting ']'", none},
      {"[1; 2]", "syntax error, unexpected ';', expecting ']'", none},
      {"<1>", "syntax error, unexpected NUMBER, expecting '>'", none},
      {"<( \"a\" 1 2 )>", "syntax error, unexpected VECLBRACKET, expecting '>'", none},
      {"<(\"a\", 1) (\"b\", 2)>", "syntax error, unexpected '(', expecting '>'", none},
      {"<(\"a\", 1),>", "syntax error, unexpected ',', expecting '>'", none},
      {"<(\"a\" 1)>", "syntax error, unexpected NUMBER, expecting ','", none},
      {"<(\"a\", 1, 2)>", "syntax error, unexpected ',', expecting ')'", none},
      {"<(>", "syntax error, unexpected '>'", none},
      {"<(1, >", "syntax error, unexpected '>'", none},
      {"]", "syntax error, unexpected ']'", none},
      {"[1] [2]", "syntax error, unexpected '[', expecting $end", "<1> 1"},
  };
  for (const Case& c : cases) {
    const Result result = canonicalise(c.text);
    EXPECT_EQ(result.printed, "Parse Error: " + c.detail + "\n") << c.text;
    EXPECT_EQ(result.canonical, c.canonical) << c.text;
  }
}

TEST(CanonicalValueTest, FlatArraysOfAnyLength) {
  std::string text = "[";
  std::string expected;
  // 50001 numbers give the payload "1", then 49999 copies of " 1", then " 2": 1 + 99998 + 2 =
  // 100001 bytes.
  for (int i = 0; i < 50000; ++i) {
    text += "1, ";
    expected += i == 0 ? "1" : " 1";
  }
  text += "2]";
  expected += " 2";
  const Result result = canonicalise(text);
  EXPECT_EQ(result.printed, "");
  // Built by appending: GCC 12's Release build warns falsely on a one-character prefix.
  std::string canonical(1, '<');
  canonical += std::to_string(expected.size());
  canonical += "> ";
  canonical += expected;
  EXPECT_EQ(result.canonical, canonical);
}

TEST(CanonicalValueTest, NestingDepthIsBounded) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // 9996 nested arrays are accepted and end, like "[[[]]]", in "<8> <4> <0> ". One more level
  // exceeds the bound, prints "memory exhausted" and returns nothing.
  const Result deep = canonicalise(nested(9996));
  EXPECT_EQ(deep.printed, "");
  EXPECT_EQ(deep.canonical.substr(0, 9), "<78308> <");
  EXPECT_EQ(deep.canonical.substr(deep.canonical.size() - 12), "<8> <4> <0> ");
  const Result tooDeep = canonicalise(nested(9997));
  EXPECT_EQ(tooDeep.printed, "Parse Error: memory exhausted\n");
  EXPECT_EQ(tooDeep.canonical, "");
  // A vector nested in the last place of another holds three entries per level.
  const auto vectors = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
      text += "( 1 2 ";
    text += "3";
    for (int i = 0; i < depth; ++i)
      text += " )";
    return text;
  };
  // 3332 levels hold 9996 entries, which is within the bound. 3333 levels hold 9999 and fail.
  EXPECT_EQ(canonicalise(vectors(3332)).printed, "");
  EXPECT_EQ(canonicalise(vectors(3333)).printed, "Parse Error: memory exhausted\n");
  // Unclosed parentheses hit the bound before the input ends, so the error is the depth limit, not
  // an unexpected end.
  const Result far = canonicalise(std::string(100000, '('));
  EXPECT_EQ(far.printed, "Parse Error: memory exhausted\n");
}

} // namespace
} // namespace korv
