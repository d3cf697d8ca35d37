// A profile's controls: each abstract input action bound to a key or a mouse button, read from the
// profile's binding file.
#pragma once

#include "world/input/input_action.h"
#include "world/input/input_state.h"
#include "world/input/inputter.h"

#include <map>
#include <memory>
#include <string>

namespace korv {

// Maps actions to inputters; built once by load_input_binding and never changed.
class InputBinding {
public:
  explicit InputBinding(std::map<InputAction, std::shared_ptr<Inputter>> inputters)
      : m_inputters(std::move(inputters)) {}

  // The action's inputter, or null when the action is not bound.
  std::shared_ptr<Inputter> inputter(InputAction action) const;

  // Whether the action's input is down; an unbound action never is.
  bool down(InputAction action, const InputState& input) const;

private:
  std::map<InputAction, std::shared_ptr<Inputter>> m_inputters;
};

// Reads a binding file: one "binding" element holding "action" elements with the attributes "name"
// (an action name) and "input" (a key name as SDL_GetKeyName spells it, or "left mouse",
// "middle mouse", "right mouse"). The first binding of an action wins. Key names are known only
// once SDL's video subsystem is initialised. An input that is neither a key nor a button throws
// "Unknown input action: " + input; the XML reader's and the action name's errors pass through.
std::shared_ptr<InputBinding> load_input_binding(const std::string& path);

} // namespace korv
