/*
 * Runs a loaded level as the playing state. Construction loads the level and checks that the
 * player and the "Moveables" and "Activatables" groups carry the components the step reads. enter
 * replaces the Screen's contents with the title, the 3D view and the HUD, and grabs the mouse.
 * leave and the G key release it, and m_inputGrabbed tracks which way it stands. Each update runs
 * yokes, gravity and movement, physics, animations and activation in that order. It then flushes
 * the object manager's creation and destruction queues and posts the elapsed time.
 */
#include "game/states/game_state_level.h"

#include "engine/bounds/bounds_manager.h"
#include "game/components/render_components.h"
#include "game/gui/picture.h"
#include "game/gui/screen.h"
#include "game/hud/hud_viewer.h"
#include "game/level/camera.h"
#include "game/level/geometry_renderer.h"
#include "game/level/level.h"
#include "game/level/level_loader.h"
#include "game/level/level_viewer.h"
#include "game/states/image_path.h"
#include "world/objects/interfaces/icmp_activatable.h"
#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/interfaces/icmp_render.h"
#include "world/objects/interfaces/icmp_yoke.h"
#include "world/objects/messages.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"
#include "world/physics/physics_system.h"
#include "world/yokes/object_command.h"

#include <SDL/SDL.h>

#include <optional>
#include <utility>
#include <vector>

