/*
 * Draws a sprite as one textured quad in immediate-mode OpenGL.
 */
#include "game/models/sprite.h"

#include <GL/glew.h>

namespace korv {

void Sprite::render(double width, double height, const Vector3d& viewer, const Vector3d& position) const {
  const auto corners = billboard_corners(width, height, viewer, position);
  if (!corners) return;
  // Saving the enable bits makes the pop restore GL_TEXTURE_2D and GL_BLEND; the blend function
  // and the bound texture are not among them.
  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_TEXTURE_2D);
  m_texture->bind();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glColor3d(1, 1, 1);
  static const double TEXTURE_CORNERS[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2d(TEXTURE_CORNERS[i][0], TEXTURE_CORNERS[i][1]);
    glVertex3d((*corners)[i].x, (*corners)[i].y, (*corners)[i].z);
  }
  glEnd();
  glPopAttrib();
}

} // namespace korv
