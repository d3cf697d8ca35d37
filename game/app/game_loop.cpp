#include "game/app/game_loop.h"

#include <algorithm>
#include <utility>

namespace korv {

GameLoop::GameLoop(LoopServices services) : m_services(std::move(services)) {}

void GameLoop::start(std::shared_ptr<GameState> first) {
  m_current = std::move(first);
  m_current->enter();
}

void GameLoop::handle_events() {
  SDL_Event event;
  while (m_services.poll_event(event)) {
    if (event.type == SDL_QUIT) {
      // The window was closed: the game ends here, without leaving the state.
      m_services.end_process(0);
      return;
    }
    handle_event(event);
  }
}

void GameLoop::handle_event(const SDL_Event& event) {
  switch (event.type) {
  case SDL_KEYDOWN:
  case SDL_KEYUP: {
    const int key = static_cast<int>(event.key.keysym.sym);
    // The key table has one entry per SDL 1.2 key symbol; anything else cannot be recorded.
    if (key < 0 || key >= InputState::KEY_COUNT) break;
    if (event.type == SDL_KEYDOWN) {
      m_input.press_key(key);
      m_keysPressed.set(key);
      m_keysToRelease.reset(key);
    } else if (m_keysPressed.test(key)) {
      m_keysToRelease.set(key);
    } else {
      m_input.release_key(key);
    }
    break;
  }
  case SDL_MOUSEMOTION:
    m_input.set_mouse_position(event.motion.x, event.motion.y);
    if (m_motionValid) {
      m_input.set_mouse_motion(event.motion.xrel, event.motion.yrel);
    } else {
      m_motionValid = true;
    }
    break;
  case SDL_ACTIVEEVENT:
    // Focus gained or lost, the pointer in or out of the window: the next motion is a jump.
    m_motionValid = false;
    if (event.active.gain != 0 && (event.active.state & SDL_APPINPUTFOCUS) != 0 && m_services.input_grabbed())
      m_services.grab_input();
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    const int button = event.button.button;
    // Only the left, middle and right buttons are tracked; the wheel's buttons are not.
    if (button < 1 || button > 3) break;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
      m_input.press_mouse_button(button, event.button.x, event.button.y);
      m_buttonsPressed.set(button);
      m_buttonsToRelease.reset(button);
    } else if (m_buttonsPressed.test(button)) {
      m_buttonsToRelease.set(button);
    } else {
      m_input.release_mouse_button(button);
    }
    break;
  }
  default:
    break;
  }
}

void GameLoop::run() {
  std::uint32_t last = m_services.ticks();
  while (!m_current->quit_requested()) {
    handle_events();
    const std::uint32_t now = m_services.ticks();
    // Unsigned differences stay right when the counter wraps.
    const std::uint32_t elapsed = now - last;
    if (elapsed < FRAME_MILLISECONDS) {
      // Polling without a pause would keep a core busy; a millisecond's rest keeps the pacing.
      if (FRAME_MILLISECONDS - elapsed > 1) m_services.delay(1);
      continue;
    }

    m_services.render();
    last = now;
    const int milliseconds = static_cast<int>(std::min(elapsed, MAX_ELAPSED_MILLISECONDS));
    const bool grabbed = m_services.input_grabbed();
    std::shared_ptr<GameState> next = m_current->update(milliseconds, m_input);
    // The grab taken or released moves the pointer: the next motion is a jump.
    if (m_services.input_grabbed() != grabbed) m_motionValid = false;
    m_input.set_mouse_motion(0, 0);
    release_taps();
    if (next) switch_to(std::move(next), last);
  }
}

void GameLoop::release_taps() {
  for (int key = 0; key < InputState::KEY_COUNT; ++key) {
    if (m_keysToRelease.test(key)) m_input.release_key(key);
  }
  for (int button = 0; button < InputState::BUTTON_COUNT; ++button) {
    if (m_buttonsToRelease.test(button)) m_input.release_mouse_button(button);
  }
  m_keysPressed.reset();
  m_keysToRelease.reset();
  m_buttonsPressed.reset();
  m_buttonsToRelease.reset();
}

void GameLoop::switch_to(std::shared_ptr<GameState> next, std::uint32_t& last) {
  m_current->leave();
  m_current = std::move(next);
  m_current->enter();
  // The new state's first update is timed from the end of its enter, not from the old state's
  // last frame, so time spent switching (loading a level) is never passed on.
  last = m_services.ticks();
  m_motionValid = false;
}

} // namespace korv
