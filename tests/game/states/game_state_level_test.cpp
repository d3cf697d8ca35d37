// The level state without a window: one step of the world per update on small levels of stand-in
// components, and the objects a level must have to be played.
#include "game/states/game_state_level.h"

#include "engine/bounds/bounds.h"
#include "engine/bounds/bounds_manager.h"
#include "engine/util/exception.h"
#include "game/level/level.h"
#include "tests/support/message_of.h"
#include "world/objects/component_loader_registry.h"
#include "world/objects/interfaces/icmp_activatable.h"
#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/interfaces/icmp_render.h"
#include "world/objects/interfaces/icmp_yoke.h"
#include "world/objects/object_manager.h"
#include "world/physics/physics_system.h"
#include "world/yokes/object_command.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korv {
namespace {

// What the stand-in components did, in order, as "<what> <object id>".
std::vector<std::string>& frame_log() {
  static std::vector<std::string> log;
  return log;
}

void note(const std::string& what, ObjectID id) { frame_log().push_back(what + " " + std::to_string(id.value())); }

// The boxes of bounds "biped" standing are this wide on either side of their centre along x and y.
constexpr double HALF_WIDTH = 0.25;

// A body that keeps what it is given; its bounds are "biped" standing.
class StubSimulation : public ICmpSimulation {
public:
  explicit StubSimulation(const Vector3d& position) : m_position(position) {}
  std::string own_type() const override { return "StubSimulation"; }
  Properties save() const override { return {}; }
  const Vector3d& position() const override { return m_position; }
  void set_position(const Vector3d& position) override { m_position = position; }
  const std::string& bounds_group() const override { return m_group; }
  const std::string& posture() const override { return m_posture; }
  void set_posture(const std::string&) override {}
  void set_velocity(const Vector3d& velocity) override { m_velocity = velocity; }
  const Vector3d& velocity() const override { return m_velocity; }

private:
  Vector3d m_position, m_velocity;
  std::string m_group = "biped", m_posture = "stand";
};

// The arguments of a single move.
struct SingleMove {
  Vector3d direction;
  double speed;
  int milliseconds;
};

// Movement whose single move reports "Landed" and keeps what it was asked.
class StubMovement : public ICmpMovement {
public:
  explicit StubMovement(bool landed) : m_landed(landed) {}
  Properties save() const override { return {}; }
  bool attempt_navmesh_acquisition(const OnionPolygons&, const std::shared_ptr<OnionTree>&,
                                   const std::shared_ptr<NavMesh>&) override {
    return false;
  }
  int cur_nav_poly_index() const override { return -1; }
  void move(const Vector3d&, double, int, const OnionPolygons&, const std::shared_ptr<OnionTree>&,
            const std::shared_ptr<NavManager>&) override {}
  double run_speed() const override { return 0; }
  void set_navmesh_unacquired() override {}
  bool single_move(const Vector3d& direction, double speed, int milliseconds,
                   const std::shared_ptr<OnionTree>&) override {
    note("move", object_id());
    moves.push_back({direction, speed, milliseconds});
    return m_landed;
  }
  bool traversal_in_progress() const override { return false; }
  double walk_speed() const override { return 0; }
  std::vector<SingleMove> moves;

private:
  bool m_landed;
};

class StubModelRender : public ICmpModelRender {
public:
  std::string own_type() const override { return "StubModelRender"; }
  Properties save() const override { return {}; }
  void render() override {}
  void render_first_person() override {}
  void set_highlights(bool highlights) override {
    if (highlights) note("highlight", object_id());
    this->highlights = highlights;
  }
  void update_animation(int, const OnionPolygons&, const std::shared_ptr<OnionTree>&,
                        const std::shared_ptr<NavManager>&) override {
    note("animate", object_id());
  }
  bool highlights = false;
};

// Counts its activations; needs nothing else, so that levels lacking the components may be built.
class StubActivatable : public ICmpActivatable {
public:
  std::string own_type() const override { return "StubActivatable"; }
  Properties save() const override { return {}; }
  void check_dependencies() override {}
  void activated_by(ObjectID user) override { users.push_back(user); }
  std::vector<ObjectID> users;
};

// Notes its creation, the time messages and the predestruction of its own object.
class StubLogger : public ObjectComponent,
                   public MessageHandler<MsgTimeElapsed>,
                   public MessageHandler<MsgObjectPredestroyed> {
public:
  std::string group_type() const override { return "StubLogger"; }
  std::string own_type() const override { return "StubLogger"; }
  Properties save() const override { return {}; }
  void register_listening() override {
    note("created", object_id());
    add_listener(object_manager(), object_id());
  }
  void process(const MsgTimeElapsed&) override { note("time", object_id()); }
  void process(const MsgObjectPredestroyed& message) override { note("predestroyed", message.object_id()); }
};

// Notes its execution as "command <object id><letter>"; the last command of a yoke with a doomed
// object also queues that object for destruction and a new logger for creation.
class StubCommand : public ObjectCommand {
public:
  StubCommand(ObjectID id, char letter, std::optional<ObjectID> doomed)
      : ObjectCommand(id), m_letter(letter), m_doomed(doomed) {}
  void execute(ObjectManager& objects, const OnionPolygons&, const std::shared_ptr<OnionTree>&,
               const std::shared_ptr<NavManager>&, int) override {
    frame_log().push_back("command " + std::to_string(object_id().value()) + m_letter);
    if (!m_doomed) return;
    objects.queue_for_destruction(*m_doomed);
    ObjectSpecification logger;
    logger.add_component("StubLogger", {});
    objects.queue_for_creation(logger);
  }

private:
  char m_letter;
  std::optional<ObjectID> m_doomed;
};

// Notes its turn and gives "Commands" commands, lettered a, b, ...; the last one destroys "Doomed"
// when it is given.
class StubYoke : public ICmpYoke {
public:
  StubYoke(int commands, std::optional<ObjectID> doomed) : m_commands(commands), m_doomed(doomed) {}
  std::string own_type() const override { return "StubYoke"; }
  Properties save() const override { return {}; }
  std::vector<std::shared_ptr<ObjectCommand>> generate_commands(const InputState&, const OnionPolygons&,
                                                                const std::shared_ptr<OnionTree>&,
                                                                const std::shared_ptr<NavManager>&) override {
    note("yoke", object_id());
    std::vector<std::shared_ptr<ObjectCommand>> commands;
    for (int k = 0; k < m_commands; ++k) {
      const bool last = k == m_commands - 1;
      commands.push_back(
          std::make_shared<StubCommand>(object_id(), static_cast<char>('a' + k), last ? m_doomed : std::nullopt));
    }
    return commands;
  }

private:
  int m_commands;
  std::optional<ObjectID> m_doomed;
};

// Notes each step of the physics system's bodies.
class LoggingForce : public ForceGenerator {
public:
  void update_force(PhysicsObject& object) override { note("physics", object.object_id()); }
};

void register_stubs() {
  static const bool registered = [] {
    ComponentLoaderRegistry::register_loader("StubSimulation", "Simulation", [](const Properties& p) {
      return std::make_shared<StubSimulation>(p.get_actual<Vector3d>("Position"));
    });
    ComponentLoaderRegistry::register_loader("StubMovement", "Movement", [](const Properties& p) {
      const auto landed = p.get<bool>("Landed");
      return std::make_shared<StubMovement>(landed && *landed);
    });
    ComponentLoaderRegistry::register_loader("StubModelRender", "Render",
                                             [](const Properties&) { return std::make_shared<StubModelRender>(); });
    ComponentLoaderRegistry::register_loader("StubActivatable", "Activatable",
                                             [](const Properties&) { return std::make_shared<StubActivatable>(); });
    ComponentLoaderRegistry::register_loader("StubLogger", "StubLogger",
                                             [](const Properties&) { return std::make_shared<StubLogger>(); });
    ComponentLoaderRegistry::register_loader("StubYoke", "Yoke", [](const Properties& p) {
      const auto doomed = p.get<ObjectID>("Doomed");
      return std::make_shared<StubYoke>(p.get_actual<int>("Commands"),
                                        doomed ? std::optional<ObjectID>(*doomed) : std::nullopt);
    });
    return true;
  }();
  (void)registered;
}

Properties at(const Vector3d& position) {
  Properties p;
  p.set("Position", position);
  return p;
}

Properties looking(const Vector3d& look) {
  Properties p;
  p.set("Look", look);
  return p;
}

// A level without geometry whose objects are made from the specs in order: the first is
// the player, object 0. Bounds "biped" standing are 0.5 x 0.5 x 1.8 boxes.
std::shared_ptr<Level> level_of(const std::vector<std::vector<std::pair<std::string, Properties>>>& objects) {
  register_stubs();
  const BoundsManager::BoundsGroups groups = {{"biped", {{"stand", "standing"}}}};
  auto bounds = std::make_shared<BoundsManager>(
      std::vector<std::shared_ptr<Bounds>>{std::make_shared<AABBBounds>(HALF_WIDTH, HALF_WIDTH, 0.9)}, groups,
      std::map<std::string, int>{{"standing", 0}}, std::vector<bool>{true});
  auto manager =
      std::make_shared<ObjectManager>(nullptr, Archetypes(), bounds, ComponentPropertyTypes(), nullptr, nullptr);
  for (const auto& components : objects) {
    ObjectSpecification spec;
    for (const auto& [type, properties] : components)
      spec.add_component(type, properties);
    manager->create_object(spec);
  }
  return std::make_shared<Level>(nullptr, nullptr, PortalPolygons{}, nullptr, OnionPolygons{}, nullptr,
                                 OnionPortalPolygons{}, nullptr, manager);
}

using Components = std::vector<std::pair<std::string, Properties>>;

// The player at the origin looking along +x.
Components player() { return {{"StubSimulation", at(Vector3d(0, 0, 0))}, {"Orientation", looking(Vector3d(1, 0, 0))}}; }

Components activatable(const Vector3d& position) {
  return {{"StubSimulation", at(position)}, {"StubModelRender", {}}, {"StubActivatable", {}}};
}

TEST(GameStateLevelTest, RefusesALevelLackingComponentsItReads) {
  struct Case {
    std::string name;
    std::vector<Components> objects;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a player without an orientation",
       {{{"StubSimulation", at(Vector3d())}}},
       "The object 0 has no Orientation component"},
      {"a player without a simulation",
       {{{"Orientation", looking(Vector3d(1, 0, 0))}}},
       "The object 0 has no Simulation component"},
      {"a player whose place is no body",
       {{{"Position", at(Vector3d())}, {"Orientation", looking(Vector3d(1, 0, 0))}}},
       "The object 0 has no Simulation component"},
      {"no player at all", {}, "Invalid object ID: 0"},
      {"a moveable without a simulation",
       {player(), {{"StubMovement", {}}}},
       "The object 1 has no Simulation component"},
      {"an activatable without a model render",
       {player(), activatable(Vector3d(5, 0, 0)), {{"StubSimulation", at(Vector3d())}, {"StubActivatable", {}}}},
       "The object 2 has no ModelRender component"},
      {"an activatable without a simulation",
       {player(), {{"StubModelRender", {}}, {"StubActivatable", {}}}},
       "The object 1 has no Simulation component"},
      {"an activatable whose place is no body",
       {player(), {{"Position", at(Vector3d())}, {"StubModelRender", {}}, {"StubActivatable", {}}}},
       "The object 1 has no Simulation component"},
      {"everything there",
       {player(), activatable(Vector3d(5, 0, 0)), {{"StubSimulation", at(Vector3d())}, {"StubMovement", {}}}},
       "no exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<Level> level = level_of(c.objects);
    EXPECT_EQ(test::message_of([&] { GameState_Level state(level); }), c.message);
  }
}

TEST(GameStateLevelTest, TheNearestActivatableInReachIsHighlightedOrActivated) {
  // Seen along +x from the origin, the boxes' near faces lie at x - 0.25: object 1 at a squared
  // distance of 6, object 2 at 4, object 3 (off the ray) nowhere.
  const std::shared_ptr<Level> level =
      level_of({player(), activatable(Vector3d(std::sqrt(6.0) + HALF_WIDTH, 0, 0)),
                activatable(Vector3d(2 + HALF_WIDTH, 0, 0)), activatable(Vector3d(1, 5, 0))});
  GameState_Level state(level);
  const ObjectManager& objects = *level->object_manager();
  const auto render = [&](int id) { return objects.get_component<StubModelRender>(ObjectID(id)); };
  const auto activatable = [&](int id) { return objects.get_component<StubActivatable>(ObjectID(id)); };

  InputState input;
  render(1)->highlights = true; // left over from an earlier frame
  state.update(16, input);
  EXPECT_FALSE(render(1)->highlights);
  EXPECT_TRUE(render(2)->highlights);
  EXPECT_FALSE(render(3)->highlights);

  // A right click activates the chosen object once, by the player, and is used up.
  input.press_mouse_button(3, 0, 0);
  state.update(16, input);
  EXPECT_EQ(activatable(2)->users, std::vector<ObjectID>{ObjectID(0)});
  EXPECT_TRUE(activatable(1)->users.empty());
  EXPECT_FALSE(render(2)->highlights);
  EXPECT_FALSE(input.mouse_button_down(3));
  state.update(16, input);
  EXPECT_EQ(activatable(2)->users.size(), 1u);
  EXPECT_TRUE(render(2)->highlights);
}

TEST(GameStateLevelTest, NothingBeyondReachIsChosenAndTheClickIsLeftAlone) {
  // A squared distance of 9.5.
  const std::shared_ptr<Level> level = level_of({player(), activatable(Vector3d(std::sqrt(9.5) + HALF_WIDTH, 0, 0))});
  GameState_Level state(level);
  const ObjectManager& objects = *level->object_manager();
  InputState input;
  input.press_mouse_button(3, 0, 0);
  state.update(16, input);
  EXPECT_FALSE(objects.get_component<StubModelRender>(ObjectID(1))->highlights);
  EXPECT_TRUE(objects.get_component<StubActivatable>(ObjectID(1))->users.empty());
  EXPECT_TRUE(input.mouse_button_down(3));
}

TEST(GameStateLevelTest, GravityPullsMoveablesUntilTheyLand) {
  Properties landed;
  landed.set("Landed", true);
  const std::shared_ptr<Level> level = level_of({player(),
                                                 {{"StubSimulation", at(Vector3d())}, {"StubMovement", {}}},
                                                 {{"StubSimulation", at(Vector3d())}, {"StubMovement", landed}}});
  GameState_Level state(level);
  InputState input;
  state.update(100, input);
  const ObjectManager& objects = *level->object_manager();
  const Vector3d falling = objects.get_component<ICmpSimulation>(ObjectID(1))->velocity();
  EXPECT_DOUBLE_EQ(falling.z, 0.1 * -9.81);
  EXPECT_EQ(falling.x, 0);
  EXPECT_EQ(objects.get_component<ICmpSimulation>(ObjectID(2))->velocity().z, 0);
  state.update(100, input);
  EXPECT_DOUBLE_EQ(objects.get_component<ICmpSimulation>(ObjectID(1))->velocity().z, 0.2 * -9.81);

  // Each frame's fall is one move at 7 units per second along the velocity gravity has given,
  // for the frame's time; a landed body starts its next fall from rest.
  struct Case {
    int id, frame;
    double directionZ;
  };
  const std::vector<Case> cases = {{1, 0, 0.1 * -9.81}, {1, 1, 0.2 * -9.81}, {2, 0, 0.1 * -9.81}, {2, 1, 0.1 * -9.81}};
  for (const Case& c : cases) {
    SCOPED_TRACE("object " + std::to_string(c.id) + ", frame " + std::to_string(c.frame));
    const std::vector<SingleMove>& moves = objects.get_component<StubMovement>(ObjectID(c.id))->moves;
    ASSERT_EQ(moves.size(), 2u);
    const SingleMove& move = moves[static_cast<std::size_t>(c.frame)];
    EXPECT_EQ(move.speed, 7.0);
    EXPECT_EQ(move.milliseconds, 100);
    EXPECT_EQ(move.direction.x, 0);
    EXPECT_EQ(move.direction.y, 0);
    EXPECT_DOUBLE_EQ(move.direction.z, c.directionZ);
  }
}

TEST(GameStateLevelTest, ChoosesTheNearestActivatableWithinAReachOf3) {
  struct Case {
    std::string name;
    std::vector<Vector3d> activatables; // objects 1, 2, ...
    std::optional<int> chosen;
  };
  // Seen along +x from the origin, a box at x is hit at a distance of x - HALF_WIDTH.
  const auto ahead = [](double distance, double y = 0) { return Vector3d(distance + HALF_WIDTH, y, 0); };
  const std::vector<Case> cases = {
      {"the nearer of two", {ahead(std::sqrt(6.0)), ahead(2)}, 2},
      {"the nearer of two, listed first", {ahead(2), ahead(std::sqrt(6.0))}, 1},
      {"two at the same place: the lower id", {ahead(2), ahead(2)}, 1},
      {"two side by side at the same distance: the lower id", {ahead(2, 0.1), ahead(2, -0.1)}, 1},
      {"the same, the other way round", {ahead(2, -0.1), ahead(2, 0.1)}, 1},
      {"exactly 3 away", {ahead(3)}, 1},
      {"just beyond 3", {ahead(std::nextafter(3.0, 4.0))}, std::nullopt},
      {"beyond reach, however near the other", {ahead(3.5), ahead(2, 5)}, std::nullopt},
      {"inside the box", {ahead(0)}, 1},
      {"behind the player", {ahead(-2)}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Components> objects = {player()};
    for (const Vector3d& position : c.activatables)
      objects.push_back(activatable(position));
    const std::shared_ptr<Level> level = level_of(objects);
    GameState_Level state(level);
    InputState input;
    state.update(16, input);
    for (int id = 1; id <= static_cast<int>(c.activatables.size()); ++id)
      EXPECT_EQ(level->object_manager()->get_component<StubModelRender>(ObjectID(id))->highlights, c.chosen == id)
          << id;
  }
}

// Objects 1 and 2 are yoked (two commands and one), 3 falls, 4 is animated and in reach, 5 is
// destroyed by object 2's command, which also queues a new object; a body of the physics system
// notes its step.
TEST(GameStateLevelTest, AFrameRunsItsStepsInOrder) {
  Properties twoCommands;
  twoCommands.set("Commands", 2);
  Properties oneCommandDooming5;
  oneCommandDooming5.set("Commands", 1);
  oneCommandDooming5.set("Doomed", ObjectID(5));
  const std::shared_ptr<Level> level = level_of({player(),
                                                 {{"StubYoke", twoCommands}},
                                                 {{"StubYoke", oneCommandDooming5}},
                                                 {{"StubSimulation", at(Vector3d())}, {"StubMovement", {}}},
                                                 activatable(Vector3d(2, 0, 0)),
                                                 {{"StubLogger", {}}}});
  ObjectManager& objects = *level->object_manager();
  const auto body =
      std::make_shared<NormalPhysicsObject>(1.0, PM_ITEM, ObjectID(3), Vector3d(), Vector3d(), "biped", "stand", 1.0);
  const std::shared_ptr<int> handle = objects.physics_system()->register_object(body);
  objects.physics_system()->force_generators()[*handle]["Log"] = std::make_shared<LoggingForce>();

  GameState_Level state(level);
  InputState input;
  frame_log().clear();
  state.update(16, input);
  // Every yoke decides before any command runs; the commands run in the order gathered; the fall
  // comes before the physics step; the new object is made before the doomed one goes, and only
  // the living hear the time.
  const std::vector<std::string> expected = {
      "yoke 1",    "yoke 2",    "command 1a",  "command 1b", "command 2a",     "move 3",
      "physics 3", "animate 4", "highlight 4", "created 6",  "predestroyed 5", "time 6",
  };
  EXPECT_EQ(frame_log(), expected);
  EXPECT_FALSE(objects.object_exists(ObjectID(5)));
}

} // namespace
} // namespace korv
