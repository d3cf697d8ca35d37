/*
 * Tests the component that turns a player's held keys, mouse buttons and mouse motion into biped
 * commands, using the key binding it reads from the active profile's binding.xml. Each test gets a
 * fresh profile folder, a level manager, an input state and level geometry, and frame() asks the
 * player's yoke for one frame of commands. describe turns those commands into text lines, so
 * expected results are compared as lists of strings. The tests cover the loader's required
 * components, command order, one-shot actions releasing their input, reading the binding once at
 * the first frame, profile names that would leave the profiles directory, and that executed
 * commands move, turn and fire the player.
 */
#include "world/yokes/user_biped_yoke.h"

#include "engine/util/properties.h"
#include "engine/util/resource_directories.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_projectile.h"
#include "world/objects/interfaces/icmp_yoke.h"
#include "world/objects/object_manager.h"
#include "world/yokes/cmp_user_biped_yoke.h"
#include "world/yokes/object_commands.h"

#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"
#include "tests/world/components/activation_fixtures.h"
#include "tests/world/components/loader_checks.h"
#include "tests/world/components/movement_fixtures.h"
#include "tests/world/yokes/biped_fixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::biped_at;
using test::message_of;
using Log = std::vector<std::string>;

// The demo profile's controls.
const char* const DEMO_BINDING = "<binding>\n"
                                 "  <action name=\"MoveForward\" input=\"w\"/>\n"
                                 "  <action name=\"MoveBackward\" input=\"s\"/>\n"
                                 "  <action name=\"StrafeLeft\" input=\"a\"/>\n"
                                 "  <action name=\"StrafeRight\" input=\"d\"/>\n"
                                 "  <action name=\"Jump\" input=\"space\"/>\n"
                                 "  <action name=\"Crouch\" input=\"left ctrl\"/>\n"
                                 "  <action name=\"Walk\" input=\"left shift\"/>\n"
                                 "  <action name=\"UseItem\" input=\"left mouse\"/>\n"
                                 "</binding>\n";

// A profile folder of its own in the profiles directory beside the test program, named in the
// configuration options; removed when the object goes.
class TestProfile {
public:
  // The process id plus a counter gives each fixture its own folder, even across processes running
  // at once; setting the "profile" option is how the yoke is pointed at it.
  TestProfile() : m_name("yoke-test-" + std::to_string(getpid()) + "-" + std::to_string(++s_count)) {
    configuration_options().set<std::string>("profile", m_name);
  }
  // The error_code overload keeps the destructor from throwing when no binding was ever written
  // and the folder does not exist.
  ~TestProfile() {
    std::error_code ignored;
    std::filesystem::remove_all(directory(), ignored);
  }
  // A copy would remove the same folder a second time.
  TestProfile(const TestProfile&) = delete;
  TestProfile& operator=(const TestProfile&) = delete;

  std::filesystem::path directory() const { return determine_profiles_directory() / m_name; }

  // The folder is created on first write; each call overwrites binding.xml, which
  // TheBindingIsReadAtTheFirstFrame relies on.
  void write_binding(const std::string& text) const {
    std::filesystem::create_directories(directory());
    test::write_file(directory() / "binding.xml", text);
  }

private:
  // Incremented before use, so the first fixture's name ends in "-1".
  static inline int s_count = 0;
  std::string m_name;
};

// Each coordinate is rounded to three places, e.g. 0.70710678 -> round(707.10678) = 707 -> 0.707,
// so unit diagonals compare as "0.707".
std::string describe(const Vector3d& v) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(3);
  // Adding 0.0 turns a rounded -0 into 0.
  out << "(" << std::round(v.x * 1000) / 1000 + 0.0 << ", " << std::round(v.y * 1000) / 1000 + 0.0 << ", "
      << std::round(v.z * 1000) / 1000 + 0.0 << ")";
  return out.str();
}

