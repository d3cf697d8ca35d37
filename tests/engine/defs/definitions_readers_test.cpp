/*
 * Tests the definitions readers. load_bounds builds a BoundsManager from a "bounds" element, and
 * load_component_property_types fills a ComponentPropertyTypes from a "components" element. Inputs
 * come either from a fixture file or from text written to a temporary file and parsed. Failures
 * are matched by their exact message through message_of.
 */
#include "engine/defs/bounds_reader.h"
#include "engine/defs/component_property_types.h"
#include "engine/xml/xml_lexer.h"
#include "engine/xml/xml_parser.h"

#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::message_of;

// The "objects" element of a definitions file.
std::shared_ptr<XMLElement> objects_of(const std::string& path) {
  // Parses the whole file, then descends to the unique "definitions" child and its unique
  // "objects" child.
  XMLParser parser(std::make_shared<XMLLexer>(path));
  return parser.parse()->find_unique_child("definitions")->find_unique_child("objects");
}

// The "objects" element of a definitions file with the given text.
std::shared_ptr<XMLElement> objects_of_text(const std::string& text) {
  // The file is parsed inside objects_of while dir still exists, before the temporary directory
  // goes out of scope.
  test::TempDir dir;
  test::write_file(dir / "definitions.xml", text);
  return objects_of((dir / "definitions.xml").string());
}

std::shared_ptr<XMLElement> fixture_objects() {
  return objects_of(test::data_file("engine/defs/definitions.xml").string());
}

TEST(BoundsReaderTest, BoundsInDocumentOrder) {
  const auto manager = load_bounds(*fixture_objects()->find_unique_child("bounds"));
  // The fixture has six bound elements, and indices follow document order.
  ASSERT_EQ(manager->bounds_count(), 6);

  const auto* tall = dynamic_cast<const AABBBounds*>(manager->bounds(0).get());
  ASSERT_NE(tall, nullptr);
  // The box's attributes are read as half extents.
  EXPECT_EQ(tall->half_extents().x, 0.5);
  EXPECT_EQ(tall->half_extents().z, 1);
  const auto* ball = dynamic_cast<const SphereBounds*>(manager->bounds(2).get());
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->radius(), 0.25);
  EXPECT_NE(dynamic_cast<const PointBounds*>(manager->bounds(3).get()), nullptr);
  // Zero and negative sizes are kept as written.
  const auto* flat = dynamic_cast<const AABBBounds*>(manager->bounds(5).get());
  ASSERT_NE(flat, nullptr);
  // A zero sx and a negative sy are read back unchanged.
  EXPECT_EQ(flat->sx(), 0);
  EXPECT_EQ(flat->sy(), -1);

  // Only the exact text "true" marks a bounds for navigation.
  const std::vector<bool> nav = {true, false, false, true, true, false};
  // Checked index by index, since the flags come from the nav attribute of each bound element.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(manager->is_nav_bounds(i), nav[i]) << i;

  // A repeated name refers to the first; the second is reachable by index.
  EXPECT_EQ(manager->lookup_bounds_index("tall"), 0);
  EXPECT_NE(dynamic_cast<const SphereBounds*>(manager->bounds(4).get()), nullptr);
}

TEST(BoundsReaderTest, GroupsAndPostures) {
  const auto manager = load_bounds(*fixture_objects()->find_unique_child("bounds"));
  // The first posture of a name wins, across repeated group elements too.
  EXPECT_EQ(manager->lookup_bounds_index("human", "stand"), 0);
  EXPECT_EQ(manager->lookup_bounds_index("human", "crouch"), 1);
  // "roll" resolves to index 2, the sphere-shaped bound.
  EXPECT_EQ(manager->lookup_bounds_index("human", "roll"), 2);
  // The posture exists, but the bound it names is not defined, so the failure comes from the name
  // stage.
  EXPECT_EQ(message_of([&] { manager->lookup_bounds_index("human", "fly"); }), "No such bounds: wings");
  EXPECT_EQ(message_of([&] { manager->lookup_bounds_index("empty", "stand"); }),
            "No such posture: stand(in bounds group empty)");
}

TEST(BoundsReaderTest, EmptyBoundsElement) {
  const auto manager = load_bounds(
      *objects_of_text("<definitions><objects><bounds/></objects></definitions>")->find_unique_child("bounds"));
  EXPECT_EQ(manager->bounds_count(), 0);
  EXPECT_EQ(message_of([&] { manager->bounds(0); }), "Bounds index out of range: 0");
}

