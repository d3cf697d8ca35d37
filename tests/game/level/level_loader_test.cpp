// The level file loader over small level files: the container, the sections it reads itself, the
// checks that the sections agree, and a whole level loaded headless.
#include "game/level/level_loader.h"

#include "engine/nav/nav_manager.h"
#include "engine/trees/bsp_tree.h"
#include "engine/trees/onion_tree.h"
#include "game/components/render_components.h"
#include "game/models/model_manager.h"
#include "game/models/sprite.h"
#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"
#include "world/objects/component_loader_registry.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/interfaces/icmp_render.h"
#include "world/objects/object_manager.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdint>
#include <sstream>

namespace korv {
namespace {

namespace fs = std::filesystem;

// The sections of a level file, valid by default: one floor polygon above the plane z = 0, one
// empty and one solid leaf in both trees, one collision map, a medkit lying on the floor (a model of
// the test data without a texture, so that it loads without OpenGL).
struct LevelText {
  bool lit = false;
  // KBSPU marks an unlit level; lit_level switches to KBSPL. The loader compares the whole first
  // line, so a trailing carriage return or a shorter tag is refused.
  std::string magic = "KBSPU";
  // A count, then each polygon as its vertex count, the vertices as ( x y z u v ), and a texture
  // name.
  std::string polygons = "Polygons\n{\n1\n4 ( 0 0 0 0 0 ) ( 1 0 0 1 0 ) ( 1 1 0 1 1 ) ( 0 1 0 0 1 ) floor\n}\n";
  // Node 2 splits on the plane z = 0 into the empty leaf 0, above, and the solid leaf 1, below;
  // the number before a leaf's bracket counts the polygon indices listed in it.
  std::string bspTree = "BSPTree\n{\n3\n0 E 2 1 [ 0 ]\n1 S 2\n2 B 0 1 -1 ( 0 0 1 0 )\n}\n";
  std::string portals = "Portals\n{\n0\n}\n";
  // One row per empty leaf, one digit per empty leaf: 1 means leaf 0 sees itself.
  std::string visTable = "VisTable\n{\n1\n1\n}\n";
  // Empty for unlit levels; text() places it between VisTable and OnionPolygons.
  std::string lightmaps;
  std::string onionPolygons = "OnionPolygons\n{\n1\n4 ( 0 0 0 ) ( 1 0 0 ) ( 1 1 0 ) ( 0 1 0 ) [ 0 1 ]\n}\n";
  // The leading 1 is the number of collision maps, which must match the bounds in the definitions
  // file; each leaf's parenthesised string has one digit per map.
  std::string onionTree = "OnionTree\n{\n1\n3\n0 ( 0 ) 2 1 [ 0 ]\n1 ( 1 ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 )\n}\n";
  std::string onionPortals = "OnionPortals\n{\n0\n}\n";
  std::string nav = "Nav\n{\n}\n";
  // The definitions file is looked up in the settings directory and may not name a path leaving
  // it.
  std::string definitions = "DefinitionsSpecifier\n{\nlevel-def.xml\n}\n";
  std::string modelNames = "ModelNames\n{\nmedkit\n}\n";
  std::string spriteNames = "SpriteNames\n{\n}\n";
  // Count gives how many Object blocks follow before the closing brace.
  std::string objects = "Objects\n{\nCount = 1\n" + medkit_object() + "}\n";

  // Static so other tests can splice it into their own Objects sections; it begins with the nine
  // characters Object, newline, brace, newline.
  static std::string medkit_object() {
    return "Object\n{\nPosition\n{\nPosition = ( 0.5 0.5 0.3 )\n}\nOrientation\n{\nLook = ( 1 0 0 )\n}\n"
           "BasicModelRender\n{\nModelName = \"medkit\"\n}\n}\n";
  }

