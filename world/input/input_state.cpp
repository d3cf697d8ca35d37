/*
 * Keeps key and button states in two bitsets, and the pointer position and each button's press
 * position as plain ints, with -1 meaning unknown. Every key or button index passes a range check
 * that throws InvalidParameterException before any bit or array slot is read or written.
 */
#include "world/input/input_state.h"

#include "engine/util/exception.h"

#include <string>

namespace korv {

namespace {

// A wrong index is a caller's fault; it is refused rather than reading or writing outside the bits.
size_t checked_key(int key) {
  if (key < 0 || key >= InputState::KEY_COUNT)
    throw InvalidParameterException("The key code " + std::to_string(key) + " is out of range");
  return static_cast<size_t>(key);
}

size_t checked_button(int button) {
  if (button < 0 || button >= InputState::BUTTON_COUNT)
    throw InvalidParameterException("The mouse button " + std::to_string(button) + " is out of range");
  return static_cast<size_t>(button);
}

} // namespace

// reset() is needed here because the member initializers set the press arrays to 0, not to the -1
// that mouse_press_x and mouse_press_y test.
InputState::InputState() { reset(); }

void InputState::reset() {
  m_keys.reset();
  m_mouseButtons.reset();
  m_mouseMotionX = 0;
  m_mouseMotionY = 0;
  // mouse_position checks only the x coordinate for this -1 marker.
  m_mouseX = -1;
  m_mouseY = -1;
  m_pressX.fill(-1);
  m_pressY.fill(-1);
}

bool InputState::key_down(int key) const { return m_keys.test(checked_key(key)); }

void InputState::press_key(int key) { m_keys.set(checked_key(key)); }

void InputState::release_key(int key) { m_keys.reset(checked_key(key)); }

bool InputState::mouse_button_down(int button) const { return m_mouseButtons.test(checked_button(button)); }

void InputState::press_mouse_button(int button, int x, int y) {
  // Button 0 passes the range check; only indices below 0 or from BUTTON_COUNT (4) up are refused.
  const size_t index = checked_button(button);
  m_mouseButtons.set(index);
  m_pressX[index] = x;
  m_pressY[index] = y;
}

void InputState::release_mouse_button(int button) {
  const size_t index = checked_button(button);
  m_mouseButtons.reset(index);
  // Clearing the press position makes mouse_press_x and mouse_press_y throw for this button until
  // it is pressed again.
  m_pressX[index] = -1;
  m_pressY[index] = -1;
}

std::pair<int, int> InputState::mouse_position() const {
  if (m_mouseX == -1) throw Exception("The mouse position is not yet known");
  return {m_mouseX, m_mouseY};
}

void InputState::set_mouse_position(int x, int y) {
  m_mouseX = x;
  m_mouseY = y;
}

int InputState::mouse_press_x(int button) const {
  // The range check runs first, so button 7 throws the out-of-range error rather than the
  // not-pressed one.
  const int x = m_pressX[checked_button(button)];
  if (x == -1) throw Exception("The specified mouse button is not currently pressed");
  return x;
}

int InputState::mouse_press_y(int button) const {
  const int y = m_pressY[checked_button(button)];
  if (y == -1) throw Exception("The specified mouse button is not currently pressed");
  return y;
}

void InputState::set_mouse_motion(int dx, int dy) {
  m_mouseMotionX = dx;
  m_mouseMotionY = dy;
}

} // namespace korv
