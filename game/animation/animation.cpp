/*
 * Checks an animation's length and keyframes when it is built, and blends two poses bone by bone
 * through the rigid-body quaternion form of each transform.
 */
#include "game/animation/animation.h"

#include "engine/math/quaternion.h"
#include "engine/util/exception.h"

#include <climits>
#include <cmath>
#include <sstream>

namespace korv {

Animation::Animation(double length, const std::vector<PosePtr>& keyframes) : m_length(length), m_keyframes(keyframes) {
  // The controller truncates the length to whole milliseconds held in an int. A length of 0 or
  // less is a held pose: the time stays 0 and keyframe 0 is shown.
  const double ms = length * 1000.0;
  // 2.5 s is 2500 ms and passes. The bounds sit one past the int range because the controller's
  // cast truncates toward zero, so 2147483647.9 ms still fits.
  if (!std::isfinite(length) || ms >= static_cast<double>(INT_MAX) + 1.0 || ms <= static_cast<double>(INT_MIN) - 1.0) {
    std::ostringstream text;
    text << length;
    throw Exception("Invalid animation length " + text.str() +
                    ": it must be finite and its milliseconds must fit an int");
  }
  if (keyframes.empty()) throw Exception("An animation must have at least one keyframe");
}

const PosePtr& Animation::keyframe(int i) const {
  // An empty pose in the list is refused here, not at construction.
  if (i < 0 || i >= keyframe_count() || !m_keyframes[i]) throw Exception("Invalid keyframe " + std::to_string(i));
  return m_keyframes[i];
}

PosePtr interpolate_poses(const Pose& from, const Pose& to, double x) {
  if (to.matrices.size() < from.matrices.size()) throw Exception("Cannot blend poses of different sizes");
  auto result = std::make_shared<Pose>();
  // The result has one matrix per bone of from; any extra matrices of to are ignored.
  result->matrices.reserve(from.matrices.size());
  for (std::size_t i = 0; i < from.matrices.size(); ++i) {
    const RBTQuaternionPtr a = RBTQuaternion::from_rbt_matrix(*from.matrices[i]);
    const RBTQuaternionPtr b = RBTQuaternion::from_rbt_matrix(*to.matrices[i]);
    result->matrices.push_back(RBTQuaternion::to_rbt_matrix(*RBTQuaternion::interpolate(x, *b, *a)));
  }
  return result;
}

} // namespace korv
