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
#include "world/objects/object_manager.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace korv {
namespace {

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

// Movement whose single move reports "Landed".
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
  bool single_move(const Vector3d&, double, int, const std::shared_ptr<OnionTree>&) override { return m_landed; }
  bool traversal_in_progress() const override { return false; }
  double walk_speed() const override { return 0; }

private:
  bool m_landed;
};

class StubModelRender : public ICmpModelRender {
public:
  std::string own_type() const override { return "StubModelRender"; }
  Properties save() const override { return {}; }
  void render() override {}
  void render_first_person() override {}
  void set_highlights(bool highlights) override { this->highlights = highlights; }
  void update_animation(int, const OnionPolygons&, const std::shared_ptr<OnionTree>&,
                        const std::shared_ptr<NavManager>&) override {}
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
// the player, object 0. Bounds "biped" standing are 0.6 x 0.6 x 1.8 boxes.
std::shared_ptr<Level> level_of(const std::vector<std::vector<std::pair<std::string, Properties>>>& objects) {
  register_stubs();
  const BoundsManager::BoundsGroups groups = {{"biped", {{"stand", "standing"}}}};
  auto bounds =
      std::make_shared<BoundsManager>(std::vector<std::shared_ptr<Bounds>>{std::make_shared<AABBBounds>(0.3, 0.3, 0.9)},
                                      groups, std::map<std::string, int>{{"standing", 0}}, std::vector<bool>{true});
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
  const std::string refusal = "The level cannot be played: ";
  const std::vector<Case> cases = {
      {"a player without an orientation",
       {{{"StubSimulation", at(Vector3d())}}},
       refusal + "the player (ObjectID 0) has no Orientation component"},
      {"a player without a simulation",
       {{{"Orientation", looking(Vector3d(1, 0, 0))}}},
       refusal + "the player (ObjectID 0) has no Simulation component"},
      {"a player whose place is no body",
       {{{"Position", at(Vector3d())}, {"Orientation", looking(Vector3d(1, 0, 0))}}},
       refusal + "the player (ObjectID 0) has no Simulation component"},
      {"no player at all", {}, "Invalid object ID: 0"},
      {"a moveable without a simulation",
       {player(), {{"StubMovement", {}}}},
       refusal + "the moveable (ObjectID 1) has no Simulation component"},
      {"an activatable without a model render",
       {player(), activatable(Vector3d(5, 0, 0)), {{"StubSimulation", at(Vector3d())}, {"StubActivatable", {}}}},
       refusal + "the activatable (ObjectID 2) has no ModelRender component"},
      {"an activatable without a simulation",
       {player(), {{"StubModelRender", {}}, {"StubActivatable", {}}}},
       refusal + "the activatable (ObjectID 1) has no Simulation component"},
      {"an activatable whose place is no body",
       {player(), {{"Position", at(Vector3d())}, {"StubModelRender", {}}, {"StubActivatable", {}}}},
       refusal + "the activatable (ObjectID 1) has no Simulation component"},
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
  // Seen along +x from the origin, the boxes' near faces lie at x - 0.3: object 1 at a squared
  // distance of 6, object 2 at 4, object 3 (off the ray) nowhere.
  const std::shared_ptr<Level> level = level_of({player(), activatable(Vector3d(std::sqrt(6.0) + 0.3, 0, 0)),
                                                 activatable(Vector3d(2.3, 0, 0)), activatable(Vector3d(1, 5, 0))});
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
  const std::shared_ptr<Level> level = level_of({player(), activatable(Vector3d(std::sqrt(9.5) + 0.3, 0, 0))});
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
}

} // namespace
} // namespace korv