  // The magic stands on its own line; the sections follow in the fixed order the loader reads
  // them.
  std::string text() const {
    return magic + "\n" + polygons + bspTree + portals + visTable + lightmaps + onionPolygons + onionTree +
           onionPortals + nav + definitions + modelNames + spriteNames + objects;
  }
};

// One little-endian length and the bytes of a 2 x 2 RGB PNG.
std::string lightmap_record() {
  // 2 x 2 pixels of three channels, each 200: twelve bytes.
  const std::vector<unsigned char> pixels(2 * 2 * 3, 200);
  std::vector<unsigned char> png;
  // lodepng returns 0 on success; a failure is reported but the record is still built.
  EXPECT_EQ(lodepng::encode(png, pixels, 2, 2, LCT_RGB, 8), 0u);
  std::string record;
  const auto length = static_cast<std::uint32_t>(png.size());
  // Byte k holds bits 8k to 8k + 7, lowest first: a length of 300 (0x12C) is written 2C 01 00 00.
  for (int k = 0; k < 4; ++k)
    record.push_back(static_cast<char>((length >> (8 * k)) & 0xFF));
  // The PNG bytes follow the length with nothing between them.
  record.append(png.begin(), png.end());
  return record;
}

// A lit level: the same floor with lightmap coordinates and one lightmap.
LevelText lit_level() {
  LevelText level;
  level.lit = true;
  level.magic = "KBSPL";
  // Each vertex gains two lightmap coordinates after its texture coordinates.
  level.polygons =
      "Polygons\n{\n1\n4 ( 0 0 0 0 0 0 0 ) ( 1 0 0 1 0 1 0 ) ( 1 1 0 1 1 1 1 ) ( 0 1 0 0 1 0 1 ) floor\n}\n";
  // A count, the records, then the newline the loader requires after the last record.
  level.lightmaps = "Lightmaps\n{\n1\n" + lightmap_record() + "\n}\n";
  return level;
}

// A nav dataset of one nav polygon on the given collision polygon, without links.
std::string nav_with_collision_polygon(int collisionPolygon) {
  // The nav polygon line gives its index 0 and the collision polygon it stands on; the loader
  // checks that index against the onion polygons.
  return "Nav\n{\nDataset 0\n{\nMesh\n{\nLinks\n{\n}\nPolygons\n{\n0 " + std::to_string(collisionPolygon) +
         " [ ] [ ]\n}\n}\nAdjacencyList\n{\n0\n}\nPathTable\n{\n0\n\n}\n}\n}\n";
}

class LevelLoaderTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { register_render_component_loaders(); }

  // Settings and models come from the test data; sprites come from the empty temporary directory,
  // since the default level lists no sprites.
  LevelLoadSettings settings() const {
    LevelLoadSettings s;
    s.settingsDirectory = test::data_dir() / "game" / "level" / "settings";
    s.modelsDirectory = test::data_dir() / "game" / "level" / "models";
    s.spritesDirectory = m_dir.path();
    return s;
  }

  // Every call overwrites the same level.bsp, so cases run one after another on one path.
  fs::path write_level(const std::string& text) const {
    const fs::path path = m_dir / "level.bsp";
    test::write_file(path, text);
    return path;
  }

  // With the default renderer factory no geometry renderer is made, so these loads never touch
  // OpenGL.
  std::shared_ptr<Level> load(const std::string& text) const {
    return load_level(write_level(text).string(), settings());
  }

