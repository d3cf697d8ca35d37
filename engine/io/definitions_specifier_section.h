// The DefinitionsSpecifier section: which definitions file a level or tool run uses.
#pragma once

#include <istream>
#include <string>

namespace korv {

// Reads "DefinitionsSpecifier", "{", the definitions file name (untrimmed, relative to the settings
// directory) and "}"; returns the name.
std::string load_definitions_specifier_section(std::istream& is);

} // namespace korv
