/*
 * Keeps one object's animation state: set_animation picks a target and starts a blend, and each
 * update advances the time and recomputes the pose. Time counts milliseconds into the blend while
 * blending and into the loop while playing, and a change of state resets it to 0. reset must
 * follow set_skeleton, because the other steps throw without a skeleton and configured_pose throws
 * until reset has given a pose.
 */
#include "game/animation/animation_controller.h"

#include "engine/util/exception.h"

#include <cmath>

namespace korv {

const Skeleton& AnimationController::checked_skeleton() const {
  if (!m_skeleton) throw Exception("The animation controller has no skeleton");
  return *m_skeleton;
}

void AnimationController::reset() {
  m_state = STATE_REST;
  m_animationName = REST;
  m_time = 0;
  m_pose = checked_skeleton().rest_pose();
  m_blendStart.reset();
}

void AnimationController::set_animation(const std::string& requested) {
  const Skeleton& skeleton = checked_skeleton();
  const std::string name = skeleton.has_animation(requested) && requested != REST ? requested : REST;
  if (name == m_animationName) return;
  // A change of target during a blend keeps the old start pose and restarts the 50 ms from 0.
  if (m_state == STATE_REST) {
    m_state = STATE_BLENDING;
    m_blendStart = skeleton.rest_pose();
  } else if (m_state == STATE_PLAYING) {
    m_state = STATE_BLENDING;
    m_blendStart = m_pose;
  }
  m_animationName = name;
  m_time = 0;
}

void AnimationController::update(int ms) {
  const Skeleton& skeleton = checked_skeleton();
  switch (m_state) {
  case STATE_REST:
    m_pose = skeleton.rest_pose();
    break;
  case STATE_PLAYING: {
    const Animation& animation = *skeleton.animation(m_animationName);
    const int loop = static_cast<int>(animation.length() * 1000.0);
    // The loop length fits an int (the animation checks it); the sum may not.
    const long long advanced = static_cast<long long>(m_time) + ms;
    m_time = loop > 0 ? static_cast<int>(advanced % loop) : 0;
    const int n = animation.keyframe_count();
    const double f = loop > 0 ? static_cast<double>(m_time) / loop : 0.0;
    const double position = f * (n - 1);
    // Ceiling, not rounding: with 5 keyframes over 1000 ms, time 300 gives position 1.2 and
    // keyframe 2, so keyframe 0 shows only at time 0.
    int k = static_cast<int>(std::ceil(position));
    if (k > n - 1) k = n - 1;
    m_pose = animation.keyframe(k);
    break;
  }
  case STATE_BLENDING: {
    const PosePtr target =
        m_animationName == REST ? skeleton.rest_pose() : skeleton.animation(m_animationName)->keyframe(0);
    m_time += ms;
    if (m_time < BLEND_MILLISECONDS) {
      // 20 ms into the blend gives x = 0.4.
      m_pose = interpolate_poses(*m_blendStart, *target, m_time / static_cast<double>(BLEND_MILLISECONDS));
    } else {
      // The leftover milliseconds are dropped, so the animation starts from time 0 on its next
      // update.
      m_time = 0;
      m_state = m_animationName != REST ? STATE_PLAYING : STATE_REST;
      m_blendStart.reset();
      m_pose = target;
    }
    break;
  }
  }
}

ConfiguredPosePtr AnimationController::configured_pose(const Skeleton& skeleton) const {
  if (!m_pose) throw Exception("The animation controller has no pose: reset it first");
  return std::make_shared<const ConfiguredPose>(*skeleton.bone_hierarchy(), *m_pose, m_boneConfigurations);
}

} // namespace korv
