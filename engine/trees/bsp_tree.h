// The render tree of a level and its "BSPTree" section text.
#pragma once

#include "engine/trees/bsp_node.h"

#include <istream>
#include <memory>
#include <ostream>
#include <vector>

namespace korv {

// A binary space partition whose empty leaves hold render polygons; empty leaves are numbered
// before solid ones, so leaf numbers 0 to E-1 are the rows of the visibility table.
class BSPTree {
public:
  // Takes a node list in postorder (root last), checks that it is one tree and numbers the leaves.
  explicit BSPTree(std::vector<std::shared_ptr<BSPNode>> nodes);
  ~BSPTree();
  BSPTree(const BSPTree&) = delete;
  BSPTree& operator=(const BSPTree&) = delete;

  // Reads the node count line and the node lines.
  static std::shared_ptr<BSPTree> load_postorder_text(std::istream& is);
  // Writes the node count line and the node lines, root last.
  void save_postorder_text(std::ostream& os) const;

  const std::shared_ptr<BSPNode>& root() const { return m_nodes.back(); }
  const std::vector<std::shared_ptr<BSPNode>>& nodes() const { return m_nodes; }
  // Throws "Leaf index out of range" unless 0 <= leafIndex < leaf count.
  const BSPLeaf& leaf(int leafIndex) const;
  const std::vector<BSPLeaf*>& leaves() const { return m_leaves; }
  int leaf_count() const { return static_cast<int>(m_leaves.size()); }
  int empty_leaf_count() const { return m_emptyLeafCount; }

private:
  void index_leaves();

  std::vector<std::shared_ptr<BSPNode>> m_nodes;
  std::vector<BSPLeaf*> m_leaves;
  int m_emptyLeafCount = 0;
};

// Reads "BSPTree", "{", the tree and "}".
std::shared_ptr<BSPTree> load_bsp_tree_section(std::istream& is);

} // namespace korv
