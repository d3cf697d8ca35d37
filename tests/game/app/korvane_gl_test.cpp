// The game program end to end: started from a copy of it and its resources on an X server of the
// test's own, driven with xdotool and looked at through screenshots.
#include "tests/support/process_runner.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace korv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Colour;
using test::Screenshot;

// The demo pictures' palette, as the screenshots show it.
constexpr Colour BLACK{0, 0, 0};
constexpr Colour INK{0x0b, 0x16, 0x20};
constexpr Colour SLATE{0x16, 0x29, 0x3a};
constexpr Colour SLATE_LIGHT{0x23, 0x40, 0x5a};
constexpr Colour AMBER{0xe3, 0xa3, 0x3b};

// A copy of the game program with its resources in a temporary folder; tests change the copy.
class GameCopy {
public:
  GameCopy() {
    fs::copy_file(test::bin_dir() / "korvane", program());
    fs::permissions(program(), fs::perms::owner_all, fs::perm_options::add);
    fs::copy(test::bin_dir() / "resources", m_dir / "resources", fs::copy_options::recursive);
  }

  fs::path program() const { return m_dir / "korvane"; }
  fs::path resource(const std::string& relative) const { return m_dir / "resources" / relative; }
  fs::path file(const std::string& name) const { return m_dir / name; }

private:
  test::TempDir m_dir;
};

// The game running on its own X server.
class RunningGame {
public:
  explicit RunningGame(const GameCopy& copy, std::map<std::string, std::string> env = {})
      : m_copy(copy), m_x(1024, 768) {
    m_game = std::make_unique<test::ChildProcess>(std::vector<std::string>{copy.program().string()},
                                                  with_display(std::move(env)), copy.file("stdout.txt"),
                                                  copy.file("stderr.txt"));
  }

  test::ChildProcess& process() { return *m_game; }

  // Runs an X client (xdotool, import) against the game's server.
  std::string x(const std::string& command) const {
    return test::run_command("DISPLAY=" + m_x.display() + " timeout 30 " + command);
  }

  // The id of the game's window, once it is there; empty when it has not appeared in time or the
  // game has ended.
  std::string window() {
    if (m_window.empty()) {
      m_window = find_window();
      // The pointer starts in the middle of the server's screen, over the Exit button: move it to
      // a bare part of the window.
      if (!m_window.empty()) x("xdotool mousemove --window " + m_window + " 400 500");
    }
    return m_window;
  }

  Screenshot screenshot() const {
    const fs::path path = m_copy.file("screen.ppm");
    x("import -window " + m_window + " -depth 8 ppm:" + path.string());
    return Screenshot(path);
  }

  // Takes screenshots until one satisfies the check (the game redraws every frame).
  bool wait_for_screen(const std::function<bool(const Screenshot&)>& check) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (check(screenshot())) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  std::string out() const { return test::read_file(m_copy.file("stdout.txt")); }
  std::string err() const { return test::read_file(m_copy.file("stderr.txt")); }

private:
  // Searches until the window shows. A search fails while no window matches, and also when a
  // window it looks at goes away meanwhile (an X "BadWindow" error), as the window system's own
  // short-lived windows do while the game starts: either way it is tried again.
  std::string find_window() {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline && m_game->running()) {
      try {
        std::istringstream ids(x("xdotool search --onlyvisible --name '^Korvane$' 2>/dev/null"));
        std::string id;
        if (ids >> id) return id;
      } catch (const std::runtime_error&) {
      }
      std::this_thread::sleep_for(50ms);
    }
    return "";
  }

  std::map<std::string, std::string> with_display(std::map<std::string, std::string> env) const {
    env.emplace("DISPLAY", m_x.display());
    env.emplace("SDL_AUDIODRIVER", "dummy");
    // The game ends through exit() with its objects alive, and the window system and sound
    // libraries keep allocations until then.
    env.emplace("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
    return env;
  }

  const GameCopy& m_copy;
  test::PrivateXServer m_x;
  std::unique_ptr<test::ChildProcess> m_game;
  std::string m_window;
};

// Centre-left points of the two buttons on an 800 x 600 screen, clear of their captions.
constexpr int BUTTON_X = 260;
constexpr int NEW_GAME_Y = 226;
constexpr int EXIT_Y = 353;

bool menu_shown(const Screenshot& s) {
  return s.shows(BUTTON_X, NEW_GAME_Y, SLATE_LIGHT) && s.shows(BUTTON_X, EXIT_Y, SLATE_LIGHT);
}

