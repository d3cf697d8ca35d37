/*
 * Checks how key and mouse bindings load from XML, how action names parse, and how bound inputters
 * read and clear an InputState. Each test writes its XML into its own temporary directory and
 * loads it with load_input_binding; describe turns a loaded binding into a map from action to "key
 * <code>" or "mouse <button>" text, so whole bindings compare at once. The suite starts SDL's
 * video subsystem with the dummy driver before any test and quits it after the last, because key
 * names are resolved through SDL. One test reads the profile name from the shipped configuration
 * script and checks that profile's binding file.
 */
#include "world/input/input_binding.h"

#include "engine/util/exception.h"
#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::message_of;

// The eight actions describe and the held-input checks go through; an action not listed here is
// never reported.
const std::vector<InputAction> ALL_ACTIONS = {
    InputAction::Crouch,     InputAction::Jump,        InputAction::MoveBackward, InputAction::MoveForward,
    InputAction::StrafeLeft, InputAction::StrafeRight, InputAction::UseItem,      InputAction::Walk,
};

// Key names exist only once SDL's video subsystem runs; the dummy driver needs no display.
class InputBindingTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // The driver must be chosen in the environment before SDL_Init, which reads it; the assertion
    // stops the suite if video cannot start.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  // Runs once after the last test of the suite, pairing with the single SDL_Init.
  static void TearDownTestSuite() { SDL_Quit(); }

  // Every call writes to the same file name, overwriting it, so each case in a loop loads only its
  // own text.
  std::string binding_file(const std::string& text) {
    const std::string path = (m_dir / "binding.xml").string();
    test::write_file(path, text);
    return path;
  }

  // A fresh temporary directory for each test.
  test::TempDir m_dir;
};

// "key <code>" or "mouse <button>" for each bound action.
std::map<InputAction, std::string> describe(const InputBinding& binding) {
  std::map<InputAction, std::string> bound;
  for (InputAction action : ALL_ACTIONS) {
    const std::shared_ptr<Inputter> inputter = binding.inputter(action);
    // Unbound actions are left out of the map, so an empty binding gives an empty map.
    if (!inputter) continue;
    if (const auto* key = dynamic_cast<const KeyInputter*>(inputter.get())) {
      bound[action] = "key " + std::to_string(key->key());
    } else if (const auto* button = dynamic_cast<const MouseButtonInputter*>(inputter.get())) {
      bound[action] = "mouse " + std::to_string(button->button());
    } else {
      // Any other inputter kind shows as "?", so it cannot match an expected key or button.
      bound[action] = "?";
    }
  }
  return bound;
}

// Builds the same "key <code>" text describe produces.
std::string key(int code) { return "key " + std::to_string(code); }

std::string actions(const std::string& elements) { return "<binding>\n" + elements + "</binding>\n"; }

// Values are inserted as given, with no escaping, which is how the cases below put blanks and tabs
// into attributes.
std::string action(const std::string& name, const std::string& input) {
  return "  <action name=\"" + name + "\" input=\"" + input + "\"/>\n";
}

