// The navigation graph of one nav mesh: for each link, the links reachable from it and how far.
#pragma once

#include <vector>

namespace korv {

// Edge lists of n nodes (the nodes are link indices).
class AdjacencyList {
public:
  // An edge to a destination node with its length.
  struct Edge {
    int destination;
    float length;
  };

  // n nodes without edges; a negative size is refused.
  explicit AdjacencyList(int size);
  // The nodes with these edge lists, node i having the list at i.
  explicit AdjacencyList(std::vector<std::vector<Edge>> edgeLists);

  int size() const { return static_cast<int>(m_edges.size()); }
  // Appends an edge to the source node's list; throws "add_edge: From node index out of range".
  // The destination is not checked.
  void add_edge(int source, const Edge& edge);
  // The node's edges in insertion order; throws "adjacent_edges: Node index out of range".
  const std::vector<Edge>& adjacent_edges(int node) const;

private:
  std::vector<std::vector<Edge>> m_edges;
};

} // namespace korv
