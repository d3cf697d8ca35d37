// The game application: start-up and the main loop of the program.
#pragma once

#include "game/app/game_loop.h"
#include "game/sound/sound_system.h"

namespace korv {

// Reads the configuration script, opens the OpenGL window and enters the start menu (in its
// constructor), then runs the main loop until the game ends (in run). Start-up failures end the
// process with status 1; only errors that are no Exception leave the constructor.
class Game {
public:
  Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Runs frames until the current state asks to quit, then ends the process with status 0.
  [[noreturn]] void run();

private:
  // The sound system outlives the states, which may hold a reference to it.
  SoundSystem m_sound;
  GameLoop m_loop;
};

} // namespace korv
