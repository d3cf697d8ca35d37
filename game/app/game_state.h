// The interface of the game's screens (menu, loading, level) as the main loop drives them.
#pragma once

#include "world/input/input_state.h"

#include <memory>

namespace korv {

// One screen of the game: entered when it becomes current, updated once per frame, left just
// before the state its update returns replaces it. A state ends the game by asking to quit.
class GameState {
public:
  GameState() = default;
  virtual ~GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  // Builds the state's display on the Screen.
  virtual void enter() = 0;
  // Called on the current state just before another replaces it.
  virtual void leave() = 0;
  // Advances the state by the elapsed time; a non-null result is the state to switch to.
  virtual std::shared_ptr<GameState> update(int milliseconds, InputState& input) = 0;

  // Whether the state has asked the main loop to end.
  bool quit_requested() const { return m_quitRequested; }

protected:
  void request_quit() { m_quitRequested = true; }

private:
  bool m_quitRequested = false;
};

} // namespace korv
