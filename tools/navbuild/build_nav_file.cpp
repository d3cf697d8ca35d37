/*
 * Runs navbuild's steps in order. It resolves the definitions specifier to a definitions file,
 * loads the bounds from it, loads the collision polygons and onion tree, builds the nav manager
 * and then saves it. Every load and build step comes before the save.
 */
#include "tools/navbuild/build_nav_file.h"

#include "engine/nav/nav_section.h"
#include "tools/common/definitions_input.h"
#include "tools/common/portals/tree_files.h"
#include "tools/navbuild/build_nav_manager.h"

namespace korv {

void build_nav_file(const std::string& outputFilename, const std::string& definitionsSpecifierFilename,
                    const std::string& onionTreeFilename) {
  const std::string definitionsFilename = load_definitions_specifier(definitionsSpecifierFilename);
  // The specifier holds only a file name. definitions_file_path turns it into the path from which
  // the bounds are loaded.
  const std::shared_ptr<BoundsManager> bounds = load_bounds_definitions(definitions_file_path(definitionsFilename));
  const auto input = load_polygons_and_tree<CollisionPolygon, OnionTree>(onionTreeFilename);
  const std::shared_ptr<NavManager> manager = build_nav_manager(input.polygons, *input.tree, *bounds);
  save_nav_file(outputFilename, *manager);
}

} // namespace korv
