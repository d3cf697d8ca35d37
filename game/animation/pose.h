// Poses: one transform per bone (a keyframe or a blend of keyframes), and configured poses, which
// turn a pose into one model-space transform per bone, with extra rotations for chosen bones.
#pragma once

#include "engine/math/rbt_matrix.h"
#include "engine/math/vector3.h"
#include "game/animation/bone.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korv {

// One transform per bone in bone index order, each relative to the bone's rest transform (rotation
// applied after the rest rotation, translation added to the rest position).
struct Pose {
  std::vector<RBTMatrixPtr> matrices;
};
using PosePtr = std::shared_ptr<Pose>;

// An extra rotation of one bone by angle (radians) about an axis given in model space.
struct BoneConfiguration {
  Vector3d axis;
  double angle = 0;
};
using BoneConfigurations = std::map<std::string, BoneConfiguration>;

// A bone's model-space transform in a configured pose.
class ConfiguredBone {
public:
  // Throws "The absolute matrix of a configured bone must be non-null" for an empty pointer.
  explicit ConfiguredBone(const RBTMatrixPtr& absolute);
  const RBTMatrixPtr& absolute() const { return m_absolute; }

private:
  RBTMatrixPtr m_absolute;
};
using ConfiguredBonePtr = std::shared_ptr<ConfiguredBone>;

// The absolute transform of every bone of a hierarchy in one pose; immutable once built. Building
// one overwrites the bones' working values. A bone's parent is computed before the bone, whatever
// their order; a parent outside the hierarchy (an attached model's root) must already hold its
// absolute transform.
class ConfiguredPose {
public:
  // Throws when the pose has fewer matrices than the hierarchy has bones, and when the parent
  // links loop ("Bone " + name + " is its own ancestor").
  ConfiguredPose(const BoneHierarchy& hierarchy, const Pose& pose, const BoneConfigurations& configurations);

  // Throws "Bone index out of range".
  const ConfiguredBonePtr& bone(int i) const;
  int bone_count() const { return static_cast<int>(m_bones.size()); }

private:
  std::vector<ConfiguredBonePtr> m_bones;
};
using ConfiguredPosePtr = std::shared_ptr<const ConfiguredPose>;

} // namespace korv
