/*
 * Reads the four section lines in order; the header and both braces must match exactly, with no
 * trimming.
 */
#include "engine/io/definitions_specifier_section.h"

#include "engine/io/line_readers.h"

namespace korv {

std::string load_definitions_specifier_section(std::istream& is) {
  read_checked_line(is, "DefinitionsSpecifier");
  read_checked_line(is, "{");
  std::string name;
  read_line(is, name, "definitions filename");
  read_checked_line(is, "}");
  return name;
}

} // namespace korv
