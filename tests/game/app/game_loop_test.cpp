/*
 * Runs GameLoop against a FakeWorld that supplies, through LoopServices, a scripted clock, a
 * scripted event queue, logging of renders and delays, a throwing process exit and a pointer-grab
 * flag. Test states derive from GameState. ScriptedState logs enter, leave, each update and its
 * release, and runs an action on every update. FramePlayer queues one scripted frame of events per
 * update, and its subclasses record what the InputState showed. The tests fix frame pacing, the
 * order of state switches and pointer placement by the first motion. They also cover how events
 * fill InputState, how quick taps are held back, pointer jumps around grab and focus changes, and
 * ending on SDL_QUIT.
 */
#include "engine/util/exception.h"
#include "game/app/game_loop.h"
#include "game/gui/button.h"
#include "game/gui/extents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korv {
namespace {

// Thrown by the fake process exit so that the loop unwinds as the real exit would stop it.
struct ProcessEnded {
  // The status given to the fake exit, carried out of run so the test can catch the unwinding.
  int status;
};

// Marks where one pump of the event pump ends in the scripted queue: the poll finds no event
// there, and the events after it come with the next pump.
constexpr Uint8 END_OF_PUMP = SDL_USEREVENT;

// The outside world of the loop: a scripted clock, a queue of pending events, the pointer grab and
// a log of what the loop and the states did.
struct FakeWorld {
  // Each clock read pops one value, and reading past the end throws. Tests also check that the
  // queue ends empty, so the loop must read the clock exactly as often as scripted.
  std::deque<std::uint32_t> ticks;
  std::deque<SDL_Event> events;
  std::vector<std::string> log;
  // Set only by the fake exit, so a value here means the loop asked to end the process.
  std::optional<int> ended_with;
  bool grabbed = false;

  // Every lambda captures this, so the world must outlive the GameLoop it is given to.
  LoopServices services() {
    return {[this] {
              if (ticks.empty()) throw std::runtime_error("the clock was read more often than scripted");
              const std::uint32_t now = ticks.front();
              ticks.pop_front();
              return now;
            },
            [this](SDL_Event& event) {
              // A poll returns false on an empty queue or when it pops an end-of-pump marker. The
              // marker is consumed, so the next poll continues with the events after it.
              if (events.empty()) return false;
              event = events.front();
              events.pop_front();
              return event.type != END_OF_PUMP;
            },
            [this] { log.push_back("render"); },
            [this](std::uint32_t milliseconds) { log.push_back("delay " + std::to_string(milliseconds)); },
            [this](int status) {
              ended_with = status;
              // Throwing stops run at once, as a real exit would, so nothing after it is logged.
              throw ProcessEnded{status};
            },
            [this] { return grabbed; },
            [this] {
              log.push_back("grab input");
              grabbed = true;
            }};
  }
};

// Fields are narrowed to the event's 16-bit positions and signed 16-bit relative motion. The empty
// braces zero the rest of the event.
SDL_Event motion(int x, int y, int xrel, int yrel) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = static_cast<Uint16>(x);
  event.motion.y = static_cast<Uint16>(y);
  event.motion.xrel = static_cast<Sint16>(xrel);
  event.motion.yrel = static_cast<Sint16>(yrel);
  return event;
}

SDL_Event key(Uint8 type, int symbol) {
  SDL_Event event{};
  event.type = type;
  // Casting lets a symbol outside SDL's named keys, such as 400, be built for the out-of-table
  // cases.
  event.key.keysym.sym = static_cast<SDLKey>(symbol);
  return event;
}

SDL_Event mouse_button(Uint8 type, int button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = static_cast<Uint8>(button);
  event.button.x = static_cast<Uint16>(x);
  event.button.y = static_cast<Uint16>(y);
  return event;
}

SDL_Event active(int gain, int state) {
  SDL_Event event{};
  event.type = SDL_ACTIVEEVENT;
  event.active.gain = static_cast<Uint8>(gain);
  // gain 0 means the focus named in state was lost, and 1 means it was regained.
  event.active.state = static_cast<Uint8>(state);
  return event;
}

SDL_Event quit_event() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

SDL_Event end_of_pump() {
  SDL_Event event{};
  event.type = END_OF_PUMP;
  return event;
}

// A state that logs what happens to it and runs a scripted action on each update; the action gets
// the number of the update (1 for the first).
class ScriptedState : public GameState {
public:
  using Action = std::function<std::shared_ptr<GameState>(ScriptedState&, int)>;

