// The role of a brush in the map, which decides where brush sorting sends it.
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace korv {

// What a brush is for; its text names are the enumerator names.
enum class BrushFunction {
  COLLISION = 0,
  DETAIL = 1,
  HINT = 2,
  NORMAL = 3,
  WATER = 4,
};

// Writes the name; a value outside the enumeration throws "Forgot to handle one of the brush
// function cases".
std::ostream& operator<<(std::ostream& os, BrushFunction function);

// Reads one word, from the current character up to the next blank or the end (white space in front
// is not skipped); a word that is no function name throws "Unexpected brush function " + word.
std::istream& operator>>(std::istream& is, BrushFunction& function);

// A whole brush-function line: the name and nothing after it, else "Unexpected text after the brush
// function on the line " + line.
BrushFunction read_brush_function_line(const std::string& line);

} // namespace korv
