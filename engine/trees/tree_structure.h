// What a BSP tree and an onion tree share as binary trees in a postorder node list: the check that
// the list is one whole tree, and the walk over the leaves from left to right.
#pragma once

#include "engine/util/exception.h"

#include <memory>
#include <string>
#include <vector>

namespace korv {

// Refuses a node list that is not exactly one tree in postorder: every entry present and standing
// at its own node index, both children of each branch standing before it, every node but the
// last claimed as a child by exactly one branch. Otherwise a node would be numbered twice, or the
// tree written back with a node count that does not match its lines. treeName is "BSP" or "onion".
template <typename Node>
void check_tree_structure(const std::vector<std::shared_ptr<Node>>& nodes, const std::string& treeName) {
  if (nodes.empty()) throw Exception("The " + treeName + " tree has no nodes");
  if (!nodes.back()) throw Exception("The " + treeName + " tree has no root node");

  std::vector<bool> claimed(nodes.size(), false);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const std::string position = std::to_string(i);
    const Node* node = nodes[i].get();
    if (!node) throw Exception("The " + treeName + " tree has no node at position " + position);
    if (node->node_index() != static_cast<int>(i)) {
      throw Exception("The " + treeName + " node at position " + position + " has the node index " +
                      std::to_string(node->node_index()));
    }
    const auto* branch = node->as_branch();
    if (!branch) continue;
    for (const Node* child : {branch->left().get(), branch->right().get()}) {
      const int c = child->node_index();
      if (c < 0 || c >= static_cast<int>(i) || nodes[c].get() != child) {
        throw Exception("The children of the " + treeName + " branch at position " + position +
                        " are not nodes of the list standing before it");
      }
      if (claimed[c]) {
        throw Exception("The " + treeName + " node at position " + std::to_string(c) +
                        " is the child of more than one branch");
      }
      claimed[c] = true;
    }
  }
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
    if (!claimed[i]) {
      throw Exception("The " + treeName + " node at position " + std::to_string(i) + " is not reached from the root");
    }
  }
}

// Calls visit with every leaf below root, the left subtree before the right one. Iterative, so a
// deep tree cannot exhaust the stack.
template <typename Node, typename Visit> void visit_leaves_left_to_right(Node* root, Visit visit) {
  std::vector<Node*> pending{root};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    if (auto* branch = node->as_branch()) {
      pending.push_back(branch->right().get());
      pending.push_back(branch->left().get());
    } else {
      visit(*node->as_leaf());
    }
  }
}

} // namespace korv
