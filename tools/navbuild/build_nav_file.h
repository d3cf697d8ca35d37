// navbuild's work: the nav meshes, graphs and path tables of every navigable map of an onion tree
// file, written as one nav file.
#pragma once

#include <string>

namespace korv {

// Reads the bounds named by the definitions specifier and the onion tree file, and writes the nav
// file (the name used unchanged); nothing is written when anything fails before.
void build_nav_file(const std::string& outputFilename, const std::string& definitionsSpecifierFilename,
                    const std::string& onionTreeFilename);

} // namespace korv
