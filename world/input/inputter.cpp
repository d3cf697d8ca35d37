/*
 * Each inputter forwards to the InputState test or release for its stored code, so an out-of-range
 * key or button throws there.
 */
#include "world/input/inputter.h"

namespace korv {

bool KeyInputter::down(const InputState& input) const { return input.key_down(m_key); }

void KeyInputter::release(InputState& input) const { input.release_key(m_key); }

bool MouseButtonInputter::down(const InputState& input) const { return input.mouse_button_down(m_button); }

void MouseButtonInputter::release(InputState& input) const { input.release_mouse_button(m_button); }

} // namespace korv