TEST_F(InputBindingTest, FilesGiveTheirBindings) {
  struct Case {
    std::string what;
    std::string text;
    std::map<InputAction, std::string> expected;
  };
  // Expected results: the first binding of an action is kept and later ones dropped, one input may
  // serve two actions, other elements and attributes are skipped, and single-quoted values read
  // like double-quoted ones.
  const std::vector<Case> cases = {
      {"no actions", "<binding/>", {}},
      {"no actions, open and closed", "<binding></binding>", {}},
      {"keys and buttons",
       actions(action("MoveForward", "w") + action("Jump", "space") + action("Crouch", "left ctrl") +
               action("Walk", "left shift") + action("UseItem", "left mouse") + action("StrafeLeft", "middle mouse") +
               action("StrafeRight", "right mouse") + action("MoveBackward", "s")),
       {{InputAction::MoveForward, key(SDLK_w)},
        {InputAction::Jump, key(SDLK_SPACE)},
        {InputAction::Crouch, key(SDLK_LCTRL)},
        {InputAction::Walk, key(SDLK_LSHIFT)},
        {InputAction::UseItem, "mouse 1"},
        {InputAction::StrafeLeft, "mouse 2"},
        {InputAction::StrafeRight, "mouse 3"},
        {InputAction::MoveBackward, key(SDLK_s)}}},
      {"the first binding of an action wins",
       actions(action("Jump", "space") + action("Jump", "j")),
       {{InputAction::Jump, key(SDLK_SPACE)}}},
      {"one input for two actions",
       actions(action("Jump", "up") + action("MoveForward", "up")),
       {{InputAction::Jump, key(SDLK_UP)}, {InputAction::MoveForward, key(SDLK_UP)}}},
      // Many codes share SDL's name for unnamed keys: the lowest one keeps it.
      {"a shared key name", actions(action("Walk", "unknown key")), {{InputAction::Walk, key(0)}}},
      {"highest key code", actions(action("Walk", SDL_GetKeyName(SDLKey(322)))), {{InputAction::Walk, key(322)}}},
      {"other elements and attributes are ignored",
       "<binding><comment text=\"x\"/><action extra=\"1\" name=\"Jump\" input=\"space\"><sub/></action></binding>",
       {{InputAction::Jump, key(SDLK_SPACE)}}},
      {"single quotes",
       "<binding><action name='Walk' input='left shift'/></binding>",
       {{InputAction::Walk, key(SDLK_LSHIFT)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<InputBinding> binding;
    // Wrapping the load in message_of turns an unexpected throw into a failed comparison that
    // shows its message, instead of ending the test.
    ASSERT_EQ(message_of([&] { binding = load_input_binding(binding_file(c.text)); }), "no exception");
    ASSERT_TRUE(binding);
    EXPECT_EQ(describe(*binding), c.expected);
  }
}

TEST_F(InputBindingTest, BadFilesGiveTheirMessages) {
  struct Case {
    std::string what;
    std::string text;
    std::string message;
  };
  // Input names must match exactly, case and blanks included, and even a dropped later binding is
  // checked. For action names, an unknown first word is reported alone, a known word followed by
  // anything gives "bad cast", and a leading blank or tab gives an empty name. The action is
  // checked before the input.
  const std::vector<Case> cases = {
      {"capitalised button name", actions(action("UseItem", "Right Mouse")), "Unknown input action: Right Mouse"},
      {"capitalised key name", actions(action("MoveForward", "W")), "Unknown input action: W"},
      {"empty input", actions(action("MoveForward", "")), "Unknown input action: "},
      {"key name with a blank after it", actions(action("Jump", "space ")), "Unknown input action: space "},
      {"a dropped later binding is still checked", actions(action("Jump", "space") + action("Jump", "nothing")),
       "Unknown input action: nothing"},
      {"unknown action", actions(action("Fly", "space")), "Unexpected input action Fly"},
      {"lower-case action", actions(action("jump", "space")), "Unexpected input action jump"},
      {"empty action", actions(action("", "space")), "Unexpected input action "},
      {"blank before the action", actions(action(" Jump", "space")), "Unexpected input action "},
      {"tab before the action", actions(action("\tJump", "space")), "Unexpected input action "},
      {"blank after the action", actions(action("Jump ", "space")), "bad cast"},
      {"two words", actions(action("Jump Walk", "space")), "bad cast"},
      {"unknown word then more", actions(action("Fly away", "space")), "Unexpected input action Fly"},
      {"action name is checked before the input", actions(action("Fly", "nothing")), "Unexpected input action Fly"},
      {"missing name", "<binding><action input=\"space\"/></binding>",
       "The element does not have an attribute named name"},
      {"missing input", "<binding><action name=\"Jump\"/></binding>",
       "The element does not have an attribute named input"},
      {"no binding element", "<bindings/>", "The element has no child named binding"},
      {"empty file", "", "The element has no child named binding"},
      {"two binding elements", "<binding/><binding/>", "The element has more than one child named binding"},
      {"mismatched tags", "<binding></bind>", "Mismatched element tags: expected binding not bind"},
      {"unterminated value", "<binding><action name=\"Jump/></binding>", "Error: Expected \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every file goes through the same path, so a later case overwrites the earlier file.
    EXPECT_EQ(message_of([&] { load_input_binding(binding_file(c.text)); }), c.message);
  }
}

TEST_F(InputBindingTest, AMissingFileCannotBeOpened) {
  const std::string path = (m_dir / "absent.xml").string();
  // The message includes the full path that was tried.
  EXPECT_EQ(message_of([&] { load_input_binding(path); }), "Could not open " + path + " for reading");
}

TEST_F(InputBindingTest, HeldInputsReadAsTheirActionsUntilConsumed) {
  const std::shared_ptr<InputBinding> binding = load_input_binding(
      binding_file(actions(action("MoveForward", "w") + action("Jump", "space") + action("UseItem", "left mouse"))));
  // A new state has nothing down, so no action reads as down.
  InputState input;
  for (InputAction a : ALL_ACTIONS)
    EXPECT_FALSE(binding->down(a, input));

  input.press_key(SDLK_w);
  // Inputs bound to nothing are held too, to show they turn no action on.
  input.press_key(SDLK_s); // bound to nothing
  input.press_mouse_button(1, 10, 20);
  input.press_mouse_button(3, 30, 40); // bound to nothing
  for (InputAction a : ALL_ACTIONS) {
    const bool expected = a == InputAction::MoveForward || a == InputAction::UseItem;
    EXPECT_EQ(binding->down(a, input), expected) << static_cast<int>(a);
  }

  // Consuming a key clears only that key, until a new key-down event sets it again.
  binding->inputter(InputAction::MoveForward)->release(input);
  EXPECT_FALSE(binding->down(InputAction::MoveForward, input));
  EXPECT_FALSE(input.key_down(SDLK_w));
  EXPECT_TRUE(input.key_down(SDLK_s));
  input.press_key(SDLK_w);
  EXPECT_TRUE(binding->down(InputAction::MoveForward, input));

  // Consuming a button also forgets where it went down; the other button keeps its press.
  binding->inputter(InputAction::UseItem)->release(input);
  EXPECT_FALSE(binding->down(InputAction::UseItem, input));
  // After release, asking where button 1 went down throws, while button 3 keeps its press position
  // (30, 40).
  EXPECT_EQ(message_of([&] { input.mouse_press_x(1); }), "The specified mouse button is not currently pressed");
  EXPECT_EQ(input.mouse_press_x(3), 30);
  // A new press records its own position, (50, 60), not the old one.
  input.press_mouse_button(1, 50, 60);
  EXPECT_TRUE(binding->down(InputAction::UseItem, input));
  EXPECT_EQ(input.mouse_press_y(1), 60);

  // Releasing an input that is up leaves it up.
  binding->inputter(InputAction::Jump)->release(input);
  EXPECT_FALSE(binding->down(InputAction::Jump, input));
  // Walk has no binding in this file, so there is no inputter for it.
  EXPECT_EQ(binding->inputter(InputAction::Walk), nullptr);
}

// The profile the configuration script names ships with every action bound.
TEST_F(InputBindingTest, TheDemoProfileBindsEveryAction) {
  const std::string config = test::read_file(test::bin_dir() / "resources/scripts/config.as");
  const std::string setting = "string profile = \"";
  // The profile name is the text between the opening quote of this setting and the next quote.
  const std::size_t start = config.find(setting);
  ASSERT_NE(start, std::string::npos);
  const std::size_t nameStart = start + setting.size();
  const std::string profile = config.substr(nameStart, config.find('"', nameStart) - nameStart);
  // The binding file sits in a directory named after the profile.
  const std::string path = (test::bin_dir() / "resources/profiles" / profile / "binding.xml").string();

  const std::shared_ptr<InputBinding> binding = load_input_binding(path);
  // Every one of the eight actions is expected to be bound.
  const std::map<InputAction, std::string> expected = {
      {InputAction::MoveForward, key(SDLK_w)}, {InputAction::MoveBackward, key(SDLK_s)},
      {InputAction::StrafeLeft, key(SDLK_a)},  {InputAction::StrafeRight, key(SDLK_d)},
      {InputAction::Jump, key(SDLK_SPACE)},    {InputAction::Crouch, key(SDLK_LCTRL)},
      {InputAction::Walk, key(SDLK_LSHIFT)},   {InputAction::UseItem, "mouse 1"},
  };
  EXPECT_EQ(describe(*binding), expected);
}

TEST(InputActionTest, NamesReadWhole) {
  struct Case {
    std::string text;
    std::optional<InputAction> action;
    std::string message;
  };
  // Only the exact eight names parse; a near name is reported whole, a trailing newline gives "bad
  // cast" and a leading newline gives an empty name, matching the blank and tab cases of the
  // binding files.
  const std::vector<Case> cases = {
      {"Crouch", InputAction::Crouch, ""},
      {"Jump", InputAction::Jump, ""},
      {"MoveBackward", InputAction::MoveBackward, ""},
      {"MoveForward", InputAction::MoveForward, ""},
      {"StrafeLeft", InputAction::StrafeLeft, ""},
      {"StrafeRight", InputAction::StrafeRight, ""},
      {"UseItem", InputAction::UseItem, ""},
      {"Walk", InputAction::Walk, ""},
      {"Walking", std::nullopt, "Unexpected input action Walking"},
      {"Wal", std::nullopt, "Unexpected input action Wal"},
      {"Walk\n", std::nullopt, "bad cast"},
      {"Walk,", std::nullopt, "Unexpected input action Walk,"},
      {"\nWalk", std::nullopt, "Unexpected input action "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.action) {
      EXPECT_EQ(parse_input_action(c.text), *c.action);
    } else {
      EXPECT_EQ(message_of([&] { parse_input_action(c.text); }), c.message);
    }
  }
}

} // namespace
} // namespace korv
