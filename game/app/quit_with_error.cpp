/*
 * Ends start-up fatally: shuts SDL, prints the message, exits with status 1.
 */
#include "game/app/quit_with_error.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

namespace korv {

void quit_with_error(const std::string& message) {
  SDL_Quit();
  std::cout << "Error: " << message << std::endl;
  std::exit(1);
}

} // namespace korv
