// The debug wireframes of the bounds; kept apart so the rest of the bounds code needs no GL.
#include "engine/bounds/bounds.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace korv {

namespace {

// Saves the state the wireframes change and sets yellow line drawing of both faces.
void begin_wireframe() {
  glPushAttrib(GL_POLYGON_BIT | GL_ENABLE_BIT);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glDisable(GL_CULL_FACE);
  glColor3d(1, 1, 0);
}

} // namespace

void AABBBounds::render(const Vector3d& p) const {
  begin_wireframe();
  // The four vertical sides only: corner signs (a, b, c) per vertex, face by face.
  static const int corners[16][3] = {
      {-1, -1, -1}, {+1, -1, -1}, {+1, -1, +1}, {-1, -1, +1}, // y = -sy
      {+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}, {+1, -1, +1}, // x = +sx
      {+1, +1, -1}, {-1, +1, -1}, {-1, +1, +1}, {+1, +1, +1}, // y = +sy
      {-1, +1, -1}, {-1, -1, -1}, {-1, -1, +1}, {-1, +1, +1}, // x = -sx
  };
  glBegin(GL_QUADS);
  for (const auto& c : corners)
    glVertex3d(p.x + c[0] * m_sx, p.y + c[1] * m_sy, p.z + c[2] * m_sz);
  glEnd();
  glPopAttrib();
}

void SphereBounds::render(const Vector3d& p) const {
  begin_wireframe();
  GLUquadric* quadric = gluNewQuadric();
  if (!quadric) {
    glPopAttrib();
    return;
  }
  glPushMatrix();
  glTranslated(p.x, p.y, p.z);
  gluSphere(quadric, m_radius, 16, 16);
  glPopMatrix();
  gluDeleteQuadric(quadric);
  glPopAttrib();
}

} // namespace korv
