/*
 * Builds bones with a rest rotation about a given axis, and keeps a skeleton's bones in a vector
 * addressed by id with a name-to-id map filled in id order. Lookups by index or name throw on a
 * miss. Attaching the root only sets a non-owning parent link, which detach_root clears again.
 */
#include "game/animation/bone.h"

#include "engine/util/exception.h"

namespace korv {

Bone::Bone(const std::string& name, const Vector3d& position, const Vector3d& axis, double angle)
    : m_name(name), m_position(position),
      m_rotation(RBTMatrix::from_axis_angle_translation(axis, angle, Vector3d(0, 0, 0))) {}

BoneHierarchy::BoneHierarchy(const std::vector<BonePtr>& bones) : m_bones(bones) {
  for (int i = 0; i < bone_count(); ++i) {
    if (!m_bones[i]) throw Exception("Bone " + std::to_string(i) + " of the hierarchy is missing");
    // emplace leaves an existing key alone, so if bones 2 and 5 are both named "arm", the name
    // maps to 2.
    m_index.emplace(m_bones[i]->name(), i);
  }
}

const BonePtr& BoneHierarchy::bone(int index) const {
  if (index < 0 || index >= bone_count()) throw Exception("Bone index out of range");
  return m_bones[index];
}

int BoneHierarchy::bone_index(const std::string& name) const {
  const auto it = m_index.find(name);
  if (it == m_index.end()) throw Exception("Bone " + name + " does not exist");
  return it->second;
}

void BoneHierarchy::attach_root(const BoneHierarchy& other, const std::string& boneName) {
  // Both lookups run before set_parent, so a missing name throws with no link changed.
  const BonePtr& root = bone("root");
  root->set_parent(other.bone(boneName));
}

void BoneHierarchy::detach_root() { bone("root")->set_parent(nullptr); }

} // namespace korv
