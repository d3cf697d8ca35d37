/*
 * The Button is driven one frame at a time. A step first changes an InputState, then calls
 * handle_input once, and then checks the state the button ends in. Its two callbacks count presses
 * (set_on_press) and clicks (the constructor action) over a whole case. Further tests show that
 * unfitted buttons and buttons without callbacks still run, and that a GUIContainer passes input
 * only to the buttons it has placed at their fitted extents.
 */
#include "game/gui/button.h"

#include "game/gui/gui_container.h"
#include "world/input/input_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korv {
namespace {

// One frame: what happens to the input before the button sees it, and the state it should end in.
struct Step {
  char event; // 'm' move to (x, y), 'p' press the left button at (x, y), 'r' release it,
              // 'b' move to (x, y) and release, 'u' forget everything (position unknown), '-' nothing
  int x, y;
  // This is the state after handle_input has seen this frame's input.
  Button::State expected;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  // These are totals over all the steps of the case, counted by the press callback and the click
  // action.
  int presses, clicks;
};

using enum Button::State;

// Faces are not drawn here: the buttons have none.
const std::shared_ptr<Texture> NO_FACE;

// 'b' moves and releases in one frame, so the button sees only the released button at the new
// place. '-' leaves the input unchanged, which lets a case check whether the state holds or
// advances.
void apply(InputState& input, const Step& step) {
  switch (step.event) {
  case 'm':
    input.set_mouse_position(step.x, step.y);
    break;
  case 'p':
    input.press_mouse_button(1, step.x, step.y);
    break;
  case 'r':
    input.release_mouse_button(1);
    break;
  case 'b':
    input.set_mouse_position(step.x, step.y);
    input.release_mouse_button(1);
    break;
  case 'u':
    input.reset();
    break;
  default:
    break;
  }
}

// The button moves at most one state per frame. A press made while the place is unknown only leads
// to HOVER once the place is known, and to PRESSED_INSIDE one frame later. A press that starts
// outside never becomes PRESSED_INSIDE and gives no click. Losing the place from PRESSED_INSIDE
// returns to IDLE without a click, but from HOVER it stays HOVER. The pixels at x 99 and 201 and
// at y 151 are outside.
TEST(ButtonTest, StateMachine) {
  // The button covers (100, 100) to (200, 150), both edges included.
  const std::vector<Case> cases = {
      {"a click", {{'m', 150, 125, HOVER}, {'p', 150, 125, PRESSED_INSIDE}, {'r', 0, 0, IDLE}}, 1, 1},
      {"the bottom-right edge pixel is inside",
       {{'m', 200, 150, HOVER}, {'p', 200, 150, PRESSED_INSIDE}, {'r', 0, 0, IDLE}},
       1,
       1},
      {"the top-left edge pixel is inside",
       {{'m', 100, 100, HOVER}, {'p', 100, 100, PRESSED_INSIDE}, {'r', 0, 0, IDLE}},
       1,
       1},
      {"hovering and leaving", {{'m', 150, 125, HOVER}, {'-', 0, 0, HOVER}, {'m', 201, 125, IDLE}}, 0, 0},
      {"dragged out and released outside",
       {{'m', 150, 125, HOVER}, {'p', 150, 125, PRESSED_INSIDE}, {'m', 150, 151, PRESSED_OUTSIDE}, {'r', 0, 0, IDLE}},
       1,
       0},
      {"dragged out and back in: still one click",
       {{'m', 150, 125, HOVER},
        {'p', 150, 125, PRESSED_INSIDE},
        {'m', 99, 125, PRESSED_OUTSIDE},
        {'m', 150, 125, PRESSED_INSIDE},
        {'r', 0, 0, IDLE}},
       1,
       1},
      {"pressed outside, moved in while holding: hover, no click",
       {{'m', 50, 50, IDLE},
        {'p', 50, 50, IDLE},
        {'m', 150, 125, HOVER},
        {'-', 0, 0, HOVER},
        {'r', 0, 0, HOVER},
        {'-', 0, 0, HOVER}},
       0,
       0},
      {"released after moving out in the same frame: no click",
       {{'m', 150, 125, HOVER}, {'p', 150, 125, PRESSED_INSIDE}, {'b', 300, 300, IDLE}},
       1,
       0},
      {"one change per frame: moving in and pressing only hovers",
       {{'p', 150, 125, IDLE}, {'m', 150, 125, HOVER}, {'-', 0, 0, PRESSED_INSIDE}, {'r', 0, 0, IDLE}},
       1,
       1},
      {"an unknown position is neither inside nor outside",
       {{'m', 150, 125, HOVER}, {'u', 0, 0, HOVER}, {'p', 150, 125, PRESSED_INSIDE}, {'u', 0, 0, IDLE}},
       1,
       0},
      {"nothing happens before the position is known", {{'p', 150, 125, IDLE}, {'-', 0, 0, IDLE}}, 0, 0},
  };
  for (const Case& c : cases) {
    int presses = 0, clicks = 0;
    // Each case has a new button and its own counters, which the lambdas capture by reference.
    Button button(NO_FACE, NO_FACE, [&] { ++clicks; });
    button.set_on_press([&] { ++presses; });
    button.fit(Extents{100, 100, 200, 150}, nullptr);
    InputState input;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      apply(input, c.steps[i]);
      button.handle_input(input);
      EXPECT_EQ(button.state(), c.steps[i].expected) << c.name << ", frame " << i;
    }
    EXPECT_EQ(presses, c.presses) << c.name;
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

// An unfitted button stays IDLE even with the cursor at a known place, and it renders without
// faces. A fitted button with empty actions still goes through HOVER, PRESSED_INSIDE and IDLE.
TEST(ButtonTest, WithoutFunctionsOrFittingNothingBreaks) {
  InputState input;
  input.set_mouse_position(5, 5);
  Button unfitted(NO_FACE, NO_FACE, Button::Action());
  unfitted.handle_input(input);
  EXPECT_EQ(unfitted.state(), IDLE);
  unfitted.render();

  Button silent(NO_FACE, NO_FACE, Button::Action());
  silent.fit(Extents{0, 0, 10, 10}, nullptr);
  // The input still holds (5, 5) from above, so the first frame, with no change, already hovers.
  for (auto [event, expected] : {std::pair{'-', HOVER}, std::pair{'p', PRESSED_INSIDE}, std::pair{'r', IDLE}}) {
    apply(input, Step{event, 5, 5, expected});
    silent.handle_input(input);
    EXPECT_EQ(silent.state(), expected);
  }
}

// The button's extents (10, 10, 20, 20) are taken relative to the container's (100, 200), which
// puts the button at (110, 210) to (120, 220). The cursor at (15, 15) misses it, and (115, 215)
// hits it. Hovering, pressing and releasing take three frames and give one click.
TEST(ButtonTest, ContainersPassInputToButtonsAtTheirFittedPlace) {
  int clicks = 0;
  auto button = std::make_shared<Button>(NO_FACE, NO_FACE, [&] { ++clicks; });
  GUIContainer<ExplicitLayout> container;
  container.add(button, Extents{10, 10, 20, 20});
  container.fit(Extents{100, 200, 300, 400}, nullptr);
  // Added after the fit: it gets no input until the container is fitted again.
  auto late = std::make_shared<Button>(NO_FACE, NO_FACE, Button::Action());
  container.add(late, Extents{10, 10, 20, 20});

  InputState input;
  input.set_mouse_position(15, 15); // inside the unmoved rectangle only
  container.handle_input(input);
  EXPECT_EQ(button->state(), IDLE);
  input.set_mouse_position(115, 215);
  container.handle_input(input);
  input.press_mouse_button(1, 115, 215);
  container.handle_input(input);
  input.release_mouse_button(1);
  container.handle_input(input);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(late->state(), IDLE);
  // A button added after the fit was never fitted, so it has no extents.
  EXPECT_EQ(late->extents(), nullptr);
}

} // namespace
} // namespace korv
