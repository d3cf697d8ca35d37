/*
 * Sets a pixel projection for the rectangle, then draws the bound texture across it as one white
 * quad, with the enable flags restored afterwards.
 */
#include "game/gui/textured_quad.h"

#include "game/gui/screen.h"

#include <GL/glew.h>

namespace korv {

void draw_textured_quad(const Extents& extents, Texture& texture) {
  Screen::set_ortho_viewport(extents, Screen::instance());
  // Saves the enable flags, so enabling texturing and disabling culling last only for this draw.
  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  texture.bind();

  const int width = extents.right - extents.left;
  const int height = extents.bottom - extents.top;
  glColor3d(1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2d(0, 0);
  glVertex2d(0, 0);
  glTexCoord2d(1, 0);
  glVertex2d(width, 0);
  glTexCoord2d(1, 1);
  glVertex2d(width, height);
  glTexCoord2d(0, 1);
  glVertex2d(0, height);
  glEnd();
  glPopAttrib();
}

} // namespace korv
