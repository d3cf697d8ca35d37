// The fatal exit of the game's start-up.
#pragma once

#include <string>

namespace korv {

// Shuts SDL down, prints "Error: " and the message on standard output and ends the process with
// status 1.
[[noreturn]] void quit_with_error(const std::string& message);

} // namespace korv