  ScriptedState(std::string name, FakeWorld& world, Action action)
      : m_name(std::move(name)), m_world(world), m_action(std::move(action)) {}
  // Logged when the last reference goes, so "release A" after "leave A" shows the loop dropped the
  // old state before entering the new one.
  ~ScriptedState() override { m_world.log.push_back("release " + m_name); }

  void enter() override { m_world.log.push_back("enter " + m_name); }
  void leave() override { m_world.log.push_back("leave " + m_name); }
  std::shared_ptr<GameState> update(int milliseconds, InputState& input) override {
    std::string line = "update " + m_name + " " + std::to_string(milliseconds) + " motion " +
                       std::to_string(input.mouse_motion_x()) + "," + std::to_string(input.mouse_motion_y());
    m_world.log.push_back(line);
    // The count is raised first, so the first update passes 1 to the action.
    return m_action(*this, ++m_updates);
  }

  void quit() { request_quit(); }
  FakeWorld& world() { return m_world; }

private:
  std::string m_name;
  FakeWorld& m_world;
  Action m_action;
  int m_updates = 0;
};

// Asks to quit on the first update and stays the current state, so the loop ends after one frame.
std::shared_ptr<GameState> quit_at_once(ScriptedState& state, int) {
  state.quit();
  return nullptr;
}

