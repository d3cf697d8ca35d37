// The game program: starts the game and runs it until it ends.
#include "engine/util/exception.h"
#include "game/app/game.h"
#include "world/scripting/asx_exception.h"

#include <SDL.h>

#include <iostream>

int main(int, char**) {
  try {
    korv::Game game;
    game.run();
  } catch (const korv::Exception& e) {
    SDL_Quit();
    std::cerr << "Error: " << e.cause() << std::endl;
    return 1;
  } catch (const ASXException& e) {
    // A script call that failed, or was aborted for never returning: the message names the call.
    SDL_Quit();
    std::cerr << "Error: " << e.message() << std::endl;
    return 1;
  } catch (...) {
    SDL_Quit();
    std::cerr << "Error: Something strange and unexpected happened" << std::endl;
    return 1;
  }
}
