// The scene of the render component tests: an object manager with models built in code (a
// character and an item), one bounds group, test animation choosers and a test usable, and the
// makers of characters and items.
#pragma once

#include "game/components/cmp_basic_model_render.h"
#include "game/components/cmp_character_model_render.h"
#include "game/components/cmp_sprite_render.h"
#include "game/components/render_components.h"

#include "engine/bounds/bounds.h"
#include "engine/bounds/bounds_manager.h"
#include "engine/properties/typed_property.h"
#include "game/animation/bone.h"
#include "game/animation/skeleton.h"
#include "game/models/mesh.h"
#include "game/models/model_manager.h"
#include "game/models/sprite.h"
#include "world/objects/component_loader_registry.h"
#include "world/objects/interfaces/icmp_activatable.h"
#include "world/objects/interfaces/icmp_projectile.h"
#include "world/objects/object_manager.h"
#include "world/scripting/asx_engine.h"

#include "tests/support/expect_near.h"

#include <gtest/gtest.h>

#include <array>

namespace korv::test {

// Models built in code: a character with bones root, spine and hand, and an item with bones root
// and muzzle.
class TestModelManager : public ModelManager {
public:
  // The path is empty because no model is read from disk. Both names are registered before
  // load_all_resources, which builds them through load_resource.
  TestModelManager() : ModelManager(std::filesystem::path()) {
    register_resource("guy");
    register_resource("gun");
    load_all_resources(*this);
  }

  // Any name other than "guy" gets the gun model. Only the two registered names reach this method,
  // so "tank" is refused by the manager before it gets here.
  ModelPtr load_resource(const std::string& name) override {
    if (name == "guy")
      return make_model(
          {{"root", -1, Vector3d(0, 0, 0)}, {"spine", 0, Vector3d(0, 0, 0.5)}, {"hand", 0, Vector3d(0.5, 0, 1)}});
    return make_model({{"root", -1, Vector3d(0, 0, 0)}, {"muzzle", 0, Vector3d(0, -1, 0)}});
  }

private:
  // parent is the index of an earlier entry in the same list, or -1 for a root. make_model indexes
  // the bones built so far, so it cannot point forward.
  struct BoneSpec {
    std::string name;
    int parent;
    Vector3d position;
  };

  static ModelPtr make_model(const std::vector<BoneSpec>& specs) {
    std::vector<BonePtr> bones;
    for (const BoneSpec& spec : specs) {
      bones.push_back(std::make_shared<Bone>(spec.name, spec.position, Vector3d(0, 0, 1), 0.0));
      if (spec.parent >= 0) bones.back()->set_parent(bones[spec.parent]);
    }
    // The skeleton has no animations, so every animation name a chooser returns is missing from
    // it.
    auto skeleton =
        std::make_shared<Skeleton>(std::make_shared<BoneHierarchy>(bones), std::map<std::string, AnimationPtr>());
    // The mesh has no submeshes, so the model carries a skeleton but no geometry.
    return std::make_shared<Model>(std::make_shared<Mesh>(std::vector<SubmeshPtr>()), skeleton);
  }
};

// An animation chooser that names an animation the models lack (so they rest), or fails.
class TestAnimChooser : public ICmpAnimChooser {
public:
  // The one flag chooses both the reported type and whether choose_animation throws. The two
  // registered loaders differ only in this flag.
  explicit TestAnimChooser(bool fails) : m_fails(fails) {}
  std::string own_type() const override { return m_fails ? "FailingAnimChooser" : "TestAnimChooser"; }
  Properties save() const override { return {}; }
  std::string choose_animation(const OnionPolygons&, const std::shared_ptr<OnionTree>&,
                               const std::shared_ptr<NavManager>&) override {
    if (m_fails) throw Exception("The chooser failed");
    // "stand" is also the posture that the Scene's "Biped" bounds group maps to "Tall".
    return "stand";
  }

private:
  bool m_fails;
};

// A usable with one hotspot that records where it was put.
class TestUsable : public ICmpUsable {
public:
  std::string own_type() const override { return "TestUsable"; }
  Properties save() const override { return {}; }
  const std::vector<std::string>& hotspots() const override { return m_hotspots; }
  void set_hotspot_orientation(const std::string&, const Vector3d& orientation) override {
    m_orientation = orientation;
  }
  void set_hotspot_position(const std::string&, const Vector3d& position) override { m_position = position; }
  std::string usable_group() const override { return "test"; }
  void use() override {}

  Vector3d m_orientation, m_position;

private:
  std::vector<std::string> m_hotspots{"muzzle"};
};

// A component with its properties given as (name, type, value text).
struct ComponentText {
  std::string type;
  std::vector<std::array<std::string, 3>> properties;
};

// An object manager with the test models and one bounds group, and the makers of its objects.
class Scene {
public:
  // The registry is static, so this is called once per suite. The group names "AnimChooser" and
  // "Usable" are the ones the render components' dependency messages ask for.
  static void register_loaders() {
    register_render_component_loaders();
    ComponentLoaderRegistry::register_loader(
        "TestAnimChooser", "AnimChooser", [](const Properties&) { return std::make_shared<TestAnimChooser>(false); });
    ComponentLoaderRegistry::register_loader("FailingAnimChooser", "AnimChooser",
                                             [](const Properties&) { return std::make_shared<TestAnimChooser>(true); });
    ComponentLoaderRegistry::register_loader("TestUsable", "Usable",
                                             [](const Properties&) { return std::make_shared<TestUsable>(); });
  }

