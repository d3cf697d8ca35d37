/*
 * Tests the BipedAnimChooser, which names the animation a biped plays from its health status,
 * whether its movement stands on the nav mesh, its posture, one-shot run and walk flags, and the
 * extension of its active item. The fixture swaps in health, simulation and movement components
 * whose state the test sets directly, and a bounds manager mapping each posture to bounds whose
 * nav dataset the chooser passes to the movement. Each make_biped call builds a fresh manager with
 * the item as object 0 and the biped as object 1; the tests then set state, call choose and
 * compare names or error messages.
 */
#include "world/components/cmp_biped_anim_chooser.h"

#include "engine/bounds/bounds_manager.h"
#include "engine/nav/nav_manager.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_manager.h"

#include "tests/support/message_of.h"
#include "tests/world/components/loader_checks.h"
#include "tests/world/objects/test_components.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::expect_loader_properties;
using test::make_manager;
using test::message_of;
using test::SpecBuilder;

// A health whose status the test sets.
class ChooserTestHealth : public ICmpHealth {
public:
  Properties save() const override { return {}; }
  void damage(int) override {}
  int health() const override { return 1; }
  void kill() override {}
  int max_health() const override { return 1; }
  // Only status drives the choice: tests set 0 for alive, 2 for dying and 1 for dead, while health
  // stays fixed at 1.
  int status() const override { return m_status; }

  int m_status = 0;
};

// A body of bounds group "biped" in the posture the test sets.
class ChooserTestSimulation : public ICmpSimulation {
public:
  Properties save() const override { return {}; }
  // Position and velocity both return the same zero vector, which the chooser tests never change.
  const Vector3d& position() const override { return m_vector; }
  void set_position(const Vector3d&) override {}
  const std::string& bounds_group() const override { return m_boundsGroup; }
  const std::string& posture() const override { return m_posture; }
  void set_posture(const std::string& posture) override { m_posture = posture; }
  void set_velocity(const Vector3d&) override {}
  const Vector3d& velocity() const override { return m_vector; }

private:
  Vector3d m_vector;
  // Must match the group name in biped_bounds, or posture lookups fail.
  std::string m_boundsGroup = "biped";
  std::string m_posture = "stand";
};

// Stands on the nav mesh when the test says so, and remembers the mesh it was asked about.
class ChooserTestMovement : public ICmpMovement {
public:
  Properties save() const override { return {}; }
  // Returns m_onMesh and records which nav mesh it was given, so tests can check the mesh matches
  // the biped's posture.
  bool attempt_navmesh_acquisition(const OnionPolygons&, const std::shared_ptr<OnionTree>&,
                                   const std::shared_ptr<NavMesh>& navMesh) override {
    m_askedAbout = navMesh;
    return m_onMesh;
  }
  int cur_nav_poly_index() const override { return -1; }
  void move(const Vector3d&, double, int, const OnionPolygons&, const std::shared_ptr<OnionTree>&,
            const std::shared_ptr<NavManager>&) override {}
  double run_speed() const override { return 1; }
  void set_navmesh_unacquired() override {}
  bool single_move(const Vector3d&, double, int, const std::shared_ptr<OnionTree>&) override { return true; }
  bool traversal_in_progress() const override { return false; }
  double walk_speed() const override { return 1; }

  bool m_onMesh = true;
  std::shared_ptr<NavMesh> m_askedAbout;
};

void register_chooser_test_components() {
  static const bool registered = [] {
    // Registered under the groups Health, Simulation and Movement, which BipedAnimChooser
    // requires; the static flag makes this run once per process.
    ComponentLoaderRegistry::register_loader("ChooserTestHealth", "Health",
                                             [](const Properties&) { return std::make_shared<ChooserTestHealth>(); });
    ComponentLoaderRegistry::register_loader("ChooserTestSimulation", "Simulation", [](const Properties&) {
      return std::make_shared<ChooserTestSimulation>();
    });
    ComponentLoaderRegistry::register_loader("ChooserTestMovement", "Movement",
                                             [](const Properties&) { return std::make_shared<ChooserTestMovement>(); });
    return true;
  }();
  (void)registered;
}

