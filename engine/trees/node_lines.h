// Text pieces that the node lines of both tree sections share: splitting a line into tokens and
// the branch line, which reads and writes the same in a BSP tree and an onion tree.
#pragma once

#include "engine/math/plane.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace korv {

// The blank-separated tokens of a node line; runs of blanks count as one separator, tabs do not separate.
std::vector<std::string> split_node_line(const std::string& line);

// A branch line's children (positions in the node list) and splitting plane.
struct BranchLine {
  int left;
  int right;
  std::shared_ptr<Plane> splitter;
};

// Reads the tokens of a branch line at the given position among the node lines. Refuses a child
// outside the node list of nodeCount nodes; whether the children are already read is the caller's.
BranchLine parse_branch_line(const std::vector<std::string>& tokens, int position, int nodeCount);

// Writes "index B left right parent ( a b c d )" and a line feed.
void write_branch_line(std::ostream& os, int nodeIndex, int leftIndex, int rightIndex, int parentIndex,
                       const Plane& splitter);

// Writes " [ ", each polygon index followed by a blank, and "]".
void write_polygon_index_list(std::ostream& os, const std::vector<int>& polygonIndices);

// Reads the polygon indices between the brackets at tokens first to last-1 (message
// "A polygon index is not a number in leaf: " + position).
std::vector<int> parse_polygon_index_list(const std::vector<std::string>& tokens, std::size_t first,
                                          std::size_t last, int position);

} // namespace korv
