// The navigation graph of a nav mesh in the two forms the path table needs: edge lists built from
// the mesh's links, and the dense table of edge lengths.
#pragma once

#include "engine/nav/adjacency_list.h"
#include "engine/nav/nav_mesh.h"
#include "engine/util/large_array.h"

#include <memory>
#include <vector>

namespace korv {

// The graph whose nodes are the mesh's links: a link L continues into each out-link M of its
// destination polygon that does not lead back to L's source polygon, over the distance from where
// L ends to where M starts.
std::shared_ptr<AdjacencyList> build_adjacency_list(const NavMesh& mesh);

// n×n edge lengths: 0 on the diagonal, PathTable::NO_PATH_COST where there is no edge.
class AdjacencyTable {
public:
  // Where a node has several edges to one destination, the last one counts.
  explicit AdjacencyTable(const AdjacencyList& list);

  int size() const { return m_size; }
  // The length of the edge from row to column; throws "AdjacencyTable: Index out of range".
  float operator()(int row, int column) const;
  // The entries row by row.
  const LargeArray<float>& entries() const { return m_entries; }
  // Gives the entries away (the path table builder works on them in place); the table is left
  // empty.
  LargeArray<float> take_entries() &&;

private:
  int m_size;
  LargeArray<float> m_entries;
};

} // namespace korv
