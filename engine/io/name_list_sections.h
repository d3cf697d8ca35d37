// The name-list sections of the level file, each described by its section name and the word for
// one entry; the entry word followed by " name" is what the entry lines are read as.
#pragma once

#include <string>
#include <utility>

namespace korv {

// ("ModelNames", "model").
inline std::pair<std::string, std::string> model_names_section_info() { return {"ModelNames", "model"}; }

// ("SpriteNames", "sprite").
inline std::pair<std::string, std::string> sprite_names_section_info() { return {"SpriteNames", "sprite"}; }

} // namespace korv
