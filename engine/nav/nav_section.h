// The "Nav" section: a level's navigation data as text, except the path tables' records, which
// are raw little-endian bytes between the text lines.
#pragma once

#include "engine/nav/nav_manager.h"

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace korv {

// Reads the section from its "Nav" line. Each dataset's indices are checked once it is read
// (check_nav_dataset), collision polygon indices against collisionPolygonCount when given.
std::shared_ptr<NavManager> load_nav_section(std::istream& is, std::optional<int> collisionPolygonCount = std::nullopt);
// Read one block of a dataset each.
std::shared_ptr<NavMesh> load_nav_mesh(std::istream& is);
std::shared_ptr<AdjacencyList> load_adjacency_list(std::istream& is);
std::shared_ptr<PathTable> load_path_table(std::istream& is);

// Write the section, or one block of a dataset each, in the layout the readers read.
void write_nav_section(std::ostream& os, const NavManager& manager);
void write_nav_mesh(std::ostream& os, const NavMesh& mesh);
void write_adjacency_list(std::ostream& os, const AdjacencyList& list);
void write_path_table(std::ostream& os, const PathTable& table);
// Writes the section as the whole of a file opened in binary mode; throws "Could not open " +
// fileName + " for writing", or "Could not write " + fileName when the writing fails.
void save_nav_file(const std::string& fileName, const NavManager& manager);

} // namespace korv
