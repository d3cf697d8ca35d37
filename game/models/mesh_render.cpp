/*
 * Draws submeshes from client-side arrays and ties skinning to drawing: Model::render sets the
 * skeleton's pose, skins the mesh with it, and then draws every submesh in order.
 */
#include "game/models/mesh.h"

#include <GL/glew.h>

namespace korv {

void Submesh::render() const {
  // The client push restores the array states and the server push restores the material's polygon
  // mode, culling and texture enable once the draw is done.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_DOUBLE, 0, m_positions.data());
  if (m_material->uses_texture()) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_DOUBLE, 0, m_textureCoordinates.data());
  }
  m_material->apply();
  // The indices are read straight from client memory, three per triangle, against the positions
  // skin last wrote.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_INT, m_indices.data());
  glPopAttrib();
  glPopClientAttrib();
}

void Mesh::render() const {
  for (const SubmeshPtr& submesh : m_submeshes)
    submesh->render();
}

void Model::render(const ConfiguredPosePtr& pose) {
  m_skeleton->set_pose(pose);
  m_mesh->skin(*m_skeleton);
  m_mesh->render();
}

} // namespace korv
