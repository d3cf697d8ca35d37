/*
 * Turns a pose of per-bone key transforms into model-space transforms. Each bone's relative
 * transform is rebuilt from its rest rotation and position. A helper then climbs parent chains so
 * that a parent's absolute transform exists before its child's, applying any configured extra
 * rotation. The results are copied into configured bones. All working values are written onto the
 * hierarchy's shared Bone objects.
 */
#include "game/animation/pose.h"

#include "engine/util/exception.h"

#include <unordered_map>

namespace korv {

ConfiguredBone::ConfiguredBone(const RBTMatrixPtr& absolute) : m_absolute(absolute) {
  if (!m_absolute) throw Exception("The absolute matrix of a configured bone must be non-null");
}

namespace {

// [rest rotation × key rotation | key translation + rest position]; an attached root follows its
// foreign parent exactly.
RBTMatrixPtr relative_transform(const Bone& bone, const RBTMatrix& key) {
  if (bone.name() == "root" && bone.parent()) return RBTMatrix::identity();
  // The key's rotation is applied after the rest rotation, while its translation is added to the
  // rest position unrotated; rest position (0,1,0) with key translation (0,0.5,0) gives (0,1.5,0).
  RBTMatrix rotationOnly = key;
  rotationOnly.set_translation(Vector3d(0, 0, 0));
  RBTMatrix relative = *bone.rotation() * rotationOnly;
  relative.set_translation(key.translation() + bone.position());
  return std::make_shared<const RBTMatrix>(relative);
}

// Computes the absolute transforms of every bone, parents first, walking up each unfinished chain
// with an explicit stack so that long chains cannot exhaust the call stack.
class AbsoluteTransforms {
public:
  AbsoluteTransforms(const BoneHierarchy& hierarchy, const BoneConfigurations& configurations)
      : m_hierarchy(hierarchy), m_configurations(configurations),
        m_state(static_cast<std::size_t>(hierarchy.bone_count()), State::Pending) {
    for (int i = 0; i < hierarchy.bone_count(); ++i)
      m_indexOf.emplace(hierarchy.bones()[i].get(), i);
  }

  // Each climbed bone is marked OnChain and stacked, so meeting an OnChain bone again means a
  // loop. The chain is then finished from the end nearest the root, so each finish finds its
  // parent already done.
  void compute(int start) {
    std::vector<int> chain;
    int i = start;
    // Climb until a root, a finished bone or a bone outside this hierarchy.
    while (m_state[i] != State::Done) {
      if (m_state[i] == State::OnChain) {
        throw Exception("Bone " + m_hierarchy.bones()[i]->name() + " is its own ancestor");
      }
      m_state[i] = State::OnChain;
      chain.push_back(i);
      const BonePtr parent = m_hierarchy.bones()[i]->parent();
      if (!parent) break;
      const auto it = m_indexOf.find(parent.get());
      // A parent missing from this hierarchy belongs to an owner model; its transform is taken as
      // it stands and is not computed here.
      if (it == m_indexOf.end()) break;
      i = it->second;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      finish(*it);
  }

private:
  enum class State { Pending, OnChain, Done };

  void finish(int i) {
    Bone& bone = *m_hierarchy.bones()[i];
    RBTMatrixPtr absolute;
    if (const BonePtr parent = bone.parent()) {
      // In-hierarchy parents are always done by now, so a null here can only be a foreign parent
      // whose own pose has not been built.
      if (!parent->absolute()) {
        throw Exception("Bone " + bone.name() + " is attached to bone " + parent->name() + ", which has no transform");
      }
      absolute = std::make_shared<const RBTMatrix>(*parent->absolute() * *bone.relative());
    } else {
      absolute = RBTMatrix::copy(*bone.relative());
    }
    const auto configuration = m_configurations.find(bone.name());
    if (configuration != m_configurations.end()) {
      // The extra rotation is multiplied on the right, in the bone's own frame, so the model-space
      // axis is first passed through inverse_rotate of the current absolute transform.
      const Vector3d local = absolute->inverse_rotate(configuration->second.axis);
      absolute *= *RBTMatrix::from_axis_angle_translation(local, configuration->second.angle, Vector3d(0, 0, 0));
    }
    bone.set_absolute(absolute);
    m_state[i] = State::Done;
  }

  const BoneHierarchy& m_hierarchy;
  const BoneConfigurations& m_configurations;
  std::vector<State> m_state;
  std::unordered_map<const Bone*, int> m_indexOf;
};

} // namespace

ConfiguredPose::ConfiguredPose(const BoneHierarchy& hierarchy, const Pose& pose,
                               const BoneConfigurations& configurations) {
  const int count = hierarchy.bone_count();
  // Matrices beyond the bone count are ignored.
  if (static_cast<int>(pose.matrices.size()) < count) {
    throw Exception("The pose has " + std::to_string(pose.matrices.size()) + " matrices for " + std::to_string(count) +
                    " bones");
  }
  for (int i = 0; i < count; ++i) {
    Bone& bone = *hierarchy.bones()[i];
    bone.set_relative(relative_transform(bone, *pose.matrices[i]));
  }
  // Cleared first, so a throw part-way through leaves no bone holding a transform from an earlier
  // pose.
  for (const BonePtr& bone : hierarchy.bones())
    bone->set_absolute(nullptr);
  AbsoluteTransforms transforms(hierarchy, configurations);
  // A bone already finished by an earlier climb stops its own call at once, so each bone is
  // finished once.
  for (int i = 0; i < count; ++i)
    transforms.compute(i);
  m_bones.reserve(count);
  // compute has finished every bone, so each absolute is non-null and ConfiguredBone's check
  // passes.
  for (const BonePtr& bone : hierarchy.bones())
    m_bones.push_back(std::make_shared<ConfiguredBone>(bone->absolute()));
}

const ConfiguredBonePtr& ConfiguredPose::bone(int i) const {
  if (i < 0 || i >= bone_count()) throw Exception("Bone index out of range");
  return m_bones[i];
}

} // namespace korv
