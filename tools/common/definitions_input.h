// How growbrush and navbuild find the collision bounds of the game: a definitions specifier file
// names the definitions file, which lies in the settings folder beside the tool.
#pragma once

#include "engine/bounds/bounds_manager.h"

#include <filesystem>
#include <memory>
#include <string>

namespace korv {

// The definitions file name held by a definitions specifier file (the whole name line).
std::string load_definitions_specifier(const std::string& specifierFilename);

// The path of a named definitions file: in the settings folder beside the running program. A name
// that is absolute or climbs out with ".." is refused.
std::filesystem::path definitions_file_path(const std::string& definitionsFilename);

// The bounds of a definitions file (definitions > objects > bounds), in file order; nothing else
// of the file is read or required.
std::shared_ptr<BoundsManager> load_bounds_definitions(const std::filesystem::path& definitionsPath);

} // namespace korv
