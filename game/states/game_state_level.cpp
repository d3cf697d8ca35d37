#include "game/states/game_state_level.h"

#include "engine/util/exception.h"

namespace korv {

GameState_Level::GameState_Level(const std::string& levelFile) {
  throw Exception("Level play is not built yet: cannot play the level " + levelFile);
}

void GameState_Level::enter() {}

void GameState_Level::leave() {}

std::shared_ptr<GameState> GameState_Level::update(int, InputState&) { return nullptr; }

} // namespace korv
