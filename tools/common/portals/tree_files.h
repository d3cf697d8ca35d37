// Tree files: a "Polygons" section followed by a "BSPTree" or "OnionTree" section, as the BSP
// compiler writes them and the portal and navigation tools read them.
#pragma once

#include "engine/polygons/polygon_text.h"
#include "engine/trees/bsp_tree.h"
#include "engine/trees/onion_tree.h"
#include "tools/common/tool_files.h"

#include <memory>
#include <string>
#include <vector>

namespace korv {

// The polygons and the tree of a tree file.
template <typename Poly, typename Tree> struct PolygonsAndTree {
  std::vector<std::shared_ptr<Poly>> polygons;
  std::shared_ptr<Tree> tree;
};

// Reads the tree section that follows the polygons; one overload per tree type.
inline std::shared_ptr<BSPTree> load_tree_section(std::istream& is, const BSPTree*) {
  return load_bsp_tree_section(is);
}
inline std::shared_ptr<OnionTree> load_tree_section(std::istream& is, const OnionTree*) {
  return load_onion_tree_section(is);
}

// Reads a tree file: the "Polygons" section of the polygon type, then the tree's section.
template <typename Poly, typename Tree> PolygonsAndTree<Poly, Tree> load_polygons_and_tree(const std::string& name) {
  std::ifstream in = open_input_file(name);
  PolygonsAndTree<Poly, Tree> result;
  load_polygons_section(in, "Polygons", result.polygons);
  result.tree = load_tree_section(in, static_cast<const Tree*>(nullptr));
  return result;
}

// Writes a BSP tree file: the polygons in index order, then the tree in postorder.
template <typename Poly>
void save_polygons_and_tree(const std::string& name, const std::vector<std::shared_ptr<Poly>>& polygons,
                            const BSPTree& tree) {
  std::ofstream out = open_output_file(name);
  write_polygons_section(out, "Polygons", polygons);
  out << "BSPTree\n{\n";
  tree.save_postorder_text(out);
  out << "}\n";
  finish_output_file(out, name);
}

} // namespace korv
