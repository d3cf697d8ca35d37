/*
 * Parses a brush's bounds line into a box scaled by a factor.
 */
#include "tools/common/brushes/polyhedral_brush.h"

#include "engine/io/blank_tokens.h"
#include "engine/util/exception.h"

#include <span>
#include <string_view>
#include <vector>

namespace korv {

AABB read_brush_bounds(const std::string& line, double scale) {
  const std::vector<std::string_view> tokens = split_at_blanks(line);
  if (tokens.size() != 10) throw Exception("PolyhedralBrush: Invalid bounds specification");
  const std::span<const std::string_view> words(tokens);
  // Words 0, 4, 5 and 9 are the brackets, so words 1-3 and 6-8 hold the corners.
  const Vector3d minimum(words.subspan(1, 3));
  const Vector3d maximum(words.subspan(6, 3));
  // For example, a minimum of (1, 2, 3) at scale 2 becomes (2, 4, 6).
  return AABB(minimum * scale, maximum * scale);
}

} // namespace korv
