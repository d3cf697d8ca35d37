/*
 * Tests the static ComponentLoaderRegistry and ObjectSpecification. The registry maps each
 * component type name to a group, and to a loader that builds a component from Properties.
 * ObjectSpecification keeps one component type with its Properties per group and turns them into
 * components through that registry. SizedComponent and register_sized add test-only types whose
 * names start with FrameworkTest so they do not clash with the world's types. The tests then check
 * group lookup, the one-per-group rule, instantiation order and property copying.
 */
#include "engine/math/vector3.h"
#include "world/objects/component_loader_registry.h"
#include "world/objects/object_spec.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korv {
namespace {

using test::message_of;

// A component that remembers the "Size" its loader read.
class SizedComponent : public ObjectComponent {
public:
  // Type and group are stored as given, so this one class can stand in for any registered type.
  SizedComponent(std::string type, std::string group, int size)
      : m_type(std::move(type)), m_group(std::move(group)), m_size(size) {}
  std::string group_type() const override { return m_group; }
  std::string own_type() const override { return m_type; }
  // Reports Size back, so a test can see what value the loader received.
  Properties save() const override {
    Properties properties;
    properties.set("Size", m_size);
    return properties;
  }

private:
  std::string m_type;
  std::string m_group;
  int m_size;
};

void register_sized(const std::string& type, const std::string& group) {
  // The lambda captures type and group by value, since it runs later, at instantiate time.
  // get_actual throws "Missing property: Size" when Size is absent.
  ComponentLoaderRegistry::register_loader(type, group, [type, group](const Properties& properties) {
    return std::make_shared<SizedComponent>(type, group, properties.get_actual<int>("Size"));
  });
}

Properties sized(int size) {
  Properties properties;
  properties.set("Size", size);
  return properties;
}

// Several types share a group, for example three Render types and two Usable types.
TEST(ComponentFrameworkTest, RegistryKnowsEveryGroupAndTheWorldsOwnLoaders) {
  const std::vector<std::pair<std::string, std::string>> groups = {
      {"BasicModelRender", "Render"},
      {"BasicProjectile", "Projectile"},
      {"BipedAnimChooser", "AnimChooser"},
      {"CharacterModelRender", "Render"},
      {"ConsumeActivatable", "Activatable"},
      {"Health", "Health"},
      {"Inventory", "Inventory"},
      {"ItemActivatable", "Activatable"},
      {"ParvusScriptYoke", "Yoke"},
      {"Movement", "Movement"},
      {"Orientation", "Orientation"},
      {"Ownable", "Ownable"},
      {"Position", "Simulation"},
      {"ProjectileWeaponUsable", "Usable"},
      {"ScriptedUsable", "Usable"},
      {"Simulation", "Simulation"},
      {"SpriteRender", "Render"},
      {"UserBipedYoke", "Yoke"},
  };
  for (const auto& [type, group] : groups)
    EXPECT_EQ(ComponentLoaderRegistry::component_group(type), group) << type;

  EXPECT_EQ(message_of([] { ComponentLoaderRegistry::component_group("Gizmo"); }),
            "No group specified for components of type: Gizmo");
  EXPECT_EQ(message_of([] { ComponentLoaderRegistry::create_component("Gizmo", Properties()); }),
            "No loader registered for components of type Gizmo");
  // The render components are the game's: the world alone has no loader for them. Every other
  // type has its loader, which reads (and here misses) its own properties.
  const std::string noLoader = "No loader registered for components of type ";
  // With empty Properties, every non-render loader must fail with some other message, such as a
  // missing property, because it does have a loader.
  for (const auto& [type, group] : groups) {
    const bool render = group == "Render";
    const std::string message = message_of([&] { ComponentLoaderRegistry::create_component(type, Properties()); });
    // The check passes exactly when "no loader" and being a render type agree.
    EXPECT_EQ(message == noLoader + type, render) << type << ": " << message;
  }
}

// Position takes group Simulation first, so Simulation is refused. An unknown type fails at the
// group lookup, and neither failure changes the spec.
TEST(ComponentFrameworkTest, OneComponentPerGroup) {
  ObjectSpecification spec;
  spec.add_component("Position", Properties());
  EXPECT_EQ(message_of([&] { spec.add_component("Simulation", Properties()); }),
            "Existing component with same group: Simulation");
  EXPECT_EQ(message_of([&] { spec.add_component("Gizmo", Properties()); }),
            "No group specified for components of type: Gizmo");
  ASSERT_EQ(spec.components().size(), 1u);
  EXPECT_EQ(spec.components().at("Simulation").first, "Position");
}

TEST(ComponentFrameworkTest, InstantiateInGroupOrder) {
  // Type names sort opposite to their groups, and they are added in group-B-first order. Zeta
  // coming first therefore shows that instantiate orders by group, not by type name or by
  // insertion.
  register_sized("FrameworkTestZeta", "FrameworkTestA");
  register_sized("FrameworkTestAlpha", "FrameworkTestB");
  ObjectSpecification spec;
  spec.add_component("FrameworkTestAlpha", sized(2));
  spec.add_component("FrameworkTestZeta", sized(1));

  const auto components = spec.instantiate();
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[0]->own_type(), "FrameworkTestZeta");
  EXPECT_EQ(components[1]->own_type(), "FrameworkTestAlpha");
  EXPECT_EQ(*components[1]->save().get<int>("Size"), 2);
  // A new component belongs to no object yet.
  EXPECT_EQ(std::dynamic_pointer_cast<ObjectComponent>(components[0])->object_id(), ObjectID(-1));

  // An empty specification yields no components.
  EXPECT_TRUE(ObjectSpecification().instantiate().empty());

  // add_component accepts the empty Properties. The missing Size only shows up when the loader
  // runs at instantiate.
  ObjectSpecification missing;
  missing.add_component("FrameworkTestZeta", Properties());
  EXPECT_EQ(message_of([&] { missing.instantiate(); }), "Missing property: Size");
}

TEST(ComponentFrameworkTest, SetPropertyChangesOnlyThatSpec) {
  register_sized("FrameworkTestSized", "FrameworkTestSized");
  ObjectSpecification archetype;
  archetype.add_component("FrameworkTestSized", sized(1));
  // The copy must be independent of the archetype, so edits to it leave the archetype's Properties
  // unchanged.
  ObjectSpecification copy = archetype;
  // The first argument is the group, which here equals the type name. New keys such as Owner and
  // Position can be added even though the loader never reads them.
  copy.set_component_property("FrameworkTestSized", "Size", 7);
  copy.set_component_property("FrameworkTestSized", "Owner", ObjectID(3));
  copy.set_component_property("FrameworkTestSized", "Position", Vector3d(1, 2, 3));

  EXPECT_EQ(*archetype.components().at("FrameworkTestSized").second.get<int>("Size"), 1);
  EXPECT_EQ(archetype.components().at("FrameworkTestSized").second.get<ObjectID>("Owner"), nullptr);
  EXPECT_EQ(*copy.components().at("FrameworkTestSized").second.get<int>("Size"), 7);
  EXPECT_EQ(copy.components().at("FrameworkTestSized").second.get<Vector3d>("Position")->z, 3);
  EXPECT_EQ(*archetype.instantiate()[0]->save().get<int>("Size"), 1);

  // Health is not a group in this spec, so setting a property there is refused.
  EXPECT_EQ(message_of([&] { copy.set_component_property("Health", "Health", 1); }),
            "The object specification doesn't contain a component in group: Health");
}

} // namespace
} // namespace korv