  // There is one bounds shape, and the group "Biped" maps the posture "stand" to "Tall", which is
  // index 0. simulation() names this group and this posture.
  Scene() {
    auto bounds = std::make_shared<BoundsManager>(
        std::vector<std::shared_ptr<Bounds>>{std::make_shared<AABBBounds>(0.4, 0.4, 0.9)},
        BoundsManager::BoundsGroups{{"Biped", {{"stand", "Tall"}}}}, std::map<std::string, int>{{"Tall", 0}},
        std::vector<bool>{true});
    m_manager = std::make_shared<ObjectManager>(std::make_shared<ASXEngine>(), Archetypes(), bounds,
                                                ComponentPropertyTypes(), std::make_shared<TestModelManager>(),
                                                std::make_shared<SpriteManager>(std::filesystem::path()));
  }

  // The components are added in list order. Each value text is parsed according to its type name
  // by set_typed_property.
  static ObjectSpecification object_spec(const std::vector<ComponentText>& components) {
    ObjectSpecification result;
    for (const ComponentText& component : components) {
      Properties properties;
      for (const auto& [name, type, value] : component.properties)
        set_typed_property(properties, name, type, value);
      result.add_component(component.type, properties);
    }
    return result;
  }

  // This is the same place as the Position in simulation(), so a character and its item stand
  // together at (2, 3, 0).
  static ComponentText position() { return {"Position", {{"Position", "Vector3d", "(2, 3, 0)"}}}; }
  static ComponentText orientation(const std::string& look) { return {"Orientation", {{"Look", "Vector3d", look}}}; }
  // With zero gravity and zero velocity, the character does not move between updates.
  static ComponentText simulation() {
    return {"Simulation",
            {{"InverseMass", "double", "1"},
             {"GravityStrength", "double", "0"},
             {"DampingFactor", "double", "1"},
             {"Material", "PhysicsMaterial", "\"character\""},
             {"Velocity", "Vector3d", "(0, 0, 0)"},
             {"Position", "Vector3d", "(2, 3, 0)"},
             {"Posture", "string", "\"stand\""},
             {"BoundsGroup", "string", "\"Biped\""}}};
  }
  static ComponentText character(const std::string& inclineBones) {
    return {"CharacterModelRender",
            {{"ModelName", "string", "\"guy\""}, {"InclineBones", "string -> (string -> Vector3d)", inclineBones}}};
  }
  // With -1 the inventory holds "[]" and no active item. With 1 it holds "[1]", and item 1 is
  // active.
  static ComponentText inventory(int activeItem) {
    // Built by appending: GCC 12's Release build warns falsely on a one-character prefix.
    std::string items(1, '[');
    if (activeItem >= 0) items += std::to_string(activeItem);
    items += ']';
    return {"Inventory",
            {{"Items", "{ObjectID}", items},
             {"Consumables", "string -> int", "<>"},
             {"ActiveItem", "ObjectID", std::to_string(activeItem)}}};
  }
  // Owner 0 is the character, which make_character always creates first in a fresh manager.
  static ComponentText ownable(const std::string& extension) {
    return {"Ownable",
            {{"Owner", "ObjectID", "0"},
             {"AttachPoint", "string", "\"hand\""},
             {"AnimExtension", "string", "\"" + extension + "\""}}};
  }

  // Object 0: a character at (2, 3, 0) looking along the look vector; object 1 when given: its item.
  std::shared_ptr<CmpCharacterModelRender> make_character(const std::string& look, const std::string& inclineBones,
                                                          const std::vector<ComponentText>& item = {}) {
    // The inventory names object 1 before it exists. The item is created only after the character,
    // so it receives ID 1.
    const ObjectSpecification guy = object_spec({simulation(),
                                                 orientation(look),
                                                 {"TestAnimChooser", {}},
                                                 inventory(item.empty() ? -1 : 1),
                                                 character(inclineBones)});
    const ObjectID id = m_manager->create_object(guy);
    if (!item.empty()) m_manager->create_object(object_spec(item));
    return m_manager->get_component<CmpCharacterModelRender>(id);
  }

  // This is an item with a place, an orientation and the gun model. item({}) therefore has no
  // Ownable, which the character treats as holding nothing.
  static std::vector<ComponentText> item(const std::vector<ComponentText>& extra) {
    std::vector<ComponentText> result{
        position(), orientation("(1, 0, 0)"), {"BasicModelRender", {{"ModelName", "string", "\"gun\""}}}};
    result.insert(result.end(), extra.begin(), extra.end());
    return result;
  }

  // This is valid only after make_character has been given an item, because it reads ObjectID 1.
  std::shared_ptr<CmpBasicModelRender> item_render() const {
    return m_manager->get_component<CmpBasicModelRender>(ObjectID(1));
  }

  // Every update passes the same 20, empty polygons and null trees. The test choosers ignore all
  // of them.
  void update(CmpCharacterModelRender& character) { character.update_animation(20, OnionPolygons(), nullptr, nullptr); }

  // It is shared so that a test can replace it with the manager of another Scene, which then
  // outlives that Scene.
  std::shared_ptr<ObjectManager> m_manager;
};

} // namespace korv::test
