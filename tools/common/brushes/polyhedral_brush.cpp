#include "tools/common/brushes/polyhedral_brush.h"

#include "engine/io/blank_tokens.h"
#include "engine/util/exception.h"

namespace korv {

AABB read_brush_bounds(const std::string& line, double scale) {
  const std::vector<std::string> tokens = split_at_blanks(line);
  if (tokens.size() != 10) throw Exception("PolyhedralBrush: Invalid bounds specification");
  const Vector3d minimum(std::vector<std::string>(tokens.begin() + 1, tokens.begin() + 4));
  const Vector3d maximum(std::vector<std::string>(tokens.begin() + 6, tokens.begin() + 9));
  return AABB(minimum * scale, maximum * scale);
}

} // namespace korv
