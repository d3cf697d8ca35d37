// The abstract actions a player's controls are bound to, and how their names read.
#pragma once

#include <string>

namespace korv {

// One abstract input action; the binding file names each by its enumerator's name.
enum class InputAction : int {
  Crouch = 0,
  Jump = 1,
  MoveBackward = 2,
  MoveForward = 3,
  StrafeLeft = 4,
  StrafeRight = 5,
  UseItem = 6,
  Walk = 7,
};

// The action named by the whole text. The text is read as one word without skipping leading white
// space: a word that names no action, or no word at all, throws "Unexpected input action " + the
// word (empty in the second case); a valid word followed by anything throws "bad cast".
InputAction parse_input_action(const std::string& text);

} // namespace korv
