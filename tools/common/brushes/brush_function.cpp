/*
 * Converts brush functions to and from their upper-case names through one five-entry table, and
 * reads a brush-function line as exactly one name. Printing throws for a value missing from the
 * table; reading stops at a space or end of stream and throws on an unknown word.
 */
#include "tools/common/brushes/brush_function.h"

#include "engine/util/exception.h"

#include <array>
#include <sstream>
#include <string>
#include <utility>

namespace korv {

namespace {

const std::array<std::pair<BrushFunction, const char*>, 5> NAMES = {{
    {BrushFunction::COLLISION, "COLLISION"},
    {BrushFunction::DETAIL, "DETAIL"},
    {BrushFunction::HINT, "HINT"},
    {BrushFunction::NORMAL, "NORMAL"},
    {BrushFunction::WATER, "WATER"},
}};

} // namespace

std::ostream& operator<<(std::ostream& os, BrushFunction function) {
  for (const auto& [value, name] : NAMES) {
    if (value == function) return os << name;
  }
  throw Exception("Forgot to handle one of the brush function cases");
}

std::istream& operator>>(std::istream& is, BrushFunction& function) {
  std::string word;
  // A leading space gives an empty word, which matches no name and throws.
  for (int c = is.peek(); c != std::istream::traits_type::eof() && c != ' '; c = is.peek()) {
    word += static_cast<char>(is.get());
  }
  for (const auto& [value, name] : NAMES) {
    if (word == name) {
      function = value;
      return is;
    }
  }
  throw Exception("Unexpected brush function " + word);
}

BrushFunction read_brush_function_line(const std::string& line) {
  // This start value is never returned, since operator>> either sets the function or throws.
  BrushFunction function = BrushFunction::NORMAL;
  std::istringstream words(line);
  words >> function;
  // Anything left after the name throws: "DETAIL" passes, while "DETAIL " and "DETAIL x" both
  // throw.
  if (words.peek() != std::istringstream::traits_type::eof()) {
    throw Exception("Unexpected text after the brush function on the line " + line);
  }
  return function;
}

} // namespace korv
