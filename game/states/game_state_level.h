// The state in which a level is played.
#pragma once

#include "game/app/game_state.h"
#include "game/gui/explicit_layout.h"
#include "game/gui/gui_container.h"

#include <memory>
#include <string>

namespace korv {

class Level;

// Plays a level: each update runs one step of the world (yokes and their commands, gravity and
// movement, physics, animation, activation under the player's view, the object queues and the time
// message). The player is object 0. Escape asks to quit; G toggles the mouse grab.
class GameState_Level : public GameState {
public:
  // Loads the level file with its geometry renderer (needs the game's OpenGL context), then checks
  // its objects as the other constructor does; any failure propagates.
  explicit GameState_Level(const std::string& levelFile);
  // Plays a level already loaded. Refuses, with an Exception naming the object and the component,
  // a level whose player lacks an Orientation or Simulation component, a member of "Moveables"
  // lacking a Movement or Simulation component, or a member of "Activatables" lacking a ModelRender
  // or Simulation component.
  explicit GameState_Level(std::shared_ptr<Level> level);

  // Discards pending events, shows the title, the 3D view and the heads-up display, and captures
  // the mouse.
  void enter() override;
  // Releases the mouse.
  void leave() override;
  // One step of the world; always null (the game ends by the quit request).
  std::shared_ptr<GameState> update(int milliseconds, InputState& input) override;

  const std::shared_ptr<Level>& level() const { return m_level; }
  bool input_grabbed() const { return m_inputGrabbed; }

private:
  std::shared_ptr<GUIContainer<ExplicitLayout>> build_display() const;
  void toggle_grab();
  void update_yokes(int milliseconds, const InputState& input);
  void update_physics(int milliseconds);
  void update_moveables(int milliseconds);
  void update_animations(int milliseconds);
  void update_activatables(InputState& input);

  std::shared_ptr<Level> m_level;
  bool m_inputGrabbed = false;
};

// Throws the refusal of the level state's constructor when the level's objects do not have the
// components that playing it reads.
void check_level_objects(const Level& level);

} // namespace korv