namespace korv {

namespace {

// The level file's level with its geometry renderer, the render components' loaders registered
// first so that the level's objects can be made.
std::shared_ptr<Level> load_playable_level(const std::string& levelFile) {
  register_render_component_loaders();
  LevelLoadSettings settings;
  // The loader receives both a lit and an unlit geometry renderer maker; which one it uses is the
  // loader's choice.
  settings.rendererFactory = {make_lit_geometry_renderer, make_unlit_geometry_renderer};
  return load_level(levelFile, settings);
}

} // namespace

// Each required_component call throws for a missing component. The player needs both components,
// and every id in each group is checked, so an empty group passes.
void check_level_objects(const Level& level) {
  const ObjectManager& objects = *level.object_manager();
  required_component<ICmpOrientation>(objects, PLAYER_OBJECT);
  required_component<ICmpSimulation>(objects, PLAYER_OBJECT);
  for (const ObjectID id : objects.group("Moveables")) {
    required_component<ICmpMovement>(objects, id);
    required_component<ICmpSimulation>(objects, id);
  }
  for (const ObjectID id : objects.group("Activatables")) {
    required_component<ICmpModelRender>(objects, id);
    required_component<ICmpSimulation>(objects, id);
  }
}

// Delegates so that a level loaded from a file goes through the same check as one passed in.
GameState_Level::GameState_Level(const std::string& levelFile) : GameState_Level(load_playable_level(levelFile)) {}

GameState_Level::GameState_Level(std::shared_ptr<Level> level) : m_level(std::move(level)) {
  check_level_objects(*m_level);
}

void GameState_Level::enter() {
  // Keys pressed or released while the level loaded are not played.
  SDL_Event event;
  // Drains SDL's queue: the loop ends when SDL_PollEvent returns 0, that is, no event is left.
  while (SDL_PollEvent(&event) != 0) {
  }

  const std::shared_ptr<GUIContainer<ExplicitLayout>> display = build_display();
  Screen& screen = Screen::instance();
  // The display is given the whole of the Screen's own extents.
  const Extents extents = *screen.own_extents();
  // Cleared before adding, so the previous state's widgets do not stay on the Screen.
  screen.clear();
  screen.add(display, extents);
  screen.fit(extents, nullptr);

  // The cursor is hidden and the grab set together, and the flag records it so toggle_grab knows
  // which way to switch.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_WM_GrabInput(SDL_GRAB_ON);
  m_inputGrabbed = true;
}

void GameState_Level::leave() {
  // Undoes enter in the reverse order: the grab is released before the cursor is shown again.
  SDL_WM_GrabInput(SDL_GRAB_OFF);
  SDL_ShowCursor(SDL_ENABLE);
  m_inputGrabbed = false;
}

std::shared_ptr<GUIContainer<ExplicitLayout>> GameState_Level::build_display() const {
  auto container = std::make_shared<GUIContainer<ExplicitLayout>>();
  const Extents& screen = *Screen::instance().own_extents();
  // Worked example for an 800x600 screen: the title gets {200, 0, 600, 100} and the view gets {50,
  // 100, 750, 550}.
  const int width = screen.right - screen.left;
  const int height = screen.bottom - screen.top;

  container->add(std::make_shared<Picture>(image_path("title.png")), Extents{width / 4, 0, 3 * width / 4, width / 8});
  const Extents view{50, width / 8, width - 50, height - 50};
  // The camera follows PLAYER_OBJECT through the level's own object manager.
  auto camera = std::make_shared<FirstPersonCamera>(PLAYER_OBJECT, m_level->object_manager());
  container->add(std::make_shared<LevelViewer>(m_level, camera), view);
  // Added after the view, so drawn over it.
  container->add(std::make_shared<HUDViewer>(m_level), view);
  return container;
}

std::shared_ptr<GameState> GameState_Level::update(int milliseconds, InputState& input) {
  // Escape is checked first, so a quitting step runs none of the world's systems.
  if (input.key_down(SDLK_ESCAPE)) {
    request_quit();
    return nullptr;
  }
  if (input.key_down(SDLK_g)) {
    // Consumed, so holding the key toggles once.
    input.release_key(SDLK_g);
    toggle_grab();
  }

  // The systems run in a fixed order: commands first, then gravity and physics, then animation,
  // then activation from the player's resulting position and view.
  update_yokes(milliseconds, input);
  update_physics(milliseconds);
  update_animations(milliseconds);
  update_activatables(input);

  ObjectManager& objects = *m_level->object_manager();
  // The queues are flushed only after every system above has read the object groups for this step.
  objects.flush_creation_queue();
  objects.flush_destruction_queue();
  // One time message per step, carrying the same milliseconds the systems used.
  objects.post_message(std::make_shared<MsgTimeElapsed>(milliseconds));
  return nullptr;
}

void GameState_Level::toggle_grab() {
  // Each branch mirrors leave or enter, so the flag and SDL's state stay in step.
  if (m_inputGrabbed) {
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    SDL_ShowCursor(SDL_ENABLE);
    m_inputGrabbed = false;
  } else {
    SDL_ShowCursor(SDL_DISABLE);
    SDL_WM_GrabInput(SDL_GRAB_ON);
    m_inputGrabbed = true;
  }
}

void GameState_Level::update_yokes(int milliseconds, const InputState& input) {
  ObjectManager& objects = *m_level->object_manager();
  // Every yoke decides from the same world before any command changes it.
  std::vector<std::shared_ptr<ObjectCommand>> commands;
  // Commands are gathered in group order and then executed in that same order, each yoke's own
  // commands kept together.
  for (const ObjectID id : objects.group("Yokeables")) {
    const auto yoke = objects.get_component<ICmpYoke>(id);
    if (!yoke) continue; // gone from the group's component since the group was read
    std::vector<std::shared_ptr<ObjectCommand>> own =
        yoke->generate_commands(input, m_level->onion_polygons(), m_level->onion_tree(), m_level->nav_manager());
    commands.insert(commands.end(), own.begin(), own.end());
  }
  for (const std::shared_ptr<ObjectCommand>& command : commands)
    command->execute(objects, m_level->onion_polygons(), m_level->onion_tree(), m_level->nav_manager(), milliseconds);
}

void GameState_Level::update_physics(int milliseconds) {
  update_moveables(milliseconds);
  ObjectManager& objects = *m_level->object_manager();
  objects.physics_system()->update(objects.bounds_manager(), m_level->onion_tree(), milliseconds);
}

void GameState_Level::update_moveables(int milliseconds) {
  const ObjectManager& objects = *m_level->object_manager();
  // The z velocity change from gravity over the step. For example, 20 ms gives 0.02 * -9.81 =
  // -0.1962.
  const double dv = static_cast<double>(milliseconds) / 1000 * -9.81;
  for (const ObjectID id : objects.group("Moveables")) {
    const auto movement = required_component<ICmpMovement>(objects, id);
    const auto simulation = required_component<ICmpSimulation>(objects, id);
    // Velocity accumulates across steps for as long as single_move reports false.
    simulation->set_velocity(simulation->velocity() + Vector3d(0, 0, dv));
    const bool moved = movement->single_move(simulation->velocity(), 7.0, milliseconds, m_level->onion_tree());
    // When single_move returns true, the accumulated velocity is cleared, so gravity builds up
    // again from zero.
    if (moved) simulation->set_velocity(Vector3d(0, 0, 0));
  }
}

void GameState_Level::update_animations(int milliseconds) {
  const ObjectManager& objects = *m_level->object_manager();
  for (const ObjectID id : objects.group("Animatables")) {
    // "Animatables" is not checked at construction, so a member without a ModelRender component is
    // skipped here instead of throwing.
    const auto render = objects.get_component<ICmpModelRender>(id);
    if (render)
      render->update_animation(milliseconds, m_level->onion_polygons(), m_level->onion_tree(), m_level->nav_manager());
  }
}

void GameState_Level::update_activatables(InputState& input) {
  const ObjectManager& objects = *m_level->object_manager();
  // Read once, so the clearing loop and the ray loop see the same list.
  const std::vector<ObjectID> activatables = objects.group("Activatables");
  // Every highlight is cleared each step, so only this step's target can end up lit.
  for (const ObjectID id : activatables)
    required_component<ICmpModelRender>(objects, id)->set_highlights(false);

  // The view ray starts at the centre of the player's bounds, not at the eye.
  const Vector3d start = required_component<ICmpSimulation>(objects, PLAYER_OBJECT)->position();
  const Vector3d direction = required_component<ICmpOrientation>(objects, PLAYER_OBJECT)->nuv_axes()->n();

  const BoundsManager& boundsManager = bounds_manager_of(objects);
  // The starting value is replaced by the squared distance of the first hit, and after that by any
  // smaller one.
  double best = 2147483647.0;
  std::optional<ObjectID> chosen;
  for (const ObjectID id : activatables) {
    const auto simulation = required_component<ICmpSimulation>(objects, id);
    const auto& bounds = body_bounds(boundsManager, *simulation);
    // Bounds are tested around the origin, so the ray's start is moved into the object's frame by
    // subtracting the object's position.
    const Vector3d relativeStart = start - simulation->position();
    const HalfRayHit hit = bounds->determine_halfray_intersection(relativeStart, direction);
    if (!hit) continue;
    // hit->first is the entry point. When the start lies inside the bounds, the entry is the start
    // itself, so d2 is 0 and that object wins.
    const Vector3d offset = relativeStart - hit->first;
    const double d2 = dot(offset, offset);
    if (d2 < best) {
      best = d2;
      chosen = id;
    }
  }
  // best is a squared distance, so the limit of 9 means 3 units. An entry 2.5 away (6.25) is kept;
  // one 3.5 away (12.25) leaves no target, and nothing is highlighted or activated.
  if (!chosen || best > 9) return;

  // Mouse button 3 activates the target; otherwise the target is only highlighted.
  if (input.mouse_button_down(3)) {
    objects.get_component<ICmpActivatable>(*chosen)->activated_by(PLAYER_OBJECT);
    // Released, so one click activates once.
    input.release_mouse_button(3);
  } else {
    required_component<ICmpModelRender>(objects, *chosen)->set_highlights(true);
  }
}

} // namespace korv
