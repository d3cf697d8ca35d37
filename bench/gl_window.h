// The OpenGL window of the benchmarks that draw or make textures: the tests' 800 x 600 window, with
// GLEW and the screen set up as the game sets them up. Run such benchmarks on a display, for
// instance with xvfb-run.
#pragma once

#include "engine/util/exception.h"
#include "game/gui/screen.h"
#include "tests/game/gl_test_window.h"

#include <GL/glew.h>

namespace korv::bench {

// Opens the window the first time it is called; later calls find it open.
inline void open_gl_window() {
  static bool opened = false;
  if (opened) return;
  test::open_gl_test_window();
  if (glewInit() != GLEW_OK) throw Exception("GLEW could not be initialised");
  Screen& screen = Screen::instance();
  screen.set_extents(Extents{0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT});
  screen.fit(*screen.own_extents(), nullptr);
  opened = true;
}

} // namespace korv::bench
