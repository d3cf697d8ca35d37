/*
 * Builds one navigation dataset per map whose bounds is marked for navigation. For each such map
 * it copies the polygons and leaves only that map's polygons walkable. It then generates a nav
 * mesh, the link graph and the all-pairs path table.
 */
#include "tools/navbuild/build_nav_manager.h"

#include "tools/navbuild/adjacency_table.h"
#include "tools/navbuild/build_path_table.h"
#include "tools/navbuild/nav_mesh_generator.h"

namespace korv {

std::shared_ptr<NavManager> build_nav_manager(const std::vector<std::shared_ptr<CollisionPolygon>>& polygons,
                                              const OnionTree& tree, const BoundsManager& bounds) {
  // Map indices are used as bounds indices below, so the two counts must agree.
  if (bounds.bounds_count() != tree.map_count()) {
    throw Exception("There must be exactly one bounds per map in the onion tree");
  }
  auto manager = std::make_shared<NavManager>();
  for (int map = 0; map < tree.map_count(); ++map) {
    if (!bounds.is_nav_bounds(map)) {
      continue;
    }
    // Copies, so that clearing the walkable flags of the other maps leaves the input alone.
    std::vector<std::shared_ptr<CollisionPolygon>> copies;
    copies.reserve(polygons.size());
    for (const std::shared_ptr<CollisionPolygon>& polygon : polygons) {
      auto copy = std::make_shared<CollisionPolygon>(*polygon);
      if (copy->auxiliary_data().mapIndex != map) {
        copy->auxiliary_data().walkable = false;
      }
      copies.push_back(copy);
    }
    // The largest step allowed is half the map's bounds height. For example, a height of 2 allows
    // steps of up to 1.
    NavMeshGenerator generator(copies, 0.5 * bounds.bounds(map)->height());
    const std::shared_ptr<NavMesh> mesh = generator.generate_mesh();
    const std::shared_ptr<AdjacencyList> list = build_adjacency_list(*mesh);
    // Passing a temporary table selects the rvalue build_path_table overload, so the path costs
    // are built in the table's own entries instead of a copy.
    const std::shared_ptr<PathTable> paths = build_path_table(AdjacencyTable(*list));
    manager->set_dataset(map, std::make_shared<NavDataset>(list, mesh, paths));
  }
  return manager;
}

} // namespace korv
