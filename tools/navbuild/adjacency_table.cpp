/*
 * Turns a nav mesh into a graph whose nodes are its links, then into a dense matrix of edge
 * lengths. build_adjacency_list joins each link arriving in a polygon to that polygon's outgoing
 * links. AdjacencyTable lays those edges out row by row, and take_entries lets the path table
 * builder reuse the array.
 */
#include "tools/navbuild/adjacency_table.h"

#include "engine/nav/path_table.h"
#include "engine/util/exception.h"

namespace korv {

std::shared_ptr<AdjacencyList> build_adjacency_list(const NavMesh& mesh) {
  const std::vector<std::shared_ptr<NavLink>>& links = mesh.links();
  std::vector<std::vector<AdjacencyList::Edge>> edges(links.size());
  for (const std::shared_ptr<NavPolygon>& polygon : mesh.polygons()) {
    for (const int in : polygon->in_links()) {
      const NavLink& arriving = *links.at(static_cast<std::size_t>(in));
      for (const int out : polygon->out_links()) {
        const NavLink& leaving = *links.at(static_cast<std::size_t>(out));
        // This skips turning straight back. For example, if link 3 goes A→B and B's out-links are
        // 4 (B→A) and 5 (B→C), only the edge 3→5 is made.
        if (leaving.destination() == arriving.source()) {
          continue;
        }
        const double length = distance(arriving.dest_position(), leaving.source_position());
        edges[static_cast<std::size_t>(in)].push_back({out, static_cast<float>(length)});
      }
    }
  }
  return std::make_shared<AdjacencyList>(std::move(edges));
}

AdjacencyTable::AdjacencyTable(const AdjacencyList& list)
    : m_size(list.size()),
      m_entries(static_cast<std::size_t>(m_size) * static_cast<std::size_t>(m_size), PathTable::NO_PATH_COST) {
  const std::size_t n = static_cast<std::size_t>(m_size);
  for (int row = 0; row < m_size; ++row) {
    float* entries = m_entries.data() + static_cast<std::size_t>(row) * n;
    // The diagonal is written before the edges, so an edge from a node to itself would replace the
    // 0.
    entries[row] = 0;
    for (const AdjacencyList::Edge& edge : list.adjacent_edges(row)) {
      if (edge.destination < 0 || edge.destination >= m_size) {
        throw Exception("AdjacencyTable: Index out of range");
      }
      entries[edge.destination] = edge.length;
    }
  }
}

LargeArray<float> AdjacencyTable::take_entries() && {
  // Zeroing the size makes operator() throw for every index afterwards, instead of reading the
  // moved-from array.
  m_size = 0;
  return std::move(m_entries);
}

float AdjacencyTable::operator()(int row, int column) const {
  if (row < 0 || row >= m_size || column < 0 || column >= m_size) {
    throw Exception("AdjacencyTable: Index out of range");
  }
  return m_entries[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_size) + static_cast<std::size_t>(column)];
}

} // namespace korv
