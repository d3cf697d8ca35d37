/*
 * Reads and writes the text of branch lines and of leaves' polygon index lists; write_branch_line
 * produces the exact eleven tokens that parse_branch_line accepts.
 */
#include "engine/trees/node_lines.h"

#include "engine/util/number_conversion.h"

namespace korv {

BranchLine parse_branch_line(std::span<const std::string_view> tokens, int position, int nodeCount) {
  // The tokens are index, B, left, right, parent, (, a, b, c, d and ). The index, the B and the
  // parent are not read here.
  if (tokens.size() != 11 || tokens[5] != "(" || tokens[10] != ")") {
    throw Exception("Bad branch node: " + std::to_string(position));
  }

  const auto valueMessage = [position] {
    return "One of the values was not a number in branch node: " + std::to_string(position);
  };
  BranchLine branch;
  branch.left = to_number<int>(tokens[2], valueMessage);
  branch.right = to_number<int>(tokens[3], valueMessage);
  for (int k = 0; k < 4; ++k)
    branch.plane[k] = to_number<double>(tokens[6 + k], valueMessage);

  // The range checks follow parsing, so a token that is not a number fails with the value message
  // first.
  for (const int child : {branch.left, branch.right}) {
    if (child < 0 || child >= nodeCount) {
      throw Exception("A child node index is outside the node list in branch node: " + std::to_string(position));
    }
  }
  return branch;
}

void write_branch_line(std::ostream& os, int nodeIndex, int leftIndex, int rightIndex, int parentIndex,
                       const Plane& splitter) {
  os << nodeIndex << " B " << leftIndex << ' ' << rightIndex << ' ' << parentIndex << " ( " << splitter.a() << ' '
     << splitter.b() << ' ' << splitter.c() << ' ' << splitter.d() << " )\n";
}

void write_polygon_index_list(std::ostream& os, const std::vector<int>& polygonIndices) {
  // Indices {4, 7} give " [ 4 7 ]" and an empty list gives " [ ]"; the leading blank separates the
  // list from the count written before it.
  os << " [ ";
  for (const int index : polygonIndices)
    os << index << ' ';
  os << ']';
}

std::vector<int> parse_polygon_index_list(std::span<const std::string_view> tokens, std::size_t first, std::size_t last,
                                          int position) {
  const auto message = [position] { return "A polygon index is not a number in leaf: " + std::to_string(position); };
  std::vector<int> indices;
  // The guard keeps last < first from wrapping the unsigned difference into a huge reservation.
  indices.reserve(last > first ? last - first : 0);
  for (std::size_t k = first; k < last; ++k)
    indices.push_back(to_number<int>(tokens[k], message));
  return indices;
}

} // namespace korv
