/*
 * Builds an OnionTree from its section text and numbers its leaves. load_postorder_text reads the
 * map count, the node count and one line per node. It turns each line into a branch through
 * make_branch_node or a leaf through parse_onion_leaf_line. The constructor then checks the whole
 * list with check_tree_structure and the bit count of each leaf, and index_leaves numbers the
 * leaves. load_onion_tree_section wraps this in the section's name line and brace lines.
 */
#include "engine/trees/onion_tree.h"

#include "engine/io/blank_tokens.h"
#include "engine/io/line_readers.h"
#include "engine/trees/node_lines.h"
#include "engine/trees/tree_structure.h"
#include "engine/util/number_conversion.h"

namespace korv {

namespace {

std::shared_ptr<OnionNode> parse_onion_leaf_line(std::span<const std::string_view> tokens, int position, int mapCount) {
  const auto where = [position] { return std::to_string(position); };
  // A leaf line is: index ( bits ) parent count [ indices ]. It has at least eight tokens, and an
  // empty list ends in "[ ]". Tokens 0 and 4 are not read.
  if (tokens.size() < 8 || tokens[1] != "(" || tokens[3] != ")" || tokens[6] != "[" || tokens.back() != "]") {
    throw Exception("Bad leaf node: " + where());
  }
  const std::string_view descriptor = tokens[2];
  // Character m of the descriptor is the bit for map m, and its length must equal the map count.
  if (descriptor.size() != static_cast<std::size_t>(mapCount))
    throw Exception("Bad leaf solidity descriptor: " + where());
  boost::dynamic_bitset<> solidity(descriptor.size());
  for (std::size_t m = 0; m < descriptor.size(); ++m) {
    if (descriptor[m] == '1') {
      solidity.set(m);
    } else if (descriptor[m] != '0') {
      throw Exception("Bad leaf solidity descriptor: " + where());
    }
  }
  // The count is checked for being a number only; the indices are the tokens between the brackets.
  to_number<int>(tokens[5], [&where] { return "The leaf polygon count is not a number: " + where(); });
  return std::make_shared<OnionLeaf>(position, solidity,
                                     parse_polygon_index_list(tokens, 7, tokens.size() - 1, position));
}

} // namespace

OnionTree::OnionTree(std::vector<std::shared_ptr<OnionNode>> nodes, int mapCount)
    : m_nodes(std::move(nodes)), m_mapCount(mapCount) {
  if (mapCount < 0) throw Exception("The map count is negative");
  check_tree_structure(m_nodes, "onion");
  for (const std::shared_ptr<OnionNode>& node : m_nodes) {
    const OnionLeaf* leaf = node->as_leaf();
    // Checked here as well as when parsing, because a node list can reach this public constructor
    // without going through the loader.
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
  while (!m_nodes.empty())
    m_nodes.pop_back();
}

std::shared_ptr<OnionTree> OnionTree::load_postorder_text(std::istream& is) {
  std::string line;
  read_line(is, line, "map count");
  const int mapCount = to_number<int>(line, "The map count is not a number");
  // Checked before the nodes are read, so the leaf parser's size comparison never sees a negative
  // count.
  if (mapCount < 0) throw Exception("The map count is negative");
  read_line(is, line, "onion node count");
  const int count = to_number<int>(line, "The onion node count is not a number");
  if (count < 0) throw Exception("The onion node count is negative");
  if (count == 0) throw Exception("The onion tree has no nodes");

  // The list grows with the lines actually read: a count larger than the text fails on the
  // missing lines, not on a huge allocation.
  std::vector<std::shared_ptr<OnionNode>> nodes;
  std::vector<std::string_view> tokens;
  for (int i = 0; i < count; ++i) {
    read_line(is, line, [i] { return "onion node " + std::to_string(i); });
    split_at_blanks(line, tokens);
    if (tokens.size() < 2) throw Exception("Bad onion node: " + std::to_string(i));
    // Any second token other than B is taken as a leaf line; the leaf parser then refuses a
    // malformed one.
    if (tokens[1] == "B") {
      nodes.push_back(make_branch_node<OnionBranch>(
          tokens, i, count, nodes,
          "The onion nodes are not stored in postorder: the child nodes for this branch have not yet been loaded"));
    } else {
      nodes.push_back(parse_onion_leaf_line(tokens, i, mapCount));
    }
  }
  return std::make_shared<OnionTree>(std::move(nodes), mapCount);
}

const OnionLeaf& OnionTree::leaf(int leafIndex) const {
  if (leafIndex < 0 || leafIndex >= leaf_count()) throw Exception("Leaf index out of range");
  return *m_leaves[leafIndex];
}

void OnionTree::index_leaves() {
  // Example: a root whose left child is a leaf and whose right child is a branch of two leaves
  // numbers them 0, 1 and 2. m_leaves holds raw pointers, and the leaves stay owned through
  // m_nodes.
  visit_leaves_left_to_right(root().get(), [this](OnionLeaf& leaf) {
    leaf.m_leafIndex = static_cast<int>(m_leaves.size());
    m_leaves.push_back(&leaf);
  });
}

} // namespace korv

namespace korv {

std::shared_ptr<OnionTree> load_onion_tree_section(std::istream& is) {
  read_checked_line(is, "OnionTree");
  read_checked_line(is, "{");
  std::shared_ptr<OnionTree> tree = OnionTree::load_postorder_text(is);
  read_checked_line(is, "}");
  return tree;
}

} // namespace korv
