#include "game/app/game.h"

#include "game/sound/sound_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace korv {
namespace {

// The sound system is a member, built before the constructor's body runs: its failure must still
// end the start-up through the reported exit (status 1 and the message), not escape the constructor.
TEST(GameDeathTest, SoundSystemFailureEndsStartUpWithItsMessage) {
  EXPECT_EXIT(
      {
        // The message goes to standard output; the death test reads standard error.
        dup2(2, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Holding the audio output makes the game's own sound system fail to initialise.
        SoundSystem holder;
        Game game;
      },
      testing::ExitedWithCode(1), "^Error: The audio output belongs to another sound system\\.\n$");
}

} // namespace
} // namespace korv