  test::TempDir m_dir;
};

TEST_F(LevelLoaderTest, LoadsTheSmallestUnlitLevelHeadless) {
  const std::shared_ptr<Level> level = load(LevelText().text());
  EXPECT_EQ(level->geometry_renderer(), nullptr);
  // The count includes the solid leaf as well as the empty one.
  EXPECT_EQ(level->bsp_tree()->leaf_count(), 2);
  EXPECT_EQ(level->vis_table()->size(), 1);
  EXPECT_EQ(level->onion_polygons().size(), 1u);
  EXPECT_EQ(level->onion_tree()->map_count(), 1);
  EXPECT_TRUE(level->portals().empty());
  EXPECT_TRUE(level->onion_portals().empty());
  // An empty Nav section loads; an object that moves needs a dataset only when it moves.
  ASSERT_NE(level->nav_manager(), nullptr);
  EXPECT_TRUE(level->nav_manager()->datasets().empty());
  EXPECT_EQ(test::message_of([&] { level->nav_manager()->dataset(0); }), "No nav dataset available for index: 0");

  const ObjectManager& objects = *level->object_manager();
  // Renderables holds the objects with a render component; the medkit gets ID 0.
  EXPECT_EQ(objects.group("Renderables"), std::vector<ObjectID>{ObjectID(0)});
  EXPECT_NE(objects.get_component<ICmpModelRender>(ObjectID(0)), nullptr);
  // Exact equality holds because the text 0.3 parses to the same double as the literal.
  EXPECT_EQ(objects.get_component<ICmpPosition>(ObjectID(0))->position().z, 0.3);
  EXPECT_EQ(objects.model_manager()->resources().size(), 1u);
  EXPECT_NE(objects.model_manager()->get("medkit"), nullptr);
  EXPECT_TRUE(objects.sprite_manager()->resources().empty());
}

TEST_F(LevelLoaderTest, LoadsALitLevelWithItsLightmaps) {
  // One lightmap per lit polygon, or more: the records past the last polygon are read and unused.
  for (const int count : {1, 2}) {
    SCOPED_TRACE(count);
    std::vector<Image24Ptr> lightmaps;
    LevelLoadSettings s = settings();
    // Replacing the lit factory captures the decoded lightmaps and returns no renderer, so the
    // test stays headless.
    s.rendererFactory.lit = [&lightmaps](const LitLevelPolygons& polygons, const std::vector<Image24Ptr>& images) {
      EXPECT_EQ(polygons.size(), 1u);
      lightmaps = images;
      return std::shared_ptr<GeometryRenderer>();
    };
    // Throws so a lit level sent down the unlit path fails with a message naming the mistake.
    s.rendererFactory.unlit = [](const UnlitLevelPolygons&) -> std::shared_ptr<GeometryRenderer> {
      throw Exception("a lit level asked for the unlit renderer");
    };
    LevelText text = lit_level();
    std::string records;
    for (int i = 0; i < count; ++i)
      records += lightmap_record();
    text.lightmaps = "Lightmaps\n{\n" + std::to_string(count) + "\n" + records + "\n}\n";
    // The sections after the lightmaps are read as well.
    const std::shared_ptr<Level> level = load_level(write_level(text.text()).string(), s);
    EXPECT_EQ(level->object_manager()->group("Renderables"), std::vector<ObjectID>{ObjectID(0)});
    // Every record reaches the factory, not just one per polygon.
    ASSERT_EQ(lightmaps.size(), static_cast<std::size_t>(count));
    for (const Image24Ptr& lightmap : lightmaps) {
      EXPECT_EQ(lightmap->width(), 2);
      EXPECT_EQ(lightmap->height(), 2);
    }
  }
}

TEST_F(LevelLoaderTest, FindsTheVisibleLeaves) {
  LevelText text;
  // Leaf 0's row now marks itself unseen.
  text.visTable = "VisTable\n{\n1\n0\n}\n";
  const std::shared_ptr<Level> level = load(text.text());
  // Above the plane z = 0 lies the empty leaf 0, below it the solid leaf 1.
  EXPECT_EQ(level->find_eye_leaf(Vector3d(0.5, 0.5, 1)), 0);
  EXPECT_EQ(level->find_eye_leaf(Vector3d(0.5, 0.5, -1)), 1);
  // From the empty leaf its row says what is seen; from solid space every empty leaf is.
  EXPECT_EQ(level->find_visible_leaves(Vector3d(0.5, 0.5, 1)), std::vector<int>{});
  EXPECT_EQ(level->find_visible_leaves(Vector3d(0.5, 0.5, -1)), std::vector<int>{0});

  text.visTable = "VisTable\n{\n1\n1\n}\n";
  EXPECT_EQ(load(text.text())->find_visible_leaves(Vector3d(0.5, 0.5, 1)), std::vector<int>{0});
}

TEST_F(LevelLoaderTest, ResourceNamesRegisterEachNameOnceAndSkipBlankLines) {
  LevelText text;
  // A repeated name, a blank line and a padded copy of medkit register one model: names are
  // trimmed and each is registered once.
  text.modelNames = "ModelNames\n{\nmedkit\n\n  medkit \n}\n";
  const std::shared_ptr<Level> level = load(text.text());
  EXPECT_EQ(level->object_manager()->model_manager()->resources().size(), 1u);

  ModelManager models;
  // The section ends without its closing brace: b and a are registered before the end of input
  // throws, as the count of two shows.
  std::istringstream in("ModelNames\n{\nb\n\na\n");
  EXPECT_EQ(test::message_of([&] { load_resource_names(model_names_section_info, in, models); }),
            "Unexpected EOF whilst trying to read model name");
  EXPECT_EQ(models.resources().size(), 2u);
  SpriteManager sprites;
  std::istringstream spriteIn("SpriteNames\n{\n");
  EXPECT_EQ(test::message_of([&] { load_resource_names(sprite_names_section_info, spriteIn, sprites); }),
            "Unexpected EOF whilst trying to read sprite name");
}

// Queues its own object for destruction as soon as the object is made.
class SelfDestroying : public ObjectComponent {
public:
  std::string group_type() const override { return "SelfDestroying"; }
  std::string own_type() const override { return "SelfDestroying"; }
  Properties save() const override { return {}; }
  // Queued during creation; after loading, the object is gone and no longer queued, so the loader
  // processes the destruction queue before it returns.
  void register_listening() override { object_manager()->queue_for_destruction(object_id()); }
};

TEST_F(LevelLoaderTest, ObjectsThatDestroyThemselvesAreGoneAndACountOfZeroReadsNone) {
  // The loader is registered globally, under group and type SelfDestroying, for the rest of the
  // test program.
  ComponentLoaderRegistry::register_loader("SelfDestroying", "SelfDestroying",
                                           [](const Properties&) { return std::make_shared<SelfDestroying>(); });
  LevelText text;
  // The second of three medkits destroys itself while the level's objects are made.
  const std::string doomed = "Object\n{\nSelfDestroying;\n" + LevelText::medkit_object().substr(9);
  text.objects = "Objects\n{\nCount = 3\n" + LevelText::medkit_object() + doomed + LevelText::medkit_object() + "}\n";
  const std::shared_ptr<Level> level = load(text.text());
  const ObjectManager& objects = *level->object_manager();
  // IDs are handed out in order, and the destroyed object's ID 1 is not given to the third medkit.
  EXPECT_TRUE(objects.object_exists(ObjectID(0)));
  EXPECT_FALSE(objects.object_exists(ObjectID(1)));
  EXPECT_TRUE(objects.object_exists(ObjectID(2)));
  EXPECT_FALSE(objects.queued_for_destruction(ObjectID(1)));
  EXPECT_EQ(objects.group("Renderables"), (std::vector<ObjectID>{ObjectID(0), ObjectID(2)}));

  text.objects = "Objects\n{\nCount = 0\n}\n";
  EXPECT_TRUE(load(text.text())->object_manager()->group("Renderables").empty());
  // A negative count reads no objects, as zero does.
  text.objects = "Objects\n{\nCount = -3\n}\n";
  EXPECT_TRUE(load(text.text())->object_manager()->group("Renderables").empty());
}

// An object with an inventory of the given items.
std::string holder_object(const std::string& items, const std::string& activeItem) {
  // An object with only an Inventory: Items lists object IDs, and ActiveItem names one object ID.
  return "Object\n{\nInventory\n{\nItems = " + items + "\nConsumables = <(\"Bolt\", 3)>\nActiveItem = " + activeItem +
         "\n}\n}\n";
}

TEST_F(LevelLoaderTest, InventoryItemsMayComeLaterInTheObjectsSection) {
  LevelText text;
  // The holder, object 0, names object 1, which is defined after it: item references are checked
  // once every object exists.
  text.objects = "Objects\n{\nCount = 2\n" + holder_object("[1]", "1") + LevelText::medkit_object() + "}\n";
  const std::shared_ptr<Level> level = load(text.text());
  const auto inventory = level->object_manager()->get_component<ICmpInventory>(ObjectID(0));
  ASSERT_NE(inventory, nullptr);
  EXPECT_EQ(inventory->active_item(), ObjectID(1));
  EXPECT_TRUE(level->object_manager()->object_exists(ObjectID(1)));
}

TEST_F(LevelLoaderTest, ReadsAnObjectSpecification) {
  ComponentPropertyTypes types;
  // Declaring both Health properties as int lets the reader parse their values; undeclared names
  // fail, as the unknown-property case shows.
  types.add_property_type("Health", "Health", "int");
  types.add_property_type("Health", "MaxHealth", "int");
  // Padding around Object and property lines, blank lines and indented braces are tolerated;
  // Orientation; declares a component without properties.
  std::istringstream in("  Object \n{\n\nHealth\n  {\nHealth = 40\n MaxHealth = 100 \n}\nOrientation;\n}\nrest\n");
  const ObjectSpecification spec = load_object_specification(in, types);
  std::string rest;
  // The reader stops just after the object's closing brace, leaving the next line in the stream.
  std::getline(in, rest);
  EXPECT_EQ(rest, "rest");
  ASSERT_EQ(spec.components().size(), 2u);
  const auto& health = spec.components().at("Health");
  EXPECT_EQ(health.first, "Health");
  EXPECT_EQ(health.second.get_actual<int>("Health"), 40);
  EXPECT_EQ(health.second.get_actual<int>("MaxHealth"), 100);
  EXPECT_EQ(spec.components().at("Orientation").first, "Orientation");
}

struct FailureCase {
  std::string name;
  std::function<void(LevelText&)> change;
  std::string message; // "$path" stands for the level file's path
};

TEST_F(LevelLoaderTest, RefusesBadLevelsWithTheirMessages) {
  // One valid record, reused and cut by several cases.
  const std::string record = lightmap_record();
  const std::vector<FailureCase> cases = {
      {"empty file", [](LevelText&) {}, "Unexpected EOF whilst trying to read file type"},
      {"magic with a carriage return", [](LevelText& t) { t.magic = "KBSPL\r"; }, "$path is not a valid level file"},
      {"unknown magic", [](LevelText& t) { t.magic = "KBSP"; }, "$path is not a valid level file"},
      {"lit without lightmaps",
       [](LevelText& t) {
         t = lit_level();
         // Without Lightmaps the loader finds OnionPolygons where a lit level needs Lightmaps.
         t.lightmaps.clear();
       },
       "Expected Lightmaps"},
      {"unlit with lightmaps", [](LevelText& t) { t.lightmaps = "Lightmaps\n{\n0\n\n}\n"; }, "Expected OnionPolygons"},
      {"lightmap count of 0 without its newline",
       [](LevelText& t) {
         t = lit_level();
         // With no records, the newline before the brace is still required.
         t.lightmaps = "Lightmaps\n{\n0\n}\n";
       },
       "Expected newline after lightmaps"},
      {"lightmap count not an integer",
       [](LevelText& t) {
         t = lit_level();
         // The blank after the count makes the count line fail the integer check.
         t.lightmaps = "Lightmaps\n{\n1 \n";
       },
       "The lightmap count was not an integer"},
      {"negative lightmap count",
       [](LevelText& t) {
         t = lit_level();
         t.lightmaps = "Lightmaps\n{\n-1\n\n}\n";
       },
       "The lightmap count was negative"},
      {"record longer than the file",
       [&record](LevelText& t) {
         t = lit_level();
         // The record is cut to 20 bytes and the later sections are cleared, so the file ends
         // inside the PNG the length announces.
         t.lightmaps = "Lightmaps\n{\n1\n" + record.substr(0, 20);
         t.onionPolygons = t.onionTree = t.onionPortals = t.nav = t.definitions = t.modelNames = t.spriteNames =
             t.objects = "";
       },
       "Unexpected EOF whilst trying to read a PNG"},
      {"huge record length",
       [](LevelText& t) {
         t = lit_level();
         // The four length bytes give the largest positive 32-bit length while only three bytes
         // follow; reading stops at the end of input.
         t.lightmaps = std::string("Lightmaps\n{\n1\n") + "\xff\xff\xff\x7f" + "abc";
         t.onionPolygons = t.onionTree = t.onionPortals = t.nav = t.definitions = t.modelNames = t.spriteNames =
             t.objects = "";
       },
       "Unexpected EOF whilst trying to read a PNG"},
      {"huge lightmap count",
       [&record](LevelText& t) {
         t = lit_level();
         // Two whole records, then the end of input where the third record's length should start.
         t.lightmaps = "Lightmaps\n{\n2147483647\n" + record + record;
         t.onionPolygons = t.onionTree = t.onionPortals = t.nav = t.definitions = t.modelNames = t.spriteNames =
             t.objects = "";
       },
       "Unexpected EOF whilst trying to read the length of a PNG"},
      {"undecodable lightmap",
       [](LevelText& t) {
         t = lit_level();
         // A length of 4 and four bytes that are no PNG: reading succeeds and decoding fails.
         t.lightmaps = std::string("Lightmaps\n{\n1\n") + std::string("\x04\0\0\0", 4) + "abcd\n}\n";
       },
       "An error occurred whilst trying to decode the PNG"},
      {"inventory whose active item is no object",
       [](LevelText& t) { t.objects = "Objects\n{\nCount = 1\n" + holder_object("[99]", "99") + "}\n"; },
       "The inventory of object 0 names the object 99, which the level does not have"},
      {"inventory holding itself and an object the level lacks",
       [](LevelText& t) {
         // The holder, object 1, lists the medkit 0, itself and 5; only 5 is refused.
         t.objects = "Objects\n{\nCount = 2\n" + LevelText::medkit_object() + holder_object("[0, 1, 5]", "-1") + "}\n";
       },
       "The inventory of object 1 names the object 5, which the level does not have"},
      {"fewer lightmaps than lit polygons",
       [](LevelText& t) {
         t = lit_level();
         // A well-formed empty Lightmaps section passes parsing and fails the per-polygon count
         // check.
         t.lightmaps = "Lightmaps\n{\n0\n\n}\n";
       },
       "The level has 0 lightmaps for 1 lit polygons"},
      {"BSP leaf polygon outside the polygons",
       [](LevelText& t) { t.bspTree = "BSPTree\n{\n3\n0 E 2 2 [ 0 5 ]\n1 S 2\n2 B 0 1 -1 ( 0 0 1 0 )\n}\n"; },
       "BSP leaf 0 names the polygon 5 of 1 polygons"},
      {"vis table not sized by the empty leaves", [](LevelText& t) { t.visTable = "VisTable\n{\n2\n11\n11\n}\n"; },
       "The vis table has 2 rows for 1 empty BSP leaves"},
      {"onion leaf polygon outside the onion polygons",
       [](LevelText& t) {
         // Leaf 1 lists polygon 3 where only polygon 0 exists.
         t.onionTree = "OnionTree\n{\n1\n3\n0 ( 0 ) 2 1 [ 0 ]\n1 ( 1 ) 2 1 [ 3 ]\n2 B 0 1 -1 ( 0 0 1 0 )\n}\n";
       },
       "Onion leaf 1 names the polygon 3 of 1 onion polygons"},
      {"onion map count differs from the bounds",
       [](LevelText& t) {
         // Two maps, with two digits per leaf, but the definitions give one bound.
         t.onionTree = "OnionTree\n{\n2\n3\n0 ( 00 ) 2 1 [ 0 ]\n1 ( 11 ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 )\n}\n";
       },
       "The onion tree has 2 collision maps for 1 bounds in the definitions"},
      {"nav polygon on a collision polygon that does not exist",
       [](LevelText& t) { t.nav = nav_with_collision_polygon(7); },
       "Nav dataset 0: nav polygon 0 names the collision polygon 7 of 1 collision polygons"},
      {"definitions outside the settings folder",
       [](LevelText& t) { t.definitions = "DefinitionsSpecifier\n{\n../level-def.xml\n}\n"; },
       "Resource name must not leave its directory: ../level-def.xml"},
      {"model name outside the models folder",
       [](LevelText& t) {
         // The message shows the .material suffix the model name gets before the directory check.
         t.modelNames = "ModelNames\n{\n../models/medkit\n}\n";
         // No object uses a model, so the name check is what fails.
         t.objects = "Objects\n{\nCount = 0\n}\n";
       },
       "Resource name must not leave its directory: ../models/medkit.material"},
      {"model names without their end",
       [](LevelText& t) {
         t.modelNames = "ModelNames\n{\nmedkit\n";
         // The later sections are removed, so the input ends inside ModelNames.
         t.spriteNames = t.objects = "";
       },
       "Unexpected EOF whilst trying to read model name"},
      {"Count 2 with three objects",
       [](LevelText& t) {
         // After the counted two objects, the loader expects the closing brace and finds a third
         // Object.
         t.objects = "Objects\n{\nCount = 2\n" + LevelText::medkit_object() + LevelText::medkit_object() +
                     LevelText::medkit_object() + "}\n";
       },
       "Expected }"},
      {"count line with another name", [](LevelText& t) { t.objects = "Objects\n{\nNumber = 1\n}\n"; },
       "Bad field name Number, expected Count"},
      {"component line with a blank before its semicolon",
       [](LevelText& t) { t.objects = "Objects\n{\nCount = 1\nObject\n{\nPosition ;\n}\n}\n"; },
       "No group specified for components of type: Position "},
      {"object without its end", [](LevelText& t) { t.objects = "Objects\n{\nCount = 1\nObject\n{\nHealth;\n"; },
       "Unexpected EOF whilst trying to read object component name"},
      {"component properties without their end",
       [](LevelText& t) { t.objects = "Objects\n{\nCount = 1\nObject\n{\nHealth\n{\nHealth = 3\n"; },
       "Unexpected EOF whilst trying to read object component property"},
      {"property line without an equals sign",
       [](LevelText& t) { t.objects = "Objects\n{\nCount = 1\nObject\n{\nHealth\n{\nHealth 3\n}\n}\n}\n"; },
       "Bad field: Health 3"},
      {"unknown property",
       [](LevelText& t) { t.objects = "Objects\n{\nCount = 1\nObject\n{\nHealth\n{\nArmour = 3\n}\n}\n}\n"; },
       "Unknown property (in component Health): Armour"},
      {"property of the wrong type",
       [](LevelText& t) { t.objects = "Objects\n{\nCount = 1\nObject\n{\nHealth\n{\nHealth = many\n}\n}\n}\n"; },
       "The value many for Health was not of the right type"},
      {"object without the Object line", [](LevelText& t) { t.objects = "Objects\n{\nCount = 1\nThing\n{\n}\n}\n"; },
       "Expected Object"},
      {"model the level did not list", [](LevelText& t) { t.modelNames = "ModelNames\n{\n}\n"; },
       "This model manager does not contain a resource named medkit"},
  };
  for (const FailureCase& c : cases) {
    // Each case starts from the valid default text.
    LevelText text;
    c.change(text);
    // The empty file case's change does nothing, so its text is replaced by an empty string here.
    const fs::path path = write_level(c.name == "empty file" ? std::string() : text.text());
    std::string expected = c.message;
    // rfind from position 0 tests for the prefix; the five characters of $path are replaced by the
    // real path.
    if (expected.rfind("$path", 0) == 0) expected = path.string() + expected.substr(5);
    EXPECT_EQ(test::message_of([&] { load_level(path.string(), settings()); }), expected) << c.name;
  }
}

TEST_F(LevelLoaderTest, RefusesAFileThatCannotBeOpened) {
  const std::string path = (m_dir / "missing.bsp").string();
  // A path in the temporary directory that was never written.
  EXPECT_EQ(test::message_of([&] { load_level(path, settings()); }), "Could not open " + path + " for reading");
}

} // namespace
} // namespace korv
