// Animations: a loop length and keyframe poses taken as evenly spaced over it, and the blending of
// two poses bone by bone.
#pragma once

#include "game/animation/pose.h"

#include <memory>
#include <vector>

namespace korv {

class Animation {
public:
  // Refuses an animation without keyframes, and a length that is not finite or whose milliseconds
  // do not fit an int. A length of 0 or less holds keyframe 0.
  Animation(double length, const std::vector<PosePtr>& keyframes);

  // Seconds.
  double length() const { return m_length; }
  int keyframe_count() const { return static_cast<int>(m_keyframes.size()); }
  // Throws "Invalid keyframe " + i outside 0 … count − 1 or for an empty pose.
  const PosePtr& keyframe(int i) const;

private:
  double m_length;
  std::vector<PosePtr> m_keyframes;
};
using AnimationPtr = std::shared_ptr<Animation>;

// Per bone of from, the rigid-body blend of from's and to's transforms: x = 0 gives from, x = 1
// gives to. Throws when to has fewer matrices than from.
PosePtr interpolate_poses(const Pose& from, const Pose& to, double x);

} // namespace korv
