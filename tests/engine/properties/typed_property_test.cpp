/*
 * Checks set_typed_property, which takes a property name, a type name and a value text, parses the
 * text and stores it as that type in a Properties object. Type names are scalars, "[T]" for lists,
 * "{T}" for sets and "K -> V" for maps, with blanks around the arrow. A refused value throws and
 * leaves the earlier property in place. A parse error after a complete value prints and still
 * stores that value. The canonical readers extract_item, extract_word and the number-word readers
 * are checked at the end.
 */
#include "engine/properties/typed_property.h"

#include "engine/properties/canonical_readers.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korv {
namespace {

using NamedVectors = std::map<std::string, std::map<std::string, Vector3d>>;

// Exact coordinate comparison, since every expected value here is exactly representable.
bool same(const Vector3d& a, const Vector3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(TypedPropertyTest, ReadsEachType) {
  struct Case {
    std::string type, text;
    std::function<bool(const Properties&)> holds;
  };
  // A double accepts leading zeros, so "-007" is -7. Materials are read from lowercase string
  // names. A vector may use any of the three bracket forms. The set drops the repeated 3. A map
  // keeps the first value for a repeated key, so "a" stays 1. That holds at every level: the later
  // ("walk", <>) and the second "hand" are both ignored.
  const std::vector<Case> cases = {
      {"double", "1.5", [](const Properties& p) { return p.get_actual<double>("v") == 1.5; }},
      {"double", "-007", [](const Properties& p) { return p.get_actual<double>("v") == -7; }},
      {"int", "5", [](const Properties& p) { return p.get_actual<int>("v") == 5; }},
      {"int", "-12", [](const Properties& p) { return p.get_actual<int>("v") == -12; }},
      {"ObjectID", "-1", [](const Properties& p) { return p.get_actual<ObjectID>("v") == ObjectID(-1); }},
      {"PhysicsMaterial", "\"bullet\"",
       [](const Properties& p) { return p.get_actual<PhysicsMaterial>("v") == PM_BULLET; }},
      {"PhysicsMaterial", "\"character\"",
       [](const Properties& p) { return p.get_actual<PhysicsMaterial>("v") == PM_CHARACTER; }},
      {"PhysicsMaterial", "\"item\"",
       [](const Properties& p) { return p.get_actual<PhysicsMaterial>("v") == PM_ITEM; }},
      {"PhysicsMaterial", "\"world\"",
       [](const Properties& p) { return p.get_actual<PhysicsMaterial>("v") == PM_WORLD; }},
      {"string", "\"hello, world\"",
       [](const Properties& p) { return p.get_actual<std::string>("v") == "hello, world"; }},
      {"string", "\"\"", [](const Properties& p) { return p.get_actual<std::string>("v").empty(); }},
      {"Vector3d", "( 1 2 3 )",
       [](const Properties& p) { return same(p.get_actual<Vector3d>("v"), Vector3d(1, 2, 3)); }},
      {"Vector3d", "(1, 2, 3)",
       [](const Properties& p) { return same(p.get_actual<Vector3d>("v"), Vector3d(1, 2, 3)); }},
      {"Vector3d", "[1, 2, 3]",
       [](const Properties& p) { return same(p.get_actual<Vector3d>("v"), Vector3d(1, 2, 3)); }},
      {"Vector3d", "( -0.5 2 3 )",
       [](const Properties& p) { return same(p.get_actual<Vector3d>("v"), Vector3d(-0.5, 2, 3)); }},
      {"[int]", "[]", [](const Properties& p) { return p.get_actual<std::vector<int>>("v").empty(); }},
      {"[int]", "[1, 2,]",
       [](const Properties& p) {
         return p.get_actual<std::vector<int>>("v") == std::vector<int>{1, 2};
       }},
      {"[string]", "[ \"a\", \"b c\",]",
       [](const Properties& p) {
         return p.get_actual<std::vector<std::string>>("v") == std::vector<std::string>{"a", "b c"};
       }},
      {"{ObjectID}", "[3, 1, 3]",
       [](const Properties& p) {
         return p.get_actual<std::set<ObjectID>>("v") == std::set<ObjectID>{ObjectID(1), ObjectID(3)};
       }},
      {"string -> int", "<(\"a\", 1); (\"b\", 2); (\"a\", 3)>",
       [](const Properties& p) {
         return p.get_actual<std::map<std::string, int>>("v") == std::map<std::string, int>{{"a", 1}, {"b", 2}};
       }},
      {"string -> int", "<>",
       [](const Properties& p) { return p.get_actual<std::map<std::string, int>>("v").empty(); }},
      {"string -> (string -> Vector3d)",
       "<(\"walk\", <(\"hand\", ( 0 0.5 1 )); (\"foot\", (1, 2, 3)); (\"hand\", ( 9 9 9 ))>); (\"walk\", <>); "
       "(\"run\", <>)>",
       [](const Properties& p) {
         const NamedVectors& v = p.get_actual<NamedVectors>("v");
         return v.size() == 2 && v.at("run").empty() && v.at("walk").size() == 2 &&
                same(v.at("walk").at("hand"), Vector3d(0, 0.5, 1)) && same(v.at("walk").at("foot"), Vector3d(1, 2, 3));
       }},
  };
  for (const Case& c : cases) {
    // A fresh Properties per case, so no case sees another's value.
    Properties properties;
    set_typed_property(properties, "v", c.type, c.text);
    EXPECT_TRUE(c.holds(properties)) << c.type << " from " << c.text;
  }
}

TEST(TypedPropertyTest, OnlyWhatTheRuleAsksForIsRead) {
  Properties properties;
  // A fourth number after the vector's three is left unread.
  set_typed_property(properties, "w", "Vector3d", "[1, 2, 3, 4]");
  EXPECT_TRUE(same(properties.get_actual<Vector3d>("w"), Vector3d(1, 2, 3)));
}

TEST(TypedPropertyTest, Failures) {
  struct Case {
    std::string type, text, message, printed;
  };
  const std::string wrong = " for v was not of the right type";
  // Unknown type names are refused, including "string->int" without blanks. An int refuses a
  // decimal, a quoted number and a value beyond int range. Material names are case-sensitive. The
  // message quotes the value text as given, and only text that fails to parse prints a parse
  // error.
  const std::vector<Case> cases = {
      {"float", "1", "The type float is not currently supported", ""},
      {"string->int", "<>", "The type string->int is not currently supported", ""},
      {"int", "5.0", "The value 5.0" + wrong, ""},
      {"int", "\"5\"", "The value \"5\"" + wrong, ""},
      {"int", "99999999999", "The value 99999999999" + wrong, ""},
      {"ObjectID", "1.5", "The value 1.5" + wrong, ""},
      {"double", "\"1\"", "The value \"1\"" + wrong, ""},
      {"string", "7", "The value 7" + wrong, ""},
      {"Vector3d", "[1, 2]", "The value [1, 2]" + wrong, ""},
      {"Vector3d", "( 1 \"a\" 3 )", "The value ( 1 \"a\" 3 )" + wrong, ""},
      {"[int]", "[\"a\"]", "The value [\"a\"]" + wrong, ""},
      {"[string]", "[1, 2]", "The value [1, 2]" + wrong, ""},
      {"string -> int", "<(\"a\", \"b\")>", "The value <(\"a\", \"b\")>" + wrong, ""},
      {"PhysicsMaterial", "\"Character\"", "Unexpected physics material: Character", ""},
      {"PhysicsMaterial", "2", "The value 2" + wrong, ""},
      {"double", "", "The value " + wrong, "Parse Error: syntax error, unexpected $end\n"},
      {"string", "\"a", "The value \"a" + wrong, "Parse Error: invalid character: \"\n"},
      {"[int]", "[1 2]", "The value [1 2]" + wrong, "Parse Error: syntax error, unexpected NUMBER, expecting ']'\n"},
  };
  for (const Case& c : cases) {
    Properties properties;
    // A string value set first lets each case check that the failed call left it unchanged.
    properties.set<std::string>("v", "before");
    testing::internal::CaptureStdout();
    EXPECT_EQ(test::message_of([&] { set_typed_property(properties, "v", c.type, c.text); }), c.message);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.type << " from " << c.text;
    EXPECT_EQ(properties.get_actual<std::string>("v"), "before") << c.type << " from " << c.text;
  }
}

TEST(TypedPropertyTest, ValueBeforeASyntaxErrorIsStored) {
  Properties properties;
  testing::internal::CaptureStdout();
  // "1 2" parses as far as "1", so the error is printed and 1 is still stored.
  set_typed_property(properties, "v", "double", "1 2");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Parse Error: syntax error, unexpected NUMBER, expecting $end\n");
  EXPECT_EQ(properties.get_actual<double>("v"), 1);
}

TEST(TypedPropertyTest, SettingAgainReplaces) {
  Properties properties;
  // The second call replaces the int with a string under the same name.
  set_typed_property(properties, "v", "int", "1");
  set_typed_property(properties, "v", "string", "\"x\"");
  EXPECT_EQ(properties.get_actual<std::string>("v"), "x");
}

TEST(CanonicalReadersTest, ItemsAndWords) {
  // An item is "<n> ", then n bytes, then one separator blank. "<3> a b " is consumed, leaving
  // "<0>  7 rest". The empty item then takes "<0> " and the second blank, so the next word is 7.
  std::string text = "<3> a b <0>  7 rest";
  EXPECT_EQ(extract_item(text), "a b");
  EXPECT_EQ(text, "<0>  7 rest");
  EXPECT_EQ(extract_item(text), "");
  EXPECT_EQ(read_int_word(text), 7);
  EXPECT_EQ(extract_word(text), "rest");
  EXPECT_EQ(text, "");

  // The bracket bytes are not compared, and a short payload is taken as far as it goes.
  std::string loose = "x5y abc";
  // The digit 5 sits between two uncompared bytes. Only "abc" remains after them, so three bytes
  // are returned and the text is emptied.
  EXPECT_EQ(extract_item(loose), "abc");
  EXPECT_EQ(loose, "");

  // No blank after the prefix, a non-numeric length, a negative length and an empty length are
  // each refused.
  for (const std::string bad : {"nospace", "<x> a", "<-1> abc", "<> a"}) {
    std::string t = bad;
    EXPECT_THROW(extract_item(t), ValueConversionException) << bad;
  }
  std::string word = "1.5x 2";
  // The whole word must be a number, so "1.5x" is refused rather than read as 1.5.
  EXPECT_THROW(read_double_word(word), ValueConversionException);
}

} // namespace
} // namespace korv
