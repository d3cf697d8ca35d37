// The demo level, lit and its unlit twin, read section by section with the engine's readers: every
// index that one section holds into another lies within it, and the level plays as built (the
// player stands on the navigation mesh, the guard's waypoints are joined by routes, walls are solid).
#include "engine/defs/bounds_reader.h"
#include "engine/defs/component_property_types.h"
#include "engine/io/definitions_specifier_section.h"
#include "engine/io/fields.h"
#include "engine/io/line_readers.h"
#include "engine/io/vis_table_section.h"
#include "engine/nav/find_nav_polygon.h"
#include "engine/nav/nav_dataset.h"
#include "engine/nav/nav_manager.h"
#include "engine/nav/nav_section.h"
#include "engine/nav/path_table.h"
#include "engine/polygons/col_poly_aux_data.h"
#include "engine/polygons/onion_portal_info.h"
#include "engine/polygons/polygon.h"
#include "engine/polygons/polygon_text.h"
#include "engine/polygons/portal_info.h"
#include "engine/polygons/vertex_types.h"
#include "engine/properties/typed_property.h"
#include "engine/trees/bsp_tree.h"
#include "engine/trees/find_leaf_index.h"
#include "engine/trees/onion_tree.h"
#include "engine/xml/xml_element.h"
#include "engine/xml/xml_lexer.h"
#include "engine/xml/xml_parser.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace korv {
namespace {

namespace fs = std::filesystem;

using LitPolygon = Polygon<TexturedLitVector3d, std::string>;
using UnlitPolygon = Polygon<TexturedVector3d, std::string>;
using PortalPolygon = Polygon<Vector3d, PortalInfo>;
using CollisionPolygon = Polygon<Vector3d, ColPolyAuxData>;
using OnionPortalPolygon = Polygon<Vector3d, OnionPortalInfo>;

// The demo data in the source tree.
fs::path resources_dir() { return test::data_dir() / ".." / ".." / "resources"; }

// The size of one PNG lightmap record, from its header.
struct PngSize {
  // Both sides stay zero until read_lightmaps fills them from the record's IHDR chunk.
  std::uint32_t width = 0, height = 0;
};

// Reads four bytes starting at position at as an unsigned number, most significant byte first,
// which is how PNG stores its header fields: bytes 00 00 01 00 give 256. Each byte is cast to
// unsigned char so that a byte of 0x80 or more is not sign-extended. bytes.at throws
// std::out_of_range when the record is too short.
std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

// Every section of a level file, read with the engine's readers (the lightmaps as raw records).
struct LevelSections {
  // Only one of litPolygons and unlitPolygons is filled, chosen by the file's first line.
  // lightmaps stays empty for an unlit file.
  std::vector<std::shared_ptr<LitPolygon>> litPolygons;
  std::vector<std::shared_ptr<UnlitPolygon>> unlitPolygons;
  std::shared_ptr<BSPTree> bspTree;
  std::vector<std::shared_ptr<PortalPolygon>> portals;
  std::shared_ptr<VisTable<LeafVisState>> visTable;
  std::vector<PngSize> lightmaps;
  std::vector<std::shared_ptr<CollisionPolygon>> onionPolygons;
  std::shared_ptr<OnionTree> onionTree;
  std::vector<std::shared_ptr<OnionPortalPolygon>> onionPortals;
  std::shared_ptr<NavManager> nav;
  std::string definitions;
  std::vector<std::string> modelNames, spriteNames;
  // objectCount comes from the Count field of the Objects section and objectBlocks from counting
  // "Object" lines, so a test can compare the two.
  int objectCount = 0, objectBlocks = 0;
  // Each object: component type to property name to value text.
  std::vector<std::map<std::string, std::map<std::string, std::string>>> objects;
};

// Reads a section of names after its exact header and "{". Each line is trimmed and blank lines
// are skipped until a line that is exactly "}". Running out of lines throws the EOF message with
// the section's name as what was sought.
std::vector<std::string> read_names(std::istream& in, const std::string& section) {
  read_checked_line(in, section);
  read_checked_line(in, "{");
  std::vector<std::string> names;
  std::string line;
  for (read_trimmed_line(in, line, section); line != "}"; read_trimmed_line(in, line, section)) {
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

// Reads the lightmap section as raw bytes: a count line, then for each lightmap a four-byte length
// and that many bytes of PNG data, then a line feed and the closing brace. Each record's signature
// and first chunk type are checked as it is read, and only the image's width and height are kept.
std::vector<PngSize> read_lightmaps(std::istream& in) {
  read_checked_line(in, "Lightmaps");
  read_checked_line(in, "{");
  std::string line;
  read_line(in, line, "lightmap count");
  // std::stoi throws when the count line does not start with a number.
  const int count = std::stoi(line);
  std::vector<PngSize> sizes;
  for (int i = 0; i < count; ++i) {
    char lengthBytes[4];
    in.read(lengthBytes, 4);
    std::int32_t length = 0;
    // The length is stored least significant byte first, unlike the PNG fields: bytes 10 27 00 00
    // give 0x2710, which is 10000.
    for (int k = 3; k >= 0; --k)
      length = length << 8 | static_cast<unsigned char>(lengthBytes[k]);
    std::string record(static_cast<std::size_t>(length), '\0');
    in.read(record.data(), length);
    // A record cut short by the end of the file leaves the stream not good.
    EXPECT_TRUE(in.good()) << "lightmap " << i;
    EXPECT_EQ(record.substr(0, 8), "\x89PNG\r\n\x1a\n") << "lightmap " << i;
    // Bytes 8 to 11 hold the first chunk's length, so its type starts at 12 and the width and
    // height start at 16 and 20.
    EXPECT_EQ(record.substr(12, 4), "IHDR") << "lightmap " << i;
    sizes.push_back({big_endian(record, 16), big_endian(record, 20)});
  }
  // The records are not lines themselves, so a single line feed follows the last one before the
  // closing brace's line.
  EXPECT_EQ(in.get(), '\n');
  read_checked_line(in, "}");
  return sizes;
}

// Reads a level file's sections in the fixed order the file lays them out. Each reader consumes
// its own lines and the next one checks its header exactly, so the order of these calls must match
// the file.
LevelSections read_level(const fs::path& path) {
  // Binary mode passes carriage returns and lightmap bytes to the readers unaltered.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Could not open " + path.string());
  LevelSections level;
  std::string magic;
  read_line(in, magic, "file type");
  // Any first line other than "KBSPL" is read as an unlit file, and the check below flags it
  // unless it is "KBSPU".
  const bool lit = magic == "KBSPL";
  if (lit) {
    load_polygons_section(in, "Polygons", level.litPolygons);
  } else {
    EXPECT_EQ(magic, "KBSPU");
    load_polygons_section(in, "Polygons", level.unlitPolygons);
  }
  level.bspTree = load_bsp_tree_section(in);
  load_polygons_section(in, "Portals", level.portals);
  level.visTable = load_vis_table_section(in);
  // Only lit files carry a lightmap section, placed between the vis table and the onion polygons.
  if (lit) level.lightmaps = read_lightmaps(in);
  load_polygons_section(in, "OnionPolygons", level.onionPolygons);
  level.onionTree = load_onion_tree_section(in);
  load_polygons_section(in, "OnionPortals", level.onionPortals);
  // The nav section is given the number of onion polygons read just before it.
  level.nav = load_nav_section(in, static_cast<int>(level.onionPolygons.size()));
  level.definitions = load_definitions_specifier_section(in);
  level.modelNames = read_names(in, "ModelNames");
  level.spriteNames = read_names(in, "SpriteNames");
  read_checked_line(in, "Objects");
  read_checked_line(in, "{");
  std::string line;
  read_trimmed_line(in, line, "object count");
  // rfind at position 0 is a prefix test, and the number is taken from after the eight characters
  // of "Count = ".
  EXPECT_EQ(line.rfind("Count = ", 0), 0u) << line;
  level.objectCount = std::stoi(line.substr(8));
  // The object blocks as the grammar has them: "Object", "{", components ("Type;" or "Type", "{",
  // property fields, "}"), "}".
  std::string component;
  // True between a component's "{" and its "}", where every line is a property field.
  bool inProperties = false;
  // Reads to the end of the file. Lines before the first "Object" are skipped, and a "}" outside a
  // property block, which closes an object or the section, is ignored. For example "Health;" adds
  // a Health component with no properties. "Inventory", "{", "ActiveItem = 1", "}" adds Inventory
  // with ActiveItem set to the text 1.
  while (std::getline(in, line)) {
    line = trim_whitespace(line);
    if (line == "Object") {
      ++level.objectBlocks;
      level.objects.emplace_back();
    } else if (line.empty() || level.objects.empty() || line == "{") {
      continue;
    } else if (inProperties) {
      if (line == "}") {
        inProperties = false;
      } else {
        // An empty expected name lets parse_field accept any property name, and the value is kept
        // as raw text.
        const auto [name, value] = parse_field("", line);
        level.objects.back()[component][name] = value;
      }
    } else if (line.back() == ';') {
      // operator[] creates the component with an empty property map.
      level.objects.back()[line.substr(0, line.size() - 1)];
    } else if (line != "}") {
      component = line;
      level.objects.back()[component];
      inProperties = true;
    }
  }
  return level;
}

// Parses the definitions file named by the level, found under the resources' settings folder.
// Returns the objects element under the root's definitions child.
std::shared_ptr<XMLElement> read_objects_element(const std::string& definitions) {
  XMLParser parser(std::make_shared<XMLLexer>((resources_dir() / "settings" / definitions).string()));
  return parser.parse()->find_unique_child("definitions")->find_unique_child("objects");
}

// Builds the bounds manager from the bounds child of the objects element. The tests below treat
// each bounds index as an onion map index.
std::shared_ptr<BoundsManager> read_bounds(const std::string& definitions) {
  return load_bounds(*read_objects_element(definitions)->find_unique_child("bounds"));
}

// The component groups of the registered component types.
const std::map<std::string, std::string> COMPONENT_GROUPS = {{"BasicModelRender", "Render"},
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
                                                             {"UserBipedYoke", "Yoke"}};

// The components each component type needs on its object, and the types that satisfy each need.
const std::map<std::string, std::vector<std::string>> REQUIRES = {
    {"BasicModelRender", {"Orientation", "Position"}},
    {"BipedAnimChooser", {"Health", "Movement", "Simulation"}},
    {"CharacterModelRender", {"AnimChooser", "Inventory", "Orientation", "Simulation"}},
    {"ConsumeActivatable", {"ModelRender", "Simulation"}},
    {"ItemActivatable", {"ModelRender", "Ownable", "Simulation"}},
    {"ParvusScriptYoke", {"ModelRender", "Movement", "Orientation", "Simulation"}},
    {"Movement", {"Simulation"}},
    {"ProjectileWeaponUsable", {"ModelRender", "Ownable"}},
    {"ScriptedUsable", {"ModelRender"}},
    {"SpriteRender", {"Position"}},
    {"UserBipedYoke", {"Movement", "Orientation", "Simulation"}}};
// A need absent from this map is met only by a component of that same type. SpriteRender's need of
// Position, for example, is met by either a Position or a Simulation component.
const std::map<std::string, std::vector<std::string>> SATISFIED_BY = {
    {"AnimChooser", {"BipedAnimChooser"}},
    {"ModelRender", {"BasicModelRender", "CharacterModelRender"}},
    {"Position", {"Position", "Simulation"}}};

// Checks that each need of each component type listed in REQUIRES is met by some component on the
// same object, and reports each unmet need by name. An object holding SpriteRender and Simulation
// passes. One holding SpriteRender alone fails with "requires Position".
void expect_dependencies_met(const std::map<std::string, std::map<std::string, std::string>>& components,
                             const std::string& what) {
  for (const auto& [type, properties] : components) {
    if (!REQUIRES.count(type)) continue;
    for (const std::string& need : REQUIRES.at(type)) {
      // std::vector{need} deduces a vector holding the one string.
      const std::vector<std::string> types = SATISFIED_BY.count(need) ? SATISFIED_BY.at(need) : std::vector{need};
      bool met = false;
      for (const std::string& candidate : types)
        met = met || components.count(candidate);
      EXPECT_TRUE(met) << what << ": " << type << " requires " << need;
    }
  }
  // The level state reads the model render and simulation components of every activatable.
  if (components.count("ItemActivatable") || components.count("ConsumeActivatable")) {
    EXPECT_TRUE(components.count("Simulation")) << what;
    EXPECT_TRUE(components.count("BasicModelRender") || components.count("CharacterModelRender")) << what;
  }
}

// Every component is a registered type, one per group, with exactly the properties the definitions
// declare for it (all of them are required), each converting to its declared type.
void expect_components_match(const std::map<std::string, std::map<std::string, std::string>>& components,
                             const std::map<std::string, std::set<std::string>>& declared,
                             const ComponentPropertyTypes& types, const std::string& what) {
  // Holds the group names seen so far. insert reports false on a repeat, so Position and
  // Simulation on one object, both in the Simulation group, fail.
  std::set<std::string> groups;
  for (const auto& [type, properties] : components) {
    // An ASSERT in a void helper returns from the helper only. An unregistered type therefore ends
    // the checks of this object, including the dependency check, while the test carries on.
    ASSERT_EQ(COMPONENT_GROUPS.count(type), 1u) << what << ": " << type;
    EXPECT_TRUE(groups.insert(COMPONENT_GROUPS.at(type)).second) << what << ": two components in one group";
    std::set<std::string> names;
    for (const auto& [name, value] : properties) {
      names.insert(name);
      // A fresh Properties for each value checks each conversion on its own.
      Properties converted;
      EXPECT_NO_THROW(set_typed_property(converted, name, types.property_type(type, name), value))
          << what << ": " << type << "." << name << " = " << value;
    }
    // The property names must equal the declared set exactly, so a missing property and an
    // undeclared one both fail. declared.at throws std::out_of_range when the definitions do not
    // declare the type.
    EXPECT_EQ(names, declared.at(type)) << what << ": " << type;
  }
  expect_dependencies_met(components, what);
}

using Components = std::map<std::string, std::map<std::string, std::string>>;

// The archetypes of the definitions by name: component type to property name to default text.
std::map<std::string, Components> read_archetypes(const XMLElement& objects) {
  // An archetype name that repeats merges into one entry, since operator[] finds the existing one.
  std::map<std::string, Components> archetypes;
  for (const auto& archetype : objects.find_unique_child("archetypes")->find_children("archetype")) {
    Components& components = archetypes[archetype->attribute("name")];
    for (const auto& component : archetype->find_children("component")) {
      auto& properties = components[component->attribute("name")];
      for (const auto& property : component->find_children("property"))
        properties[property->attribute("name")] = property->attribute("default");
    }
  }
  return archetypes;
}

// What would fail when the level is loaded or an object is made: a model or sprite that an object
// or an archetype names without the level listing it, and a listed one whose files are missing
// from the resources.
std::vector<std::string> resource_name_faults(const LevelSections& level,
                                              const std::map<std::string, Components>& archetypes,
                                              const fs::path& resources) {
  // Faults come out in a fixed order: objects by position, then archetypes by name, then the
  // missing files in list order. This lets tests compare whole vectors.
  std::vector<std::string> faults;
  // Only the ModelName and SpriteName properties are looked at, whichever component holds them.
  const auto check_named = [&](const Components& components, const std::string& who) {
    for (const auto& [type, properties] : components) {
      for (const auto& [property, list, kind] : {std::tuple{"ModelName", &level.modelNames, "model"},
                                                 std::tuple{"SpriteName", &level.spriteNames, "sprite"}}) {
        if (!properties.count(property)) continue;
        // The stored value is quoted text, as the damaged case shows: "\"sprite\"" reads as
        // sprite.
        const std::string name = read_value_as<std::string>(properties.at(property));
        if (std::find(list->begin(), list->end(), name) == list->end())
          faults.push_back(who + " names the " + kind + " " + name + ", which the level does not list");
      }
    }
  };
  for (std::size_t i = 0; i < level.objects.size(); ++i)
    check_named(level.objects[i], "object " + std::to_string(i));
  for (const auto& [name, components] : archetypes)
    check_named(components, "the archetype " + name);

  std::vector<fs::path> files;
  // Each listed model needs three files under models, and each listed sprite needs one PNG under
  // sprites. A listed model with none of its files yields three faults.
  for (const std::string& model : level.modelNames) {
    for (const char* extension : {".material", ".mesh.xml", ".skeleton.xml"})
      files.push_back(fs::path("models") / (model + extension));
  }
  for (const std::string& sprite : level.spriteNames)
    files.push_back(fs::path("sprites") / (sprite + ".png"));
  for (const fs::path& file : files) {
    if (!fs::is_regular_file(resources / file)) faults.push_back("no file " + file.string());
  }
  return faults;
}

// The two files and what both must hold.
class DemoLevelTest : public ::testing::Test {
protected:
  // Both files are read once for the whole suite and shared by every test. A test that changes a
  // level copies it first.
  static void SetUpTestSuite() {
    // The lit level comes from the resources tree and its unlit twin from the test data.
    s_lit = new LevelSections(read_level(resources_dir() / "levels" / "courtyard" / "courtyard.bsp"));
    s_unlit = new LevelSections(read_level(test::data_file("game/courtyard-unlit.bsp")));
  }
  static void TearDownTestSuite() {
    delete s_lit;
    delete s_unlit;
  }

  static LevelSections* s_lit;
  static LevelSections* s_unlit;
};

// Set by SetUpTestSuite before the first test and deleted after the last.
LevelSections* DemoLevelTest::s_lit = nullptr;
LevelSections* DemoLevelTest::s_unlit = nullptr;

// Checks what a level file must hold whatever its lighting. renderPolygons is the number of render
// polygons read, lit or unlit, and every leaf polygon index must stay below it.
void expect_consistent(const LevelSections& level, std::size_t renderPolygons) {
  const BSPTree& tree = *level.bspTree;
  const int emptyLeaves = tree.empty_leaf_count();
  // At least two empty leaves are required. Indices 0 to emptyLeaves - 1 name the empty leaves,
  // which the render tree checks further down rely on.
  ASSERT_GT(emptyLeaves, 1);
  for (int i = 0; i < emptyLeaves; ++i) {
    for (int index : tree.leaf(i).polygon_indices()) {
      EXPECT_GE(index, 0);
      EXPECT_LT(static_cast<std::size_t>(index), renderPolygons) << "leaf " << i;
    }
  }

  // One row and column per empty leaf; every leaf sees itself.
  ASSERT_EQ(level.visTable->size(), emptyLeaves);
  for (int i = 0; i < emptyLeaves; ++i)
    EXPECT_EQ(level.visTable->get(i, i), LeafVisState(1)) << i;

  ASSERT_FALSE(level.portals.empty());
  for (const auto& portal : level.portals) {
    const PortalInfo& info = portal->auxiliary_data();
    // Portals join empty leaves only, so both of their ends can index the vis table.
    EXPECT_TRUE(info.fromLeaf >= 0 && info.fromLeaf < emptyLeaves) << info.fromLeaf;
    EXPECT_TRUE(info.toLeaf >= 0 && info.toLeaf < emptyLeaves) << info.toLeaf;
    // Leaves joined by a portal see each other.
    EXPECT_EQ(level.visTable->get(info.fromLeaf, info.toLeaf), LeafVisState(1));
  }

  const OnionTree& onion = *level.onionTree;
  // Onion leaf polygon indices point into the onion polygons, not the render polygons.
  for (const OnionLeaf* leaf : onion.leaves()) {
    for (int index : leaf->polygon_indices()) {
      EXPECT_GE(index, 0);
      EXPECT_LT(static_cast<std::size_t>(index), level.onionPolygons.size()) << "onion leaf " << leaf->leaf_index();
    }
  }
  const std::shared_ptr<BoundsManager> bounds = read_bounds(level.definitions);
  // The onion tree holds one map per bounds entry in the definitions, so a map index is a bounds
  // index.
  ASSERT_EQ(onion.map_count(), bounds->bounds_count());
  for (const auto& polygon : level.onionPolygons) {
    EXPECT_GE(polygon->auxiliary_data().mapIndex, 0);
    EXPECT_LT(polygon->auxiliary_data().mapIndex, onion.map_count());
  }
  ASSERT_FALSE(level.onionPortals.empty());
  for (const auto& portal : level.onionPortals) {
    const OnionPortalInfo& info = portal->auxiliary_data();
    EXPECT_TRUE(info.fromLeaf >= 0 && info.fromLeaf < onion.leaf_count());
    EXPECT_TRUE(info.toLeaf >= 0 && info.toLeaf < onion.leaf_count());
    ASSERT_FALSE(info.maps.empty());
    EXPECT_LT(*info.maps.rbegin(), onion.map_count());
    // A portal is open in a map only where both its leaves are empty in it.
    for (int map : info.maps) {
      EXPECT_FALSE(onion.leaf(info.fromLeaf).is_solid(map));
      EXPECT_FALSE(onion.leaf(info.toLeaf).is_solid(map));
    }
  }

  // One nav dataset per bounds marked for navigation, built from that map's walkable polygons.
  for (int map = 0; map < bounds->bounds_count(); ++map) {
    // Datasets are keyed by map index, and a map not marked for navigation must have none.
    ASSERT_EQ(level.nav->datasets().count(map), bounds->is_nav_bounds(map) ? 1u : 0u) << map;
  }
  for (const auto& [map, dataset] : level.nav->datasets()) {
    ASSERT_FALSE(dataset->nav_mesh()->polygons().empty()) << map;
    // The path table's size equals the mesh's link count, since the route check below indexes its
    // entries by pairs of links.
    EXPECT_EQ(dataset->path_table()->size(), static_cast<int>(dataset->nav_mesh()->links().size()));
    for (const auto& navPolygon : dataset->nav_mesh()->polygons()) {
      // collision_polygon indexes the onion polygons, and at throws std::out_of_range when the
      // index lies outside them.
      const CollisionPolygon& polygon = *level.onionPolygons.at(navPolygon->collision_polygon());
      EXPECT_EQ(polygon.auxiliary_data().mapIndex, map);
      EXPECT_TRUE(polygon.auxiliary_data().walkable);
    }
  }

  // The name lists are compared whole, order included.
  EXPECT_EQ(level.modelNames, (std::vector<std::string>{"ammopack", "blaster", "medkit", "soldier"}));
  EXPECT_EQ(level.spriteNames, (std::vector<std::string>{"bolt", "lamp"}));
  // The Count field must match the number of "Object" lines actually read.
  EXPECT_EQ(level.objectBlocks, level.objectCount);
}

TEST_F(DemoLevelTest, LitLevelSectionsAgree) {
  ASSERT_FALSE(s_lit->litPolygons.empty());
  expect_consistent(*s_lit, s_lit->litPolygons.size());
  // One lightmap per lit polygon, each a texture of powers of two.
  ASSERT_EQ(s_lit->lightmaps.size(), s_lit->litPolygons.size());
  for (const PngSize& size : s_lit->lightmaps) {
    for (std::uint32_t side : {size.width, size.height}) {
      // side & (side - 1) clears the lowest set bit, so it is zero only for a power of two: 256 &
      // 255 is 0, while 96 & 95 is 64.
      EXPECT_TRUE(side >= 2 && side <= 1024 && (side & (side - 1)) == 0) << side;
    }
  }
  for (const auto& polygon : s_lit->litPolygons) {
    for (const TexturedLitVector3d& v : polygon->vertices()) {
      // Lightmap coordinates lie strictly inside the unit square, never on its edge.
      EXPECT_TRUE(v.lu > 0 && v.lu < 1 && v.lv > 0 && v.lv < 1) << v.lu << ' ' << v.lv;
    }
  }
}

TEST_F(DemoLevelTest, UnlitTwinHoldsTheSameLevel) {
  // The twin must list its polygons in the same order, because they are paired by index.
  ASSERT_EQ(s_unlit->unlitPolygons.size(), s_lit->litPolygons.size());
  expect_consistent(*s_unlit, s_unlit->unlitPolygons.size());
  for (std::size_t i = 0; i < s_unlit->unlitPolygons.size(); ++i) {
    const auto& unlit = *s_unlit->unlitPolygons[i];
    const auto& lit = *s_lit->litPolygons[i];
    ASSERT_EQ(unlit.vertices().size(), lit.vertices().size());
    // The auxiliary strings of each pair must be equal.
    EXPECT_EQ(unlit.auxiliary_data(), lit.auxiliary_data());
    for (std::size_t k = 0; k < unlit.vertices().size(); ++k) {
      // Only the x and u components of each vertex are compared.
      EXPECT_EQ(unlit.vertices()[k].x, lit.vertices()[k].x);
      EXPECT_EQ(unlit.vertices()[k].u, lit.vertices()[k].u);
    }
  }
  EXPECT_EQ(s_unlit->bspTree->empty_leaf_count(), s_lit->bspTree->empty_leaf_count());
  EXPECT_EQ(s_unlit->onionPolygons.size(), s_lit->onionPolygons.size());
}

TEST_F(DemoLevelTest, ObjectsAndArchetypesFitTheDefinitions) {
  // declared maps each component type in the definitions to its property names, for
  // expect_components_match to compare against.
  const std::shared_ptr<XMLElement> objects = read_objects_element(s_lit->definitions);
  const std::shared_ptr<XMLElement> components = objects->find_unique_child("components");
  ComponentPropertyTypes types;
  load_component_property_types(*components, types);
  std::map<std::string, std::set<std::string>> declared;
  for (const auto& component : components->find_children("component")) {
    auto& names = declared[component->attribute("name")];
    for (const auto& property : component->find_children("property"))
      names.insert(property->attribute("name"));
  }
  // The definitions declare every registered component type.
  for (const auto& [type, group] : COMPONENT_GROUPS)
    EXPECT_EQ(declared.count(type), 1u) << type;

  // Object i is the i-th "Object" block of the file, and there must be as many blocks as Count
  // says.
  ASSERT_EQ(s_lit->objects.size(), static_cast<std::size_t>(s_lit->objectCount));
  for (std::size_t i = 0; i < s_lit->objects.size(); ++i)
    expect_components_match(s_lit->objects[i], declared, types, "object " + std::to_string(i));
  // The player, object 0, holds the weapon, object 1, with ammunition of the weapon's kind.
  const auto& player = s_lit->objects.at(0);
  EXPECT_EQ(player.count("UserBipedYoke"), 1u);
  // Values are the raw text from the file, so ActiveItem is compared as the string 1, the weapon
  // object's index.
  EXPECT_EQ(player.at("Inventory").at("ActiveItem"), "1");
  EXPECT_EQ(s_lit->objects.at(1).at("Ownable").at("Owner"), "0");
  // AmmoType is stored as quoted text and Consumables as a map from ammunition type to count. The
  // player must carry a positive count of the weapon's type.
  const std::string ammo = read_value_as<std::string>(s_lit->objects.at(1).at("ProjectileWeaponUsable").at("AmmoType"));
  const auto consumables = read_value_as<std::map<std::string, int>>(player.at("Inventory").at("Consumables"));
  ASSERT_EQ(consumables.count(ammo), 1u);
  EXPECT_GT(consumables.at(ammo), 0);

  // The weapon's ammunition names the archetype its projectiles are made from.
  const std::map<std::string, Components> archetypes = read_archetypes(*objects);
  for (const auto& [name, components] : archetypes)
    expect_components_match(components, declared, types, "archetype " + name);
  EXPECT_EQ(archetypes.count(ammo), 1u);
}

// Every model and sprite that an object or an archetype names is listed and has its files, in both
// files; a sprite left out of the list, a model named but not listed, or a missing file is caught.
TEST_F(DemoLevelTest, EveryNamedModelAndSpriteIsListedAndHasItsFiles) {
  // The Bolt archetype must exist, since the damaged cases below edit it or expect faults naming
  // it.
  const std::map<std::string, Components> archetypes = read_archetypes(*read_objects_element(s_lit->definitions));
  ASSERT_TRUE(archetypes.count("Bolt"));
  EXPECT_EQ(resource_name_faults(*s_lit, archetypes, resources_dir()), std::vector<std::string>{});
  // The unlit twin is checked against the same archetypes and resources and must have no faults
  // either.
  EXPECT_EQ(resource_name_faults(*s_unlit, archetypes, resources_dir()), std::vector<std::string>{});

  struct Case {
    std::string name;
    std::function<void(LevelSections&, std::map<std::string, Components>&)> damage;
    std::vector<std::string> faults;
  };
  // Removes the first occurrence of name from a copied list.
  const auto without = [](std::vector<std::string>& names, const std::string& name) {
    names.erase(std::find(names.begin(), names.end(), name));
  };
  // Each case damages a copy and expects exactly the listed faults, in order. In the ammopack case
  // object 4 is the only one naming that model, since a single fault is expected.
  const std::vector<Case> cases = {
      {"the bolt's sprite not listed",
       [&](LevelSections& l, auto&) { without(l.spriteNames, "bolt"); },
       {"the archetype Bolt names the sprite bolt, which the level does not list"}},
      {"an object's model not listed",
       [&](LevelSections& l, auto&) { without(l.modelNames, "ammopack"); },
       {"object 4 names the model ammopack, which the level does not list"}},
      {"an archetype naming a sprite no one lists",
       [](LevelSections&, auto& a) { a["Bolt"]["SpriteRender"]["SpriteName"] = "\"sprite\""; },
       {"the archetype Bolt names the sprite sprite, which the level does not list"}},
      {"a listed sprite without its file",
       [](LevelSections& l, auto&) { l.spriteNames.push_back("spark"); },
       {"no file sprites/spark.png"}},
      {"a listed model without its files",
       [](LevelSections& l, auto&) { l.modelNames.push_back("crate"); },
       {"no file models/crate.material", "no file models/crate.mesh.xml", "no file models/crate.skeleton.xml"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copying the level copies its name lists and objects, so the damage never reaches s_lit or
    // the next case. The shared_ptr members still point at the shared trees.
    LevelSections level = *s_lit;
    std::map<std::string, Components> damaged = archetypes;
    c.damage(level, damaged);
    EXPECT_EQ(resource_name_faults(level, damaged, resources_dir()), c.faults);
  }
}

// The level as built: the lower room's floor at 0 and the upper room's at 1, joined by steps.
TEST_F(DemoLevelTest, BipedsStandOnTheMeshAndWallsAreSolid) {
  const LevelSections& level = *s_lit;
  const std::shared_ptr<BoundsManager> bounds = read_bounds(level.definitions);
  // Bounds indices are looked up by category and pose, and each one is also the onion map index
  // for that shape.
  const int stand = bounds->lookup_bounds_index("Biped", "stand");
  const int crouch = bounds->lookup_bounds_index("Biped", "crouch");
  const int item = bounds->lookup_bounds_index("Item", "stand");
  // True when the onion leaf holding p is solid in the given map.
  const auto solid = [&](const Vector3d& p, int map) {
    return level.onionTree->leaf(find_leaf_index(p, level.onionTree)).is_solid(map);
  };
  for (int map = 0; map < bounds->bounds_count(); ++map) {
    EXPECT_TRUE(solid({6.5, 6.5, 2}, map)) << map;  // in the pillar
    EXPECT_TRUE(solid({4, 4, -0.5}, map)) << map;   // under the floor
    EXPECT_TRUE(solid({40, 8, 2}, map)) << map;     // outside the map
    EXPECT_FALSE(solid({10, 12, 2.5}, map)) << map; // in the lower room
    EXPECT_FALSE(solid({26, 10, 2.5}, map)) << map; // in the upper room
  }
  // A standing biped's centre keeps 0.9 off the floor and 0.4 off the walls; a crouching one 0.6.
  EXPECT_TRUE(solid({4, 4, 0.8}, stand));
  EXPECT_FALSE(solid({4, 4, 0.8}, crouch));
  // Beside the pillar the standing biped's bounds reach into it while the item's do not, so the
  // two maps differ there.
  EXPECT_TRUE(solid({7.3, 6.5, 2}, stand));
  EXPECT_FALSE(solid({7.3, 6.5, 2}, item));

  // The player's start, the guard's start and waypoints lie on the standing mesh, and a route joins
  // the lower room to the upper one.
  const std::shared_ptr<NavDataset> dataset = level.nav->dataset(stand);
  const auto nav_polygon = [&](const Vector3d& p) {
    // find_nav_polygon yields -1 when no nav polygon holds p.
    return find_nav_polygon(-1, p, level.onionPolygons, level.onionTree, dataset->nav_mesh());
  };
  // Each z is the floor height plus the standing 0.9: 0.9 in the lower room and 1.9 in the upper
  // one.
  for (const Vector3d& p : {Vector3d(4, 4, 0.9), Vector3d(10, 3, 0.9), Vector3d(4.5, 12, 0.9), Vector3d(22, 8, 1.9),
                            Vector3d(28, 3, 1.9)}) {
    EXPECT_NE(nav_polygon(p), -1) << p.x << ' ' << p.y << ' ' << p.z;
  }
  const NavMesh& mesh = *dataset->nav_mesh();
  const int lower = nav_polygon({4.5, 12, 0.9});
  const int upper = nav_polygon({22, 8, 1.9});
  ASSERT_NE(lower, -1);
  ASSERT_NE(upper, -1);
  bool routed = false;
  // A route exists when some link leaving the lower polygon and some link entering the upper one
  // have a path cost below NO_PATH_COST.
  for (int out : mesh.polygons()[lower]->out_links()) {
    for (int in : mesh.polygons()[upper]->in_links())
      routed = routed || dataset->path_table()->entry(out, in).cost < PathTable::NO_PATH_COST;
  }
  EXPECT_TRUE(routed);

  // The render tree: open rooms, a solid pillar and nothing outside.
  const auto render_leaf = [&](const Vector3d& p) { return find_leaf_index(p, level.bspTree); };
  const int emptyLeaves = level.bspTree->empty_leaf_count();
  EXPECT_LT(render_leaf({10, 12, 2.5}), emptyLeaves);
  EXPECT_LT(render_leaf({26, 10, 2.5}), emptyLeaves);
  EXPECT_GE(render_leaf({6.5, 6.5, 2}), emptyLeaves);
  EXPECT_GE(render_leaf({16, 3, 2}), emptyLeaves); // in the wall between the rooms
  EXPECT_GE(render_leaf({40, 8, 2}), emptyLeaves);

  // The lower room's floor is seen from the upper room through the doorway.
  const int eye = find_leaf_index(Vector3d(24, 8, 2.7), level.bspTree);
  const int floor = find_leaf_index(Vector3d(10, 8, 0.5), level.bspTree);
  // Both leaves must be empty before they can index the vis table.
  ASSERT_LT(eye, level.bspTree->empty_leaf_count());
  ASSERT_LT(floor, level.bspTree->empty_leaf_count());
  EXPECT_EQ(level.visTable->get(eye, floor), LeafVisState(1));
}

} // namespace
} // namespace korv
