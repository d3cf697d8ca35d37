/*
 * Implements the onion nodes' parent links, the solidity lookup and the node-line output.
 */
#include "engine/trees/onion_node.h"

#include "engine/trees/node_lines.h"

namespace korv {

int OnionNode::parent_index() const { return m_parent ? m_parent->node_index() : -1; }

OnionBranch::OnionBranch(int nodeIndex, std::shared_ptr<OnionNode> left, std::shared_ptr<OnionNode> right,
                         std::shared_ptr<Plane> splitter)
    : OnionNode(nodeIndex), m_left(std::move(left)), m_right(std::move(right)), m_splitter(std::move(splitter)) {
  // The checks come before the parent links are set. The parents are raw back pointers, because
  // this branch owns the children.
  if (!m_left || !m_right || !m_splitter) throw InvalidParameterException("A branch needs two children and a splitter");
  m_left->m_parent = this;
  m_right->m_parent = this;
}

void OnionBranch::output(std::ostream& os) const {
  // Subtrees first, then this line: with postorder node indices, the lines come out in index
  // order.
  m_left->output(os);
  m_right->output(os);
  write_branch_line(os, node_index(), m_left->node_index(), m_right->node_index(), parent_index(), *m_splitter);
}

bool OnionLeaf::is_solid(int mapIndex) const {
  if (mapIndex < 0 || static_cast<std::size_t>(mapIndex) >= m_solidity.size()) {
    throw Exception("The onion leaf has no solidity bit for map " + std::to_string(mapIndex));
  }
  return m_solidity[mapIndex];
}

void OnionLeaf::output(std::ostream& os) const {
  // Example: leaf 3, solid in map 1 of two, with parent 5 and polygons {2, 9}, gives "3 ( 01 ) 5 2
  // [ 2 9 ]".
  os << node_index() << " ( ";
  for (std::size_t m = 0; m < m_solidity.size(); ++m)
    os << (m_solidity[m] ? '1' : '0');
  os << " ) " << parent_index() << ' ' << m_polygonIndices.size();
  write_polygon_index_list(os, m_polygonIndices);
  os << '\n';
}

} // namespace korv