void hover(RunningGame& game, int x, int y) {
  game.x("xdotool mousemove --window " + game.window() + " " + std::to_string(x) + " " + std::to_string(y));
}

// Presses and releases the left button where the pointer is, at once: the release comes within the
// frame of the press, as a touchpad's tap or a synthetic click does.
void click(RunningGame& game) { game.x("xdotool click 1"); }

// Presses the left button where the pointer is and releases it a few frames later.
void hold_and_release(RunningGame& game) {
  game.x("xdotool mousedown 1");
  std::this_thread::sleep_for(300ms);
  game.x("xdotool mouseup 1");
}

TEST(KorvaneTest, ShowsTheMenuAndItsButtonsAnswerThePointer) {
  GameCopy copy;
  RunningGame game(copy);
  const std::string window = game.window();
  ASSERT_FALSE(window.empty()) << game.out() << game.err();
  EXPECT_EQ(game.x("xdotool getwindowname " + window), "Korvane\n");

  ASSERT_TRUE(game.wait_for_screen(menu_shown)) << game.out() << game.err();
  const Screenshot menu = game.screenshot();
  ASSERT_EQ(menu.width(), 800);
  ASSERT_EQ(menu.height(), 600);
  struct Point {
    std::string what;
    int x;
    int y;
    Colour colour;
  };
  const std::vector<Point> points = {
      {"title, left of the name", 206, 50, INK},
      {"crest, left", 77, 23, SLATE_LIGHT},
      {"crest, right", 677, 23, SLATE_LIGHT},
      {"backdrop, left of the buttons", 225, 290, SLATE},
      {"left-hand figure's cloak", 99, 320, SLATE_LIGHT},
      {"left-hand figure's belt", 99, 278, AMBER},
      {"right-hand figure's cloak", 700, 320, SLATE_LIGHT},
      {"right-hand figure's belt", 700, 278, AMBER},
      {"credits strip", 5, 590, INK},
      {"cleared screen between backdrop and credits", 400, 500, BLACK},
      {"cleared screen beside the title", 175, 50, BLACK},
  };
  for (const Point& p : points) {
    EXPECT_TRUE(menu.shows(p.x, p.y, p.colour))
        << p.what << " at " << p.x << "," << p.y << " is " << test::describe(menu.at(p.x, p.y)) << ", not "
        << test::describe(p.colour);
  }

  // The pointer over a button turns its face amber; moving on turns it back.
  hover(game, BUTTON_X, NEW_GAME_Y);
  EXPECT_TRUE(game.wait_for_screen([](const Screenshot& s) {
    return s.shows(BUTTON_X, NEW_GAME_Y, AMBER) && s.shows(BUTTON_X, EXIT_Y, SLATE_LIGHT);
  }));
  hover(game, BUTTON_X, EXIT_Y);
  EXPECT_TRUE(game.wait_for_screen([](const Screenshot& s) {
    return s.shows(BUTTON_X, NEW_GAME_Y, SLATE_LIGHT) && s.shows(BUTTON_X, EXIT_Y, AMBER);
  }));
  EXPECT_TRUE(game.process().running());
}

TEST(KorvaneTest, ExitEndsTheGameWithStatusZero) {
  GameCopy copy;
  RunningGame game(copy);
  ASSERT_FALSE(game.window().empty()) << game.out() << game.err();
  ASSERT_TRUE(game.wait_for_screen(menu_shown));
  hover(game, BUTTON_X, EXIT_Y);
  ASSERT_TRUE(game.wait_for_screen([](const Screenshot& s) { return s.shows(BUTTON_X, EXIT_Y, AMBER); }));
  click(game);
  EXPECT_EQ(game.process().wait_for_exit(30s), 0);
  EXPECT_EQ(game.out(), "");
  EXPECT_EQ(game.err(), "");
}

// From the menu to the level.
void start_new_game(RunningGame& game) {
  ASSERT_FALSE(game.window().empty()) << game.out() << game.err();
  ASSERT_TRUE(game.wait_for_screen(menu_shown));
  hover(game, BUTTON_X, NEW_GAME_Y);
  ASSERT_TRUE(game.wait_for_screen([](const Screenshot& s) { return s.shows(BUTTON_X, NEW_GAME_Y, AMBER); }));
  hold_and_release(game);
}

