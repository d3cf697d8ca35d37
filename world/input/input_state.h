// The game's picture of the keyboard and mouse at the current moment.
#pragma once

#include <array>
#include <bitset>
#include <utility>

namespace korv {

// Which keys and mouse buttons are down, where the pointer is, how far it moved in the last motion
// event of the frame and where each held button went down. Written by the event pump, read (and
// consumed) by the GUI, the level state, the player's yoke and the input bindings.
class InputState {
public:
  // Key codes of the windowing library (SDL 1.2): 0 to 322.
  static constexpr int KEY_COUNT = 323;
  // Mouse buttons 1 (left), 2 (middle) and 3 (right); entry 0 is never set.
  static constexpr int BUTTON_COUNT = 4;

  InputState();

  // No key or button down, no known pointer position, no motion, no press positions.
  void reset();

  bool key_down(int key) const;
  void press_key(int key);
  // Also used by readers to consume a press so that it acts once.
  void release_key(int key);

  bool mouse_button_down(int button) const;
  // Sets the button down and records (x, y) as where it went down.
  void press_mouse_button(int button, int x, int y);
  // Sets the button up and forgets its press position; readers call it to consume a press.
  void release_mouse_button(int button);

  // The last known pointer position; throws until the first motion event.
  std::pair<int, int> mouse_position() const;
  void set_mouse_position(int x, int y);

  // Where the held button went down; throws when it is not pressed.
  int mouse_press_x(int button) const;
  int mouse_press_y(int button) const;

  // Relative motion of the last motion event of the current frame; (0, 0) when the mouse was still.
  int mouse_motion_x() const { return m_mouseMotionX; }
  int mouse_motion_y() const { return m_mouseMotionY; }
  void set_mouse_motion(int dx, int dy);

private:
  std::bitset<KEY_COUNT> m_keys;
  std::bitset<BUTTON_COUNT> m_mouseButtons;
  int m_mouseMotionX = 0;
  int m_mouseMotionY = 0;
  int m_mouseX = -1;
  int m_mouseY = -1;
  std::array<int, BUTTON_COUNT> m_pressX{};
  std::array<int, BUTTON_COUNT> m_pressY{};
};

} // namespace korv
