// Field lines "name = value", as in the count line of the level file's Objects section.
#pragma once

#include "engine/util/number_conversion.h"

#include <istream>
#include <string>
#include <utility>

namespace korv {

// Splits a field line into (name, value): the name is the text before the first "=" without the
// blank in front of it, the value everything from the second character after "=" (it may hold
// blanks). An empty expected name accepts any name. Throws "Bad field: " + line (no "=", or
// nothing in front of it), "Bad field name " + name + ", expected " + expected, or
// "Missing field value: " + line.
std::pair<std::string, std::string> parse_field(const std::string& expected, const std::string& line);

// Reads a trimmed line (what = expected) and returns the value of its field.
std::string read_field(std::istream& is, const std::string& expected);

// read_field, the whole value converted; throws "The value for " + name + " was not of the right
// type".
template <typename T> T read_typed_field(std::istream& is, const std::string& name) {
  return to_number<T>(read_field(is, name), "The value for " + name + " was not of the right type");
}

} // namespace korv
