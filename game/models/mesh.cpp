/*
 * Builds submeshes from checked indices and vertices, skins them on the processor and checks a
 * model's bone weights against its skeleton. A submesh flattens its texture coordinates into u, v
 * pairs and sizes its positions as x, y, z triples at construction; skin refills those positions
 * from the pose's bone matrices, and Mesh::skin passes the skeleton to every submesh in order.
 */
#include "game/models/mesh.h"

#include "engine/util/exception.h"

namespace korv {

Submesh::Submesh(const MaterialPtr& material, const std::vector<unsigned int>& indices,
                 const std::vector<MeshVertex>& vertices,
                 const std::vector<std::pair<double, double>>& textureCoordinates)
    : m_indices(indices), m_vertices(vertices), m_material(material), m_positions(3 * vertices.size(), 0.0) {
  if (!m_material) throw Exception("A submesh needs a material");
  for (std::size_t i = 0; i < m_indices.size(); ++i) {
    // Index i belongs to face i / 3, so index 7 is reported as face 2.
    if (m_indices[i] >= m_vertices.size()) throw Exception("Invalid vertex index in face " + std::to_string(i / 3));
  }
  if (m_material->uses_texture()) {
    if (textureCoordinates.size() != m_vertices.size()) {
      throw Exception("A textured submesh needs one pair of texture coordinates per vertex");
    }
    // Flattened as u0, v0, u1, v1, … so that the array can be handed to OpenGL as it is.
    m_textureCoordinates.reserve(2 * textureCoordinates.size());
    for (const auto& [u, v] : textureCoordinates) {
      m_textureCoordinates.push_back(u);
      m_textureCoordinates.push_back(v);
    }
  }
}

void Submesh::skin(const Skeleton& skeleton) {
  const ConfiguredPose& pose = *skeleton.pose();
  const int boneCount = skeleton.bone_hierarchy()->bone_count();
  m_boneMatrices.resize(static_cast<std::size_t>(boneCount));
  for (int i = 0; i < boneCount; ++i) {
    // Each bone's matrix takes a rest-pose point into the pose: the bone's absolute pose matrix
    // times its inverse bind matrix.
    m_boneMatrices[i] = *pose.bone(i)->absolute() * *skeleton.inverse_bind_matrix(i);
  }
  double* out = m_positions.data();
  for (const MeshVertex& vertex : m_vertices) {
    Vector3d p = vertex.position;
    if (!vertex.weights.empty()) {
      RBTMatrix blend;
      double total = 0;
      for (const BoneWeight& w : vertex.weights) {
        total += w.weight;
        // The weighted matrices are summed and the moved point is divided by the total afterwards,
        // so weights 0.5 and 1.5 act like 0.25 and 0.75.
        blend.add_scaled(w.weight, m_boneMatrices[w.bone]);
      }
      // Weights that cancel out give no transform to average: keep the rest position.
      if (total != 0) {
        const Vector3d moved = blend.transform_point(p);
        p = Vector3d(moved.x / total, moved.y / total, moved.z / total);
      }
    }
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    out += 3;
  }
}

void Mesh::skin(const Skeleton& skeleton) {
  for (const SubmeshPtr& submesh : m_submeshes)
    submesh->skin(skeleton);
}

Model::Model(const MeshPtr& mesh, const SkeletonPtr& skeleton) : m_mesh(mesh), m_skeleton(skeleton) {
  const int boneCount = m_skeleton->bone_hierarchy()->bone_count();
  for (std::size_t s = 0; s < m_mesh->submeshes().size(); ++s) {
    const std::vector<MeshVertex>& vertices = m_mesh->submeshes()[s]->vertices();
    for (std::size_t v = 0; v < vertices.size(); ++v) {
      for (const BoneWeight& w : vertices[v].weights) {
        // Checked once here so that skin can index its bone matrices by a weight's bone without
        // testing the range on every draw.
        if (w.bone < 0 || w.bone >= boneCount) {
          throw Exception("Invalid bone index " + std::to_string(w.bone) + " for vertex " + std::to_string(v) +
                          " of submesh " + std::to_string(s) + ": the skeleton has " + std::to_string(boneCount) +
                          " bones");
        }
      }
    }
  }
}

} // namespace korv