TEST(BoundsReaderTest, Failures) {
  struct Case {
    std::string bounds, message;
  };
  // Each case lacks one thing or has one bad value. Type names are case-sensitive ("box" and
  // "AABB" are refused). A number with a leading space, a unit suffix or no text fails. Postures
  // need both bound and name.
  const std::vector<Case> cases = {
      {"<bound type=\"point\" nav=\"true\"/>", "The element does not have an attribute named name"},
      {"<bound name=\"a\" nav=\"true\"/>", "The element does not have an attribute named type"},
      {"<bound name=\"a\" type=\"point\"/>", "The element does not have an attribute named nav"},
      {"<bound name=\"a\" type=\"box\" nav=\"true\"/>", "No such bounds type: box"},
      {"<bound name=\"a\" type=\"AABB\" nav=\"true\" sx=\"1\" sy=\"1\" sz=\"1\"/>", "No such bounds type: AABB"},
      {"<bound name=\"a\" type=\"aabb\" nav=\"true\" sx=\"1\" sz=\"1\"/>",
       "The element does not have an attribute named sy"},
      {"<bound name=\"a\" type=\"sphere\" nav=\"true\"/>", "The element does not have an attribute named radius"},
      {"<bound name=\"a\" type=\"aabb\" nav=\"true\" sx=\"1\" sy=\"wide\" sz=\"1\"/>",
       "The attribute sy is not a number: wide"},
      {"<bound name=\"a\" type=\"aabb\" nav=\"true\" sx=\"1\" sy=\"1\" sz=\" 1\"/>",
       "The attribute sz is not a number:  1"},
      {"<bound name=\"a\" type=\"sphere\" nav=\"true\" radius=\"0.5m\"/>",
       "The attribute radius is not a number: 0.5m"},
      {"<bound name=\"a\" type=\"sphere\" nav=\"true\" radius=\"\"/>", "The attribute radius is not a number: "},
      {"<group/>", "The element does not have an attribute named name"},
      {"<group name=\"g\"><posture name=\"p\"/></group>", "The element does not have an attribute named bound"},
      {"<group name=\"g\"><posture bound=\"b\"/></group>", "The element does not have an attribute named name"},
  };
  for (const Case& c : cases) {
    const auto objects =
        objects_of_text("<definitions><objects><bounds>" + c.bounds + "</bounds></objects></definitions>");
    EXPECT_EQ(message_of([&] { load_bounds(*objects->find_unique_child("bounds")); }), c.message) << c.bounds;
  }
}

TEST(ComponentPropertyTypesTest, ReadFromTheFile) {
  ComponentPropertyTypes types;
  load_component_property_types(*fixture_objects()->find_unique_child("components"), types);
  EXPECT_EQ(types.property_type("Simulation", "InverseMass"), "double");
  EXPECT_EQ(types.property_type("Simulation", "Material"), "PhysicsMaterial");
  // Type names are stored as text and not validated, so "no such type" comes back as written.
  EXPECT_EQ(types.property_type("Animation", "Offsets"), "string -> (string -> Vector3d)");
  EXPECT_EQ(types.property_type("Animation", "Odd"), "no such type");
  // A known component with an unknown property and an unknown component give different messages,
  // and component names are case-sensitive.
  EXPECT_EQ(message_of([&] { types.property_type("Marker", "Colour"); }),
            "Unknown property (in component Marker): Colour");
  EXPECT_EQ(message_of([&] { types.property_type("Health", "Points"); }), "Unknown component: Health");
  EXPECT_EQ(message_of([&] { types.property_type("simulation", "InverseMass"); }), "Unknown component: simulation");
}

TEST(ComponentPropertyTypesTest, FirstEntryWinsAndFailuresKeepWhatWasRead) {
  ComponentPropertyTypes types;
  // The second entry for the same component and property is ignored, so the first type stays.
  types.add_property_type("Health", "Points", "int");
  types.add_property_type("Health", "Points", "double");
  EXPECT_EQ(types.property_type("Health", "Points"), "int");

  const auto objects = objects_of_text("<definitions><objects><components>"
                                       "<component name=\"A\"><property name=\"x\" type=\"int\"/></component>"
                                       "<component name=\"B\"><property name=\"y\"/></component>"
                                       "</components></objects></definitions>");
  // Loading throws at B's property that has no type, but A's entry, read before it, stays.
  EXPECT_EQ(message_of([&] { load_component_property_types(*objects->find_unique_child("components"), types); }),
            "The element does not have an attribute named type");
  EXPECT_EQ(types.property_type("A", "x"), "int");
  EXPECT_EQ(message_of([&] { types.property_type("B", "y"); }), "Unknown property (in component B): y");
}

} // namespace
} // namespace korv