// Standing bipeds use bounds 0, crouching ones bounds 1, and "prone" names bounds 2, which has no
// nav dataset.
std::shared_ptr<BoundsManager> biped_bounds() {
  // Index 0 is standing, 1 crouching and 2 prone, matching the indices map below.
  const std::vector<std::shared_ptr<Bounds>> bounds = {std::make_shared<AABBBounds>(1, 1, 2),
                                                       std::make_shared<AABBBounds>(1, 1, 1),
                                                       std::make_shared<AABBBounds>(1, 2, 0.5)};
  const BoundsManager::BoundsGroups groups = {
      {"biped", {{"stand", "biped_stand"}, {"crouch", "biped_crouch"}, {"prone", "biped_prone"}}}};
  const std::map<std::string, int> indices = {{"biped_stand", 0}, {"biped_crouch", 1}, {"biped_prone", 2}};
  return std::make_shared<BoundsManager>(bounds, groups, indices, std::vector<bool>{true, true, true});
}

// An empty adjacency list, mesh and path table: enough for the chooser to fetch a mesh to pass
// along.
std::shared_ptr<NavDataset> empty_dataset() {
  return std::make_shared<NavDataset>(
      std::make_shared<AdjacencyList>(0),
      std::make_shared<NavMesh>(std::vector<std::shared_ptr<NavPolygon>>{}, std::vector<std::shared_ptr<NavLink>>{}),
      std::make_shared<PathTable>(0));
}

Properties inventory(const std::set<ObjectID>& items, ObjectID activeItem) {
  Properties p;
  p.set("Items", items);
  p.set("Consumables", std::map<std::string, int>());
  p.set("ActiveItem", activeItem);
  return p;
}

// Owner 1 is the biped; a non-empty AnimExtension is appended to names after "_", as in
// "run_pistol", while "" adds nothing.
Properties ownable(const std::string& animExtension) {
  Properties p;
  p.set("Owner", ObjectID(1));
  p.set("AttachPoint", std::string("hand"));
  p.set("AnimExtension", animExtension);
  return p;
}

// What the biped holds: no inventory, an inventory without an active item, or an active item
// (object 0) with an Ownable component, or without one.
enum class Holding { NoInventory, NoActiveItem, Item, ItemWithoutOwnable };

// A level with object 0 (an item, or nothing) and object 1, the biped.
class BipedAnimChooserTest : public ::testing::Test {
protected:
  // Datasets exist only for bounds 0 and 1, so the prone posture (bounds 2) has none, as the
  // failure cases need.
  void SetUp() override {
    register_chooser_test_components();
    m_navManager->set_dataset(0, empty_dataset());
    m_navManager->set_dataset(1, empty_dataset());
  }

  // A new manager restarts IDs, so the item is object 0 and the biped object 1; object 0 is made
  // even when the biped holds nothing.
  void make_biped(Holding holding, const std::string& animExtension = "") {
    m_manager = make_manager({}, biped_bounds());
    SpecBuilder item;
    if (holding == Holding::ItemWithoutOwnable) {
      item.with("TestPosition");
    } else {
      item.with("Ownable", ownable(animExtension));
    }
    m_manager->create_object(item);
    SpecBuilder biped;
    biped.with("ChooserTestHealth").with("ChooserTestSimulation").with("ChooserTestMovement").with("BipedAnimChooser");
    if (holding == Holding::NoActiveItem) biped.with("Inventory", inventory({ObjectID(0)}, ObjectID(-1)));
    if (holding == Holding::Item || holding == Holding::ItemWithoutOwnable) {
      biped.with("Inventory", inventory({ObjectID(0)}, ObjectID(0)));
    }
    m_manager->create_object(biped);
  }

  template <typename T> T& biped_component() const {
    // Fetches by the type's group and casts by reference, so a component of another type throws
    // std::bad_cast.
    return dynamic_cast<T&>(*m_manager->get_component(ObjectID(1), T::static_group_type()));
  }
  ChooserTestHealth& health() const { return biped_component<ChooserTestHealth>(); }
  ChooserTestSimulation& simulation() const { return biped_component<ChooserTestSimulation>(); }
  ChooserTestMovement& movement() const { return biped_component<ChooserTestMovement>(); }
  ICmpBipedAnimChooser& chooser() const { return biped_component<ICmpBipedAnimChooser>(); }

