#include "tools/common/brushes/walkable.h"

#include <algorithm>
#include <cmath>

namespace korv {

bool is_walkable_normal(const Vector3d& normal) {
  // 45 degrees, as the later tools have always compared it.
  constexpr double MAX_WALKABLE_ANGLE = 0.7853981635;
  return std::acos(std::clamp(normal.z, -1.0, 1.0)) <= MAX_WALKABLE_ANGLE;
}

} // namespace korv
