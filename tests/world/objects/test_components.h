// Small components for the object manager and contact resolver tests: each implements one of the
// world's component interfaces, or records what reaches it.
#pragma once

#include "world/objects/component_loader_registry.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/interfaces/icmp_projectile.h"
#include "world/objects/interfaces/icmp_render.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_spec.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace korv::test {

// What the recording components saw, in order.
inline std::vector<std::string>& event_log() {
  // One log shared by every recorder in the program. make_manager clears it, and tests clear it
  // again before the step they check.
  static std::vector<std::string> log;
  return log;
}

inline std::string describe(ObjectID id) { return std::to_string(id.value()); }

class TestHealth : public ICmpHealth {
public:
  TestHealth(int health, int maxHealth) : m_health(health), m_maxHealth(maxHealth) {}
  Properties save() const override { return {}; }
  // Health never drops below zero, so 3 health hit for 5 leaves 0.
  void damage(int amount) override { m_health = std::max(0, m_health - amount); }
  int health() const override { return m_health; }
  void kill() override { m_health = 0; }
  int max_health() const override { return m_maxHealth; }
  // Status is 1 once health reaches zero and 0 otherwise.
  int status() const override { return m_health == 0 ? 1 : 0; }

private:
  int m_health;
  int m_maxHealth;
};

class TestProjectile : public ICmpProjectile {
public:
  TestProjectile(int damage, ObjectID firer) : m_damage(damage), m_firer(firer) {}
  std::string own_type() const override { return "TestProjectile"; }
  Properties save() const override { return {}; }
  int damage_amount() const override { return m_damage; }
  const ObjectID& firer() const override { return m_firer; }

private:
  int m_damage;
  ObjectID m_firer;
};

class TestOwnable : public ICmpOwnable {
public:
  explicit TestOwnable(ObjectID owner) : m_owner(owner) {}
  Properties save() const override { return {}; }
  // Both return the same empty member string, so the references stay valid as long as the
  // component lives.
  const std::string& anim_extension() const override { return m_empty; }
  const std::string& attach_point() const override { return m_empty; }
  // Clearing sets the owner to id -1, the value the group test uses for an item with no owner.
  void clear_owner() override { m_owner = ObjectID(-1); }
  ObjectID owner() const override { return m_owner; }
  void set_owner(ObjectID owner) override { m_owner = owner; }

private:
  ObjectID m_owner;
  std::string m_empty;
};

class TestPosition : public ICmpPosition {
public:
  Properties save() const override { return {}; }
  const Vector3d& position() const override { return m_position; }
  void set_position(const Vector3d& position) override { m_position = position; }

private:
  Vector3d m_position;
};

// Implements only the base render interface, so it can fill the Render group but cannot meet a
// need for ModelRender.
class TestSpriteRender : public ICmpRender {
public:
  std::string own_type() const override { return "TestSpriteRender"; }
  Properties save() const override { return {}; }
  void render() override {}
};

// Implements the model render interface with every call doing nothing.
class TestModelRender : public ICmpModelRender {
public:
  std::string own_type() const override { return "TestModelRender"; }
  Properties save() const override { return {}; }
  void render() override {}
  void render_first_person() override {}
  void set_highlights(bool) override {}
  void update_animation(int, const OnionPolygons&, const std::shared_ptr<OnionTree>&,
                        const std::shared_ptr<NavManager>&) override {}
};

// Listens to the objects of its "Targets" (and its own object when "Self" is 1), notes every
// message it receives as "<object>:<group> <kind> <id>", and runs its hooks.
class TestRecorder : public ObjectComponent,
                     public MessageHandler<MsgTimeElapsed>,
                     public MessageHandler<MsgObjectPredestroyed>,
                     public MessageHandler<MsgObjectDestroyed> {
public:
  TestRecorder(std::string group, std::set<ObjectID> targets, bool self)
      : m_group(std::move(group)), m_targets(std::move(targets)), m_self(self) {}
  // The release hook runs from the destructor, so it shows when the manager really lets the
  // component go.
  ~TestRecorder() override {
    if (onRelease) onRelease();
  }

  std::string group_type() const override { return m_group; }
  std::string own_type() const override { return "TestRecorder"; }
  Properties save() const override { return {}; }
  // The base class stores the manager first, and then the call is noted in the shared log.
  void set_object_manager(ObjectManager* manager) override {
    ObjectComponent::set_object_manager(manager);
    note("set manager");
  }
  void check_dependencies() override { note("check"); }
  // Listens to each target, then to its own object when Self was 1. The note comes first, so
  // "listen" is logged before any listener is added.
  void register_listening() override {
    note("listen");
    for (const ObjectID target : m_targets)
      add_listener(object_manager(), target);
    if (m_self) add_listener(object_manager(), object_id());
  }

  // Each handler notes the message before running its hook, so anything the hook causes is logged
  // after the message itself.
  void process(const MsgTimeElapsed& message) override {
    note("time " + std::to_string(message.milliseconds()));
    if (onTime) onTime(*this);
  }
  void process(const MsgObjectPredestroyed& message) override {
    note("predestroyed " + describe(message.object_id()));
    if (onPredestroyed) onPredestroyed(*this, message.object_id());
  }
  void process(const MsgObjectDestroyed& message) override {
    note("destroyed " + describe(message.object_id()));
    if (onDestroyed) onDestroyed(*this, message.object_id());
  }

  using ObjectComponent::add_listener;
  using ObjectComponent::remove_listener;

  // Hooks are empty by default, and tests assign them after the object exists.
  std::function<void(TestRecorder&)> onTime;
  std::function<void(TestRecorder&, ObjectID)> onPredestroyed;
  std::function<void(TestRecorder&, ObjectID)> onDestroyed;
  std::function<void()> onRelease;

private:
  // Log lines read "<object>:<group> <what>", for example "0:A check".
  void note(const std::string& what) { event_log().push_back(describe(object_id()) + ":" + m_group + " " + what); }

  std::string m_group;
  std::set<ObjectID> m_targets;
  bool m_self;
};