  // Passes no onion tree; the nav manager from SetUp supplies the datasets.
  std::string choose() const { return chooser().choose_animation(m_onionPolygons, nullptr, m_navManager); }

  std::unique_ptr<ObjectManager> m_manager;
  // Outlives each make_biped call, so the datasets set in SetUp serve every biped in a test.
  std::shared_ptr<NavManager> m_navManager = std::make_shared<NavManager>();
  OnionPolygons m_onionPolygons;
};

TEST_F(BipedAnimChooserTest, LoaderAndSave) {
  expect_loader_properties("BipedAnimChooser", {});
  // The component is grouped as "AnimChooser", so it is found through ICmpAnimChooser.
  EXPECT_EQ(CmpBipedAnimChooser().group_type(), "AnimChooser");
  make_biped(Holding::NoInventory);
  EXPECT_TRUE(m_manager->get_component<ICmpAnimChooser>(ObjectID(1)));
}

TEST_F(BipedAnimChooserTest, RequiresHealthMovementAndSimulation) {
  register_chooser_test_components();
  struct Case {
    std::vector<std::string> others;
    std::string missing;
  };
  // Health is checked first: with nothing else present it is the one reported.
  const std::vector<Case> cases = {
      {{}, "Health"},
      {{"ChooserTestSimulation", "ChooserTestMovement"}, "Health"},
      {{"ChooserTestHealth", "ChooserTestSimulation"}, "Movement"},
      {{"ChooserTestHealth", "ChooserTestMovement"}, "Simulation"},
      // A bare position is no simulation.
      {{"ChooserTestHealth", "ChooserTestMovement", "TestPosition"}, "Simulation"},
  };
  for (const Case& c : cases) {
    auto manager = make_manager({}, biped_bounds());
    SpecBuilder spec;
    spec.with("BipedAnimChooser");
    for (const std::string& type : c.others)
      spec.with(type);
    EXPECT_EQ(message_of([&] { manager->create_object(spec); }),
              "BipedAnimChooser (ObjectID 0): Requires " + c.missing + " component")
        << c.missing;
  }
}

TEST_F(BipedAnimChooserTest, NamesForEachState) {
  struct Case {
    std::string name;
    int status;
    bool onMesh;
    std::string posture;
    bool run;
    bool walk;
    Holding holding;
    std::string extension;
    std::string expected;
  };
  const auto NoInventory = Holding::NoInventory;
  const auto NoActiveItem = Holding::NoActiveItem;
  const auto Item = Holding::Item;
  // Dead always gives "dead", without suffix or mesh query; dying gives "die", then "air" when off
  // the mesh, then "crouch"; alive off the mesh gives "air" whatever the flags; on the mesh run
  // beats walk, else idle, with "crouch" appended when crouched; an active item's extension comes
  // last, as in "dieaircrouch_rifle".
  const std::vector<Case> cases = {
      {"dead", 1, true, "crouch", true, false, Item, "rifle", "dead"},
      {"dead in the air", 1, false, "stand", false, false, NoInventory, "", "dead"},
      {"dying in the air", 2, false, "stand", true, false, NoInventory, "", "dieair"},
      {"dying on the mesh", 2, true, "stand", true, true, NoInventory, "", "die"},
      {"dying crouched", 2, true, "crouch", false, false, NoInventory, "", "diecrouch"},
      {"dying in the air crouched, armed", 2, false, "crouch", false, false, Item, "rifle", "dieaircrouch_rifle"},
      {"in the air", 0, false, "stand", false, false, NoInventory, "", "air"},
      {"in the air, running", 0, false, "stand", true, true, NoInventory, "", "air"},
      {"idle", 0, true, "stand", false, false, NoInventory, "", "idle"},
      {"run", 0, true, "stand", true, false, NoInventory, "", "run"},
      {"run wins over walk", 0, true, "stand", true, true, NoInventory, "", "run"},
      {"walk", 0, true, "stand", false, true, NoInventory, "", "walk"},
      {"crouched walk, armed", 0, true, "crouch", false, true, Item, "X", "walkcrouch_X"},
      {"crouched idle", 0, true, "crouch", false, false, NoInventory, "", "idlecrouch"},
      {"armed run", 0, true, "stand", true, false, Item, "pistol", "run_pistol"},
      {"armed in the air", 0, false, "stand", false, false, Item, "pistol", "air_pistol"},
      {"no active item", 0, true, "stand", false, false, NoActiveItem, "", "idle"},
      {"an item without an extension", 0, true, "stand", false, false, Item, "", "idle"},
  };
  for (const Case& c : cases) {
    make_biped(c.holding, c.extension);
    health().m_status = c.status;
    movement().m_onMesh = c.onMesh;
    simulation().set_posture(c.posture);
    if (c.run) chooser().set_run_flag();
    if (c.walk) chooser().set_walk_flag();
    EXPECT_EQ(choose(), c.expected) << c.name;
    if (c.status != 1) {
      // The mesh asked about is that of the bounds of the biped's posture.
      const int boundsIndex = c.posture == "crouch" ? 1 : 0;
      EXPECT_EQ(movement().m_askedAbout, m_navManager->dataset(boundsIndex)->nav_mesh()) << c.name;
    }
  }
}

