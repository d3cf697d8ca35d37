// The game's main loop and event pump, apart from the window system so that they run in tests.
#pragma once

#include "game/app/game_state.h"
#include "world/input/input_state.h"

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>

namespace korv {

// What the loop takes from the outside world: the game passes SDL's clock, event queue, delay, the
// Screen's render and the process exit; tests pass their own.
struct LoopServices {
  // Milliseconds on a wrapping unsigned 32-bit counter.
  std::function<std::uint32_t()> ticks;
  // Takes the next pending event; false when there is none.
  std::function<bool(SDL_Event&)> poll_event;
  // Draws the whole screen once.
  std::function<void()> render;
  // Gives the processor away for about that many milliseconds while the next frame is not due.
  std::function<void(std::uint32_t)> delay;
  // Ends the process at once with the status (on the window's quit event); does not return in the
  // game.
  std::function<void(int)> end_process;
  // Whether the game holds the pointer grab: the mode a state last asked for, which stays while the
  // window is without focus.
  std::function<bool()> input_grabbed;
  // Takes the pointer grab again.
  std::function<void()> grab_input;
};

// The current game state with the input state the event pump fills: runs a frame every 16 ms or
// more, updates the state with the elapsed time capped at 50 ms and switches to the state an
// update returns. Between frames it polls events, resting a millisecond at a time.
//
// The window system reports the pointer's jump when the grab is taken or released, when the window
// gains or loses focus and when the pointer enters the window as one large relative motion; the
// first motion after any of these only places the pointer, so that it turns no view. A window that
// regains focus while the game holds the grab takes the grab again.
class GameLoop {
public:
  // A frame runs once at least this many milliseconds have passed since the last one.
  static constexpr std::uint32_t FRAME_MILLISECONDS = 16;
  // A longer pause (a stalled window, a level being loaded) is passed on as this much.
  static constexpr std::uint32_t MAX_ELAPSED_MILLISECONDS = 50;

  explicit GameLoop(LoopServices services);

  // Makes the first state current and enters it.
  void start(std::shared_ptr<GameState> first);

  // Drains the pending events into the input state. A key or mouse button that goes down and up
  // again before an update has seen it pressed stays down for the next update and is released
  // after it, so that a tap (a click within one frame) is not lost.
  void handle_events();

  // Runs frames until the current state asks to quit; returns then.
  void run();

  InputState& input() { return m_input; }
  const std::shared_ptr<GameState>& current_state() const { return m_current; }

private:
  void handle_event(const SDL_Event& event);
  // Applies the releases held back for the update that has just run.
  void release_taps();
  // Leaves the current state, releases it, enters the next one and restarts the frame timer.
  void switch_to(std::shared_ptr<GameState> next, std::uint32_t& last);

  std::shared_ptr<GameState> m_current;
  InputState m_input;
  // The first motion event after a start, a switch, a change of the grab or of the window's focus
  // only places the pointer: its relative motion spans the time the previous state was busy, the
  // window's appearance or the pointer's jump, and would jerk the view.
  bool m_motionValid = false;
  // Keys and buttons pressed since the last update, and those of them already released again,
  // whose release waits until an update has seen them down.
  std::bitset<InputState::KEY_COUNT> m_keysPressed;
  std::bitset<InputState::KEY_COUNT> m_keysToRelease;
  std::bitset<InputState::BUTTON_COUNT> m_buttonsPressed;
  std::bitset<InputState::BUTTON_COUNT> m_buttonsToRelease;
  LoopServices m_services;
};

} // namespace korv
