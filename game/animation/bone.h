// The bones of a skeleton and the hierarchy that holds them in bone-id order with a name index.
#pragma once

#include "engine/math/rbt_matrix.h"
#include "engine/math/vector3.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korv {

class Bone;
using BonePtr = std::shared_ptr<Bone>;

// One bone: its rest position relative to its parent and its rest rotation, plus the working
// values (relative and absolute transform) of the last pose computed for its skeleton.
class Bone {
public:
  // The rest rotation is the rotation by angle (radians) about axis; a zero axis is refused.
  Bone(const std::string& name, const Vector3d& position, const Vector3d& axis, double angle);

  const std::string& name() const { return m_name; }
  const Vector3d& position() const { return m_position; }
  const RBTMatrixPtr& rotation() const { return m_rotation; }

  // The parent, or empty for a root. The link does not own the parent (the parent's hierarchy
  // does), so a hierarchy never keeps itself alive through its links.
  BonePtr parent() const { return m_parent.lock(); }
  void set_parent(const BonePtr& parent) { m_parent = parent; }

  const RBTMatrixPtr& absolute() const { return m_absolute; }
  void set_absolute(const RBTMatrixPtr& m) { m_absolute = m; }
  const RBTMatrixPtr& relative() const { return m_relative; }
  void set_relative(const RBTMatrixPtr& m) { m_relative = m; }

private:
  std::string m_name;
  Vector3d m_position;
  RBTMatrixPtr m_rotation;
  std::weak_ptr<Bone> m_parent;
  RBTMatrixPtr m_absolute;
  RBTMatrixPtr m_relative;
};

// The bones of one skeleton, indexed by bone id, with an index from name to id (the first bone
// of a name keeps it).
class BoneHierarchy {
public:
  explicit BoneHierarchy(const std::vector<BonePtr>& bones);

  // Throws "Bone index out of range" outside 0 … bone count − 1.
  const BonePtr& bone(int index) const;
  // Throws "Bone " + name + " does not exist".
  const BonePtr& bone(const std::string& name) const { return m_bones[bone_index(name)]; }
  int bone_index(const std::string& name) const;
  int bone_count() const { return static_cast<int>(m_bones.size()); }
  const std::vector<BonePtr>& bones() const { return m_bones; }

  // Gives this hierarchy's bone "root" the bone of other named boneName as its parent, so a pose
  // computed now follows that bone; detach_root undoes it.
  void attach_root(const BoneHierarchy& other, const std::string& boneName);
  void detach_root();

private:
  std::vector<BonePtr> m_bones;
  std::map<std::string, int> m_index;
};

using BoneHierarchyPtr = std::shared_ptr<BoneHierarchy>;

} // namespace korv