TEST_F(BipedAnimChooserTest, FlagsLastUntilAChoiceOtherThanDead) {
  make_biped(Holding::NoInventory);
  chooser().set_run_flag();
  EXPECT_EQ(choose(), "run");
  // The run flag is spent by the first choice.
  EXPECT_EQ(choose(), "idle");

  chooser().set_walk_flag();
  health().m_status = 1;
  movement().m_askedAbout = nullptr;
  // A dead choice leaves the walk flag set and never asks about the mesh, so the next living
  // choice still walks.
  EXPECT_EQ(choose(), "dead");
  EXPECT_EQ(movement().m_askedAbout, nullptr);
  health().m_status = 0;
  EXPECT_EQ(choose(), "walk");

  // Dying, or in the air, the flags are cleared all the same.
  chooser().set_run_flag();
  health().m_status = 2;
  EXPECT_EQ(choose(), "die");
  health().m_status = 0;
  EXPECT_EQ(choose(), "idle");
  chooser().set_walk_flag();
  movement().m_onMesh = false;
  EXPECT_EQ(choose(), "air");
  movement().m_onMesh = true;
  EXPECT_EQ(choose(), "idle");
}

TEST_F(BipedAnimChooserTest, WithTheWorldsHealth) {
  register_chooser_test_components();
  struct Case {
    int health;
    std::string expected;
  };
  // With the world's Health component, 10 reads as alive, 0 as dying and -1 as dead; the biped is
  // object 0 here since no item is made.
  for (const Case& c : std::vector<Case>{{10, "idle"}, {0, "die"}, {-1, "dead"}}) {
    m_manager = make_manager({}, biped_bounds());
    Properties health;
    health.set("MaxHealth", 10);
    health.set("Health", c.health);
    m_manager->create_object(SpecBuilder()
                                 .with("Health", health)
                                 .with("ChooserTestSimulation")
                                 .with("ChooserTestMovement")
                                 .with("BipedAnimChooser"));
    EXPECT_EQ(m_manager->get_component<ICmpAnimChooser>(ObjectID(0))
                  ->choose_animation(m_onionPolygons, nullptr, m_navManager),
              c.expected)
        << c.health;
  }
}

TEST_F(BipedAnimChooserTest, Failures) {
  struct Case {
    std::string name;
    Holding holding;
    std::string posture;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"an active item without an Ownable component", Holding::ItemWithoutOwnable, "stand",
       "The active item 0 of object 1 has no Ownable component"},
      {"bounds without a nav dataset", Holding::NoInventory, "prone", "No nav dataset available for index: 2"},
      {"a posture the bounds group lacks", Holding::NoInventory, "fly", "No such posture: fly(in bounds group biped)"},
  };
  for (const Case& c : cases) {
    make_biped(c.holding);
    simulation().set_posture(c.posture);
    // A run flag is set so the choice gets past the idle case before it fails.
    chooser().set_run_flag();
    EXPECT_EQ(message_of([&] { choose(); }), c.message) << c.name;
  }

  CmpBipedAnimChooser detached;
  // A chooser never added to an object has no manager and refuses to choose.
  EXPECT_EQ(message_of([&] { detached.choose_animation(m_onionPolygons, nullptr, m_navManager); }),
            "BipedAnimChooser (ObjectID -1): Has no object manager yet");
}

} // namespace
} // namespace korv
