/*
 * Keeps one edge vector per node; both accessors check the node index against size() and throw for
 * anything outside it, while edge destinations are stored as given.
 */
#include "engine/nav/adjacency_list.h"

#include "engine/util/exception.h"

namespace korv {

AdjacencyList::AdjacencyList(int size) {
  if (size < 0) throw Exception("The adjacency list size is negative");
  // A size of 0 gives an empty graph on which every add_edge and adjacent_edges call throws.
  m_edges.resize(static_cast<std::size_t>(size));
}

AdjacencyList::AdjacencyList(std::vector<std::vector<Edge>> edgeLists) : m_edges(std::move(edgeLists)) {}

void AdjacencyList::add_edge(int source, const Edge& edge) {
  if (source < 0 || source >= size()) throw Exception("add_edge: From node index out of range");
  m_edges[source].push_back(edge);
}

const std::vector<AdjacencyList::Edge>& AdjacencyList::adjacent_edges(int node) const {
  if (node < 0 || node >= size()) throw Exception("adjacent_edges: Node index out of range");
  return m_edges[node];
}

} // namespace korv
