/*
 * Checks parse_whole_number, which yields a value only when the entire token is a number of the
 * requested type. Also checks to_number, which throws with the caller's message when the token is
 * not such a number.
 */
#include "engine/util/number_conversion.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korv {
namespace {

TEST(NumberConversionTest, Integers) {
  struct Case {
    std::string token;
    std::optional<int> value;
  };
  // A blank, carriage return or tab, a decimal point, an exponent, hex, a doubled sign or a value
  // beyond the type's range gives no value; one leading plus sign is allowed.
  const std::vector<Case> cases = {
      {"3", 3},           {"-17", -17}, {"+5", 5},   {"0", 0},    {"2147483647", 2147483647},
      {"3 ", {}},         {" 3", {}},   {"", {}},    {"3.0", {}}, {"1e3", {}},
      {"0x10", {}},       {"+-3", {}},  {"++3", {}}, {"-", {}},   {"+", {}},
      {"2147483648", {}}, {"abc", {}},  {"3\r", {}}, {"3\t", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_whole_number<int>(c.token), c.value) << "'" << c.token << "'";
}

TEST(NumberConversionTest, UnsignedIntegers) {
  struct Case {
    std::string token;
    std::optional<unsigned int> value;
  };
  // For unsigned types any minus sign is refused, even on -0, and 4294967296 exceeds the range.
  const std::vector<Case> cases = {
      {"0", 0u}, {"+7", 7u},  {"4294967295", 4294967295u}, {"4294967296", {}}, {"-1", {}}, {"-0", {}}, {"1 ", {}},
      {"", {}},  {"2.0", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_whole_number<unsigned int>(c.token), c.value) << "'" << c.token << "'";
}

TEST(NumberConversionTest, FloatingPoint) {
  struct Case {
    std::string token;
    std::optional<double> value;
  };
  // Forms such as .5, 5. and exponents are accepted, but inf, nan, hex floats, a comma and 1e999,
  // which overflows double, are not.
  const std::vector<Case> cases = {
      {"1.5", 1.5},     {"-2", -2.0},  {"+0.25", 0.25}, {".5", 0.5},  {"5.", 5.0}, {"1e-05", 1e-05},
      {"1E+06", 1e6},   {"-0", -0.0},  {"inf", {}},     {"-inf", {}}, {"nan", {}}, {"NaN", {}},
      {"infinity", {}}, {"0x1p3", {}}, {"1.5 ", {}},    {" 1.5", {}}, {"", {}},    {"1e", {}},
      {"1.2.3", {}},    {"1e999", {}}, {"--1", {}},     {"1,5", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_whole_number<double>(c.token), c.value) << "'" << c.token << "'";
    const std::optional<float> f = parse_whole_number<float>(c.token);
    // In this list the float parse accepts exactly the tokens that the double parse accepts.
    EXPECT_EQ(f.has_value(), c.value.has_value() && c.token != "1e999") << "'" << c.token << "'";
  }
  // -0 parses to negative zero with its sign bit kept.
  EXPECT_TRUE(std::signbit(*parse_whole_number<double>("-0")));
}

TEST(NumberConversionTest, ToNumberThrowsCallersMessage) {
  EXPECT_EQ(to_number<int>("12", "unused"), 12);
  EXPECT_EQ(test::message_of([] { to_number<double>("twelve", "Bad number on line 4"); }), "Bad number on line 4");
}

} // namespace
} // namespace korv