TEST(GameLoopTest, PacesFramesAndCapsTheElapsedTime) {
  struct Case {
    std::string name;
    std::deque<std::uint32_t> ticks;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {"15 ms is too early, 16 ms runs a frame", {1000, 1015, 1016}, {"enter A", "render", "update A 16 motion 0,0"}},
      {"50 ms passes as 50", {0, 50}, {"enter A", "render", "update A 50 motion 0,0"}},
      {"51 ms passes as 50", {0, 51}, {"enter A", "render", "update A 50 motion 0,0"}},
      {"a stalled window passes as 50", {0, 2000}, {"enter A", "render", "update A 50 motion 0,0"}},
      {"the counter wraps", {0xFFFFFFF0u, 0xFFFFFFFFu, 0x00000004u}, {"enter A", "render", "update A 20 motion 0,0"}},
      // Waiting rests a millisecond between polls while the frame is more than that away.
      {"rests while waiting",
       {0, 5, 14, 15, 16},
       {"enter A", "delay 1", "delay 1", "render", "update A 16 motion 0,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorld world;
    world.ticks = c.ticks;
    GameLoop loop(world.services());
    loop.start(std::make_shared<ScriptedState>("A", world, quit_at_once));
    loop.run();
    EXPECT_EQ(world.log, c.log);
    // An empty clock queue proves no read was left unused; an extra read would have thrown.
    EXPECT_TRUE(world.ticks.empty());
  }
}

TEST(GameLoopTest, SwitchesStates) {
  struct Case {
    std::string name;
    ScriptedState::Action first;
    std::deque<std::uint32_t> ticks;
    std::vector<std::string> log;
  };
  const auto to_b = [](ScriptedState& a, int) -> std::shared_ptr<GameState> {
    return std::make_shared<ScriptedState>("B", a.world(), quit_at_once);
  };
  const auto quit_and_to_b = [](ScriptedState& a, int) -> std::shared_ptr<GameState> {
    a.quit();
    return std::make_shared<ScriptedState>("B", a.world(), quit_at_once);
  };
  const auto quit_on_second = [](ScriptedState& a, int update) -> std::shared_ptr<GameState> {
    if (update == 2) a.quit();
    return nullptr;
  };
  const std::vector<Case> cases = {
      // The old state is left and released before the new one is entered; the new state's first
      // frame is timed from the end of its enter (25), not from the old state's last frame (20).
      {"a switch restarts the frame timer",
       to_b,
       {0, 20, 25, 40, 41},
       {"enter A", "render", "update A 20 motion 0,0", "leave A", "release A", "enter B", "render",
        "update B 16 motion 0,0"}},
      {"a quitting state that returns another still switches; the new state goes on",
       quit_and_to_b,
       {0, 16, 100, 116},
       {"enter A", "render", "update A 16 motion 0,0", "leave A", "release A", "enter B", "render",
        "update B 16 motion 0,0"}},
      {"a quitting state that stays ends the loop before the next render",
       quit_on_second,
       {0, 16, 32},
       {"enter A", "render", "update A 16 motion 0,0", "render", "update A 16 motion 0,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorld world;
    world.ticks = c.ticks;
    GameLoop loop(world.services());
    loop.start(std::make_shared<ScriptedState>("A", world, c.first));
    loop.run();
    // The last state, not necessarily the first, is current after run, and it asked to quit. No
    // "leave" is logged for a state that ends the loop by quitting.
    EXPECT_TRUE(loop.current_state()->quit_requested());
    EXPECT_EQ(world.log, c.log);
    EXPECT_TRUE(world.ticks.empty());
  }
}

TEST(GameLoopTest, FirstMotionAfterAStartOrASwitchOnlyPlacesThePointer) {
  FakeWorld world;
  world.ticks = {0, 16, 20, 36, 52};
  // Before the first frame: the program's first motion places the pointer, the next one moves.
  world.events = {motion(10, 10, 5, 5), motion(20, 20, 7, 8)};
  const auto b_action = [](ScriptedState& b, int update) -> std::shared_ptr<GameState> {
    if (update == 1) b.world().events.push_back(motion(50, 50, 2, 1));
    if (update == 2) b.quit();
    return nullptr;
  };
  const auto a_action = [b_action](ScriptedState& a, int) -> std::shared_ptr<GameState> {
    // One motion after the switch: it places the pointer and leaves the motion at (0, 0).
    a.world().events.push_back(motion(30, 30, 3, 3));
    return std::make_shared<ScriptedState>("B", a.world(), b_action);
  };
  GameLoop loop(world.services());
  loop.start(std::make_shared<ScriptedState>("A", world, a_action));
  loop.run();
  // A sees 7,8 because the later motion replaces the first rather than adding to it. B's first
  // update sees 0,0 because the motion A queued only places the pointer after the switch. B's
  // second update sees 2,1.
  const std::vector<std::string> expected = {
      "enter A", "render", "update A 16 motion 7,8", "leave A", "release A",
      "enter B", "render", "update B 16 motion 0,0", "render",  "update B 16 motion 2,1"};
  EXPECT_EQ(world.log, expected);
  EXPECT_EQ(loop.input().mouse_position(), std::make_pair(50, 50));
  // The motion is cleared after every update.
  EXPECT_EQ(loop.input().mouse_motion_x(), 0);
  EXPECT_EQ(loop.input().mouse_motion_y(), 0);
}

TEST(GameLoopTest, EventPumpFillsTheInputState) {
  struct Case {
    std::string name;
    std::vector<SDL_Event> events;
    std::function<void(const InputState&)> check;
  };
  // handle_events is called on its own, so no clock is read and no state is needed.
  const std::vector<Case> cases = {
      {"the first motion places the pointer only",
       {motion(10, 20, 3, 4)},
       [](const InputState& input) {
         EXPECT_EQ(input.mouse_position(), std::make_pair(10, 20));
         EXPECT_EQ(input.mouse_motion_x(), 0);
         EXPECT_EQ(input.mouse_motion_y(), 0);
       }},
      {"a later motion replaces the motion",
       {motion(10, 20, 3, 4), motion(11, 22, 1, 2), motion(15, 25, 4, -3)},
       [](const InputState& input) {
         EXPECT_EQ(input.mouse_position(), std::make_pair(15, 25));
         EXPECT_EQ(input.mouse_motion_x(), 4);
         EXPECT_EQ(input.mouse_motion_y(), -3);
       }},
      {"keys go down",
       {key(SDL_KEYDOWN, SDLK_a), key(SDL_KEYDOWN, SDLK_ESCAPE)},
       [](const InputState& input) {
         EXPECT_TRUE(input.key_down(SDLK_a));
         EXPECT_TRUE(input.key_down(SDLK_ESCAPE));
         EXPECT_FALSE(input.key_down(SDLK_b));
       }},
      {"a key symbol outside the key table is ignored",
       {key(SDL_KEYDOWN, SDLK_LAST), key(SDL_KEYDOWN, 400), key(SDL_KEYUP, 400)},
       [](const InputState& input) {
         // SDLK_LAST and 400 fall outside the KEY_COUNT table. They are dropped without error, and
         // no key reads as down.
         for (int k = 0; k < InputState::KEY_COUNT; ++k) {
           EXPECT_FALSE(input.key_down(k)) << k;
         }
       }},
      {"buttons 1 to 3 are pressed at their position",
       {mouse_button(SDL_MOUSEBUTTONDOWN, 1, 5, 6), mouse_button(SDL_MOUSEBUTTONDOWN, 3, 7, 8)},
       [](const InputState& input) {
         EXPECT_TRUE(input.mouse_button_down(1));
         EXPECT_EQ(input.mouse_press_x(1), 5);
         EXPECT_EQ(input.mouse_press_y(1), 6);
         EXPECT_FALSE(input.mouse_button_down(2));
         EXPECT_TRUE(input.mouse_button_down(3));
         EXPECT_EQ(input.mouse_press_x(3), 7);
         EXPECT_EQ(input.mouse_press_y(3), 8);
       }},
      {"the wheel changes nothing",
       {mouse_button(SDL_MOUSEBUTTONDOWN, 4, 5, 6), mouse_button(SDL_MOUSEBUTTONDOWN, 5, 5, 6),
        mouse_button(SDL_MOUSEBUTTONUP, 4, 5, 6)},
       [](const InputState& input) {
         for (int b = 0; b < InputState::BUTTON_COUNT; ++b) {
           EXPECT_FALSE(input.mouse_button_down(b)) << b;
         }
         // Wheel presses place nothing either. Without a motion the pointer has no position, and
         // asking for it throws.
         EXPECT_THROW(input.mouse_position(), Exception);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorld world;
    world.events.assign(c.events.begin(), c.events.end());
    GameLoop loop(world.services());
    loop.handle_events();
    EXPECT_TRUE(world.events.empty());
    c.check(loop.input());
  }
}

// A state that plays frames of events: each update lets the subclass look at the input, then queues
// the events of the next frame; it quits after the last frame.
class FramePlayer : public GameState {
public:
  FramePlayer(FakeWorld& world, std::vector<std::vector<SDL_Event>> frames)
      : m_world(world), m_frames(std::move(frames)) {}

  void enter() override {}
  void leave() override {}
  // final, so subclasses only add look. Events queued here arrive with the next frame's pump.
  // After the last scripted frame the update asks to quit, so there is one more update than
  // scripted frames.
  std::shared_ptr<GameState> update(int, InputState& input) final {
    look(input);
    if (m_next < m_frames.size()) {
      m_world.events.insert(m_world.events.end(), m_frames[m_next].begin(), m_frames[m_next].end());
      ++m_next;
    } else {
      request_quit();
    }
    return nullptr;
  }

  const std::vector<std::string>& seen() const { return m_seen; }

protected:
  virtual void look(InputState& input) = 0;

  FakeWorld& m_world;
  // What each update saw.
  std::vector<std::string> m_seen;

private:
  std::vector<std::vector<SDL_Event>> m_frames;
  std::size_t m_next = 0;
};

// One button over the whole window: each update lets the button see the input, then records what
// the update saw of the left button and the key A and how often the button has clicked.
class TapProbe : public FramePlayer {
public:
  TapProbe(FakeWorld& world, std::vector<std::vector<SDL_Event>> frames)
      : FramePlayer(world, std::move(frames)),
        m_button(
            std::make_shared<Button>(std::shared_ptr<Texture>(), std::shared_ptr<Texture>(), [this] { ++m_clicks; })) {
    // The button covers an 800 by 600 area, so presses at (100, 100) land on it.
    m_button->fit(Extents{0, 0, 800, 600}, nullptr);
  }

private:
  void look(InputState& input) override {
    m_button->handle_input(input);
    // Recorded after the button has handled the input, so the count includes a click from this
    // same update.
    m_seen.push_back(std::string(input.mouse_button_down(1) ? "left down" : "left up") +
                     (input.key_down(SDLK_a) ? ", a down" : ", a up") + ", clicks " + std::to_string(m_clicks));
  }

  std::shared_ptr<Button> m_button;
  int m_clicks = 0;
};

TEST(GameLoopTest, APressReleasedBeforeAnUpdateSawItStaysDownForOneUpdate) {
  const SDL_Event press = mouse_button(SDL_MOUSEBUTTONDOWN, 1, 100, 100);
  const SDL_Event release = mouse_button(SDL_MOUSEBUTTONUP, 1, 100, 100);
  const SDL_Event keyDown = key(SDL_KEYDOWN, SDLK_a);
  const SDL_Event keyUp = key(SDL_KEYUP, SDLK_a);
  const std::string up = "left up, a up, clicks 0";
  const std::string down = "left down, a up, clicks 0";
  const std::string clicked = "left up, a up, clicks 1";
  struct Case {
    std::string name;
    // The events that arrive before each frame; the first frame's place the pointer on the button.
    std::vector<std::vector<SDL_Event>> frames;
    std::deque<std::uint32_t> ticks;
    std::vector<std::string> seen;
  };
  // A release that comes before any update saw the press is held back. The next update sees the
  // button down, and the one after sees it up, which is when the button clicks.
  const std::vector<Case> cases = {
      {"press and release in one pump: the button fires once",
       {{motion(100, 100, 0, 0)}, {press, release}, {}, {}},
       {0, 16, 32, 48, 64},
       {up, down, clicked, clicked}},
      {"press in one frame, release in the next: unchanged",
       {{motion(100, 100, 0, 0)}, {press}, {release}, {}},
       {0, 16, 32, 48, 64},
       {up, down, clicked, clicked}},
      {"press and release in two pumps of one frame: the button fires once",
       {{motion(100, 100, 0, 0)}, {press, end_of_pump(), release}, {}, {}},
       {0, 16, 20, 32, 48, 64},
       {up, down, clicked, clicked}},
      {"pressed again in the same pump: stays down",
       {{motion(100, 100, 0, 0)}, {press, release, press}, {}, {}},
       {0, 16, 32, 48, 64},
       {up, down, down, down}},
      {"taps in two frames in a row: down in both updates",
       {{motion(100, 100, 0, 0)}, {press, release}, {press, release}, {}},
       {0, 16, 32, 48, 64},
       {up, down, down, clicked}},
      {"two taps with frames between: two clicks",
       {{motion(100, 100, 0, 0)}, {press, release}, {}, {}, {press, release}, {}},
       {0, 16, 32, 48, 64, 80, 96},
       {up, down, clicked, clicked, "left down, a up, clicks 1", "left up, a up, clicks 2"}},
      {"a key pressed and released in one pump",
       {{keyDown, keyUp}, {}},
       {0, 16, 32},
       {"left up, a down, clicks 0", up}},
      {"a key held over a frame is released at once",
       {{keyDown}, {keyUp}, {}},
       {0, 16, 32, 48},
       {"left up, a down, clicks 0", up, up}},
      {"a wheel tap changes nothing",
       {{motion(100, 100, 0, 0)},
        {mouse_button(SDL_MOUSEBUTTONDOWN, 4, 100, 100), mouse_button(SDL_MOUSEBUTTONUP, 4, 100, 100)},
        {}},
       {0, 16, 32, 48},
       {up, up, up}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorld world;
    world.ticks = c.ticks;
    // The first frame's events go straight into the world before run. The probe gets the remaining
    // frames.
    world.events.assign(c.frames.front().begin(), c.frames.front().end());
    auto probe = std::make_shared<TapProbe>(
        world, std::vector<std::vector<SDL_Event>>(std::next(c.frames.begin()), c.frames.end()));
    GameLoop loop(world.services());
    loop.start(probe);
    loop.run();
    EXPECT_EQ(probe->seen(), c.seen);
    EXPECT_TRUE(world.ticks.empty());
    // Every held-back release has been applied by the end.
    EXPECT_FALSE(loop.input().key_down(SDLK_a));
  }
}

// Grabs and releases the pointer as the level state does: G toggles the grab (through the world,
// where the game asks SDL). Each update records the mouse motion it would turn the view by.
class TurnProbe : public FramePlayer {
public:
  using FramePlayer::FramePlayer;

private:
  void look(InputState& input) override {
    if (input.key_down(SDLK_g)) {
      // Releasing G at once makes one press toggle the grab once, even though a press and release
      // in one pump keeps G down for an update.
      input.release_key(SDLK_g);
      m_world.grabbed = !m_world.grabbed;
    }
    m_seen.push_back(std::to_string(input.mouse_motion_x()) + "," + std::to_string(input.mouse_motion_y()));
  }
};

TEST(GameLoopTest, APointerJumpIsNoTurn) {
  // The window system's report of the pointer's jump: 452 pixels right and 76 up for a small move.
  const SDL_Event jump = motion(700, 100, 452, -76);
  const SDL_Event ordinary = motion(703, 98, 3, -2);
  const SDL_Event gDown = key(SDL_KEYDOWN, SDLK_g);
  const SDL_Event gUp = key(SDL_KEYUP, SDLK_g);
  struct Case {
    std::string name;
    bool grabbedAtStart;
    // The events before each frame after the first; the first frame's place the pointer.
    std::vector<std::vector<SDL_Event>> frames;
    std::vector<std::string> turns;
    bool grabbedAtEnd;
    bool grabTakenAgain;
  };
  // In every case except the last, the first motion after a grab toggle, a focus change or the
  // pointer entering is reported as 0,0. The next ordinary motion turns by its own 3,-2.
  const std::vector<Case> cases = {
      {"G releases the grab", true, {{gDown, gUp}, {jump}, {ordinary}}, {"0,0", "0,0", "0,0", "3,-2"}, false, false},
      {"G takes the grab", false, {{gDown, gUp}, {jump}, {ordinary}}, {"0,0", "0,0", "0,0", "3,-2"}, true, false},
      {"G released and taken again in two frames",
       true,
       {{gDown, gUp}, {jump}, {ordinary}, {gDown, gUp}, {jump}, {ordinary}},
       {"0,0", "0,0", "0,0", "3,-2", "0,0", "0,0", "3,-2"},
       true,
       false},
      {"focus lost and regained while grabbed: the grab is taken again",
       true,
       {{active(0, SDL_APPINPUTFOCUS)}, {jump}, {active(1, SDL_APPINPUTFOCUS)}, {jump}, {ordinary}},
       {"0,0", "0,0", "0,0", "0,0", "0,0", "3,-2"},
       true,
       true},
      {"focus lost and regained in one pump, the jump with them",
       true,
       {{active(0, SDL_APPINPUTFOCUS), active(1, SDL_APPINPUTFOCUS), jump}, {ordinary}},
       {"0,0", "0,0", "3,-2"},
       true,
       true},
      {"focus regained without the grab: it stays released",
       false,
       {{active(0, SDL_APPINPUTFOCUS)}, {active(1, SDL_APPINPUTFOCUS)}, {jump}, {ordinary}},
       {"0,0", "0,0", "0,0", "0,0", "3,-2"},
       false,
       false},
      {"the pointer enters the window again",
       false,
       {{active(0, SDL_APPMOUSEFOCUS)}, {active(1, SDL_APPMOUSEFOCUS), jump}, {ordinary}},
       {"0,0", "0,0", "0,0", "3,-2"},
       false,
       false},
      {"the pointer enters while grabbed: the grab is not taken again",
       true,
       {{active(1, SDL_APPMOUSEFOCUS)}, {jump}, {ordinary}},
       {"0,0", "0,0", "0,0", "3,-2"},
       true,
       false},
      // Without any of these, every motion turns: a large one too.
      {"ordinary motions", true, {{jump}, {ordinary}}, {"0,0", "452,-76", "3,-2"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorld world;
    world.grabbed = c.grabbedAtStart;
    world.events = {motion(400, 300, 0, 0)};
    world.ticks.push_back(0);
    // One clock value for the start, then one 16 ms apart for each update. That is one more than
    // the scripted frames, because the first update only places the pointer.
    for (std::size_t frame = 0; frame <= c.frames.size(); ++frame)
      world.ticks.push_back(16 * static_cast<std::uint32_t>(frame + 1));
    auto probe = std::make_shared<TurnProbe>(world, c.frames);
    GameLoop loop(world.services());
    loop.start(probe);
    loop.run();
    EXPECT_EQ(probe->seen(), c.turns);
    EXPECT_EQ(world.grabbed, c.grabbedAtEnd);
    EXPECT_EQ(std::count(world.log.begin(), world.log.end(), "grab input"), c.grabTakenAgain ? 1 : 0);
    EXPECT_TRUE(world.ticks.empty());
  }
}

TEST(GameLoopTest, QuitEventEndsTheProcessWithoutLeavingTheState) {
  FakeWorld world;
  // One clock read is scripted, so the quit is met in the first pump, before any render or second
  // read.
  world.ticks = {0};
  world.events = {key(SDL_KEYDOWN, SDLK_a), quit_event(), key(SDL_KEYDOWN, SDLK_b)};
  GameLoop loop(world.services());
  loop.start(std::make_shared<ScriptedState>("A", world, quit_at_once));
  EXPECT_THROW(loop.run(), ProcessEnded);
  EXPECT_EQ(world.ended_with, 0);
  EXPECT_EQ(world.log, std::vector<std::string>{"enter A"});
  // Events before the quit were applied. The key after it was never read, and no leave was logged
  // for A.
  EXPECT_TRUE(loop.input().key_down(SDLK_a));
  EXPECT_FALSE(loop.input().key_down(SDLK_b));
}

} // namespace
} // namespace korv