// Registers the test types (once per program): "TestHealth" in group "Health" reading "Health" and
// "MaxHealth"; "TestProjectile" ("Projectile": "DamageAmount", "Firer"); "TestOwnable" ("Ownable":
// "Owner"); "TestPosition" ("Simulation"); "TestSpriteRender" and "TestModelRender" ("Render");
// "TestRecorderA" and "TestRecorderB" (groups "A" and "B": optional "Targets" and "Self").
inline void register_test_components() {
  // The static initializer fills the registry on the first call only, however many managers and
  // spec builders are made.
  static const bool registered = [] {
    ComponentLoaderRegistry::register_loader("TestHealth", "Health", [](const Properties& p) {
      // get_actual throws when a property is missing, which is how an empty TestHealth spec fails
      // with "Missing property: Health".
      const int health = p.get_actual<int>("Health");
      return std::make_shared<TestHealth>(health, p.get_actual<int>("MaxHealth"));
    });
    ComponentLoaderRegistry::register_loader("TestProjectile", "Projectile", [](const Properties& p) {
      const int damage = p.get_actual<int>("DamageAmount");
      return std::make_shared<TestProjectile>(damage, p.get_actual<ObjectID>("Firer"));
    });
    ComponentLoaderRegistry::register_loader("TestOwnable", "Ownable", [](const Properties& p) {
      return std::make_shared<TestOwnable>(p.get_actual<ObjectID>("Owner"));
    });
    ComponentLoaderRegistry::register_loader("TestPosition", "Simulation",
                                             [](const Properties&) { return std::make_shared<TestPosition>(); });
    ComponentLoaderRegistry::register_loader("TestSpriteRender", "Render",
                                             [](const Properties&) { return std::make_shared<TestSpriteRender>(); });
    ComponentLoaderRegistry::register_loader("TestModelRender", "Render",
                                             [](const Properties&) { return std::make_shared<TestModelRender>(); });
    // Each name is a std::string, so "TestRecorder" + group concatenates, and the lambda keeps its
    // own copy of the group.
    for (const std::string group : {"A", "B"}) {
      ComponentLoaderRegistry::register_loader("TestRecorder" + group, group, [group](const Properties& p) {
        // Both properties are optional. A missing Targets gives no targets, and Self counts only
        // when it is exactly 1.
        const auto targets = p.get<std::set<ObjectID>>("Targets");
        const auto self = p.get<int>("Self");
        return std::make_shared<TestRecorder>(group, targets ? *targets : std::set<ObjectID>(), self && *self == 1);
      });
    }
    return true;
  }();
  (void)registered;
}

// A spec builder: spec().with("TestHealth", props)...
class SpecBuilder {
public:
  // Registering in the constructor lets a test build specs before any manager exists.
  SpecBuilder() { register_test_components(); }
  SpecBuilder& with(const std::string& type, const Properties& properties = {}) {
    m_spec.add_component(type, properties);
    return *this;
  }
  // The implicit conversion lets a builder go wherever a spec is expected, as in
  // create_object(SpecBuilder().with(...)).
  operator const ObjectSpecification&() const { return m_spec; }
  const ObjectSpecification& get() const { return m_spec; }

private:
  ObjectSpecification m_spec;
};

inline Properties health(int health, int maxHealth) {
  Properties p;
  p.set("Health", health);
  p.set("MaxHealth", maxHealth);
  return p;
}

inline Properties projectile(int damage, int firer) {
  Properties p;
  p.set("DamageAmount", damage);
  p.set("Firer", ObjectID(firer));
  return p;
}

inline Properties owned_by(int owner) {
  Properties p;
  p.set("Owner", ObjectID(owner));
  return p;
}

// Always sets both properties, writing Self as 0 or 1 to match the loader's check for exactly 1.
inline Properties recording(const std::set<ObjectID>& targets, bool self = false) {
  Properties p;
  p.set("Targets", targets);
  p.set("Self", self ? 1 : 0);
  return p;
}

// A manager with no script engine, archetypes, model or sprite manager.
inline std::unique_ptr<ObjectManager> make_manager(const Archetypes& archetypes = {},
                                                   std::shared_ptr<BoundsManager> bounds = nullptr) {
  // Clearing the log here drops lines left by earlier tests and by registration.
  register_test_components();
  event_log().clear();
  // No physics system is passed in, yet the teardown test reads one back through physics_system().
  return std::make_unique<ObjectManager>(nullptr, archetypes, std::move(bounds), ComponentPropertyTypes(), nullptr,
                                         nullptr);
}

} // namespace korv::test
