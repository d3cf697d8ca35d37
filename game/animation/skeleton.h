// A model's skeleton: its bones, its animations by name, the inverse bind matrices skinning needs
// and the configured pose the next skinning uses.
#pragma once

#include "game/animation/animation.h"
#include "game/animation/bone.h"
#include "game/animation/pose.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korv {

class Skeleton {
public:
  // Computes the bind pose (every bone at its rest transform) and its inverse matrices.
  Skeleton(const BoneHierarchyPtr& hierarchy, const std::map<std::string, AnimationPtr>& animations);

  // Throws "There is no animation named " + name.
  const AnimationPtr& animation(const std::string& name) const;
  bool has_animation(const std::string& name) const { return m_animations.count(name) != 0; }
  const std::map<std::string, AnimationPtr>& animations() const { return m_animations; }

  const BoneHierarchyPtr& bone_hierarchy() const { return m_hierarchy; }

  // A new pose with an identity matrix for every bone.
  PosePtr rest_pose() const;

  // The inverse of bone i's absolute transform in the bind pose (0 ≤ i < bone count).
  const RBTMatrixPtr& inverse_bind_matrix(int i) const { return m_inverseBindMatrices[i]; }

  // The pose skinning uses: the bind pose until a draw replaces it.
  const ConfiguredPosePtr& pose() const { return m_pose; }
  void set_pose(const ConfiguredPosePtr& pose) { m_pose = pose; }

private:
  void compute_inverse_bind_matrices();

  std::map<std::string, AnimationPtr> m_animations;
  BoneHierarchyPtr m_hierarchy;
  ConfiguredPosePtr m_pose;
  std::vector<RBTMatrixPtr> m_inverseBindMatrices;
};
using SkeletonPtr = std::shared_ptr<Skeleton>;

} // namespace korv