// One line per command, for the player (object 0).
Log describe(const std::vector<std::shared_ptr<ObjectCommand>>& commands) {
  Log log;
  for (const auto& command : commands) {
    std::string line;
    // Each command is matched against the known kinds in turn; any other kind prints "?".
    if (const auto* walk = dynamic_cast<const CmdBipedWalk*>(command.get())) {
      line = "walk " + describe(walk->direction());
    } else if (const auto* run = dynamic_cast<const CmdBipedRun*>(command.get())) {
      line = "run " + describe(run->direction());
    } else if (const auto* turn = dynamic_cast<const CmdBipedTurn*>(command.get())) {
      line = "turn " + std::to_string(turn->dx()) + " " + std::to_string(turn->dy());
    } else if (dynamic_cast<const CmdBipedChangePosture*>(command.get())) {
      line = "posture";
    } else if (const auto* jump = dynamic_cast<const CmdBipedJump*>(command.get())) {
      line = "jump " + describe(jump->direction());
    } else if (dynamic_cast<const CmdUseActiveItem*>(command.get())) {
      line = "use";
    } else {
      line = "?";
    }
    // Every test creates the player first on a fresh manager, so it is object 0 and its lines
    // carry no suffix.
    if (command->object_id() != ObjectID(0)) line += " of " + std::to_string(command->object_id().value());
    log.push_back(line);
  }
  return log;
}

// Key names exist only once SDL's video subsystem runs; the dummy driver needs no display.
class UserBipedYokeTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The driver must be chosen before SDL_Init reads it.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  // The player (object 0): a biped looking along the look, driven by its input.
  ObjectID create_player(const Vector3d& look = Vector3d(1, 0, 0)) {
    ObjectSpecification spec = biped_at(Vector3d(2, 5, 0), look);
    spec.add_component("UserBipedYoke", Properties());
    return manager->create_object(spec);
  }

  // May change input: actions that act once per press release their key or button here.
  std::vector<std::shared_ptr<ObjectCommand>> frame(ObjectID player) {
    return manager->get_component<ICmpYoke>(player)->generate_commands(input, polygons, tree, nav);
  }

  // Members are built in declaration order, so the profile option is set before the manager and
  // level exist.
  TestProfile profile;
  std::unique_ptr<ObjectManager> manager = test::make_level_manager();
  InputState input;
  std::shared_ptr<OnionTree> tree = test::make_level_tree();
  OnionPolygons polygons = test::make_level_polygons();
  std::shared_ptr<NavManager> nav = test::make_level_nav();
};

TEST_F(UserBipedYokeTest, LoaderAndDependencies) {
  // The empty list states that UserBipedYoke takes no properties.
  test::expect_loader_properties("UserBipedYoke", {});
  test::register_activation_test_components();
  struct Case {
    std::vector<std::string> types;
    std::string message;
  };
  const std::string prefix = "UserBipedYoke (ObjectID 0): Requires ";
  const std::vector<Case> cases = {
      {{"Movement", "Orientation", "Simulation"}, "no exception"},
      {{"Orientation", "Simulation"}, prefix + "Movement component"},
      {{"Movement", "Simulation"}, prefix + "Orientation component"},
      {{"TestMovement", "Orientation", "TestPosition"}, prefix + "Simulation component"},
      {{}, prefix + "Movement component"},
  };
  // Each listed type takes the properties of the full biped's component in its group, or empty
  // ones if the biped has none; the empty case shows Movement is the requirement reported first.
  const ObjectSpecification full = biped_at(Vector3d(2, 5, 0));
  for (const Case& c : cases) {
    // A fresh manager keeps the new object at ObjectID 0, as the message prefix expects.
    manager = test::make_level_manager();
    ObjectSpecification spec;
    for (const std::string& type : c.types) {
      const auto it = full.components().find(ComponentLoaderRegistry::component_group(type));
      spec.add_component(type, it != full.components().end() ? it->second.second : Properties());
    }
    spec.add_component("UserBipedYoke", Properties());
    EXPECT_EQ(message_of([&] { manager->create_object(spec); }), c.message);
  }
}

