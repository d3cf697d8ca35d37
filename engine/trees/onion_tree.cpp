#include "engine/trees/onion_tree.h"

#include "engine/trees/tree_structure.h"

namespace korv {

OnionTree::OnionTree(std::vector<std::shared_ptr<OnionNode>> nodes, int mapCount)
    : m_nodes(std::move(nodes)), m_mapCount(mapCount) {
  if (mapCount < 0) throw Exception("The map count is negative");
  check_tree_structure(m_nodes, "onion");
  for (const std::shared_ptr<OnionNode>& node : m_nodes) {
    const OnionLeaf* leaf = node->as_leaf();
    if (leaf && leaf->solidity().size() != static_cast<std::size_t>(mapCount)) {
      throw Exception("The onion leaf at position " + std::to_string(node->node_index()) +
                      " does not have one solidity bit per map");
    }
  }
  index_leaves();
}

OnionTree::~OnionTree() {
  // Releasing the root first leaves every child owned by the list alone, so a deep tree is freed
  // without a chain of nested destructor calls.
  while (!m_nodes.empty()) m_nodes.pop_back();
}

const OnionLeaf& OnionTree::leaf(int leafIndex) const {
  if (leafIndex < 0 || leafIndex >= leaf_count()) throw Exception("Leaf index out of range");
  return *m_leaves[leafIndex];
}

void OnionTree::index_leaves() {
  visit_leaves_left_to_right(root().get(), [this](OnionLeaf& leaf) {
    leaf.m_leafIndex = static_cast<int>(m_leaves.size());
    m_leaves.push_back(&leaf);
  });
}

} // namespace korv
