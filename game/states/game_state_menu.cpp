/*
 * Runs the start menu. enter places pictures and two buttons on the Screen through menu_layout and
 * starts the "menu" music; leave destroys that sound. The buttons' callbacks only record the next
 * state in m_pending or request a quit. update passes input to the Screen and returns m_pending,
 * which stays null until New Game sets it.
 */
#include "game/states/game_state_menu.h"

#include "engine/util/resource_directories.h"
#include "game/gui/button.h"
#include "game/gui/explicit_layout.h"
#include "game/gui/gui_container.h"
#include "game/gui/picture.h"
#include "game/gui/screen.h"
#include "game/sound/sound_system.h"
#include "game/states/game_state_load.h"
#include "game/states/image_path.h"
#include "game/states/menu_layout.h"

namespace korv {

GameState_Menu::GameState_Menu(const std::string& menuName, const std::string& levelFile, SoundSystem& sound)
    : m_menuName(menuName), m_sound(sound), m_levelFile(levelFile) {}

void GameState_Menu::enter() {
  const std::shared_ptr<GUIContainer<ExplicitLayout>> gui = build_gui(build_buttons());
  Screen& screen = Screen::instance();
  const Extents extents = *screen.own_extents();
  screen.clear();
  screen.add(gui, extents);
  screen.fit(extents, nullptr);

  // The sound is created on every enter and destroyed by the same name on leave, so re-entering
  // the menu registers it afresh.
  m_sound.create_sound("menu", (determine_audio_directory() / "menu.mid").string(), 1.0f, 10000.0f);
  // The returned instance id is not kept; destroy_sound stops the instance by the sound's name.
  m_sound.play_sound("menu");
}

void GameState_Menu::leave() { m_sound.destroy_sound("menu"); }

std::shared_ptr<GameState> GameState_Menu::update(int, InputState& input) {
  // Button callbacks can run from here and set m_pending before it is returned below.
  Screen::instance().handle_input(input);
  return m_pending;
}

std::vector<std::shared_ptr<GUIComponent>> GameState_Menu::build_buttons() {
  // The buttons live on the Screen only while this state is current, so they may call back into it.
  return {std::make_shared<Button>(image_path("buttons-newgame-inactive.png"), image_path("buttons-newgame-active.png"),
                                   [this] { new_game(); }),
          std::make_shared<Button>(image_path("buttons-exitgame-inactive.png"),
                                   image_path("buttons-exitgame-active.png"), [this] { exit_game(); })};
}

std::shared_ptr<GUIContainer<ExplicitLayout>>
GameState_Menu::build_gui(const std::vector<std::shared_ptr<GUIComponent>>& buttons) const {
  const Extents& screen = *Screen::instance().own_extents();
  // One rectangle is asked for per button, so layout.buttons[i] exists for every index used below.
  const MenuLayout layout =
      menu_layout(screen.right - screen.left, screen.bottom - screen.top, static_cast<int>(buttons.size()));
  auto container = std::make_shared<GUIContainer<ExplicitLayout>>();
  for (const MenuPicture& picture : layout.pictures) {
    container->add(std::make_shared<Picture>(image_path(picture.image)), picture.extents);
  }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Buttons are added after the pictures, so they are drawn over the backdrop.
    container->add(buttons[i], layout.buttons[i]);
  }
  return container;
}

// Does not switch states itself; the next update returns this state to the caller.
void GameState_Menu::new_game() { m_pending = std::make_shared<GameState_Load>(m_levelFile); }

void GameState_Menu::exit_game() { request_quit(); }

} // namespace korv
