#include "engine/trees/bsp_tree.h"

#include "engine/io/blank_tokens.h"
#include "engine/io/line_readers.h"
#include "engine/trees/node_lines.h"
#include "engine/trees/tree_structure.h"
#include "engine/util/number_conversion.h"

namespace korv {

namespace {

std::shared_ptr<BSPNode> parse_bsp_leaf_line(std::span<const std::string_view> tokens, int position, bool solid) {
  if (solid) return BSPLeaf::make_solid_leaf(position);
  if (tokens.size() < 6 || tokens[4] != "[" || tokens.back() != "]") {
    throw Exception("Bad empty leaf node: " + std::to_string(position));
  }
  // The count is checked for being a number only; the indices are the tokens between the brackets.
  to_number<int>(tokens[3],
                 [position] { return "The leaf polygon count is not a number: " + std::to_string(position); });
  return BSPLeaf::make_empty_leaf(position, parse_polygon_index_list(tokens, 5, tokens.size() - 1, position));
}

} // namespace

BSPTree::BSPTree(std::vector<std::shared_ptr<BSPNode>> nodes) : m_nodes(std::move(nodes)) {
  check_tree_structure(m_nodes, "BSP");
  index_leaves();
}

BSPTree::~BSPTree() {
  // Releasing the root first leaves every child owned by the list alone, so a deep tree is freed
  // without a chain of nested destructor calls.
  while (!m_nodes.empty())
    m_nodes.pop_back();
}

std::shared_ptr<BSPTree> BSPTree::load_postorder_text(std::istream& is) {
  std::string line;
  read_line(is, line, "BSP node count");
  const int count = to_number<int>(line, "The BSP node count is not a number");
  if (count < 0) throw Exception("The BSP node count is negative");
  if (count == 0) throw Exception("The BSP tree has no nodes");

  // The list grows with the lines actually read: a count larger than the text fails on the
  // missing lines, not on a huge allocation.
  std::vector<std::shared_ptr<BSPNode>> nodes;
  std::vector<std::string_view> tokens;
  for (int i = 0; i < count; ++i) {
    read_line(is, line, [i] { return "BSP node " + std::to_string(i); });
    split_at_blanks(line, tokens);
    if (tokens.size() < 2) throw Exception("Bad BSP node: " + std::to_string(i));
    const std::string_view kind = tokens[1];
    if (kind == "E" || kind == "S") {
      nodes.push_back(parse_bsp_leaf_line(tokens, i, kind == "S"));
    } else if (kind == "B") {
      nodes.push_back(make_branch_node<BSPBranch>(
          tokens, i, count, nodes,
          "The BSP nodes are not stored in postorder: the child nodes for this branch have not yet been loaded"));
    } else {
      // A line of another kind is passed over; the tree check refuses the gap it leaves.
      nodes.push_back(nullptr);
    }
  }
  return std::make_shared<BSPTree>(std::move(nodes));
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

namespace korv {

std::shared_ptr<BSPTree> load_bsp_tree_section(std::istream& is) {
  read_checked_line(is, "BSPTree");
  read_checked_line(is, "{");
  std::shared_ptr<BSPTree> tree = BSPTree::load_postorder_text(is);
  read_checked_line(is, "}");
  return tree;
}

} // namespace korv
