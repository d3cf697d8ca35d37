#include "world/input/input_binding.h"

#include "engine/util/exception.h"
#include "engine/xml/xml_parser.h"

#include <SDL.h>

namespace korv {

namespace {

// Key name to key code; where several codes share a name (SDL's name for unnamed keys, for one),
// the lowest code keeps it.
std::map<std::string, int> key_name_table() {
  std::map<std::string, int> table;
  for (int key = 0; key < InputState::KEY_COUNT; ++key) {
    const char* name = SDL_GetKeyName(static_cast<SDLKey>(key));
    if (name) table.emplace(name, key);
  }
  return table;
}

std::shared_ptr<Inputter> make_inputter(const std::map<std::string, int>& keys, const std::string& input) {
  const auto key = keys.find(input);
  if (key != keys.end()) return std::make_shared<KeyInputter>(key->second);
  if (input == "left mouse") return std::make_shared<MouseButtonInputter>(1);
  if (input == "middle mouse") return std::make_shared<MouseButtonInputter>(2);
  if (input == "right mouse") return std::make_shared<MouseButtonInputter>(3);
  throw Exception("Unknown input action: " + input);
}

} // namespace

std::shared_ptr<Inputter> InputBinding::inputter(InputAction action) const {
  const auto it = m_inputters.find(action);
  return it == m_inputters.end() ? nullptr : it->second;
}

bool InputBinding::down(InputAction action, const InputState& input) const {
  const std::shared_ptr<Inputter> bound = inputter(action);
  return bound && bound->down(input);
}

std::shared_ptr<InputBinding> load_input_binding(const std::string& path) {
  const std::map<std::string, int> keys = key_name_table();

  XMLParser parser(std::make_shared<XMLLexer>(path));
  const std::shared_ptr<XMLElement> binding = parser.parse()->find_unique_child("binding");

  std::map<InputAction, std::shared_ptr<Inputter>> inputters;
  for (const std::shared_ptr<XMLElement>& element : binding->find_children("action")) {
    const std::string& name = element->attribute("name");
    const std::string& input = element->attribute("input");
    const InputAction action = parse_input_action(name);
    // A later binding of the same action is dropped, but its input is still checked.
    inputters.emplace(action, make_inputter(keys, input));
  }
  return std::make_shared<InputBinding>(std::move(inputters));
}

} // namespace korv
