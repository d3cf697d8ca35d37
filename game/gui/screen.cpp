/*
 * One Screen instance clears and draws the whole GUI into its fitted window rectangle each frame,
 * then swaps the buffers. The static helpers point GL at one component's rectangle. The
 * orthographic one uses pixel coordinates with y downwards for 2D drawing, and the perspective one
 * is for 3D scenes. Both convert the rectangle through component_viewport using the Screen's
 * height.
 */
#include "game/gui/screen.h"

#include "game/gui/viewport.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL.h>

namespace korv {

namespace {

// The viewport of the rectangle; the window's height is that of the Screen's fitted extents.
Viewport viewport_in(const Extents& extents, const Screen& screen) {
  const Extents& window = *screen.extents();
  // For a fitted window {0, 0, 800, 600}, the height passed is 600.
  return component_viewport(extents, window.bottom - window.top);
}

} // namespace

Screen& Screen::instance() {
  // A function-local static, created on the first call and shared by every caller.
  static Screen screen;
  return screen;
}

void Screen::set_extents(const Extents& extents) { m_ownExtents = std::make_shared<Extents>(extents); }

void Screen::render() {
  if (!extents()) return; // nothing to draw into before the first fit
  const Extents& window = *extents();
  glViewport(window.left, window.top, window.right - window.left, window.bottom - window.top);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  GUIContainer<ExplicitLayout>::render();
  // The buffers are swapped only after every child has drawn.
  SDL_GL_SwapBuffers();
}

void Screen::set_ortho_viewport(const Extents& extents, const Screen& screen) {
  const Viewport viewport = viewport_in(extents, screen);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Top and bottom are swapped so that y grows downwards like Extents, with a one-pixel margin; a
  // 200×100 viewport spans x from -1 to 201 and y from -1 at the top to 101 at the bottom.
  gluOrtho2D(-1, viewport.width + 1, viewport.height + 1, -1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void Screen::set_persp_viewport(const Screen& screen, double fovy, double zNear, double zFar, const Extents& extents) {
  const Viewport viewport = viewport_in(extents, screen);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The aspect ratio comes from the component's viewport, not the whole window, so a 3D view in a
  // sub-rectangle is not stretched.
  gluPerspective(fovy, static_cast<double>(viewport.width) / viewport.height, zNear, zFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

} // namespace korv
