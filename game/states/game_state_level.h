// The state in which a level is played.
#pragma once

#include "game/app/game_state.h"

#include <string>

namespace korv {

// Plays the level of a level file. Level play is not part of the game yet: constructing the state
// fails with an Exception saying so, which ends the game as a level that fails to load does.
class GameState_Level : public GameState {
public:
  explicit GameState_Level(const std::string& levelFile);

  void enter() override;
  void leave() override;
  std::shared_ptr<GameState> update(int milliseconds, InputState& input) override;
};

} // namespace korv
