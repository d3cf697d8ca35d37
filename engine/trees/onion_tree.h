// The collision tree of a level, shared by all collision maps, and its "OnionTree" section text.
#pragma once

#include "engine/trees/onion_node.h"

#include <istream>
#include <memory>
#include <vector>

namespace korv {

// One binary space partition of the collision polygons of every map; each leaf says per map
// whether it is solid. Leaves are numbered from left to right.
class OnionTree {
public:
  // Takes a node list in postorder (root last), checks that it is one tree whose leaves each have
  // one bit per map, and numbers the leaves.
  OnionTree(std::vector<std::shared_ptr<OnionNode>> nodes, int mapCount);
  ~OnionTree();
  OnionTree(const OnionTree&) = delete;
  OnionTree& operator=(const OnionTree&) = delete;

  // Reads the map count line, the node count line and the node lines.
  static std::shared_ptr<OnionTree> load_postorder_text(std::istream& is);

  const std::shared_ptr<OnionNode>& root() const { return m_nodes.back(); }
  const std::vector<std::shared_ptr<OnionNode>>& nodes() const { return m_nodes; }
  int map_count() const { return m_mapCount; }
  // Throws "Leaf index out of range" unless 0 <= leafIndex < leaf count.
  const OnionLeaf& leaf(int leafIndex) const;
  const std::vector<OnionLeaf*>& leaves() const { return m_leaves; }
  int leaf_count() const { return static_cast<int>(m_leaves.size()); }

private:
  void index_leaves();

  std::vector<std::shared_ptr<OnionNode>> m_nodes;
  std::vector<OnionLeaf*> m_leaves;
  int m_mapCount;
};

// Reads "OnionTree", "{", the tree and "}".
std::shared_ptr<OnionTree> load_onion_tree_section(std::istream& is);

} // namespace korv
