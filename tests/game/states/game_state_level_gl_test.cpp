// The level state on the demo level, loaded as the game loads it but played without drawing: one
// step of the world per update. Loading needs OpenGL for the models' textures.
#include "game/states/game_state_level.h"

#include "engine/util/exception.h"
#include "engine/util/properties.h"
#include "engine/util/resource_directories.h"
#include "game/components/render_components.h"
#include "game/gui/screen.h"
#include "game/hud/hud_viewer.h"
#include "game/level/camera.h"
#include "game/level/level.h"
#include "game/level/level_loader.h"
#include "game/level/level_viewer.h"
#include "tests/game/gl_test_window.h"
#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/interfaces/icmp_projectile.h"
#include "world/objects/object_manager.h"
#include "world/yokes/cmp_parvus_script_yoke.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace korv {
namespace {

namespace fs = std::filesystem;

// The demo level loaded without a renderer. Its guard's script and the demo key bindings are
// copied into folders of this process's own below the scripts and profiles directories, and the
// level and the configuration name them there, so that tests running side by side never share a
// file.
class DemoLevel {
public:
  DemoLevel() {
    test::open_gl_test_window();
    const fs::path resources = test::bin_dir() / "resources";
    fs::create_directories(m_scripts);
    fs::copy_file(resources / "scripts" / "patrol.as", m_scripts / "patrol.as", fs::copy_options::overwrite_existing);
    fs::create_directories(m_profile);
    fs::copy_file(resources / "profiles" / "default" / "binding.xml", m_profile / "binding.xml",
                  fs::copy_options::overwrite_existing);
    configuration_options().set<std::string>("profile", m_folderName);
    std::string text = test::read_file(resources / "levels" / "courtyard" / "courtyard.bsp");
    const std::string script = "Script = \"patrol\"";
    const std::size_t at = text.rfind(script);
    if (at == std::string::npos) throw Exception("The demo level has no patrolling guard");
    text.replace(at, script.size(), "Script = \"" + m_folderName + "/patrol\"");
    test::write_file(m_dir / "courtyard.bsp", text);

    register_render_component_loaders();
    LevelLoadSettings settings;
    settings.settingsDirectory = resources / "settings";
    settings.modelsDirectory = resources / "models";
    settings.spritesDirectory = resources / "sprites";
    level = load_level((m_dir / "courtyard.bsp").string(), settings);
  }
  ~DemoLevel() {
    fs::remove_all(m_scripts);
    fs::remove_all(m_profile);
  }

  // The objects driven by a script.
  std::vector<ObjectID> guards() const {
    std::vector<ObjectID> ids;
    for (const ObjectID id : level->object_manager()->group("Yokeables"))
      if (level->object_manager()->get_component<CmpParvusScriptYoke>(id)) ids.push_back(id);
    return ids;
  }

  Vector3d position(ObjectID id) const {
    return level->object_manager()->get_component<ICmpSimulation>(id)->position();
  }

