/*
 * Maps a name to its action. The text's first word, which ends at the first white-space character,
 * is compared with a fixed table of eight names, and a match counts only when that word is the
 * whole text.
 */
#include "world/input/input_action.h"

#include "engine/util/exception.h"

#include <array>
#include <utility>

namespace korv {

namespace {

// Names are compared by exact, case-sensitive equality, so "jump" matches no entry.
const std::array<std::pair<const char*, InputAction>, 8> ACTION_NAMES = {{
    {"Crouch", InputAction::Crouch},
    {"Jump", InputAction::Jump},
    {"MoveBackward", InputAction::MoveBackward},
    {"MoveForward", InputAction::MoveForward},
    {"StrafeLeft", InputAction::StrafeLeft},
    {"StrafeRight", InputAction::StrafeRight},
    {"UseItem", InputAction::UseItem},
    {"Walk", InputAction::Walk},
}};

// White space as a stream in the classic locale sees it.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

} // namespace

InputAction parse_input_action(const std::string& text) {
  std::string::size_type end = 0;
  while (end < text.size() && !is_space(text[end]))
    ++end;
  const std::string word = text.substr(0, end);
  for (const auto& [name, action] : ACTION_NAMES) {
    if (word != name) continue;
    // For "Jump x" the word "Jump" matches, but end is 4 while the text has 6 characters, so this
    // throws.
    if (end != text.size()) throw Exception("bad cast");
    return action;
  }
  throw Exception("Unexpected input action " + word);
}

} // namespace korv
