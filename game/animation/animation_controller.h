// The animation controller of one shown object: which animation plays, the time into it, the
// keyframe pose of the moment, 50 ms blends between animations, and per-bone extra rotations.
#pragma once

#include "game/animation/pose.h"
#include "game/animation/skeleton.h"

#include <memory>
#include <string>

namespace korv {

class AnimationController {
public:
  // The name of the rest pose, never looked up as an animation.
  static constexpr const char* REST = "<rest>";
  // How long a change of animation blends from the pose shown before.
  static constexpr int BLEND_MILLISECONDS = 50;

  enum State : int { STATE_REST = 0, STATE_PLAYING = 1, STATE_BLENDING = 2 };

  const SkeletonPtr& skeleton() const { return m_skeleton; }
  // Call reset after setting a skeleton.
  void set_skeleton(const SkeletonPtr& skeleton) { m_skeleton = skeleton; }

  // Back to the rest pose; the bone configurations stay.
  void reset();

  // Blends to the named animation (to the rest pose when the skeleton has no such animation);
  // asking for the animation already shown changes nothing.
  void set_animation(const std::string& name);

  // Advances the time by ms milliseconds and computes the pose of the moment.
  void update(int ms);

  void set_bone_configuration(const std::string& boneName, const BoneConfiguration& configuration) {
    m_boneConfigurations[boneName] = configuration;
  }
  void clear_bone_configurations() { m_boneConfigurations.clear(); }
  const BoneConfigurations& bone_configurations() const { return m_boneConfigurations; }

  // The current pose on the skeleton's bones, with the bone configurations applied.
  ConfiguredPosePtr configured_pose(const Skeleton& skeleton) const;

  int state() const { return m_state; }
  const std::string& animation_name() const { return m_animationName; }
  int time() const { return m_time; }
  const PosePtr& pose() const { return m_pose; }
  const PosePtr& blend_start() const { return m_blendStart; }

private:
  const Skeleton& checked_skeleton() const;

  SkeletonPtr m_skeleton;
  int m_state = STATE_REST;
  std::string m_animationName = REST;
  int m_time = 0;
  PosePtr m_pose;
  PosePtr m_blendStart;
  BoneConfigurations m_boneConfigurations;
};
using AnimationControllerPtr = std::shared_ptr<AnimationController>;

} // namespace korv