  std::shared_ptr<Level> level;

private:
  const std::string m_folderName = "level_state_test_" + std::to_string(::getpid());
  const fs::path m_scripts = determine_scripts_directory() / m_folderName;
  const fs::path m_profile = determine_profiles_directory() / m_folderName;
  test::TempDir m_dir;
};

TEST(GameStateLevelTest, TheDemoLevelPlaysWithoutAWindow) {
  DemoLevel demo;
  GameState_Level state(demo.level);
  const std::vector<ObjectID> guards = demo.guards();
  ASSERT_EQ(guards.size(), 1u);
  const ObjectID guard = guards[0];
  const Vector3d guardStart = demo.position(guard);
  const Vector3d playerStart = demo.position(ObjectID(0));
  EXPECT_EQ(ammo_text(*demo.level->object_manager()), "Ammo: 20");

  InputState input;
  ASSERT_EQ(test::message_of([&] {
              for (int frame = 0; frame < 150; ++frame)
                if (state.update(16, input)) throw Exception("The level state switched");
            }),
            "no exception");
  EXPECT_FALSE(state.quit_requested());

  // The guard walks its route; the player, left alone, stands where it was on the floor.
  EXPECT_GT(distance(demo.position(guard), guardStart), 1.0);
  EXPECT_LT(distance(demo.position(ObjectID(0)), playerStart), 0.05);

  // Holding the forward key walks the player.
  input.press_key(SDLK_w);
  for (int frame = 0; frame < 30; ++frame)
    state.update(16, input);
  EXPECT_GT(distance(demo.position(ObjectID(0)), playerStart), 0.5);
  EXPECT_NEAR(demo.position(ObjectID(0)).z, playerStart.z, 0.05);
}

TEST(GameStateLevelTest, EscapeQuitsBeforeAnythingElseRuns) {
  DemoLevel demo;
  GameState_Level state(demo.level);
  const ObjectID guard = demo.guards().at(0);
  const Vector3d guardStart = demo.position(guard);
  InputState input;
  input.press_key(SDLK_ESCAPE);
  input.press_key(SDLK_g);
  EXPECT_EQ(state.update(16, input), nullptr);
  EXPECT_TRUE(state.quit_requested());
  // No yoke ran (the guard's script is built at its first yoked frame), nothing moved, and G was
  // not consumed.
  EXPECT_FALSE(demo.level->object_manager()->get_component<CmpParvusScriptYoke>(guard)->yoke());
  EXPECT_EQ(distance(demo.position(guard), guardStart), 0);
  EXPECT_TRUE(input.key_down(SDLK_g));
  EXPECT_FALSE(state.input_grabbed());
}

TEST(GameStateLevelTest, HoldingGTogglesTheGrabOnce) {
  DemoLevel demo;
  GameState_Level state(demo.level);
  InputState input;
  EXPECT_FALSE(state.input_grabbed());
  input.press_key(SDLK_g);
  ASSERT_EQ(test::message_of([&] { state.update(16, input); }), "no exception");
  EXPECT_TRUE(state.input_grabbed());
  EXPECT_FALSE(input.key_down(SDLK_g));
  state.update(16, input);
  EXPECT_TRUE(state.input_grabbed());
  input.press_key(SDLK_g);
  state.update(16, input);
  EXPECT_FALSE(state.input_grabbed());
}

TEST(GameStateLevelTest, ARightClickPicksUpWhatThePlayerLooksAtInReach) {
  DemoLevel demo;
  GameState_Level state(demo.level);
  ObjectManager& objects = *demo.level->object_manager();
  InputState input;
  state.update(16, input);

  // The player stands beside an item and looks down at it, then clicks.
  const auto face = [&](const Vector3d& from, const Vector3d& target) {
    objects.get_component<ICmpSimulation>(ObjectID(0))->set_position(from);
    objects.get_component<ICmpOrientation>(ObjectID(0))->nuv_axes()->set_look(target - from);
    input.press_mouse_button(3, 0, 0);
    ASSERT_EQ(test::message_of([&] { state.update(16, input); }), "no exception");
    EXPECT_FALSE(input.mouse_button_down(3));
  };

  // The medkit on the lower floor goes into the player's inventory.
  const ObjectID medkit(3);
  ASSERT_TRUE(objects.get_component<ICmpOwnable>(medkit));
  face(Vector3d(7.5, 9, 0.9), objects.get_component<ICmpSimulation>(medkit)->position());
  EXPECT_EQ(objects.get_component<ICmpOwnable>(medkit)->owner(), ObjectID(0));

  // The ammunition on the upper floor is added to the player's and used up.
  EXPECT_EQ(ammo_text(objects), "Ammo: 20");
  const ObjectID ammunition(4);
  face(Vector3d(25.5, 12, 1.9), objects.get_component<ICmpSimulation>(ammunition)->position());
  EXPECT_EQ(ammo_text(objects), "Ammo: 30");
}

// The level drawn as the level state shows it: the 3D view through the player's eyes (with the held
// blaster and the crosshair) and the heads-up display over it.
class DemoView {
public:
  explicit DemoView(const std::shared_ptr<Level>& level)
      : m_viewer(level, std::make_shared<FirstPersonCamera>(ObjectID(0), level->object_manager())), m_hud(level) {
    Screen& screen = Screen::instance();
    screen.set_extents(Extents{0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT});
    screen.fit(*screen.own_extents(), nullptr);
    const Extents view{50, 100, 750, 550};
    m_viewer.fit(view, nullptr);
    m_hud.fit(view, nullptr);
  }