TEST_F(UserBipedYokeTest, HeldInputGivesTheFramesCommandsInOrder) {
  struct Case {
    std::string name;
    std::vector<int> keys;
    std::vector<int> buttons;
    int dx, dy;
    Vector3d look;
    Log commands;
  };
  const Vector3d x(1, 0, 0);
  // Opposite keys cancel to no move, yet Jump still acts with a zero direction; in "everything", w
  // plus a gives (0.707, 0.707) and the order is move, turn, posture, jump, use.
  const std::vector<Case> cases = {
      {"nothing", {}, {}, 0, 0, x, {}},
      // Running is the default; right of a look along +x is -y.
      {"forward", {SDLK_w}, {}, 0, 0, x, {"run (1.000, 0.000, 0.000)"}},
      {"backward", {SDLK_s}, {}, 0, 0, x, {"run (-1.000, 0.000, 0.000)"}},
      {"forward walking", {SDLK_w, SDLK_LSHIFT}, {}, 0, 0, x, {"walk (1.000, 0.000, 0.000)"}},
      {"walking left", {SDLK_a, SDLK_LSHIFT}, {}, 0, 0, x, {"walk (0.000, 1.000, 0.000)"}},
      {"forward and right", {SDLK_w, SDLK_d}, {}, 0, 0, x, {"run (0.707, -0.707, 0.000)"}},
      {"forward and backward", {SDLK_w, SDLK_s}, {}, 0, 0, x, {}},
      {"forward, backward and jump", {SDLK_w, SDLK_s, SDLK_SPACE}, {}, 0, 0, x, {"jump (0.000, 0.000, 0.000)"}},
      {"walk alone", {SDLK_LSHIFT}, {}, 0, 0, x, {}},
      // The look's height does not matter; the move is along the ground.
      {"looking up along +y", {SDLK_w, SDLK_d}, {}, 0, 0, Vector3d(0, 1, 1), {"run (0.707, 0.707, 0.000)"}},
      {"mouse motion", {}, {}, 3, -2, x, {"turn 3 -2"}},
      {"vertical motion only", {}, {}, 0, 5, x, {"turn 0 5"}},
      {"use", {}, {SDL_BUTTON_LEFT}, 0, 0, x, {"use"}},
      {"unbound button", {}, {SDL_BUTTON_RIGHT}, 0, 0, x, {}},
      {"everything",
       {SDLK_w, SDLK_LCTRL, SDLK_SPACE, SDLK_a},
       {SDL_BUTTON_LEFT},
       10,
       0,
       x,
       {"run (0.707, 0.707, 0.000)", "turn 10 0", "posture", "jump (0.707, 0.707, 0.000)", "use"}},
  };
  // Written once; each case's new player reads it at its own first frame.
  profile.write_binding(DEMO_BINDING);
  for (const Case& c : cases) {
    manager = test::make_level_manager();
    const ObjectID player = create_player(c.look);
    // Clears the previous case's keys, buttons and motion.
    input.reset();
    for (const int key : c.keys)
      input.press_key(key);
    for (const int button : c.buttons)
      input.press_mouse_button(button, 0, 0);
    input.set_mouse_motion(c.dx, c.dy);
    EXPECT_EQ(describe(frame(player)), c.commands) << c.name;
  }
}

// Crouch and Jump release their keys once acted on, so a held key acts once; pressing it again
// acts again.
TEST_F(UserBipedYokeTest, CrouchAndJumpActOncePerPress) {
  profile.write_binding(DEMO_BINDING);
  const ObjectID player = create_player();
  input.press_key(SDLK_w);
  input.press_key(SDLK_LCTRL);
  input.press_key(SDLK_SPACE);
  input.press_mouse_button(SDL_BUTTON_LEFT, 4, 5);
  const Log first = {"run (1.000, 0.000, 0.000)", "posture", "jump (1.000, 0.000, 0.000)", "use"};
  EXPECT_EQ(describe(frame(player)), first);
  // The first frame has already released these keys.
  EXPECT_FALSE(input.key_down(SDLK_LCTRL));
  EXPECT_FALSE(input.key_down(SDLK_SPACE));
  // Moving and using are not consumed: while held they act every frame.
  const Log held = {"run (1.000, 0.000, 0.000)", "use"};
  EXPECT_EQ(describe(frame(player)), held);
  EXPECT_EQ(describe(frame(player)), held);
  input.press_key(SDLK_LCTRL);
  EXPECT_EQ(describe(frame(player)), (Log{"run (1.000, 0.000, 0.000)", "posture", "use"}));
}

