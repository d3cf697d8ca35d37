/*
 * Shows the loading screen for a level file and then hands over to the level state. enter replaces
 * the Screen's contents with a banner and the level's own picture, chosen by level_name_of. update
 * returns null on its first call and constructs GameState_Level, which reads the level, on every
 * later call.
 */
#include "game/states/game_state_load.h"

#include "engine/util/exception.h"
#include "game/gui/explicit_layout.h"
#include "game/gui/gui_container.h"
#include "game/gui/picture.h"
#include "game/gui/screen.h"
#include "game/states/game_state_level.h"
#include "game/states/image_path.h"

namespace korv {

std::string level_name_of(const std::string& levelFile) {
  // For example, "maps/castle.bsp" gives "castle". The extension is not checked, so "castle" with
  // no directory and no extension gives "ca".
  const std::size_t separator = levelFile.find_last_of("/\\");
  const std::string fileName = separator == std::string::npos ? levelFile : levelFile.substr(separator + 1);
  // Names of fewer than four characters, such as "a.b" or the empty string, are returned as they
  // are.
  if (fileName.size() < 4) return fileName;
  return fileName.substr(0, fileName.size() - 4);
}

GameState_Load::GameState_Load(const std::string& levelFile) : m_levelFile(levelFile) {}

void GameState_Load::enter() {
  const std::shared_ptr<GUIContainer<ExplicitLayout>> display = build_display();
  Screen& screen = Screen::instance();
  const Extents extents = *screen.own_extents();
  screen.clear();
  screen.add(display, extents);
  screen.fit(extents, nullptr);
}

void GameState_Load::leave() {}

std::shared_ptr<GameState> GameState_Load::update(int, InputState&) {
  if (m_firstUpdate) {
    m_firstUpdate = false;
    return nullptr;
  }
  // Construction reads the whole level here, and any failure propagates out of update.
  return std::make_shared<GameState_Level>(m_levelFile);
}

std::shared_ptr<GUIContainer<ExplicitLayout>> GameState_Load::build_display() const {
  auto container = std::make_shared<GUIContainer<ExplicitLayout>>();
  const Extents& screen = *Screen::instance().own_extents();
  const int width = screen.right - screen.left;
  const int height = screen.bottom - screen.top;

  container->add(std::make_shared<Picture>(image_path("loading.png")), Extents{width / 4, 0, 3 * width / 4, width / 8});

  // A level without a picture of its own shows the general one; any other failure (a picture that
  // does not decode or has the wrong sizes) is reported.
  std::shared_ptr<Picture> levelPicture;
  try {
    // The picture is looked up by name, for example "load-castle.png" for "maps/castle.bsp".
    levelPicture = std::make_shared<Picture>(image_path("load-" + level_name_of(m_levelFile) + ".png"));
  } catch (const FileNotFoundException&) {
    // Only a missing file falls back to the general picture; the title picture above has no such
    // fallback.
    levelPicture = std::make_shared<Picture>(image_path("load-missing.png"));
  }
  container->add(levelPicture, Extents{50, width / 8, width - 50, height - 50});
  return container;
}

} // namespace korv
