/*
 * A button moves through four states as the left mouse button and pointer position are polled once
 * per input call. A press counts only if it began inside, and the click action runs only when the
 * button is released inside. A press that begins inside calls the optional press action. When the
 * pointer position is unknown it is treated as neither inside nor outside, so no change that needs
 * it happens.
 */
#include "game/gui/button.h"

#include "engine/util/exception.h"
#include "game/gui/textured_quad.h"
#include "game/images/image_loading.h"
#include "world/input/input_state.h"

#include <optional>

namespace korv {

namespace {

// The button number passed to InputState for the left mouse button.
constexpr int LEFT_BUTTON = 1;

// Whether the pointer is inside the extents; empty while its position is not yet known, so that
// neither "inside" nor "outside" holds.
std::optional<bool> pointer_inside(const Extents& extents, const InputState& input) {
  // mouse_position signals an unknown position by throwing Exception, which becomes the empty
  // result.
  try {
    const auto [x, y] = input.mouse_position();
    return extents.contains(x, y);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

} // namespace

Button::Button(const std::string& inactiveImagePath, const std::string& activeImagePath, const Action& onClick)
    : Button(make_image24_texture(load_image24(inactiveImagePath), false),
             make_image24_texture(load_image24(activeImagePath), false), onClick) {}

Button::Button(const std::shared_ptr<Texture>& inactive, const std::shared_ptr<Texture>& active, const Action& onClick)
    : m_inactive(inactive), m_active(active), m_onClick(onClick) {}

void Button::render() {
  const std::shared_ptr<Texture>& face = (m_state == HOVER || m_state == PRESSED_INSIDE) ? m_active : m_inactive;
  if (extents() && face) draw_textured_quad(*extents(), *face);
}

void Button::handle_input(InputState& input) {
  if (!extents()) return;
  const Extents& area = *extents();
  const bool pressed = input.mouse_button_down(LEFT_BUTTON);
  const std::optional<bool> inside = pointer_inside(area, input);

  switch (m_state) {
  case IDLE:
    // An unknown position keeps the button IDLE, just as an outside one does.
    if (inside == true) m_state = HOVER;
    break;
  case HOVER:
    // Tests where the press began, not where the pointer is now, so a press started outside and
    // dragged in never counts.
    if (pressed && area.contains(input.mouse_press_x(LEFT_BUTTON), input.mouse_press_y(LEFT_BUTTON))) {
      m_state = PRESSED_INSIDE;
      if (m_onPress) m_onPress();
    } else if (inside == false) {
      m_state = IDLE;
    }
    break;
  case PRESSED_INSIDE:
    if (!pressed) {
      m_state = IDLE;
      // A release with an unknown position returns to IDLE without a click.
      if (m_onClick && inside == true) m_onClick();
    } else if (inside == false) {
      m_state = PRESSED_OUTSIDE;
    }
    break;
  case PRESSED_OUTSIDE:
    if (!pressed) {
      // A release outside ends the press without a click.
      m_state = IDLE;
    } else if (inside == true) {
      m_state = PRESSED_INSIDE;
    }
    break;
  }
}

} // namespace korv
