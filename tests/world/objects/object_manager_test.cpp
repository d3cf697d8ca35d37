/*
 * Drives the object manager through the test components to check how objects are built, looked up,
 * grouped, messaged and torn down. Creation hands every component its manager before any component
 * checks dependencies and starts listening. A loader failure files nothing, but a dependency
 * failure leaves the object filed. Messages either go to every handler or, when they name objects,
 * only to listeners of those objects. Destruction goes through a priority queue in which children
 * queued by a parent leave before it. Most tests read the shared event log that the recorders
 * write, so its lines give the exact order of calls.
 */
#include "world/objects/object_manager.h"

#include "world/physics/physics_system.h"

#include "tests/support/message_of.h"
#include "tests/world/objects/test_components.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korv {
namespace {

using test::event_log;
using test::make_manager;
using test::message_of;
using test::recording;
using test::SpecBuilder;
using test::TestRecorder;
using Log = std::vector<std::string>;

// Turns ids into plain ints so that expectations can be written as int lists.
std::vector<int> values(const std::vector<ObjectID>& ids) {
  std::vector<int> result;
  for (const ObjectID id : ids)
    result.push_back(id.value());
  return result;
}

// Takes the component filed under the group for the object and casts it to TestRecorder. The
// result is null when that group holds nothing or holds another type.
std::shared_ptr<TestRecorder> recorder(const ObjectManager& manager, int id, const std::string& group = "A") {
  return std::dynamic_pointer_cast<TestRecorder>(manager.get_component(ObjectID(id), group));
}

// A component that needs another to be present.
template <typename T> class Needs : public ObjectComponent {
public:
  explicit Needs(std::string type) : m_type(std::move(type)) {}
  // Every variant files under the one group Needs. The own type tells them apart and appears in
  // the failure message.
  std::string group_type() const override { return "Needs"; }
  std::string own_type() const override { return m_type; }
  Properties save() const override { return {}; }
  // Throws when the object has nothing that satisfies T. The message reads "<own type> (ObjectID
  // n): Requires <group> component", as the failure cases expect.
  void check_dependencies() override { check_dependency<T>(); }

private:
  std::string m_type;
};

void register_needs() {
  // The static initializer registers the loaders on the first call only, so later tests can call
  // this again safely.
  static const bool registered = [] {
    ComponentLoaderRegistry::register_loader(
        "NeedsHealth", "Needs", [](const Properties&) { return std::make_shared<Needs<ICmpHealth>>("NeedsHealth"); });
    ComponentLoaderRegistry::register_loader("NeedsPosition", "Needs", [](const Properties&) {
      return std::make_shared<Needs<ICmpPosition>>("NeedsPosition");
    });
    ComponentLoaderRegistry::register_loader("NeedsSimulation", "Needs", [](const Properties&) {
      return std::make_shared<Needs<ICmpSimulation>>("NeedsSimulation");
    });
    ComponentLoaderRegistry::register_loader("NeedsModelRender", "Needs", [](const Properties&) {
      return std::make_shared<Needs<ICmpModelRender>>("NeedsModelRender");
    });
    return true;
  }();
  (void)registered;
}

TEST(ObjectManagerTest, CreationFilesEveryComponentBeforeCheckingAny) {
  auto manager = make_manager();
  // The spec adds B before A, yet A is handled first, so components are taken in group order
  // rather than the order they were added.
  const ObjectID id = manager->create_object(
      SpecBuilder().with("TestRecorderB", recording({})).with("TestRecorderA", recording({})).get());
  EXPECT_EQ(id, ObjectID(0));
  // Every component gets its manager before any is checked, and each component is checked and then
  // listens before the next one starts.
  EXPECT_EQ(event_log(),
            (Log{"0:A set manager", "0:B set manager", "0:A check", "0:A listen", "0:B check", "0:B listen"}));
  EXPECT_EQ(recorder(*manager, 0)->object_manager(), manager.get());
  EXPECT_EQ(recorder(*manager, 0, "B")->object_id(), ObjectID(0));
  // An object without health gives null, both by interface type and by group name. An id with no
  // object throws instead.
  EXPECT_EQ(manager->get_component<ICmpHealth>(id), nullptr);
  EXPECT_EQ(manager->get_component(id, "Health"), nullptr);
  EXPECT_EQ(message_of([&] { manager->get_component<ICmpHealth>(ObjectID(1)); }), "Invalid object ID: 1");
  EXPECT_EQ(message_of([&] { manager->get_component(ObjectID(-1), "A"); }), "Invalid object ID: -1");

  // An empty spec makes an object without components.
  EXPECT_EQ(manager->create_object(ObjectSpecification()), ObjectID(1));
  EXPECT_TRUE(manager->object_exists(ObjectID(1)));
}

TEST(ObjectManagerTest, DependencyFailures) {
  register_needs();
  struct Case {
    SpecBuilder spec;
    std::string message;
  };
  std::vector<Case> cases;
  // A need for Health with no health component fails on object 0, the only object in a fresh
  // manager.
  cases.push_back({SpecBuilder().with("NeedsHealth"), "NeedsHealth (ObjectID 0): Requires Health component"});
  // Cases that expect "no exception" are those whose dependency is met.
  cases.push_back({SpecBuilder().with("NeedsHealth").with("TestHealth", test::health(1, 1)), "no exception"});
  // A bare position satisfies a need for a position, not for a simulation.
  cases.push_back({SpecBuilder().with("NeedsPosition").with("TestPosition"), "no exception"});
  cases.push_back({SpecBuilder().with("NeedsSimulation").with("TestPosition"),
                   "NeedsSimulation (ObjectID 0): Requires Simulation component"});
  // A sprite renderer is a renderer but no model renderer.
  cases.push_back({SpecBuilder().with("NeedsModelRender").with("TestSpriteRender"),
                   "NeedsModelRender (ObjectID 0): Requires ModelRender component"});
  // A model renderer meets NeedsModelRender, unlike the sprite renderer above, though both are
  // filed under group Render.
  cases.push_back({SpecBuilder().with("NeedsModelRender").with("TestModelRender"), "no exception"});
  for (const Case& c : cases) {
    // Each case gets a fresh manager, so the object under test is always id 0 and no earlier case
    // leaves objects behind.
    auto manager = make_manager();
    EXPECT_EQ(message_of([&] { manager->create_object(c.spec); }), c.message);
    // The object stays filed, failed or not.
    EXPECT_TRUE(manager->object_exists(ObjectID(0)));
  }
}

TEST(ObjectManagerTest, FailedLoaderChangesNothing) {
  auto manager = make_manager();
  manager->create_object(ObjectSpecification());
  // TestRecorderA loads, but TestHealth reads Health with get_actual, and the empty properties
  // lack it, so its loader throws.
  const ObjectSpecification broken = SpecBuilder().with("TestRecorderA").with("TestHealth");
  EXPECT_EQ(message_of([&] { manager->create_object(broken); }), "Missing property: Health");
  // Unlike a dependency failure, a loader failure files no object, and id 1 stays free for the
  // next creation.
  EXPECT_FALSE(manager->object_exists(ObjectID(1)));
  EXPECT_EQ(manager->create_object(ObjectSpecification()), ObjectID(1));
}

TEST(ObjectManagerTest, ArchetypesByName) {
  Archetypes archetypes;
  archetypes["Medkit"] = SpecBuilder().with("TestHealth", test::health(5, 5));
  auto manager = make_manager(archetypes);
  // components() maps each group to a pair whose first member is the component type name.
  EXPECT_EQ(manager->get_archetype("Medkit").components().at("Health").first, "TestHealth");
  // Lookup is by exact name, so a misspelt name throws instead of matching.
  EXPECT_EQ(message_of([&] { manager->get_archetype("Medikit"); }), "No such archetype: Medikit");
}

TEST(ObjectManagerTest, GroupsInIdOrderWithoutOwnedObjects) {
  auto manager = make_manager();
  // Renderables is registered even when there are no objects. A name that was never registered
  // throws.
  EXPECT_TRUE(manager->group("Renderables").empty());
  EXPECT_EQ(message_of([&] { manager->group("Drawables"); }), "No such object group: Drawables");

  manager->create_object(SpecBuilder().with("TestModelRender"));                                          // 0
  manager->create_object(SpecBuilder().with("TestSpriteRender"));                                         // 1
  manager->create_object(SpecBuilder().with("TestModelRender").with("TestOwnable", test::owned_by(5)));   // 2
  manager->create_object(SpecBuilder().with("TestSpriteRender").with("TestOwnable", test::owned_by(-1))); // 3
  manager->create_object(SpecBuilder().with("TestHealth", test::health(1, 1)));                           // 4

  // Object 2 is left out because its owner is 5. Object 3 stays because owner -1 is the id that
  // clear_owner sets. Results come in id order.
  EXPECT_EQ(values(manager->group("Renderables")), (std::vector<int>{0, 1, 3}));
  // Only model renderers with no owner count here, so the sprite objects 1 and 3 and the owned
  // object 2 are left out.
  EXPECT_EQ(values(manager->group("Animatables")), (std::vector<int>{0}));
  for (const std::string name : {"Activatables", "Moveables", "Yokeables"}) {
    EXPECT_TRUE(manager->group(name).empty()) << name;
  }
  // Groups are evaluated afresh: an item put down is drawn again.
  manager->get_component<ICmpOwnable>(ObjectID(2))->set_owner(ObjectID(-1));
  EXPECT_EQ(values(manager->group("Animatables")), (std::vector<int>{0, 2}));

  // Registering under an existing name replaces the predicate, which gets each object's id and the
  // manager. Here only object 4 passes id > 3.
  manager->register_group("Renderables", [](const ObjectID& id, const ObjectManager*) { return id.value() > 3; });
  EXPECT_EQ(values(manager->group("Renderables")), (std::vector<int>{4}));
}

TEST(ObjectManagerTest, BroadcastReachesEveryComponentInOrder) {
  auto manager = make_manager();
  manager->create_object(SpecBuilder().with("TestRecorderB", recording({})).with("TestRecorderA", recording({})));
  manager->create_object(SpecBuilder().with("TestHealth", test::health(1, 1)));
  manager->create_object(SpecBuilder().with("TestRecorderA", recording({})));
  // A handler that creates an object and destroys another while the message goes round: the new
  // object does not receive it, and the destroyed one's components were taken before it went.
  recorder(*manager, 0)->onTime = [](TestRecorder& self) {
    self.object_manager()->create_object(SpecBuilder().with("TestRecorderA", recording({})));
    self.object_manager()->queue_for_destruction(ObjectID(2));
    self.object_manager()->flush_destruction_queue();
  };
  event_log().clear();
  // Object 1 has no recorder, and the log shows it takes no part in the broadcast.
  manager->post_message(std::make_shared<MsgTimeElapsed>(16));
  // Object 3 is built at once inside 0:A's handler but never gets the message. Object 2 is
  // destroyed in that handler yet still logs "2:A time 16".
  EXPECT_EQ(event_log(),
            (Log{"0:A time 16", "3:A set manager", "3:A check", "3:A listen", "0:B time 16", "2:A time 16"}));
  EXPECT_FALSE(manager->object_exists(ObjectID(2)));
  EXPECT_TRUE(manager->object_exists(ObjectID(3)));
}

TEST(ObjectManagerTest, TargetedMessagesReachListenersOnce) {
  auto manager = make_manager();
  manager->create_object(SpecBuilder().with("TestRecorderA", recording({ObjectID(1), ObjectID(2)}))); // 0
  manager->create_object(SpecBuilder().with("TestRecorderB", recording({}, true)));                   // 1
  manager->create_object(SpecBuilder().with("TestRecorderA", recording({ObjectID(1)})));              // 2
  manager->create_object(ObjectSpecification());                                                      // 3

  // A message about objects 1 and 2 reaches object 0 once, though it listens to both.
  class AboutTwo : public Message {
  public:
    void dispatch(MessageHandlerBase* handler) const override {
      // Every recorder receives this as a destroyed message about id 12, so the log shows who was
      // reached, not what the message was about.
      if (auto* recorder = dynamic_cast<TestRecorder*>(handler)) recorder->process(MsgObjectDestroyed(ObjectID(12)));
    }
    // Listeners of 1 are objects 0, 1 and 2, and the only listener of 2 is object 0. Object 0 is
    // still reached just once.
    std::set<ObjectID> referenced_objects() const override { return {ObjectID(2), ObjectID(1)}; }
  };
  event_log().clear();
  manager->post_message(std::make_shared<AboutTwo>());
  EXPECT_EQ(event_log(), (Log{"0:A destroyed 12", "1:B destroyed 12", "2:A destroyed 12"}));

  event_log().clear();
  // Nothing listens to object 3, and this message is not broadcast, so no recorder hears of it
  // even though all of them handle destroyed messages.
  manager->post_message(std::make_shared<MsgObjectDestroyed>(ObjectID(3)));
  EXPECT_TRUE(event_log().empty());

  // Once object 2 stops listening to 1, a message about 1 reaches only object 0 and object 1
  // itself.
  recorder(*manager, 2)->remove_listener(manager.get(), ObjectID(1));
  manager->post_message(std::make_shared<MsgObjectPredestroyed>(ObjectID(1)));
  EXPECT_EQ(event_log(), (Log{"0:A predestroyed 1", "1:B predestroyed 1"}));
}

TEST(ObjectManagerTest, DestructionOrderWithChildren) {
  // Holder 9 holds items 3 and 5 and queues them when it is about to go; each item listens to
  // itself, the holder listens to itself and to its items.
  auto manager = make_manager();
  // Filler objects make the loop index equal the id each creation returns.
  for (int id = 0; id < 10; ++id) {
    if (id == 3 || id == 5) {
      manager->create_object(SpecBuilder().with("TestRecorderA", recording({}, true)));
    } else if (id == 9) {
      manager->create_object(SpecBuilder().with("TestRecorderA", recording({ObjectID(3), ObjectID(5)}, true)));
    } else {
      manager->create_object(ObjectSpecification());
    }
  }
  recorder(*manager, 9)->onPredestroyed = [](TestRecorder& self, ObjectID id) {
    // The hook also fires for items 3 and 5, which 9 listens to, so it reacts only to its own
    // predestruction.
    if (id != self.object_id()) return;
    // Children are filed under the parent's entry, which must already be queued, as the failing
    // call for object 4 below shows.
    self.object_manager()->queue_child_destruction(id, ObjectID(3));
    self.object_manager()->queue_child_destruction(id, ObjectID(5));
  };
  manager->queue_for_destruction(ObjectID(9));
  // Queuing the same id twice throws the priority queue's own message.
  EXPECT_EQ(message_of([&] { manager->queue_for_destruction(ObjectID(9)); }),
            "An element with the specified ID is already in the priority queue");
  EXPECT_EQ(message_of([&] { manager->queue_child_destruction(ObjectID(4), ObjectID(6)); }),
            "Cannot queue the child 6 of object 4, which is not queued for destruction");

  event_log().clear();
  manager->flush_destruction_queue();
  // Items are predestroyed and destroyed before their holder; a component listening to its own
  // object hears of its predestruction but not of its destruction.
  EXPECT_EQ(event_log(), (Log{"9:A predestroyed 9", "3:A predestroyed 3", "9:A predestroyed 3", "9:A destroyed 3",
                              "5:A predestroyed 5", "9:A predestroyed 5", "9:A destroyed 5"}));
  for (const int id : {3, 5, 9})
    EXPECT_FALSE(manager->object_exists(ObjectID(id))) << id;
  // Every listener entry the three objects added is gone, including those listening to themselves.
  EXPECT_EQ(manager->listener_table().size(), 0);
  // The entry for 9 itself is gone once the flush returns.
  EXPECT_FALSE(manager->queued_for_destruction(ObjectID(9)));
  // The smallest free id comes back first.
  EXPECT_EQ(manager->create_object(ObjectSpecification()), ObjectID(3));
}

TEST(ObjectManagerTest, EqualPrioritiesLeaveInHeapOrder) {
  auto manager = make_manager();
  manager->create_object(SpecBuilder().with("TestRecorderA", recording({ObjectID(1), ObjectID(2), ObjectID(3)})));
  for (int i = 0; i < 3; ++i)
    manager->create_object(ObjectSpecification());
  for (const int id : {1, 2, 3})
    manager->queue_for_destruction(ObjectID(id));
  event_log().clear();
  manager->flush_destruction_queue();
  // The three ids are queued alike and leave as 1, 3, 2, the same order the priority-queue test
  // gives for those ids. Each is predestroyed and then destroyed before the next one starts.
  EXPECT_EQ(event_log(), (Log{"0:A predestroyed 1", "0:A destroyed 1", "0:A predestroyed 3", "0:A destroyed 3",
                              "0:A predestroyed 2", "0:A destroyed 2"}));
}

TEST(ObjectManagerTest, DestroyedHandlerMayQueueAboveTheObjectBeingDestroyed) {
  // While object 1 is being destroyed, a listener queues object 2 as its child: 2 comes to the top
  // of the queue before 1's entry is removed, and both are destroyed exactly once.
  auto manager = make_manager();
  manager->create_object(SpecBuilder().with("TestRecorderA", recording({ObjectID(1), ObjectID(2)})));
  manager->create_object(ObjectSpecification());
  manager->create_object(ObjectSpecification());
  recorder(*manager, 0)->onDestroyed = [](TestRecorder& self, ObjectID id) {
    // Queues 2 as a child of 1 from within 1's destroyed handler, while 1's entry is still in the
    // queue.
    if (id == ObjectID(1)) self.object_manager()->queue_child_destruction(id, ObjectID(2));
  };
  manager->queue_for_destruction(ObjectID(1));
  event_log().clear();
  manager->flush_destruction_queue();
  // Each object appears once, and 2's predestruction follows 1's destruction.
  EXPECT_EQ(event_log(), (Log{"0:A predestroyed 1", "0:A destroyed 1", "0:A predestroyed 2", "0:A destroyed 2"}));
  EXPECT_FALSE(manager->object_exists(ObjectID(1)));
  EXPECT_FALSE(manager->object_exists(ObjectID(2)));
  EXPECT_TRUE(manager->object_exists(ObjectID(0)));
}

TEST(ObjectManagerTest, CreationQueueTakesObjectsQueuedDuringTheFlush) {
  auto manager = make_manager();
  // Object "first" queues another object when it starts listening.
  class Spawner : public TestRecorder {
  public:
    Spawner() : TestRecorder("B", {}, false) {}
    void register_listening() override {
      TestRecorder::register_listening();
      // Queues another creation while the flush is still building this object.
      object_manager()->queue_for_creation(SpecBuilder().with("TestRecorderA", recording({})));
    }
  };
  // Files the spawner under group B, so its log lines read 0:B.
  ComponentLoaderRegistry::register_loader("TestSpawner", "B",
                                           [](const Properties&) { return std::make_shared<Spawner>(); });
  manager->queue_for_creation(SpecBuilder().with("TestSpawner"));
  manager->queue_for_creation(SpecBuilder().with("TestRecorderA", recording({})));
  event_log().clear();
  manager->flush_creation_queue();
  // The flush goes on until the queue is empty. Object 0 is built first, then 1 from before the
  // flush, then 2 that the spawner queued, so a second flush finds nothing.
  EXPECT_EQ(event_log(), (Log{"0:B set manager", "0:B check", "0:B listen", "1:A set manager", "1:A check",
                              "1:A listen", "2:A set manager", "2:A check", "2:A listen"}));
  EXPECT_NE(recorder(*manager, 2), nullptr);
  event_log().clear();
  manager->flush_creation_queue();
  EXPECT_TRUE(event_log().empty());
}

TEST(ObjectManagerTest, ObjectsGoBeforeThePhysicsSystem) {
  // A component holding a plain pointer into the physics system uses it when released.
  auto manager = make_manager();
  manager->create_object(SpecBuilder().with("TestRecorderA", recording({})));
  // A raw pointer held outside the manager, used later from the recorder's destructor.
  PhysicsSystem* physics = manager->physics_system().get();
  bool released = false;
  recorder(*manager, 0)->onRelease = [physics, &released] {
    // Runs when the recorder is destroyed and looks up the world and item contact resolver through
    // the physics system at that moment.
    released = physics->contact_resolvers().lookup(PM_WORLD, PM_ITEM) != nullptr;
  };
  // Destroying the manager releases its objects while its physics system still exists, so the hook
  // finds the resolver.
  manager.reset();
  EXPECT_TRUE(released);
}

} // namespace
} // namespace korv
