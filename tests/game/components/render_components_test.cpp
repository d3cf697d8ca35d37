// The render components without drawing: their loaders and saved properties, their dependencies,
// the model matrices, and the animation updates of characters and the items they hold.
#include "tests/game/components/render_scene.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace korv {
namespace {

using test::ComponentText;
using test::expect_near;
using test::Scene;
using test::TestUsable;

class RenderComponentsTest : public ::testing::Test, public Scene {
protected:
  static void SetUpTestSuite() { register_loaders(); }
};

// Properties are added one at a time, and before each addition creation must fail naming exactly
// that property. With the first k properties present, the loader has to stop at the (k+1)-th,
// which proves the order in which it reads them. The complete component must then report its own
// type and the group "Render", and save() must give back every property with its value.
TEST_F(RenderComponentsTest, LoadersReadTheirPropertiesInOrderAndSaveThem) {
  struct Case {
    std::string type;
    std::vector<std::array<std::string, 3>> properties; // in the order the loader reads them
  };
  const std::vector<Case> cases = {
      {"CharacterModelRender",
       {{"ModelName", "string", "\"guy\""},
        {"InclineBones", "string -> (string -> Vector3d)", "<(\"\", <(\"spine\", (0, 1, 0))>)>"}}},
      {"BasicModelRender", {{"ModelName", "string", "\"gun\""}}},
      {"SpriteRender", {{"Height", "double", "2"}, {"Width", "double", "1.5"}, {"SpriteName", "string", "\"lamp\""}}},
  };
  for (const Case& c : cases) {
    Properties properties;
    // With "ModelName" set but not yet "InclineBones", for example, the expected message is
    // "Missing property: InclineBones".
    for (const auto& [name, type, value] : c.properties) {
      EXPECT_EQ(test::message_of([&] { ComponentLoaderRegistry::create_component(c.type, properties); }),
                "Missing property: " + name)
          << c.type;
      set_typed_property(properties, name, type, value);
    }
    const auto component = ComponentLoaderRegistry::create_component(c.type, properties);
    EXPECT_EQ(component->own_type(), c.type);
    EXPECT_EQ(component->group_type(), "Render");
    EXPECT_EQ(ComponentLoaderRegistry::component_group(c.type), "Render");
    const Properties saved = component->save();
    for (const auto& [name, type, value] : c.properties) {
      Properties expected;
      set_typed_property(expected, name, type, value);
      // Strings and doubles are compared exactly. Any other type in these cases is the nested
      // InclineBones map, whose axes are compared within tolerance.
      if (type == "string") {
        EXPECT_EQ(saved.get_actual<std::string>(name), expected.get_actual<std::string>(name)) << c.type;
      } else if (type == "double") {
        EXPECT_EQ(saved.get_actual<double>(name), expected.get_actual<double>(name)) << c.type;
      } else {
        using Incline = CmpCharacterModelRender::InclineBones;
        const Incline& a = saved.get_actual<Incline>(name);
        const Incline& e = expected.get_actual<Incline>(name);
        // The sizes and key counts are asserted rather than expected, so that the following at()
        // calls are only reached for keys known to exist.
        ASSERT_EQ(a.size(), e.size());
        for (const auto& [key, bones] : e) {
          ASSERT_EQ(a.count(key), 1u);
          ASSERT_EQ(a.at(key).size(), bones.size());
          for (const auto& [bone, axis] : bones)
            expect_near(a.at(key).at(bone), axis, key + " " + bone);
        }
      }
    }
  }
}

// Each case builds one object from its component texts and compares the text that message_of
// returns. The sprite with a position must give "no exception". The character cases add the
// missing component one at a time, so the message names the next requirement in the order
// AnimChooser, Inventory, Orientation, Simulation. A plain Position does not stand in for
// Simulation, and an unregistered model name fails in the model manager.
TEST_F(RenderComponentsTest, CreationChecksDependenciesAndTheModelName) {
  struct Case {
    std::string name;
    std::vector<ComponentText> components;
    std::string message;
  };
  const ComponentText sprite{
      "SpriteRender", {{"Height", "double", "1"}, {"Width", "double", "1"}, {"SpriteName", "string", "\"lamp\""}}};
  const ComponentText gun{"BasicModelRender", {{"ModelName", "string", "\"gun\""}}};
  const std::vector<Case> cases = {
      {"sprite without a position", {sprite}, "SpriteRender (ObjectID 0): Requires Position component"},
      {"sprite with a position", {sprite, position()}, "no exception"},
      {"item without an orientation",
       {gun, position()},
       "BasicModelRender (ObjectID 0): Requires Orientation component"},
      {"item without a position",
       {gun, orientation("(1, 0, 0)")},
       "BasicModelRender (ObjectID 0): Requires Position component"},
      {"character alone", {character("<>")}, "CharacterModelRender (ObjectID 0): Requires AnimChooser component"},
      {"character without an inventory",
       {character("<>"), {"TestAnimChooser", {}}},
       "CharacterModelRender (ObjectID 0): Requires Inventory component"},
      {"character without an orientation",
       {character("<>"), {"TestAnimChooser", {}}, inventory(-1)},
       "CharacterModelRender (ObjectID 0): Requires Orientation component"},
      {"character with a plain position",
       {character("<>"), {"TestAnimChooser", {}}, inventory(-1), orientation("(1, 0, 0)"), position()},
       "CharacterModelRender (ObjectID 0): Requires Simulation component"},
      {"model the level did not list",
       {{"BasicModelRender", {{"ModelName", "string", "\"tank\""}}}, position(), orientation("(1, 0, 0)")},
       "This model manager does not contain a resource named tank"},
  };
  for (const Case& c : cases) {
    ObjectManager& manager = *m_manager;
    const ObjectSpecification spec = object_spec(c.components);
    EXPECT_EQ(test::message_of([&] { manager.create_object(spec); }), c.message) << c.name;
    // Each case gets a fresh manager. Otherwise the objects created by earlier cases would stay,
    // and the IDs in the messages would not all be 0.
    Scene fresh;
    m_manager = fresh.m_manager;
  }
}

// Only the upper three rows of each column are compared. These are the rotation columns and the
// translation.
TEST_F(RenderComponentsTest, ModelMatrices) {
  struct Case {
    std::string name;
    RBTMatrix matrix;
    std::array<Vector3d, 4> columns; // rotation columns 0, 1, 2 and the translation
  };
  const Vector3d p(1, 2, 3);
  // A look along +x gives the columns (0, 1, 0), (-1, 0, 0), (0, 0, 1), so model -y points along
  // the look and model z stays world z. The look (0, 2, 2) has its vertical part dropped: model -y
  // becomes world +y and the matrix stays upright. For the item, (0.6, 0, 0.8) appears negated in
  // column 1 with its vertical part kept. The first-person matrix flips y and z and moves the item
  // to (1, -1, -3).
  const std::vector<Case> cases = {
      {"character looking along +x",
       character_model_matrix(Vector3d(1, 0, 0), p, Vector3d(0, 1, 0)),
       {Vector3d(0, 1, 0), Vector3d(-1, 0, 0), Vector3d(0, 0, 1), p}},
      {"character looking up and along +y stays upright",
       character_model_matrix(Vector3d(0, 2, 2), p, Vector3d(-3, 0, 0)),
       {Vector3d(-1, 0, 0), Vector3d(0, -1, 0), Vector3d(0, 0, 1), p}},
      {"item follows the full look",
       item_model_matrix(Vector3d(0, 1, 0), Vector3d(0.6, 0, 0.8), Vector3d(-0.8, 0, 0.6), p),
       {Vector3d(0, 1, 0), Vector3d(-0.6, 0, -0.8), Vector3d(-0.8, 0, 0.6), p}},
      {"first-person item",
       first_person_item_matrix(),
       {Vector3d(1, 0, 0), Vector3d(0, -1, 0), Vector3d(0, 0, -1), Vector3d(1, -1, -3)}},
  };
  for (const Case& c : cases) {
    for (int column = 0; column < 4; ++column) {
      const Vector3d& e = c.columns[column];
      expect_near(Vector3d(c.matrix.at(0, column), c.matrix.at(1, column), c.matrix.at(2, column)), e,
                  c.name + ", column " + std::to_string(column));
    }
  }
  // A look straight up, (0, 0, 1), has no horizontal part left to normalize, so the character
  // matrix throws.
  EXPECT_EQ(test::message_of([&] { character_model_matrix(Vector3d(0, 0, 1), p, Vector3d(0, 1, 0)); }),
            "Unable to normalize vector: too close to zero");
}

// After the first update, each bone listed under the key that matches the held item's
// AnimExtension gets a rotation of -pi/6 about (0, 1, 0). That key is "" when nothing is held or
// the item has no Ownable. A held "rifle" with only a "" entry gets no bones, because "" is not a
// fallback. The pose is null until the first update.
TEST_F(RenderComponentsTest, CharacterInclinesTheBonesOfItsItemsExtensionByThePitch) {
  const double s30 = std::sin(std::numbers::pi / 6), c30 = std::cos(std::numbers::pi / 6);
  // Looking 30 degrees up with a look vector of length 4: the pitch does not depend on the length.
  std::ostringstream look;
  // With 17 digits, the decimal text parses back to the same doubles, (3.4641016151377544, 0, 2)
  // at length 4. The expected angle is therefore exact up to the tolerance.
  look.precision(17);
  look << '(' << c30 * 4 << ", 0, " << s30 * 4 << ')';
  const std::string up30 = look.str();
  const std::string spineOnly = "<(\"\", <(\"spine\", (0, 1, 0))>)>";
  struct Case {
    std::string name;
    std::string inclineBones;
    std::vector<ComponentText> item;
    std::map<std::string, double> angles; // bone to angle; axis (0, 1, 0)
  };
  const std::vector<Case> cases = {
      {"no item, empty key listed", spineOnly, {}, {{"spine", -std::numbers::pi / 6}}},
      {"rifle not listed", spineOnly, item({ownable("rifle")}), {}},
      {"rifle listed",
       "<(\"\", <(\"spine\", (0, 1, 0))>); (\"rifle\", <(\"hand\", (0, 1, 0)); (\"spine\", (0, 1, 0))>)>",
       item({ownable("rifle")}),
       {{"hand", -std::numbers::pi / 6}, {"spine", -std::numbers::pi / 6}}},
      {"item without an Ownable counts as holding nothing", spineOnly, item({}), {{"spine", -std::numbers::pi / 6}}},
      {"no entry at all", "<>", {}, {}},
  };
  for (const Case& c : cases) {
    // make_character depends on a new manager so that the character is object 0 and its item
    // object 1 in every case.
    Scene fresh;
    const auto guy = fresh.make_character(up30, c.inclineBones, c.item);
    EXPECT_EQ(guy->pose(), nullptr);
    fresh.update(*guy);
    EXPECT_NE(guy->pose(), nullptr) << c.name;
    const BoneConfigurations& configurations = guy->animation_controller()->bone_configurations();
    ASSERT_EQ(configurations.size(), c.angles.size()) << c.name;
    for (const auto& [bone, angle] : c.angles) {
      ASSERT_EQ(configurations.count(bone), 1u) << c.name << " " << bone;
      EXPECT_NEAR(configurations.at(bone).angle, angle, 1e-5) << c.name << " " << bone;
      expect_near(configurations.at(bone).axis, Vector3d(0, 1, 0), c.name);
    }
  }
}

// The muzzle lies at the hand (0.5, 0, 1) plus the gun's (0, -1, 0), which gives (0.5, -1, 1) in
// the owner's model space. Mapping model x to world +y, model -y to world +x and z to z, and
// adding (2, 3, 0), gives (2 + 1, 3 + 0.5, 0 + 1) = (3, 3.5, 1).
TEST_F(RenderComponentsTest, HeldItemIsAnimatedInItsOwnersSpaceAndDetached) {
  const auto guy = make_character("(1, 0, 0)", "<>", item({ownable("rifle"), {"TestUsable", {}}}));
  const auto gun = item_render();
  update(*guy);
  ASSERT_NE(gun->pose(), nullptr);
  const BoneHierarchy& gunBones = *gun->skeleton()->bone_hierarchy();
  // After the update the gun's root has no parent, so the item is no longer hung under the hand.
  EXPECT_EQ(gunBones.bone("root")->parent(), nullptr);

  // The muzzle hangs 1 unit along the gun's -y from the hand at (0.5, 0, 1) of the character's model
  // space; the character at (2, 3, 0) faces +x, so its model x is world +y and model -y world +x.
  const auto usable = m_manager->get_component<TestUsable>(ObjectID(1));
  expect_near(usable->m_position, Vector3d(3, 3.5, 1), "hotspot position");
  expect_near(usable->m_orientation, Vector3d(-1, 0, 0), "hotspot orientation");
  const RBTMatrix& muzzle = *gun->pose()->bone(gunBones.bone_index("muzzle"))->absolute();
  expect_near(muzzle.translation(), Vector3d(0.5, -1, 1), "muzzle in the owner's model space");
}

// The item's chooser throws during the character's update. The exception reaches the caller, and
// the gun's root must still be left without a parent.
TEST_F(RenderComponentsTest, HeldItemIsDetachedWhenItsAnimationFails) {
  const auto guy = make_character("(1, 0, 0)", "<>", item({ownable("rifle"), {"FailingAnimChooser", {}}}));
  EXPECT_EQ(test::message_of([&] { update(*guy); }), "The chooser failed");
  EXPECT_EQ(item_render()->skeleton()->bone_hierarchy()->bone("root")->parent(), nullptr);
}

// The guy model has only the bones root, spine and hand, so the attach point "tail" names no bone.
TEST_F(RenderComponentsTest, HeldItemWithAnAttachPointThatNamesNoBoneFails) {
  const auto guy = make_character("(1, 0, 0)", "<>",
                                  item({{"Ownable",
                                         {{"Owner", "ObjectID", "0"},
                                          {"AttachPoint", "string", "\"tail\""},
                                          {"AnimExtension", "string", "\"\""}}}}));
  EXPECT_EQ(test::message_of([&] { update(*guy); }), "Bone tail does not exist");
  EXPECT_EQ(item_render()->skeleton()->bone_hierarchy()->bone("root")->parent(), nullptr);
}

// An item without an Ownable is created alone as object 0 and updates its own pose. The test
// chooser names "stand", which the gun skeleton lacks, so bone 1 (muzzle, the second bone built)
// stays at its rest place (0, -1, 0).
TEST_F(RenderComponentsTest, StandaloneItemUpdatesItsOwnPose) {
  const ObjectID id = m_manager->create_object(object_spec(item({{"TestAnimChooser", {}}})));
  const auto gun = m_manager->get_component<CmpBasicModelRender>(id);
  EXPECT_EQ(gun->pose(), nullptr);
  gun->update_animation(10, OnionPolygons(), nullptr, nullptr);
  ASSERT_NE(gun->pose(), nullptr);
  expect_near(gun->pose()->bone(1)->absolute()->translation(), Vector3d(0, -1, 0), "muzzle at rest");
}

} // namespace
} // namespace korv
