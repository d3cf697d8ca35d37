#include "engine/trees/bsp_tree.h"

#include "engine/trees/tree_structure.h"

namespace korv {

BSPTree::BSPTree(std::vector<std::shared_ptr<BSPNode>> nodes) : m_nodes(std::move(nodes)) {
  check_tree_structure(m_nodes, "BSP");
  index_leaves();
}

BSPTree::~BSPTree() {
  // Releasing the root first leaves every child owned by the list alone, so a deep tree is freed
  // without a chain of nested destructor calls.
  while (!m_nodes.empty()) m_nodes.pop_back();
}

void BSPTree::save_postorder_text(std::ostream& os) const {
  os << m_nodes.size() << '\n';
  root()->output(os);
}

const BSPLeaf& BSPTree::leaf(int leafIndex) const {
  if (leafIndex < 0 || leafIndex >= leaf_count()) throw Exception("Leaf index out of range");
  return *m_leaves[leafIndex];
}

void BSPTree::index_leaves() {
  const auto number = [this](bool solid) {
    visit_leaves_left_to_right(root().get(), [&](BSPLeaf& leaf) {
      if (leaf.is_solid() != solid) return;
      leaf.m_leafIndex = static_cast<int>(m_leaves.size());
      m_leaves.push_back(&leaf);
    });
  };
  number(false);
  m_emptyLeafCount = static_cast<int>(m_leaves.size());
  number(true);
}

} // namespace korv
