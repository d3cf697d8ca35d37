// Levels whose sprites need an OpenGL context to load: a small level with a lamp sprite, drawn
// through its sprite component, and the demo level.
#include "engine/trees/bsp_tree.h"
#include "game/components/render_components.h"
#include "game/level/level_loader.h"
#include "game/models/sprite.h"
#include "tests/game/gl_test_window.h"
#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"
#include "world/objects/interfaces/icmp_render.h"
#include "world/objects/object_manager.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace korv {
namespace {

namespace fs = std::filesystem;

// The sections in the order the loader reads them: one floor polygon over a two-leaf tree, no
// models, the sprite lamp listed, and one object at the origin drawn as a 1 x 1 sprite.
const std::string LEVEL_WITH_A_LAMP =
    "KBSPU\n"
    "Polygons\n{\n1\n4 ( 0 0 0 0 0 ) ( 1 0 0 1 0 ) ( 1 1 0 1 1 ) ( 0 1 0 0 1 ) floor\n}\n"
    "BSPTree\n{\n3\n0 E 2 1 [ 0 ]\n1 S 2\n2 B 0 1 -1 ( 0 0 1 0 )\n}\n"
    "Portals\n{\n0\n}\n"
    "VisTable\n{\n1\n1\n}\n"
    "OnionPolygons\n{\n1\n4 ( 0 0 0 ) ( 1 0 0 ) ( 1 1 0 ) ( 0 1 0 ) [ 0 1 ]\n}\n"
    "OnionTree\n{\n1\n3\n0 ( 0 ) 2 1 [ 0 ]\n1 ( 1 ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 )\n}\n"
    "OnionPortals\n{\n0\n}\n"
    "Nav\n{\n}\n"
    "DefinitionsSpecifier\n{\nlevel-def.xml\n}\n"
    "ModelNames\n{\n}\n"
    "SpriteNames\n{\nlamp\n}\n"
    "Objects\n{\nCount = 1\nObject\n{\nPosition\n{\nPosition = ( 0 0 0 )\n}\n"
    "SpriteRender\n{\nHeight = 1\nWidth = 1\nSpriteName = \"lamp\"\n}\n}\n}\n";

class LevelLoaderGLTest : public testing::Test {
protected:
  // Registering once per suite makes SpriteRender known to the object loader; a GL window opens
  // before each test because loading sprites needs a context.
  static void SetUpTestSuite() { register_render_component_loaders(); }
  void SetUp() override { test::open_gl_test_window(); }
};

TEST_F(LevelLoaderGLTest, LoadsASpriteAndDrawsItThroughItsComponent) {
  const test::TempDir dir;
  test::write_file(dir / "lamp.bsp", LEVEL_WITH_A_LAMP);
  LevelLoadSettings settings;
  settings.settingsDirectory = test::data_dir() / "game" / "level" / "settings";
  settings.spritesDirectory = test::bin_dir() / "resources" / "sprites";
  const std::shared_ptr<Level> level = load_level((dir / "lamp.bsp").string(), settings);
  const ObjectManager& objects = *level->object_manager();
  // Asserted so the draw below never dereferences a missing sprite.
  ASSERT_NE(objects.sprite_manager()->get("lamp"), nullptr);

  glViewport(0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The ortho box spans -1..1 around the origin; turning -90 degrees about x maps world z to
  // screen up and sends world +y into the screen.
  glRotated(-90, 1, 0, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The sprite faces a viewer on the -y side, as the view looks along +y.
  objects.sprite_manager()->viewer_position = Vector3d(0, -5, 0);
  // Every object in Renderables draws itself through its render component; this level has only the
  // lamp.
  for (const ObjectID id : objects.group("Renderables"))
    objects.get_component<ICmpRender>(id)->render();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  unsigned char rgb[3] = {};
  // One pixel at the window's centre; glReadPixels counts rows from the bottom, which makes no
  // difference at the middle. Against the black clear, any non-zero channel means the sprite was
  // drawn there.
  glReadPixels(test::GL_TEST_WINDOW_WIDTH / 2, test::GL_TEST_WINDOW_HEIGHT / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  EXPECT_NE(rgb[0] + rgb[1] + rgb[2], 0) << "the lamp covers the middle of the view";
}

TEST_F(LevelLoaderGLTest, LoadsTheDemoLevel) {
  const fs::path resources = test::data_dir() / ".." / ".." / "resources";
  LevelLoadSettings settings;
  settings.settingsDirectory = resources / "settings";
  settings.modelsDirectory = resources / "models";
  settings.spritesDirectory = resources / "sprites";
  for (const fs::path& file :
       {resources / "levels" / "courtyard" / "courtyard.bsp", test::data_dir() / "game" / "courtyard-unlit.bsp"}) {
    std::shared_ptr<Level> level;
    // message_of turns a load failure into its message and the assertion ends the test, so a
    // broken file is reported by name rather than crashing on a null level.
    ASSERT_EQ(test::message_of([&] { level = load_level(file.string(), settings); }), "no exception") << file;
    // Each empty BSP leaf has one vis row.
    EXPECT_EQ(level->vis_table()->size(), level->bsp_tree()->empty_leaf_count());
    EXPECT_FALSE(level->object_manager()->group("Renderables").empty());
  }
}

} // namespace
} // namespace korv
