/*
 * Builds a skeleton's bind pose by running every bone at its rest transform through
 * ConfiguredPose, then inverts each bone's absolute transform in that pose. The pose must be set
 * before compute_inverse_bind_matrices reads it.
 */
#include "game/animation/skeleton.h"

#include "engine/util/exception.h"

namespace korv {

Skeleton::Skeleton(const BoneHierarchyPtr& hierarchy, const std::map<std::string, AnimationPtr>& animations)
    : m_animations(animations), m_hierarchy(hierarchy) {
  m_pose = std::make_shared<const ConfiguredPose>(*m_hierarchy, *rest_pose(), BoneConfigurations());
  compute_inverse_bind_matrices();
}

const AnimationPtr& Skeleton::animation(const std::string& name) const {
  const auto it = m_animations.find(name);
  if (it == m_animations.end()) throw Exception("There is no animation named " + name);
  return it->second;
}

PosePtr Skeleton::rest_pose() const {
  auto pose = std::make_shared<Pose>();
  pose->matrices.assign(static_cast<std::size_t>(m_hierarchy->bone_count()), RBTMatrix::identity());
  return pose;
}

void Skeleton::compute_inverse_bind_matrices() {
  m_inverseBindMatrices.clear();
  for (int i = 0; i < m_hierarchy->bone_count(); ++i) {
    // m_pose is still the bind pose here, since only the constructor calls this.
    m_inverseBindMatrices.push_back(RBTMatrix::inverse(*m_pose->bone(i)->absolute()));
  }
}

} // namespace korv
