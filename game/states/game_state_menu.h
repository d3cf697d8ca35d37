// The start menu: the game's first state.
#pragma once

#include "game/app/game_state.h"

#include <memory>
#include <string>
#include <vector>

namespace korv {

class GUIComponent;
class ExplicitLayout;
template <typename Layout> class GUIContainer;
class SoundSystem;

// Pictures, a New Game and an Exit button, and looping music. New Game switches to the loading
// state of the level file; Exit ends the game.
class GameState_Menu : public GameState {
public:
  GameState_Menu(const std::string& menuName, const std::string& levelFile, SoundSystem& sound);

  void enter() override;
  void leave() override;
  std::shared_ptr<GameState> update(int milliseconds, InputState& input) override;

private:
  std::vector<std::shared_ptr<GUIComponent>> build_buttons();
  std::shared_ptr<GUIContainer<ExplicitLayout>>
  build_gui(const std::vector<std::shared_ptr<GUIComponent>>& buttons) const;
  void new_game();
  void exit_game();

  // Carried for the menu's identity ("Main"); nothing reads it.
  std::string m_menuName;
  std::shared_ptr<GameState> m_pending;
  SoundSystem& m_sound;
  std::string m_levelFile;
};

} // namespace korv
