// Debug drawing of links; kept apart so that everything else builds and tests without OpenGL.
#include "engine/nav/step_link.h"
#include "engine/nav/walk_link.h"

#include <GL/gl.h>

namespace korv {

namespace {

void draw_line(const Vector3d& from, const Vector3d& to, float red, float green, float blue) {
  glColor3f(red, green, blue);
  glBegin(GL_LINES);
  glVertex3d(from.x, from.y, from.z);
  glVertex3d(to.x, to.y, to.z);
  glEnd();
}

Vector3d step_arrow_end(const StepLink& link) { return (link.p1() + link.p2() + link.p3() + link.p4()) * 0.25; }

} // namespace

void WalkLink::render() const {
  const Vector3d across = cross(m_p2 - m_p1, Vector3d(0, 0, 1));
  // A vertical edge has no horizontal stroke across it.
  if (across.length() < 1e-10) return;
  const Vector3d u = across * (1 / across.length());
  const Vector3d m = (m_p1 + m_p2) * 0.5;
  draw_line(m + u * 0.2, m - u * 0.2, 0, 1, 1);
}

void StepUpLink::render() const { draw_line(source_position(), step_arrow_end(*this), 1, 0, 1); }

void StepDownLink::render() const { draw_line(source_position(), step_arrow_end(*this), 1, 1, 0); }

} // namespace korv
