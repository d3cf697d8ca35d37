// The navigation data of one collision map.
#pragma once

#include "engine/nav/adjacency_list.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/path_table.h"

#include <memory>
#include <optional>

namespace korv {

// A nav mesh with the graph of its links and the shortest routes between them.
class NavDataset {
public:
  // All three parts are required.
  NavDataset(std::shared_ptr<AdjacencyList> adjacencyList, std::shared_ptr<NavMesh> navMesh,
             std::shared_ptr<PathTable> pathTable);

  const std::shared_ptr<AdjacencyList>& adjacency_list() const { return m_adjacencyList; }
  const std::shared_ptr<NavMesh>& nav_mesh() const { return m_navMesh; }
  const std::shared_ptr<PathTable>& path_table() const { return m_pathTable; }

private:
  std::shared_ptr<AdjacencyList> m_adjacencyList;
  std::shared_ptr<NavMesh> m_navMesh;
  std::shared_ptr<PathTable> m_pathTable;
};

// Refuses a dataset whose indices would send movement and path following outside their arrays:
// link sources and destinations outside the nav polygons; a negative collision polygon, or one not
// below collisionPolygonCount when that is known; in- and out-links, adjacency destinations and
// path table next links outside the links; an adjacency list or path table whose size is not the
// link count. The message names the dataset's map index and what is wrong.
void check_nav_dataset(int mapIndex, const NavDataset& dataset, std::optional<int> collisionPolygonCount);

} // namespace korv
