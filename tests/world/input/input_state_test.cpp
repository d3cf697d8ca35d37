/*
 * Tests InputState as a record of held keys, held mouse buttons with the position of each press,
 * the last mouse position and the last motion. Each test builds its own state, drives it with
 * press, release, set and reset calls, and reads it back. The helper expect_nothing_down sweeps
 * every key and button index to confirm an all-up state. Failures are checked through the
 * exception text that message_of captures, so the exact wording of NOT_KNOWN, NOT_PRESSED and the
 * out-of-range messages is part of what is tested.
 */
#include "world/input/input_state.h"

#include "engine/util/exception.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace korv {
namespace {

// Expected when the position is read before any set_mouse_position call, both on a fresh state and
// after reset.
const std::string NOT_KNOWN = "The mouse position is not yet known";
const std::string NOT_PRESSED = "The specified mouse button is not currently pressed";

using test::message_of;

// Covers every index from 0 up to the counts, so a stray bit anywhere fails. An up button must
// also refuse both press-coordinate queries, not return a stale value.
void expect_nothing_down(const InputState& input) {
  for (int key = 0; key < InputState::KEY_COUNT; ++key) {
    EXPECT_FALSE(input.key_down(key)) << "key " << key;
  }
  for (int button = 0; button < InputState::BUTTON_COUNT; ++button) {
    EXPECT_FALSE(input.mouse_button_down(button)) << "button " << button;
    EXPECT_EQ(message_of([&] { input.mouse_press_x(button); }), NOT_PRESSED);
    EXPECT_EQ(message_of([&] { input.mouse_press_y(button); }), NOT_PRESSED);
  }
}

// Motion has a zero default, but position has none: reading it throws until it is set.
TEST(InputStateTest, FreshStateHasNothingDownAndNoPosition) {
  const InputState input;
  expect_nothing_down(input);
  EXPECT_EQ(input.mouse_motion_x(), 0);
  EXPECT_EQ(input.mouse_motion_y(), 0);
  EXPECT_EQ(message_of([&] { input.mouse_position(); }), NOT_KNOWN);
}

TEST(InputStateTest, KeysSetAndClearOnlyTheirOwnBit) {
  InputState input;
  // 0 and 322 probe both ends of the key range. 323 is already refused in
  // OutOfRangeIndicesAreRefused.
  const std::vector<int> keys = {0, 27, 97, 322};
  for (int key : keys)
    input.press_key(key);
  for (int key = 0; key < InputState::KEY_COUNT; ++key) {
    const bool pressed = std::find(keys.begin(), keys.end(), key) != keys.end();
    EXPECT_EQ(input.key_down(key), pressed) << "key " << key;
  }
  // Releasing one key must leave the other pressed keys set.
  input.release_key(97);
  EXPECT_FALSE(input.key_down(97));
  EXPECT_TRUE(input.key_down(27));
  EXPECT_TRUE(input.key_down(322));
}

TEST(InputStateTest, PressPositionsFollowEachButton) {
  InputState input;
  // Button 2 is left up between 1 and 3 to show that press positions are kept per button. An x of
  // 0 shows that a zero coordinate still counts as recorded.
  input.press_mouse_button(1, 10, 20);
  input.press_mouse_button(3, 0, 5);
  EXPECT_TRUE(input.mouse_button_down(1));
  EXPECT_FALSE(input.mouse_button_down(2));
  EXPECT_TRUE(input.mouse_button_down(3));
  EXPECT_EQ(input.mouse_press_x(1), 10);
  EXPECT_EQ(input.mouse_press_y(1), 20);
  EXPECT_EQ(input.mouse_press_x(3), 0);
  EXPECT_EQ(input.mouse_press_y(3), 5);
  EXPECT_EQ(message_of([&] { input.mouse_press_x(2); }), NOT_PRESSED);

  // A second press moves the recorded position.
  input.press_mouse_button(1, 30, 40);
  EXPECT_EQ(input.mouse_press_x(1), 30);
  EXPECT_EQ(input.mouse_press_y(1), 40);

  // Release drops the press position as well as the down flag, and leaves button 3 untouched.
  input.release_mouse_button(1);
  EXPECT_FALSE(input.mouse_button_down(1));
  EXPECT_EQ(message_of([&] { input.mouse_press_x(1); }), NOT_PRESSED);
  EXPECT_EQ(message_of([&] { input.mouse_press_y(1); }), NOT_PRESSED);
  EXPECT_TRUE(input.mouse_button_down(3));

  // Releasing a button that is up leaves it up with no press position.
  input.release_mouse_button(2);
  EXPECT_FALSE(input.mouse_button_down(2));
  EXPECT_EQ(message_of([&] { input.mouse_press_x(2); }), NOT_PRESSED);
}

TEST(InputStateTest, PositionAndMotion) {
  InputState input;
  // (0, 0) must count as a known position, so zero cannot be what marks "unknown".
  input.set_mouse_position(0, 0);
  EXPECT_EQ(input.mouse_position(), std::make_pair(0, 0));
  input.set_mouse_position(640, 479);
  EXPECT_EQ(input.mouse_position(), std::make_pair(640, 479));
  // Motion may be negative and is stored as given.
  input.set_mouse_motion(-3, 7);
  EXPECT_EQ(input.mouse_motion_x(), -3);
  EXPECT_EQ(input.mouse_motion_y(), 7);
}

TEST(InputStateTest, ResetForgetsEverything) {
  InputState input;
  input.press_key(13);
  input.press_mouse_button(2, 4, 5);
  input.set_mouse_position(4, 5);
  input.set_mouse_motion(1, 1);
  // One reset must clear keys, buttons with their press positions, the known position and the
  // motion.
  input.reset();
  expect_nothing_down(input);
  EXPECT_EQ(input.mouse_motion_x(), 0);
  EXPECT_EQ(input.mouse_motion_y(), 0);
  EXPECT_EQ(message_of([&] { input.mouse_position(); }), NOT_KNOWN);
}

TEST(InputStateTest, OutOfRangeIndicesAreRefused) {
  InputState input;
  struct Case {
    std::function<void()> call;
    std::string expected;
  };
  // Each refused index sits just past a limit or is negative. Keys stop below 323, and buttons
  // stop below 4, since button 3 was accepted earlier.
  const std::vector<Case> cases = {
      {[&] { input.key_down(323); }, "Invalid Parameter: The key code 323 is out of range"},
      {[&] { input.press_key(-1); }, "Invalid Parameter: The key code -1 is out of range"},
      {[&] { input.release_key(1000); }, "Invalid Parameter: The key code 1000 is out of range"},
      {[&] { input.mouse_button_down(4); }, "Invalid Parameter: The mouse button 4 is out of range"},
      {[&] { input.press_mouse_button(5, 1, 1); }, "Invalid Parameter: The mouse button 5 is out of range"},
      {[&] { input.release_mouse_button(-1); }, "Invalid Parameter: The mouse button -1 is out of range"},
      {[&] { input.mouse_press_x(4); }, "Invalid Parameter: The mouse button 4 is out of range"},
      {[&] { input.mouse_press_y(4); }, "Invalid Parameter: The mouse button 4 is out of range"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of(c.call), c.expected);
  }
  // Refused calls leave no trace: for example, press_key(-1) sets no key.
  expect_nothing_down(input);
}

} // namespace
} // namespace korv
