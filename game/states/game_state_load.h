// The loading screen shown while a level is read.
#pragma once

#include "game/app/game_state.h"

#include <memory>
#include <string>

namespace korv {

class ExplicitLayout;
template <typename Layout> class GUIContainer;

// The level's name as a level file path gives it: the file name after the last '/' or '\' without
// its last four characters (the ".bsp" extension); a file name shorter than that is kept whole.
std::string level_name_of(const std::string& levelFile);

// Shows the loading banner and the level's picture, then makes the level state. The level is read
// when the level state is constructed, in the second update: by then the loading screen has been
// drawn twice (every frame draws before it updates).
class GameState_Load : public GameState {
public:
  explicit GameState_Load(const std::string& levelFile);

  void enter() override;
  void leave() override;
  std::shared_ptr<GameState> update(int milliseconds, InputState& input) override;

private:
  std::shared_ptr<GUIContainer<ExplicitLayout>> build_display() const;

  std::string m_levelFile;
  bool m_firstUpdate = true;
};

} // namespace korv