TEST_F(UserBipedYokeTest, ConsumingAMouseButtonReleasesIt) {
  // Jump is bound to the right button and UseItem to the middle one; only the jump releases its
  // button.
  profile.write_binding("<binding><action name=\"Jump\" input=\"right mouse\"/>"
                        "<action name=\"UseItem\" input=\"middle mouse\"/></binding>");
  const ObjectID player = create_player();
  input.press_mouse_button(SDL_BUTTON_RIGHT, 1, 2);
  input.press_mouse_button(SDL_BUTTON_MIDDLE, 1, 2);
  // Unbound actions never act, whatever keys are down.
  input.press_key(SDLK_w);
  // w and left ctrl are bound to nothing in this binding.
  input.press_key(SDLK_LCTRL);
  EXPECT_EQ(describe(frame(player)), (Log{"jump (0.000, 0.000, 0.000)", "use"}));
  EXPECT_FALSE(input.mouse_button_down(SDL_BUTTON_RIGHT));
  // Its press position is forgotten too.
  EXPECT_NE(message_of([&] { input.mouse_press_x(SDL_BUTTON_RIGHT); }), "no exception");
  EXPECT_TRUE(input.mouse_button_down(SDL_BUTTON_MIDDLE));
  EXPECT_EQ(describe(frame(player)), Log{"use"});
}

TEST_F(UserBipedYokeTest, TheBindingIsReadAtTheFirstFrame) {
  // Created before the profile's file exists: the object is made, its first frame fails.
  const ObjectID player = create_player();
  // The concrete component is fetched to inspect its yoke, which stays null until a binding has
  // been read.
  const auto component = manager->get_component<CmpUserBipedYoke>(player);
  EXPECT_FALSE(component->yoke());
  const std::string path = (profile.directory() / "binding.xml").string();
  EXPECT_EQ(message_of([&] { frame(player); }), "Could not open " + path + " for reading");
  // The failed read leaves no yoke, so the next frame tries again.
  EXPECT_FALSE(component->yoke());

  profile.write_binding("<binding><action name=\"UseItem\" input=\"u\"/></binding>");
  input.press_key(SDLK_u);
  EXPECT_EQ(describe(frame(player)), Log{"use"});
  const auto yoke = component->yoke();
  ASSERT_TRUE(yoke);
  EXPECT_EQ(yoke->state(), 0);
  // Read once: a changed file has no effect on the yoke made.
  profile.write_binding("<binding></binding>");
  EXPECT_EQ(describe(frame(player)), Log{"use"});
  EXPECT_EQ(component->yoke(), yoke);
}

TEST_F(UserBipedYokeTest, AProfileNameCannotLeaveTheProfilesDirectory) {
  const ObjectID player = create_player();
  // An empty name, a name that climbs to a parent and an absolute path are each rejected at the
  // frame, and no yoke is made.
  for (const std::string name : {"", "../scripts", "/tmp"}) {
    configuration_options().set<std::string>("profile", name);
    EXPECT_NE(message_of([&] { frame(player); }), "no exception") << name;
    EXPECT_FALSE(manager->get_component<CmpUserBipedYoke>(player)->yoke()) << name;
  }
}

