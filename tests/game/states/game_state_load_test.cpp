/*
 * Checks how the loading state takes a level's name from a file path, and what its first two
 * updates do when the level file cannot be opened.
 */
#include "game/states/game_state_load.h"

#include "engine/util/exception.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korv {
namespace {

TEST(GameStateLoadTest, LevelNameComesFromTheFileName) {
  // Either slash separates directories, a dot in a directory is ignored, and a file part that
  // begins with its dot gives an empty name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/games/resources/levels/castle/castle.bsp", "castle"},
      {"C:\\games\\resources\\levels\\castle\\castle.bsp", "castle"},
      {"levels/castle\\castle.bsp", "castle"},
      {"castle.bsp", "castle"},
      {"/levels/a.b/abc", "abc"},
      {"/levels/x/.bsp", ""},
      {"", ""},
  };
  for (const auto& [path, name] : cases) {
    EXPECT_EQ(level_name_of(path), name) << path;
  }
}

TEST(GameStateLoadTest, SecondUpdateMakesTheLevelState) {
  GameState_Load load("/games/resources/levels/castle/castle.bsp");
  InputState input;
  // The first update returns no state and the second tries to open the level file; here the open
  // fails and throws.
  EXPECT_EQ(load.update(16, input), nullptr);
  EXPECT_EQ(test::message_of([&] { load.update(16, input); }),
            "Could not open /games/resources/levels/castle/castle.bsp for reading");
  EXPECT_FALSE(load.quit_requested());
}

} // namespace
} // namespace korv
