// A window with an OpenGL context for the tests that draw or make textures (run under Xvfb).
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace korv::test {

constexpr int GL_TEST_WINDOW_WIDTH = 800;
constexpr int GL_TEST_WINDOW_HEIGHT = 600;

// Opens an 800 × 600 OpenGL window the first time it is called; SDL cannot reliably open a second
// one after shutting down, so the window stays until the test program ends.
inline void open_gl_test_window() {
  static bool opened = false;
  if (opened) return;
  // On a busy machine the X server started for the tests sometimes refuses the very first
  // connections: try a few times before giving up.
  for (int attempt = 1; SDL_Init(SDL_INIT_VIDEO) < 0; ++attempt) {
    if (attempt == 10) throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  std::atexit(SDL_Quit);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (!SDL_SetVideoMode(GL_TEST_WINDOW_WIDTH, GL_TEST_WINDOW_HEIGHT, 32, SDL_OPENGL)) {
    throw std::runtime_error(std::string("SDL_SetVideoMode: ") + SDL_GetError());
  }
  opened = true;
}

} // namespace korv::test
