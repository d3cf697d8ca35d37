// The menu and loading states drawn in a real window. They read the demo pictures from beside the
// running program, so each test runs in a copy of this test program placed beside a copy of the
// resources, on an X server of its own.
#include "engine/util/exception.h"
#include "engine/util/resource_directories.h"
#include "game/gui/extents.h"
#include "game/gui/screen.h"
#include "game/sound/sound_system.h"
#include "game/states/game_state_load.h"
#include "game/states/game_state_menu.h"
#include "tests/support/process_runner.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace korv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::Colour;

constexpr Colour INK{0x0b, 0x16, 0x20};
constexpr Colour SLATE{0x16, 0x29, 0x3a};
constexpr Colour SLATE_LIGHT{0x23, 0x40, 0x5a};
constexpr Colour AMBER{0xe3, 0xa3, 0x3b};

// The window system and sound libraries keep allocations alive until exit.
constexpr const char* NO_LEAK_CHECK = "detect_leaks=0:abort_on_error=1";

bool beside_resources() { return fs::exists(determine_images_directory() / "loading.png"); }

// Runs the named test in a copy of this program beside a copy of the resources (with the loading
// banner also standing in as the picture of a level named "castle").
void run_in_copy(const std::string& test) {
  test::TempDir dir;
  const fs::path program = dir / "game_gl_tests";
  fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
  fs::copy(test::bin_dir() / "resources", dir / "resources", fs::copy_options::recursive);
  fs::copy_file(dir / "resources/images/loading.png", dir / "resources/images/load-castle.png");
  test::PrivateXServer x(1024, 768);
  test::ChildProcess child({program.string(), "--gtest_filter=" + test},
                           {{"DISPLAY", x.display()}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", NO_LEAK_CHECK}},
                           dir / "out.txt", dir / "err.txt");
  EXPECT_EQ(child.wait_for_exit(120s), 0) << test::read_file(dir / "out.txt") << test::read_file(dir / "err.txt");
}

// An 800 x 600 OpenGL window with the Screen fitted to it.
class Window {
public:
  Window() {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) throw std::runtime_error(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (!SDL_SetVideoMode(800, 600, 32, SDL_OPENGL)) throw std::runtime_error(SDL_GetError());
    glewInit();
    Screen& screen = Screen::instance();
    screen.set_extents(Extents{0, 0, 800, 600});
    screen.fit(*screen.own_extents(), nullptr);
  }
  ~Window() { SDL_Quit(); }

  // Draws the Screen and tells whether the pixel at window coordinates shows the colour. The
  // window lies at the top left of the test's own X server, which a screenshot of its root shows.
  testing::AssertionResult shows(int x, int y, const Colour& c) const {
    Screen::instance().render();
    glFinish();
    const fs::path path = m_dir / "screen.ppm";
    test::run_command("import -window root -depth 8 ppm:" + path.string());
    const test::Screenshot screen(path);
    const std::string text = std::to_string(x) + "," + std::to_string(y) + " is " + test::describe(screen.at(x, y));
    if (screen.shows(x, y, c)) return testing::AssertionSuccess() << text;
    return testing::AssertionFailure() << text;
  }

private:
  test::TempDir m_dir;
};

TEST(MenuStatesTest, MenuButtonsLeadToTheLoadingScreen) {
  if (!beside_resources()) return run_in_copy("MenuStatesTest.MenuButtonsLeadToTheLoadingScreen");

  Window window;
  SoundSystem sound;
  InputState input;
  auto menu = std::make_shared<GameState_Menu>("Main", "/levels/castle/castle.bsp", sound);
  menu->enter();
  EXPECT_EQ(sound.system().sound_count(), 1);
  EXPECT_EQ(sound.system().playing_channel_count(), 1);
  EXPECT_TRUE(window.shows(260, 226, SLATE_LIGHT));
  EXPECT_TRUE(window.shows(225, 290, SLATE));

  // Hover, press and release inside New Game: the update after the release returns the loading state.
  input.set_mouse_position(260, 226);
  EXPECT_EQ(menu->update(16, input), nullptr);
  EXPECT_TRUE(window.shows(260, 226, AMBER));
  input.press_mouse_button(1, 260, 226);
  EXPECT_EQ(menu->update(16, input), nullptr);
  input.release_mouse_button(1);
  const std::shared_ptr<GameState> next = menu->update(16, input);
  ASSERT_NE(std::dynamic_pointer_cast<GameState_Load>(next), nullptr);
  EXPECT_FALSE(menu->quit_requested());

  // Leaving stops and releases the music before the loading screen is entered.
  menu->leave();
  EXPECT_EQ(sound.system().sound_count(), 0);
  EXPECT_EQ(sound.system().playing_channel_count(), 0);
  menu.reset();
  next->enter();
  // The loading banner where the title was, and the level's own picture ("load-castle.png", here
  // the banner again) over the rest.
  EXPECT_TRUE(window.shows(206, 50, INK));
  EXPECT_TRUE(window.shows(60, 110, INK));
  EXPECT_FALSE(window.shows(260, 226, SLATE_LIGHT));
  EXPECT_EQ(next->update(16, input), nullptr);
  EXPECT_THROW(next->update(16, input), Exception);
}

TEST(MenuStatesTest, ExitButtonAsksToQuit) {
  if (!beside_resources()) return run_in_copy("MenuStatesTest.ExitButtonAsksToQuit");

  Window window;
  SoundSystem sound;
  InputState input;
  GameState_Menu menu("Main", "/levels/castle/castle.bsp", sound);
  menu.enter();
  input.set_mouse_position(260, 353);
  menu.update(16, input);
  input.press_mouse_button(1, 260, 353);
  menu.update(16, input);
  EXPECT_FALSE(menu.quit_requested());
  input.release_mouse_button(1);
  EXPECT_EQ(menu.update(16, input), nullptr);
  EXPECT_TRUE(menu.quit_requested());
  menu.leave();
}

TEST(MenuStatesTest, LevelWithoutAPictureShowsTheGeneralOne) {
  if (!beside_resources()) return run_in_copy("MenuStatesTest.LevelWithoutAPictureShowsTheGeneralOne");

  Window window;
  GameState_Load load("/levels/courtyard/courtyard.bsp");
  load.enter();
  // load-missing.png: a teal frame around a slate panel.
  EXPECT_TRUE(window.shows(400, 150, SLATE));
  EXPECT_TRUE(window.shows(206, 50, INK));
}

} // namespace
} // namespace korv
