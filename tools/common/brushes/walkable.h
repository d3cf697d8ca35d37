// The slope rule that decides which collision faces can be walked on.
#pragma once

#include "engine/math/vector3.h"

namespace korv {

// A face is walkable when its unit normal lies within 45 degrees of straight up (+z). The z
// component is clamped to [-1, 1] first: rounding can push it just past 1, where the arc cosine is
// undefined and a flat floor would count as unwalkable.
bool is_walkable_normal(const Vector3d& normal);

} // namespace korv
