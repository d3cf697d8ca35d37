/*
 * Sets the OpenGL state each kind of material draws with; the submesh's attribute push around the
 * draw restores polygon mode, culling and texturing.
 */
#include "game/models/material.h"

#include <GL/glew.h>

namespace korv {

void BasicMaterial::apply() const {
  glColor3d(m_diffuse.r, m_diffuse.g, m_diffuse.b);
  if (m_wireframe) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_CULL_FACE);
  }
}

void TextureMaterial::apply() const {
  glEnable(GL_TEXTURE_2D);
  m_texture->bind();
  glColor3d(1, 1, 1);
}

} // namespace korv
