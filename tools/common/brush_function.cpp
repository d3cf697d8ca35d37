/*
 * Converts brush functions to and from their upper-case names through one five-entry table.
 * Printing throws for a value missing from the table, and reading takes the characters up to the
 * next space or end of stream and throws when they match no name.
 */
#include "tools/common/brush_function.h"

#include "engine/util/exception.h"

#include <array>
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
  // The space is left in the stream, and leading whitespace is not skipped, so a leading space
  // yields an empty word.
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

} // namespace korv