TEST_F(UserBipedYokeTest, TheYokesCommandsDriveThePlayer) {
  profile.write_binding(DEMO_BINDING);
  const ObjectID player = create_player();
  input.press_key(SDLK_w);
  input.press_key(SDLK_LSHIFT);
  // A dx of -30 should turn the look from +x to +y, i.e. 90 degrees to the left.
  input.set_mouse_motion(-30, 0);
  // Walk is executed before turn, so the move uses the original look along +x; 200 is the time
  // step passed to each command.
  for (const auto& command : frame(player))
    command->execute(*manager, polygons, tree, nav, 200);
  // Walked 1 unit along +x, then turned 90 degrees to the left.
  const auto body = manager->get_component<ICmpSimulation>(player);
  // From (2, 5) plus one unit along +x gives (3, 5).
  EXPECT_NEAR(body->position().x, 3, 1e-9);
  EXPECT_NEAR(body->position().y, 5, 1e-9);
  const Vector3d look = manager->get_component<ICmpOrientation>(player)->nuv_axes()->n();
  EXPECT_NEAR(look.x, 0, 1e-9);
  EXPECT_NEAR(look.y, 1, 1e-9);
}

TEST_F(UserBipedYokeTest, ThePlayerFiresItsActiveWeapon) {
  test::register_activation_test_components();
  profile.write_binding(DEMO_BINDING);
  Archetypes archetypes;
  archetypes.emplace("Bullets", test::spec_of({{"TestProjectile", test::projectile(7, -1)}, {"TestSimulation", {}}}));
  // A manager built with the Bullets archetype, so the weapon can spawn projectiles of that kind.
  manager = std::make_unique<ObjectManager>(nullptr, archetypes, test::make_biped_bounds(), ComponentPropertyTypes(),
                                            nullptr, nullptr);
  ObjectSpecification player = biped_at(Vector3d(2, 5, 0));
  player.add_component("UserBipedYoke", Properties());
  // The inventory holds ObjectID(1) and 3 Bullets; the gun is created next, so it receives that
  // id.
  player.add_component("Inventory", test::inventory_holding({ObjectID(1)}, 1, {{"Bullets", 3}}));
  const ObjectID id = manager->create_object(player);
  const ObjectID gun =
      manager->create_object(test::spec_of({{"TestModelRender", {}},
                                            {"TestOwnable", test::owned_by(id.value())},
                                            {"ProjectileWeaponUsable", test::weapon_properties({"muzzle"}, 100, 0)}}));
  const auto usable = manager->get_component<ICmpUsable>(gun);
  // The muzzle hotspot sets where shots start and the direction they leave in.
  usable->set_hotspot_position("muzzle", Vector3d(2, 5, 1));
  usable->set_hotspot_orientation("muzzle", Vector3d(1, 0, 0));

  input.press_mouse_button(SDL_BUTTON_LEFT, 0, 0);
  // Four frames of 40 ms with the button held: a shot, two frames of the 100 ms interval, a shot.
  int shots = 0;
  // Per frame: run the commands, advance 40 ms so the weapon interval elapses, then flush so the
  // spawned shots exist.
  for (int f = 0; f < 4; ++f) {
    for (const auto& command : frame(id))
      command->execute(*manager, polygons, tree, nav, 40);
    manager->post_message(std::make_shared<MsgTimeElapsed>(40));
    manager->flush_creation_queue();
    // Shots take consecutive ids after the gun, so each new one is found by counting upwards.
    while (manager->object_exists(ObjectID(gun.value() + 1 + shots))) {
      const ObjectID shot(gun.value() + 1 + shots);
      EXPECT_EQ(manager->get_component<ICmpProjectile>(shot)->firer(), id);
      EXPECT_EQ(manager->get_component<ICmpSimulation>(shot)->velocity().x, 20);
      ++shots;
    }
  }
  // Shot at 0 ms; the frames at 40 and 80 ms fall inside the 100 ms interval; the frame at 120 ms
  // fires again.
  EXPECT_EQ(shots, 2);
  // Two shots use two of the 3 bullets.
  EXPECT_EQ(manager->get_component<ICmpInventory>(id)->consumables_count("Bullets"), 1);
}

} // namespace
} // namespace korv
