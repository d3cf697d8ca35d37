#include "engine/io/fields.h"

#include "engine/io/line_readers.h"
#include "engine/util/exception.h"

namespace korv {

std::pair<std::string, std::string> parse_field(const std::string& expected, const std::string& line) {
  const std::size_t equals = line.find('=');
  // A line that begins with "=" has no blank in front of it to drop, so it holds no field.
  if (equals == std::string::npos || equals == 0) throw Exception("Bad field: " + line);

  const std::string name = line.substr(0, equals - 1);
  if (!expected.empty() && name != expected) throw Exception("Bad field name " + name + ", expected " + expected);
  if (line.size() <= equals + 2) throw Exception("Missing field value: " + line);
  return {name, line.substr(equals + 2)};
}

std::string read_field(std::istream& is, const std::string& expected) {
  std::string line;
  read_trimmed_line(is, line, expected);
  return parse_field(expected, line).second;
}

} // namespace korv
