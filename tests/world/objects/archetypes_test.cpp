/*
 * Tests load_definitions, which reads one XML definitions file into three outputs passed by
 * reference: a shared BoundsManager, the ComponentPropertyTypes and the Archetypes map of named
 * ObjectSpecifications. The first two tests read a fixed fixture and inspect what it produced.
 * FailuresEndTheRead writes small variants into a temporary directory, each with one fault in its
 * archetypes element, and compares the thrown message. A missing file is checked on its own.
 */
#include "world/objects/archetypes.h"

#include "engine/physics_material.h"

#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::message_of;

// Holds the three outputs of one read. bounds starts null, and a successful load must set it.
struct Definitions {
  std::shared_ptr<BoundsManager> bounds;
  ComponentPropertyTypes types;
  Archetypes archetypes;
};

// The fixture path is resolved through test::data_file and passed on as a plain string.
Definitions load_fixture() {
  Definitions definitions;
  load_definitions(test::data_file("world/objects/definitions.xml").string(), definitions.bounds, definitions.types,
                   definitions.archetypes);
  return definitions;
}

// components() maps a group name to a pair of component type and Properties. at() throws if the
// group is absent, which fails the calling test.
const Properties& properties_of(const ObjectSpecification& spec, const std::string& group) {
  return spec.components().at(group).second;
}

TEST(ArchetypesTest, DefinitionsGiveBoundsTypesAndArchetypes) {
  const Definitions definitions = load_fixture();
  ASSERT_NE(definitions.bounds, nullptr);
  EXPECT_EQ(definitions.bounds->bounds_count(), 2);
  EXPECT_EQ(definitions.types.property_type("Health", "MaxHealth"), "int");

  std::vector<std::string> names;
  for (const auto& [name, spec] : definitions.archetypes)
    names.push_back(name);
  // The expected list is in name order, so this relies on Archetypes iterating by name.
  EXPECT_EQ(names, (std::vector<std::string>{"Bullet", "Empty", "Soldier"}));
  EXPECT_TRUE(definitions.archetypes.at("Empty").components().empty());
}

TEST(ArchetypesTest, PropertyValuesAreTypedAndDefaultWins) {
  const Definitions definitions = load_fixture();
  // The first archetype of a name is kept: its only component is the simulation.
  const ObjectSpecification& bullet = definitions.archetypes.at("Bullet");
  // The fixture gives Bullet more than one definition, and only the first one's single Simulation
  // component survives.
  ASSERT_EQ(bullet.components().size(), 1u);
  EXPECT_EQ(bullet.components().at("Simulation").first, "Simulation");

  const Properties& simulation = properties_of(bullet, "Simulation");
  // Values come back converted to their declared types: a double, a PhysicsMaterial and a
  // Vector3d.
  EXPECT_EQ(*simulation.get<double>("InverseMass"), 0.5);
  EXPECT_EQ(*simulation.get<PhysicsMaterial>("Material"), PM_BULLET);
  const Vector3d position = *simulation.get<Vector3d>("Position");
  EXPECT_EQ(std::vector<double>({position.x, position.y, position.z}), std::vector<double>({1, 2, 3}));
  // Properties without a value are left out, even one the property types do not list.
  EXPECT_EQ(simulation.get<std::string>("BoundsGroup"), nullptr);
  EXPECT_EQ(simulation.get<std::string>("Unlisted"), nullptr);

  const ObjectSpecification& soldier = definitions.archetypes.at("Soldier");
  EXPECT_EQ(*properties_of(soldier, "Health").get<int>("MaxHealth"), 100);
  const Properties& inventory = properties_of(soldier, "Inventory");
  // An ObjectID value of -1 is the same value a new component reports when it belongs to no
  // object.
  EXPECT_EQ(*inventory.get<ObjectID>("ActiveItem"), ObjectID(-1));
  // The map was written with "&lt;" and "&gt;" for its angle brackets.
  using Counts = std::map<std::string, int>;
  // A map-typed property parses into name-to-count pairs.
  EXPECT_EQ(*inventory.get<Counts>("Consumables"), (Counts{{"Bullets", 50}, {"Grenades", 2}}));
}

// A definitions file whose archetypes element holds the given text.
std::string definitions_text(const std::string& archetypes) {
  // Builds a file with empty bounds and three component types. Position and Simulation are both in
  // group Simulation, and Marker has no registered group.
  return "<definitions><objects><bounds/>"
         "<components>"
         "<component name='Position'><property name='Position' type='Vector3d'/></component>"
         "<component name='Simulation'><property name='InverseMass' type='double'/></component>"
         "<component name='Marker'><property name='Size' type='int'/></component>"
         "</components>" +
         archetypes + "</objects></definitions>";
}

// Each case breaks the read in one way, and the read must stop with that fault's message.
TEST(ArchetypesTest, FailuresEndTheRead) {
  struct Case {
    std::string archetypes;
    std::string message;
  };
  // The faults are, in order: no archetypes element, a duplicate element, an archetype without a
  // name, two components in one group, a type with no group, a component not declared in the file,
  // an undeclared property, and a value that is not a double.
  const std::vector<Case> cases = {
      {"", "The element has no child named archetypes"},
      {"<archetypes/><archetypes/>", "The element has more than one child named archetypes"},
      {"<archetypes><archetype/></archetypes>", "The element does not have an attribute named name"},
      {"<archetypes><archetype name='a'><component name='Position'><property name='Position' default='(0,0,0)'/>"
       "</component><component name='Simulation'/></archetype></archetypes>",
       "Existing component with same group: Simulation"},
      {"<archetypes><archetype name='a'><component name='Marker'/></archetype></archetypes>",
       "No group specified for components of type: Marker"},
      {"<archetypes><archetype name='a'><component name='Health'><property name='Health' default='1'/>"
       "</component></archetype></archetypes>",
       "Unknown component: Health"},
      {"<archetypes><archetype name='a'><component name='Simulation'><property name='Mass' fixed='1'/>"
       "</component></archetype></archetypes>",
       "Unknown property (in component Simulation): Mass"},
      {"<archetypes><archetype name='a'><component name='Simulation'><property name='InverseMass' default='heavy'/>"
       "</component></archetype></archetypes>",
       "The value heavy for InverseMass was not of the right type"},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case keeps each written file separate from the others.
    test::TempDir dir;
    test::write_file(dir / "definitions.xml", definitions_text(c.archetypes));
    Definitions definitions;
    EXPECT_EQ(message_of([&] {
                load_definitions((dir / "definitions.xml").string(), definitions.bounds, definitions.types,
                                 definitions.archetypes);
              }),
              c.message)
        << c.archetypes;
  }
}

TEST(ArchetypesTest, MissingFileIsReported) {
  test::TempDir dir;
  // The file is never written. The message must include the full path that was asked for.
  const std::string path = (dir / "Definitions.xml").string();
  Definitions definitions;
  EXPECT_EQ(message_of([&] { load_definitions(path, definitions.bounds, definitions.types, definitions.archetypes); }),
            "Could not open " + path + " for reading");
}

} // namespace
} // namespace korv
