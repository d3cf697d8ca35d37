// The driver of the BSP compiler tool.
#pragma once

#include "tools/bspbuild/bsp_compiler.h"
#include "tools/common/brushes/brush_file.h"
#include "tools/common/portals/tree_files.h"

#include <string>

namespace korv {

// Compiles the geometry polygons (with the hint polygons, unless the hints argument is "nohints")
// and writes the BSP tree file. The output is opened only once the tree is complete.
template <typename Poly>
void build_bsp_file(const std::string& outputName, double splitWeight, const std::string& hints,
                    const std::string& geometryName) {
  const auto geometry = load_bare_polygon_file<Poly>(geometryName);
  std::vector<std::shared_ptr<Poly>> hintPolygons;
  if (hints != "nohints") hintPolygons = load_bare_polygon_file<Poly>(hints);
  BSPCompiler<Poly> compiler(geometry, hintPolygons, splitWeight);
  compiler.build_tree();
  save_polygons_and_tree(outputName, compiler.polygons(), *compiler.tree());
}

} // namespace korv