constexpr Colour RED{255, 0, 0};
constexpr Colour WHITE{255, 255, 255};

// The level's display on an 800 x 600 window: the title at the top, the 3D view framed in white
// from (50, 100) to (750, 550), the health bar (full) at the top left of the view and the
// ammunition count at its bottom left.
bool level_shown(const Screenshot& s) {
  const bool title = s.shows(210, 10, INK) && s.shows(400, 50, Colour{0xf2, 0xe8, 0xd2});
  const bool frame = s.shows(50, 300, WHITE) && s.shows(749, 300, WHITE);
  const bool health = s.shows(70, 130, WHITE) && s.shows(150, 130, RED) && s.shows(349, 130, RED);
  int text = 0;
  for (int y = 495; y < 540; ++y)
    for (int x = 60; x < 200; ++x)
      text += s.shows(x, y, WHITE);
  return title && frame && health && text > 50;
}

// How many of a grid of points over the 3D view differ between the two screenshots.
int view_changes(const Screenshot& a, const Screenshot& b) {
  int changed = 0;
  for (int y = 160; y < 480; y += 10)
    for (int x = 400; x < 740; x += 10)
      changed += !b.shows(x, y, a.at(x, y));
  return changed;
}

// How many points of the ammunition count's line differ between the two screenshots.
int text_changes(const Screenshot& a, const Screenshot& b) {
  int changed = 0;
  for (int y = 495; y < 540; ++y)
    for (int x = 60; x < 200; ++x)
      changed += !b.shows(x, y, a.at(x, y));
  return changed;
}

TEST(KorvaneTest, NewGamePlaysTheDemoLevel) {
  GameCopy copy;
  RunningGame game(copy);
  start_new_game(game);
  ASSERT_TRUE(game.wait_for_screen(level_shown)) << game.err();

  // Holding the forward key walks the player: the view changes.
  std::this_thread::sleep_for(500ms);
  const Screenshot before = game.screenshot();
  game.x("xdotool keydown w");
  std::this_thread::sleep_for(700ms);
  game.x("xdotool keyup w");
  std::this_thread::sleep_for(300ms);
  const Screenshot after = game.screenshot();
  EXPECT_GT(view_changes(before, after), 50);
  EXPECT_TRUE(level_shown(after));

  // A click fires the blaster: the ammunition count goes down, the bolt is drawn and the game goes
  // on.
  click(game);
  EXPECT_TRUE(game.wait_for_screen([&](const Screenshot& s) { return level_shown(s) && text_changes(after, s) > 20; }))
      << game.err();
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(game.process().running()) << game.err();
  EXPECT_TRUE(level_shown(game.screenshot()));

  game.x("xdotool key Escape");
  EXPECT_EQ(game.process().wait_for_exit(30s), 0);
  EXPECT_EQ(game.out(), "");
  EXPECT_EQ(game.err(), "");
}

