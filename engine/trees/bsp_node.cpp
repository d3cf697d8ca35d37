/*
 * A branch owns its children through shared pointers, and each child points back to it with a raw
 * parent pointer set when the branch is built. output writes in postorder: both subtrees first,
 * then the branch's own line, which matches the node indexing. Leaves can only be made through the
 * two factories, because the constructor is private.
 */
#include "engine/trees/bsp_node.h"

#include "engine/trees/node_lines.h"

namespace korv {

int BSPNode::parent_index() const { return m_parent ? m_parent->node_index() : -1; }

BSPBranch::BSPBranch(int nodeIndex, std::shared_ptr<BSPNode> left, std::shared_ptr<BSPNode> right,
                     std::shared_ptr<Plane> splitter)
    : BSPNode(nodeIndex), m_left(std::move(left)), m_right(std::move(right)), m_splitter(std::move(splitter)) {
  // The check runs before any parent link is written, so a refused branch changes no child.
  if (!m_left || !m_right || !m_splitter) throw InvalidParameterException("A branch needs two children and a splitter");
  m_left->m_parent = this;
  m_right->m_parent = this;
}

void BSPBranch::output(std::ostream& os) const {
  m_left->output(os);
  m_right->output(os);
  write_branch_line(os, node_index(), m_left->node_index(), m_right->node_index(), parent_index(), *m_splitter);
}

std::shared_ptr<BSPLeaf> BSPLeaf::make_empty_leaf(int nodeIndex, const std::vector<int>& polygonIndices) {
  return std::shared_ptr<BSPLeaf>(new BSPLeaf(nodeIndex, false, polygonIndices));
}

std::shared_ptr<BSPLeaf> BSPLeaf::make_solid_leaf(int nodeIndex) {
  return std::shared_ptr<BSPLeaf>(new BSPLeaf(nodeIndex, true, {}));
}

// An empty leaf 3 under parent 7 holding polygons 4 and 9 writes "3 E 7 2" followed by its index
// list. A solid leaf writes only "3 S 7".
void BSPLeaf::output(std::ostream& os) const {
  os << node_index() << (m_solid ? " S " : " E ") << parent_index();
  if (!m_solid) {
    os << ' ' << m_polygonIndices.size();
    write_polygon_index_list(os, m_polygonIndices);
  }
  os << '\n';
}

} // namespace korv
