#include "engine/trees/node_lines.h"

#include "engine/util/number_conversion.h"

namespace korv {

BranchLine parse_branch_line(const std::vector<std::string>& tokens, int position, int nodeCount) {
  const std::string where = std::to_string(position);
  if (tokens.size() != 11 || tokens[5] != "(" || tokens[10] != ")") throw Exception("Bad branch node: " + where);

  const std::string valueMessage = "One of the values was not a number in branch node: " + where;
  BranchLine branch;
  branch.left = to_number<int>(tokens[2], valueMessage);
  branch.right = to_number<int>(tokens[3], valueMessage);
  for (int k = 0; k < 4; ++k)
    branch.plane[k] = to_number<double>(tokens[6 + k], valueMessage);

  for (const int child : {branch.left, branch.right}) {
    if (child < 0 || child >= nodeCount) {
      throw Exception("A child node index is outside the node list in branch node: " + where);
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
  os << " [ ";
  for (const int index : polygonIndices)
    os << index << ' ';
  os << ']';
}

std::vector<int> parse_polygon_index_list(const std::vector<std::string>& tokens, std::size_t first, std::size_t last,
                                          int position) {
  const std::string message = "A polygon index is not a number in leaf: " + std::to_string(position);
  std::vector<int> indices;
  for (std::size_t k = first; k < last; ++k)
    indices.push_back(to_number<int>(tokens[k], message));
  return indices;
}

} // namespace korv