// A level file that cannot be loaded ends the game from the loading state with its message.
TEST(KorvaneTest, ABrokenLevelEndsWithStatusOne) {
  struct Case {
    std::string name;
    std::function<std::string(const std::string&)> damage;
    std::function<std::string(const std::string& path)> message;
  };
  const auto replaced = [](const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("no " + from + " in the demo level");
    return text.substr(0, at) + to + text.substr(at + from.size());
  };
  const std::vector<Case> cases = {
      {"a bad first line", [&](const std::string& t) { return replaced(t, "KBSPL\n", "KBSPX\n"); },
       [](const std::string& path) { return path + " is not a valid level file"; }},
      {"a file that ends within a section",
       [&](const std::string& t) {
         return t.substr(0, t.find("ModelNames\n") + std::string("ModelNames\n{\nblaster\n").size());
       },
       [](const std::string&) { return std::string("Unexpected EOF whilst trying to read model name"); }},
      {"a model name that leaves its folder",
       [&](const std::string& t) { return replaced(t, "\nmedkit\n", "\n../medkit\n"); },
       [](const std::string&) {
         return std::string("Resource name must not leave its directory: ../medkit.material");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCopy copy;
    const fs::path file = copy.resource("levels/courtyard/courtyard.bsp");
    test::write_file(file, c.damage(test::read_file(file)));
    RunningGame game(copy);
    start_new_game(game);
    EXPECT_EQ(game.process().wait_for_exit(30s), 1);
    EXPECT_EQ(game.out(), "");
    EXPECT_EQ(game.err(), "Error: " + c.message(fs::canonical(file).string()) + "\n");
  }
}

// A guard's script that never returns ends the game at the level's first frame, with a message
// naming the script and the function, instead of freezing it for good.
TEST(KorvaneTest, AGuardScriptThatNeverReturnsEndsTheGameWithStatusOne) {
  struct Case {
    std::string name;
    std::string process;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"an endless loop", "void process(ScriptYoke @y) { while (true) {} }\n", "ran for more than 1000 ms"},
      {"an endless recursion", "void down() { down(); }\nvoid process(ScriptYoke @y) { down(); }\n",
       "nested its calls deeper than 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCopy copy;
    const fs::path script = copy.resource("scripts/patrol.as");
    test::write_file(script, "void init(ScriptYoke @y) {}\n" + c.process);
    RunningGame game(copy);
    start_new_game(game);
    EXPECT_EQ(game.process().wait_for_exit(30s), 1);
    EXPECT_EQ(game.out(), "");
    EXPECT_EQ(game.err(), "Error: The script function void process(ScriptYoke @) of " + fs::canonical(script).string() +
                              " " + c.why + " and was aborted\n");
  }
}

TEST(KorvaneTest, StartUpFailuresEndWithStatusOne) {
  const std::string configFailure = "Error: Could not load configuration options - check the config.as script for "
                                    "problems\n";
  // The expected output of a copy: most are fixed texts, some name a file of the copy.
  using Expected = std::function<std::string(const GameCopy&)>;
  const auto text = [](const std::string& t) -> Expected { return [t](const GameCopy&) { return t; }; };
  struct Case {
    std::string name;
    std::function<void(const GameCopy&)> damage;
    std::map<std::string, std::string> env;
    // The whole standard output, or its last line when the engine's messages come first.
    Expected lastLine;
    bool exact;
  };
  const std::vector<Case> cases = {
      {"missing config.as",
       [](const GameCopy& c) { fs::remove(c.resource("scripts/config.as")); },
       {},
       text(configFailure),
       false},
      {"config.as that does not compile",
       [](const GameCopy& c) { test::write_file(c.resource("scripts/config.as"), "int width = ;\n"); },
       {},
       text(configFailure),
       false},
      {"a missing global",
       [](const GameCopy& c) {
         test::write_file(c.resource("scripts/config.as"),
                          "int width = 800;\nint height = 600;\nbool fullScreen = false;\nstring levelName = \"x\";\n");
       },
       {},
       text("Error: Could not find global variable with declaration string profile\n"),
       true},
      {"a global of another type",
       [](const GameCopy& c) {
         test::write_file(c.resource("scripts/config.as"),
                          "int width = 800;\nint height = 600;\nint fullScreen = 0;\nstring levelName = \"x\";\n"
                          "string profile = \"p\";\n");
       },
       {},
       text("Error: Could not find global variable with declaration bool fullScreen\n"),
       true},
      {"a level name that leaves the levels directory",
       [](const GameCopy& c) {
         test::write_file(c.resource("scripts/config.as"),
                          "int width = 800;\nint height = 600;\nbool fullScreen = false;\nstring levelName = \"..\";\n"
                          "string profile = \"p\";\n");
       },
       {},
       text("Error: Resource name must not leave its directory: ../...bsp\n"),
       true},
      {"a missing menu picture",
       [](const GameCopy& c) { fs::remove(c.resource("images/menu-crest.png")); },
       {},
       [](const GameCopy& c) {
         return "Error: File Not Found: " + fs::canonical(c.resource("images")).string() + "/menu-crest.png. \n";
       },
       true},
      {"a failing video driver", [](const GameCopy&) {}, {{"SDL_VIDEODRIVER", "no-such-driver"}}, text(""), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCopy copy;
    c.damage(copy);
    const std::string expected = c.lastLine(copy);
    RunningGame game(copy, c.env);
    ASSERT_EQ(game.process().wait_for_exit(60s), 1);
    const std::string out = game.out();
    if (c.exact) {
      EXPECT_EQ(out, expected);
    } else {
      // The script engine's messages come first, each naming the script file.
      ASSERT_GE(out.size(), expected.size());
      EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
      EXPECT_NE(out.find("config.as"), std::string::npos) << out;
      EXPECT_NE(out.find(" : ERR : "), std::string::npos) << out;
    }
    EXPECT_EQ(game.err(), "");
  }
}

} // namespace
} // namespace korv
