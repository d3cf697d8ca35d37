// Point location in a BSP tree or an onion tree.
#pragma once

#include "engine/math/plane.h"

#include <cmath>
#include <memory>

namespace korv {

// The leaf index of the leaf that holds the point. A point within 0.001 of a splitter counts as
// in front of it (the left side). Runs every frame for every moving body: no allocation, no
// reference counting in the descent.
template <typename Tree> int find_leaf_index(const Vector3d& point, const std::shared_ptr<Tree>& tree) {
  const auto* node = tree->root().get();
  while (const auto* branch = node->as_branch()) {
    const Plane& splitter = *branch->splitter();
    const double v = splitter.a() * point.x + splitter.b() * point.y + splitter.c() * point.z - splitter.d();
    node = (std::fabs(v) < PLANE_EPSILON || v > 0) ? branch->left().get() : branch->right().get();
  }
  return node->as_leaf()->leaf_index();
}

} // namespace korv
