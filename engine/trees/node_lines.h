// Text pieces that the node lines of both tree sections share: the branch line, which reads and
// writes the same in a BSP tree and an onion tree, and the leaves' polygon index lists.
#pragma once

#include "engine/math/plane.h"
#include "engine/util/exception.h"

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korv {

// A branch line's children (positions in the node list) and splitter values a, b, c, d.
struct BranchLine {
  int left;
  int right;
  double plane[4];
};

// Reads the tokens of a branch line at the given position among the node lines. Refuses a child
// outside the node list of nodeCount nodes; whether the children are already read is the caller's.
BranchLine parse_branch_line(std::span<const std::string_view> tokens, int position, int nodeCount);

// The branch of a branch line whose children must already stand in nodes (postorder), else
// throws postorderMessage.
template <typename Branch, typename Node>
std::shared_ptr<Node> make_branch_node(std::span<const std::string_view> tokens, int position, int nodeCount,
                                       const std::vector<std::shared_ptr<Node>>& nodes,
                                       const std::string& postorderMessage) {
  const BranchLine line = parse_branch_line(tokens, position, nodeCount);
  const auto loaded = [&nodes](int child) { return child < static_cast<int>(nodes.size()) && nodes[child]; };
  if (!loaded(line.left) || !loaded(line.right)) throw Exception(postorderMessage);
  auto splitter = std::make_shared<Plane>(line.plane[0], line.plane[1], line.plane[2], line.plane[3]);
  return std::make_shared<Branch>(position, nodes[line.left], nodes[line.right], std::move(splitter));
}

// Writes "index B left right parent ( a b c d )" and a line feed.
void write_branch_line(std::ostream& os, int nodeIndex, int leftIndex, int rightIndex, int parentIndex,
                       const Plane& splitter);

// Writes " [ ", each polygon index followed by a blank, and "]".
void write_polygon_index_list(std::ostream& os, const std::vector<int>& polygonIndices);

// Reads the polygon indices between the brackets at tokens first to last-1 (message
// "A polygon index is not a number in leaf: " + position).
std::vector<int> parse_polygon_index_list(std::span<const std::string_view> tokens, std::size_t first, std::size_t last,
                                          int position);

} // namespace korv