  void render() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_viewer.render();
    m_hud.render();
  }

private:
  LevelViewer m_viewer;
  HUDViewer m_hud;
};

// The projectiles in the world.
std::vector<ObjectID> projectiles(const ObjectManager& objects) {
  std::vector<ObjectID> ids;
  for (int id = 0; id < 256; ++id) {
    if (objects.object_exists(ObjectID(id)) && objects.get_component<ICmpProjectile>(ObjectID(id))) {
      ids.push_back(ObjectID(id));
    }
  }
  return ids;
}

// The angle in degrees between two directions.
double degrees_between(const Vector3d& a, const Vector3d& b) {
  const double c = dot(a, b) / (a.length() * b.length());
  return std::acos(std::clamp(c, -1.0, 1.0)) * 180 / 3.141592653589793;
}

// The player's first minute: aimed level, 30 degrees down and 30 degrees up, the left button fires
// the blaster for one update; every frame is drawn as the game draws it, the bolt included. Each
// shot makes one bolt that flies where the crosshair points and spends one round.
TEST(GameStateLevelTest, FiringMakesABoltThatFliesWhereTheCrosshairPoints) {
  DemoLevel demo;
  GameState_Level state(demo.level);
  ObjectManager& objects = *demo.level->object_manager();
  DemoView view(demo.level);
  InputState input;
  const auto frames = [&](int count) {
    return test::message_of([&] {
      for (int frame = 0; frame < count; ++frame) {
        view.render();
        state.update(16, input);
      }
    });
  };
  ASSERT_EQ(frames(5), "no exception");

  Vector3d heading = objects.get_component<ICmpOrientation>(ObjectID(0))->nuv_axes()->n();
  heading.z = 0;
  heading.normalize();
  struct Case {
    std::string name;
    double pitchDegrees;
    std::string ammo;
  };
  const std::vector<Case> cases = {
      {"level", 0, "Ammo: 19"}, {"30 degrees down", -30, "Ammo: 18"}, {"30 degrees up", 30, "Ammo: 17"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double pitch = c.pitchDegrees * 3.141592653589793 / 180;
    const Vector3d look(heading.x * std::cos(pitch), heading.y * std::cos(pitch), std::sin(pitch));
    objects.get_component<ICmpOrientation>(ObjectID(0))->nuv_axes()->set_look(look);
    // One frame for the arm to follow the look, then the shot: the left button held for a frame.
    ASSERT_EQ(frames(1), "no exception");
    const std::vector<ObjectID> before = projectiles(objects);
    input.press_mouse_button(1, 400, 300);
    ASSERT_EQ(frames(1), "no exception");
    input.release_mouse_button(1);
    std::vector<ObjectID> made = projectiles(objects);
    for (const ObjectID id : before)
      made.erase(std::remove(made.begin(), made.end(), id), made.end());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(ammo_text(objects), c.ammo);

    const Vector3d velocity = objects.get_component<ICmpSimulation>(made[0])->velocity();
    EXPECT_NEAR(velocity.length(), 20, 1e-6);
    const double error = degrees_between(velocity, look);
    // The figure goes into the test report (--gtest_output=xml).
    RecordProperty("degrees off the crosshair, aimed " + c.name, std::to_string(error));
    EXPECT_LT(error, 3.0);
    if (c.pitchDegrees < 0) {
      EXPECT_LT(velocity.z, -0.4 * 20);
    } else if (c.pitchDegrees > 0) {
      EXPECT_GT(velocity.z, 0.4 * 20);
    }
    // The frames after the shot draw the bolt until it hits something, and the blaster is ready
    // again (it fires every 400 ms).
    ASSERT_EQ(frames(30), "no exception");
  }
}

} // namespace
} // namespace korv
