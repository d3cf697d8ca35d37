// The portals file and the onion portals file, and the drivers of the two portal tools.
#pragma once

#include "engine/polygons/polygon_text.h"
#include "tools/common/portals/portal_generators.h"
#include "tools/common/portals/tree_files.h"

#include <string>
#include <vector>

namespace korv {

// Writes the number of empty leaves, then the "Portals" section.
void save_portals(const std::string& name, int emptyLeafCount,
                  const std::vector<std::shared_ptr<PortalPolygon>>& portals);

// Writes the "OnionPortals" section.
void save_onion_portals(const std::string& name, const std::vector<std::shared_ptr<OnionPortalPolygon>>& portals);

// Reads a BSP tree file whose polygons are of the type given and writes its portals file.
template <typename Poly> void generate_portal_file(const std::string& inputName, const std::string& outputName) {
  const auto input = load_polygons_and_tree<Poly, BSPTree>(inputName);
  PortalGenerator generator;
  const auto portals = generator.generate_portals(*input.tree);
  save_portals(outputName, input.tree->empty_leaf_count(),
               std::vector<std::shared_ptr<PortalPolygon>>(portals->begin(), portals->end()));
}

// Reads an onion tree file whose polygons are of the type given and writes its onion portals file.
template <typename Poly> void generate_onion_portal_file(const std::string& inputName, const std::string& outputName) {
  const auto input = load_polygons_and_tree<Poly, OnionTree>(inputName);
  OnionPortalGenerator generator;
  const auto portals = generator.generate_portals(*input.tree);
  save_onion_portals(outputName, std::vector<std::shared_ptr<OnionPortalPolygon>>(portals->begin(), portals->end()));
}

// The trees the two portal tools read.
enum class PortalTreeKind {
  BSP,   // bspportals: a BSP tree file gives a portals file
  ONION, // layerportals: an onion tree file gives an onion portals file
};

// The main of a portal tool: "{-r|-c} <input filename> <output filename>", the switch naming the
// input's polygon type; any other command line prints the usage line given and ends with status 1.
int run_portal_tool(int argc, char* argv[], PortalTreeKind kind, const std::string& usageLine);

} // namespace korv
