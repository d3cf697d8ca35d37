// Models: a mesh of submeshes, each with one material, skinned on the processor from a skeleton's
// pose and drawn from client-side vertex arrays.
#pragma once

#include "engine/math/rbt_matrix.h"
#include "engine/math/vector3.h"
#include "game/animation/pose.h"
#include "game/animation/skeleton.h"
#include "game/models/material.h"

#include <memory>
#include <utility>
#include <vector>

namespace korv {

// A bone's share of a vertex: the bone's index in the skeleton and its weight.
struct BoneWeight {
  int bone = 0;
  double weight = 0;
};

// A rest-pose vertex (position already scaled to world units).
struct MeshVertex {
  Vector3d position;
  Vector3d normal;
  std::vector<BoneWeight> weights;
};

// Triangles with one material. The skinned positions are working storage that every draw refills.
class Submesh {
public:
  // Keeps the texture coordinates only when the material uses a texture, and then needs one pair per
  // vertex. Refuses an empty material and a face index outside the vertices ("Invalid vertex index
  // in face " + the face's position).
  Submesh(const MaterialPtr& material, const std::vector<unsigned int>& indices,
          const std::vector<MeshVertex>& vertices, const std::vector<std::pair<double, double>>& textureCoordinates);

  // Recomputes every position from the skeleton's pose: the weighted average of the bones' moves
  // of the rest position. A vertex without weights, or whose weights sum to 0, keeps its rest
  // position. The weights' bone indices must lie inside the skeleton (Model checks them).
  void skin(const Skeleton& skeleton);

  // Draws the triangles from the skinned positions with the material; the OpenGL state the
  // material changes (polygon mode, culling, texturing) is put back.
  void render() const;

  const MaterialPtr& material() const { return m_material; }
  const std::vector<unsigned int>& indices() const { return m_indices; }
  const std::vector<MeshVertex>& vertices() const { return m_vertices; }
  const std::vector<double>& texture_coordinates() const { return m_textureCoordinates; }
  const std::vector<double>& positions() const { return m_positions; }

private:
  std::vector<unsigned int> m_indices;
  std::vector<MeshVertex> m_vertices;
  MaterialPtr m_material;
  std::vector<double> m_textureCoordinates;
  std::vector<double> m_positions;
  // Each bone's rest-to-pose matrix, kept between draws so that skinning allocates nothing.
  std::vector<RBTMatrix> m_boneMatrices;
};
using SubmeshPtr = std::shared_ptr<Submesh>;

class Mesh {
public:
  explicit Mesh(const std::vector<SubmeshPtr>& submeshes) : m_submeshes(submeshes) {}

  void skin(const Skeleton& skeleton);
  void render() const;

  const std::vector<SubmeshPtr>& submeshes() const { return m_submeshes; }

private:
  std::vector<SubmeshPtr> m_submeshes;
};
using MeshPtr = std::shared_ptr<Mesh>;

// A mesh and the skeleton that moves it, shared by every object that shows the model.
class Model {
public:
  // Refuses a bone weight whose bone the skeleton lacks.
  Model(const MeshPtr& mesh, const SkeletonPtr& skeleton);

  // Skins the mesh in the pose and draws it in the current model-view matrix.
  void render(const ConfiguredPosePtr& pose);

  const MeshPtr& mesh() const { return m_mesh; }
  const SkeletonPtr& skeleton() const { return m_skeleton; }

private:
  MeshPtr m_mesh;
  SkeletonPtr m_skeleton;
};
using ModelPtr = std::shared_ptr<Model>;

} // namespace korv
