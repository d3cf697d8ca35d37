#include "game/app/game.h"

#include "engine/util/exception.h"
#include "engine/util/properties.h"
#include "engine/util/resource_directories.h"
#include "game/app/quit_with_error.h"
#include "game/gui/screen.h"
#include "game/states/game_state_menu.h"
#include "world/scripting/asx_engine.h"
#include "world/scripting/asx_exception.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cstdlib>
#include <iostream>

namespace korv {

namespace {

// SDL's clock, events and delay, the Screen, the process exit and the pointer grab.
LoopServices sdl_loop_services() {
  return {[] { return static_cast<std::uint32_t>(SDL_GetTicks()); },
          [](SDL_Event& event) { return SDL_PollEvent(&event) != 0; },
          [] { Screen::instance().render(); },
          [](std::uint32_t milliseconds) { SDL_Delay(milliseconds); },
          [](int status) {
            SDL_Quit();
            std::exit(status);
          },
          [] { return SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON; },
          [] { SDL_WM_GrabInput(SDL_GRAB_ON); }};
}

// A video failure ends the game without a message.
[[noreturn]] void quit_silently() {
  SDL_Quit();
  std::exit(1);
}

template <typename T> void copy_global(const ASXModule& module, const std::string& name) {
  configuration_options().set<T>(name, *get_global_variable<T>(module, name));
}

// Runs config.as and copies its globals into the configuration options.
void load_configuration() {
  ASXEngine engine;
  const std::string path = (determine_scripts_directory() / "config.as").string();
  if (!engine.load_and_build_script(path, "config")) {
    engine.output_messages(std::cout);
    quit_with_error("Could not load configuration options - check the config.as script for problems");
  }
  try {
    const std::shared_ptr<ASXModule> module = engine.get_module("config");
    copy_global<int>(*module, "width");
    copy_global<int>(*module, "height");
    copy_global<bool>(*module, "fullScreen");
    copy_global<std::string>(*module, "levelName");
    copy_global<std::string>(*module, "profile");
  } catch (const ASXException& e) {
    // A global that is missing or of another type: the message names its declaration.
    quit_with_error(e.message());
  }
}

} // namespace

// The sound system is built before the body runs, so its failures are caught around the whole
// constructor, members included.
Game::Game() try : m_loop(sdl_loop_services()) {
  load_configuration();
  Properties& options = configuration_options();
  const int width = options.get_actual<int>("width");
  const int height = options.get_actual<int>("height");
  const bool fullScreen = options.get_actual<bool>("fullScreen");
  const std::string levelName = options.get_actual<std::string>("levelName");

  if (SDL_Init(SDL_INIT_VIDEO) < 0) quit_silently();
  SDL_WM_SetCaption("Korvane", nullptr);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const Uint32 flags = fullScreen ? SDL_OPENGL | SDL_FULLSCREEN : SDL_OPENGL;
  if (SDL_SetVideoMode(width, height, 32, flags) == nullptr) quit_silently();

  Screen& screen = Screen::instance();
  screen.set_extents(Extents{0, 0, width, height});
  screen.fit(*screen.own_extents(), nullptr);

  if (glewInit() != GLEW_OK) quit_with_error("GLEW could not be initialised");
  if (!glewGetExtension("GL_ARB_multitexture")) quit_with_error("Multitexturing not supported");

  // The level name comes from the configuration: it may name a folder below the levels directory
  // and nothing outside it.
  const std::string levelFile =
      join_resource_name(determine_levels_directory(), levelName + "/" + levelName + ".bsp").string();
  m_loop.start(std::make_shared<GameState_Menu>("Main", levelFile, m_sound));
} catch (const Exception& e) {
  quit_with_error(e.cause());
}

void Game::run() {
  m_loop.run();
  SDL_Quit();
  std::exit(0);
}

} // namespace korv
