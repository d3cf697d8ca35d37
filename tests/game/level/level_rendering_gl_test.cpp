#include "game/level/geometry_renderer.h"
#include "game/level/level_viewer.h"

#include "engine/trees/bsp_tree.h"
#include "engine/util/resource_directories.h"
#include "game/components/render_components.h"
#include "game/gui/screen.h"
#include "game/images/image.h"
#include "game/images/texture.h"
#include "game/level/camera.h"
#include "game/level/level.h"
#include "game/level/level_loader.h"
#include "game/models/sprite.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_spec.h"

#include "tests/engine/trees/tree_sections.h"
#include "tests/game/gl_test_window.h"
#include "tests/game/images/image_test_support.h"
#include "tests/support/message_of.h"
#include "tests/support/process_runner.h"
#include "tests/support/test_paths.h"
#include "tests/world/components/movement_fixtures.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace korv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Colour = std::array<int, 3>;
using test::message_of;

const Colour RED{255, 0, 0}, GREEN{0, 255, 0}, TAN{200, 100, 40}, BLACK{0, 0, 0};

// Level textures are read beside the running program, and the test programs have no resources
// beside them: each test runs itself again in a copy of this program placed beside a copy of the
// game's resources, with a few plain textures of its own added.
bool beside_resources() { return fs::exists(determine_textures_directory() / "test-red.png"); }

void write_plain_texture(const fs::path& path, const Colour& c) {
  std::vector<unsigned char> rgb;
  for (int i = 0; i < 16; ++i)
    rgb.insert(rgb.end(),
               {static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]), static_cast<unsigned char>(c[2])});
  test::write_file(path, test::as_text(test::encode_rgb_png(rgb, 4, 4)));
}

void run_in_copy(const std::string& test) {
  test::TempDir dir;
  const fs::path program = dir / "game_gl_tests";
  fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
  fs::copy(test::bin_dir() / "resources", dir / "resources", fs::copy_options::recursive);
  write_plain_texture(dir / "resources/textures/test-red.png", RED);
  write_plain_texture(dir / "resources/textures/test-green.png", GREEN);
  write_plain_texture(dir / "resources/textures/test-tan.png", TAN);
  test::ChildProcess child({program.string(), "--gtest_filter=" + test},
                           {{"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}},
                           dir / "out.txt", dir / "err.txt");
  EXPECT_EQ(child.wait_for_exit(120s), 0) << test::read_file(dir / "out.txt") << test::read_file(dir / "err.txt");
}

// Runs the test body in the copy; in the test program itself, only starts the copy.
#define RUN_BESIDE_RESOURCES(suite, name)                                                                              \
  if (!beside_resources()) {                                                                                           \
    run_in_copy(#suite "." #name);                                                                                     \
    return;                                                                                                            \
  }

// The 800 × 600 test window with the Screen fitted to it and the extension entry points loaded.
void open_window() {
  test::open_gl_test_window();
  ASSERT_EQ(glewInit(), static_cast<GLenum>(GLEW_OK));
  Screen& screen = Screen::instance();
  screen.set_extents(Extents{0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT});
  screen.fit(*screen.own_extents(), nullptr);
  glViewport(0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The back buffer's pixel at window coordinates, y downwards.
Colour pixel_at(int x, int y) {
  unsigned char rgb[3] = {};
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, test::GL_TEST_WINDOW_HEIGHT - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

// The mean colour of the rectangle of the given half sizes around a pixel.
std::array<double, 3> mean_around(int x, int y, int halfWidth, int halfHeight) {
  std::array<double, 3> sum{};
  int n = 0;
  for (int j = y - halfHeight; j <= y + halfHeight; ++j)
    for (int i = x - halfWidth; i <= x + halfWidth; ++i, ++n) {
      const Colour c = pixel_at(i, j);
      for (int k = 0; k < 3; ++k)
        sum[k] += c[k];
    }
  for (double& s : sum)
    s /= n;
  return sum;
}

testing::AssertionResult shows(int x, int y, const Colour& expected) {
  const Colour c = pixel_at(x, y);
  for (int k = 0; k < 3; ++k) {
    if (std::abs(c[k] - expected[k]) > 3) {
      return testing::AssertionFailure() << x << "," << y << " is (" << c[0] << ", " << c[1] << ", " << c[2] << ")";
    }
  }
  return testing::AssertionSuccess();
}

void clear() {
  glViewport(0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Identity matrices: positions are normalised device coordinates.
void draw_in_device_coordinates() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

Image24Ptr plain_image(int width, const std::vector<Pixel24>& columns) {
  auto image = std::make_shared<SimpleImage<Pixel24>>(width, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < width; ++x)
      image->set_pixel(y * width + x, columns[x]);
  return image;
}

// The left (x0 = -1) or right (x0 = 0) half of the device square.
std::shared_ptr<LitRenderPolygon> lit_half(double x0, const std::string& texture, double lu) {
  return std::make_shared<LitRenderPolygon>(
      std::vector<TexturedLitVector3d>{
          TexturedLitVector3d(x0, -1, 0, 0, 0, lu, 0.5), TexturedLitVector3d(x0 + 1, -1, 0, 1, 0, lu, 0.5),
          TexturedLitVector3d(x0 + 1, 1, 0, 1, 1, lu, 0.5), TexturedLitVector3d(x0, 1, 0, 0, 1, lu, 0.5)},
      texture);
}

std::shared_ptr<UnlitRenderPolygon> unlit_quad(const std::vector<Vector3d>& corners, const std::string& texture) {
  std::vector<TexturedVector3d> vertices;
  for (const Vector3d& c : corners)
    vertices.emplace_back(c.x, c.y, c.z, 0.5, 0.5);
  return std::make_shared<UnlitRenderPolygon>(vertices, texture);
}

void expect_no_gl_error(const std::string& when) { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << when; }

TEST(GeometryRendererGLTest, LitPolygonsAreTheirTextureTimesTheirOwnLightmap) {
  RUN_BESIDE_RESOURCES(GeometryRendererGLTest, LitPolygonsAreTheirTextureTimesTheirOwnLightmap)
  open_window();
  // Lightmap 0 is half warm, half white; polygon 0 reads its warm half. Lightmap 1 is a dim grey.
  const std::vector<Image24Ptr> lightmaps = {plain_image(2, {Pixel24{128, 255, 64}, Pixel24{255, 255, 255}}),
                                             plain_image(2, {Pixel24{64, 64, 64}, Pixel24{64, 64, 64}})};
  LitGeometryRenderer renderer({lit_half(-1, "test-tan", 0.25), lit_half(0, "test-tan", 0.75)}, lightmaps);
  EXPECT_EQ(renderer.textures().size(), 1u);
  EXPECT_EQ(renderer.lightmap_textures().size(), 2u);
  EXPECT_TRUE(renderer.lightmap_textures()[0]->clamp());
  EXPECT_FALSE(renderer.textures().at("test-tan")->clamp());

  GLint modeBefore = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &modeBefore);
  clear();
  draw_in_device_coordinates();
  renderer.render({0, 1});
  expect_no_gl_error("after drawing");
  EXPECT_TRUE(shows(200, 300, Colour{100, 100, 10}));
  EXPECT_TRUE(shows(600, 300, Colour{50, 25, 10}));

  // Only the listed polygons are drawn.
  clear();
  renderer.render({1});
  EXPECT_TRUE(shows(200, 300, BLACK));
  EXPECT_TRUE(shows(600, 300, Colour{50, 25, 10}));

  // The texture state is as it was: unit 0 active, no unit textured, the environment unchanged.
  GLint active = 0, mode = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
  EXPECT_EQ(active, GL_TEXTURE0_ARB);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  EXPECT_EQ(mode, modeBefore);
  glActiveTextureARB(GL_TEXTURE1_ARB);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  glActiveTextureARB(GL_TEXTURE0_ARB);
  expect_no_gl_error("after the checks");
}

TEST(GeometryRendererGLTest, UnlitPolygonsShowTheirTextureAndEachTextureLoadsOnce) {
  RUN_BESIDE_RESOURCES(GeometryRendererGLTest, UnlitPolygonsShowTheirTextureAndEachTextureLoadsOnce)
  open_window();
  const auto left =
      unlit_quad({Vector3d(-1, -1, 0), Vector3d(0, -1, 0), Vector3d(0, 0, 0), Vector3d(-1, 0, 0)}, "test-red");
  const auto right =
      unlit_quad({Vector3d(0, -1, 0), Vector3d(1, -1, 0), Vector3d(1, 0, 0), Vector3d(0, 0, 0)}, "test-green");
  const auto top =
      unlit_quad({Vector3d(-1, 0, 0), Vector3d(1, 0, 0), Vector3d(1, 1, 0), Vector3d(-1, 1, 0)}, "test-red");
  UnlitGeometryRenderer renderer({left, right, top});
  ASSERT_EQ(renderer.textures().size(), 2u);
  EXPECT_NE(renderer.textures().at("test-red")->name(), renderer.textures().at("test-green")->name());

  clear();
  draw_in_device_coordinates();
  renderer.render({0, 1, 2, 0});
  expect_no_gl_error("after drawing");
  EXPECT_TRUE(shows(200, 450, RED));
  EXPECT_TRUE(shows(600, 450, GREEN));
  EXPECT_TRUE(shows(400, 150, RED));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

  // An index outside the polygons is refused before anything is drawn.
  EXPECT_THROW(renderer.render({0, 3}), Exception);
  EXPECT_THROW(renderer.render({-1}), Exception);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  expect_no_gl_error("after the refusals");
}

// A camera held still at a given eye, looking at a given point.
class StillCamera : public Camera {
public:
  StillCamera(const Vector3d& eye, const Vector3d& at, bool firstPerson = false)
      : m_eye(eye), m_at(at), m_firstPerson(firstPerson) {}
  Vector3d at() const override { return m_at; }
  Vector3d eye() const override { return m_eye; }
  bool is_first_person() const override { return m_firstPerson; }
  Vector3d look() const override { return m_at - m_eye; }
  Vector3d up() const override { return Vector3d(0, 0, 1); }
  void update() override { ++updates; }

  int updates = 0;

private:
  Vector3d m_eye, m_at;
  bool m_firstPerson;
};

// Two leaves split at x = 0: leaf 0 (x >= 0) holds a red wall, leaf 1 a green one, both at y = 5
// facing -y, z from -1 to 1. Leaf 0 sees only itself; leaf 1 sees both.
std::shared_ptr<Level> two_wall_level(std::shared_ptr<ObjectManager> objects = test::make_level_manager()) {
  const auto red =
      unlit_quad({Vector3d(0.2, 5, -1), Vector3d(3, 5, -1), Vector3d(3, 5, 1), Vector3d(0.2, 5, 1)}, "test-red");
  const auto green =
      unlit_quad({Vector3d(-3, 5, -1), Vector3d(-0.2, 5, -1), Vector3d(-0.2, 5, 1), Vector3d(-3, 5, 1)}, "test-green");
  const auto tree = test::read_bsp_tree("3\n0 E 2 1 [ 0 ]\n1 E 2 1 [ 1 ]\n2 B 0 1 -1 ( 1 0 0 0 )\n");
  auto vis = std::make_shared<VisTable<LeafVisState>>(
      std::vector<std::vector<LeafVisState>>{{LEAF_VISIBLE, LEAF_NOT_VISIBLE}, {LEAF_VISIBLE, LEAF_VISIBLE}});
  return std::make_shared<Level>(std::make_shared<UnlitGeometryRenderer>(UnlitRenderPolygons{red, green}), tree,
                                 PortalPolygons{}, vis, OnionPolygons{}, nullptr, OnionPortalPolygons{}, nullptr,
                                 std::move(objects));
}

TEST(LevelViewerGLTest, DrawsTheLeavesVisibleFromTheEyeFacingIt) {
  RUN_BESIDE_RESOURCES(LevelViewerGLTest, DrawsTheLeavesVisibleFromTheEyeFacingIt)
  open_window();
  const auto level = two_wall_level();
  struct Case {
    std::string where;
    Vector3d eye, at;
    Colour right, left;
  };
  // From x = 0.5 the red wall fills the right of the view around (650, 300), the green one the
  // left around (200, 300); from behind both walls turn their backs.
  const std::vector<Case> cases = {
      {"in leaf 0", Vector3d(0.5, 0, 0), Vector3d(0.5, 1, 0), RED, BLACK},
      {"in leaf 1", Vector3d(-0.5, 0, 0), Vector3d(-0.5, 1, 0), RED, GREEN},
      {"behind the walls", Vector3d(-0.5, 10, 0), Vector3d(-0.5, 9, 0), BLACK, BLACK},
  };
  for (const Case& c : cases) {
    auto camera = std::make_shared<StillCamera>(c.eye, c.at);
    LevelViewer viewer(level, camera);
    viewer.fit(Extents{0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT}, nullptr);
    clear();
    viewer.render();
    expect_no_gl_error(c.where);
    EXPECT_EQ(camera->updates, 1) << c.where;
    EXPECT_TRUE(shows(650, 300, c.right)) << c.where;
    EXPECT_TRUE(shows(200, 300, c.left)) << c.where;
    EXPECT_TRUE(shows(650, 60, BLACK)) << c.where << ": above the walls";
  }
}

TEST(LevelViewerGLTest, FramesItsRectangleEvenWhenNothingIsSeenAndPutsTheStateBack) {
  RUN_BESIDE_RESOURCES(LevelViewerGLTest, FramesItsRectangleEvenWhenNothingIsSeenAndPutsTheStateBack)
  open_window();
  LevelViewer viewer(two_wall_level(), std::make_shared<StillCamera>(Vector3d(0.5, 0, 0), Vector3d(0.5, -1, 0)));
  viewer.fit(Extents{100, 100, 500, 400}, nullptr);
  clear();
  viewer.render();
  expect_no_gl_error("after drawing");

  // Somewhere within two pixels of each edge's middle the frame is white.
  const Colour white{255, 255, 255};
  const auto white_near = [&](int x, int y, int dx, int dy) {
    for (int k = -2; k <= 2; ++k)
      if (shows(x + k * dx, y + k * dy, white)) return true;
    return false;
  };
  EXPECT_TRUE(white_near(100, 250, 1, 0)) << "left";
  EXPECT_TRUE(white_near(500, 250, 1, 0)) << "right";
  EXPECT_TRUE(white_near(300, 100, 0, 1)) << "top";
  EXPECT_TRUE(white_near(300, 400, 0, 1)) << "bottom";
  EXPECT_TRUE(shows(300, 250, BLACK));
  EXPECT_TRUE(shows(50, 250, BLACK)) << "outside";

  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  GLint depthFunction = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
  EXPECT_EQ(depthFunction, GL_LESS);
  expect_no_gl_error("after the checks");
}

// Objects for the two-wall level with a sprite manager holding "test-blue", a plain blue sprite.
class SpriteObjects {
public:
  SpriteObjects() {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < 16; ++i)
      rgba.insert(rgba.end(), {0, 0, 255, 255});
    test::write_file(m_dir / "test-blue.png", test::as_text(test::encode_png(rgba, 4, 4, LCT_RGBA, 8)));
    sprites = std::make_shared<SpriteManager>(m_dir.path());
    sprites->register_resource("test-blue");
    load_all_resources(*sprites);
    register_render_component_loaders();
    manager = std::make_shared<ObjectManager>(nullptr, Archetypes(), test::make_biped_bounds(),
                                              ComponentPropertyTypes(), nullptr, sprites);
  }

  // An object at the position, drawn as a sprite when asked.
  ObjectID add(const Vector3d& position, bool sprite) {
    ObjectSpecification spec;
    Properties place;
    place.set("Position", position);
    spec.add_component("Position", place);
    if (sprite) {
      Properties look;
      look.set("Height", 1.0);
      look.set("Width", 1.0);
      look.set("SpriteName", std::string("test-blue"));
      spec.add_component("SpriteRender", look);
    }
    return manager->create_object(spec);
  }

  std::shared_ptr<SpriteManager> sprites;
  std::shared_ptr<ObjectManager> manager;

private:
  test::TempDir m_dir;
};

TEST(LevelViewerGLTest, DrawsTheRenderableObjectsAfterTheLevel) {
  RUN_BESIDE_RESOURCES(LevelViewerGLTest, DrawsTheRenderableObjectsAfterTheLevel)
  open_window();
  SpriteObjects objects;
  objects.add(Vector3d(0.5, 2, 0), false); // the player, not renderable
  objects.add(Vector3d(0.5, 3, 0), true);  // a sprite in front of the red wall
  const Vector3d eye(0.5, 0, 0);
  for (bool firstPerson : {false, true}) {
    objects.sprites->viewer_position = Vector3d(9, 9, 9);
    LevelViewer viewer(two_wall_level(objects.manager),
                       std::make_shared<StillCamera>(eye, Vector3d(0.5, 1, 0), firstPerson));
    viewer.fit(Extents{0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT}, nullptr);
    clear();
    viewer.render();
    expect_no_gl_error("after drawing");
    const Vector3d& facing = objects.sprites->viewer_position;
    EXPECT_TRUE(facing.x == eye.x && facing.y == eye.y && facing.z == eye.z) << "sprites face the eye";
    EXPECT_TRUE(shows(400, 300, Colour{0, 0, 255})) << "the sprite, first-person " << firstPerson;
    EXPECT_TRUE(shows(650, 300, RED)) << "the wall beside it";
  }
}

TEST(LevelViewerGLTest, AFirstPersonPlayerMustBeAModel) {
  RUN_BESIDE_RESOURCES(LevelViewerGLTest, AFirstPersonPlayerMustBeAModel)
  open_window();
  SpriteObjects objects;
  objects.add(Vector3d(0.5, 3, 0), true); // the player, drawn as a sprite
  const auto level = two_wall_level(objects.manager);

  LevelViewer outside(level, std::make_shared<StillCamera>(Vector3d(0.5, 0, 0), Vector3d(0.5, 1, 0)));
  outside.fit(Extents{0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT}, nullptr);
  clear();
  outside.render();
  EXPECT_TRUE(shows(400, 300, Colour{0, 0, 255})) << "seen from outside, any render component does";

  LevelViewer inside(level, std::make_shared<StillCamera>(Vector3d(0.5, 0, 0), Vector3d(0.5, 1, 0), true));
  inside.fit(Extents{0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT}, nullptr);
  EXPECT_EQ(message_of([&] { inside.render(); }),
            "For the player to be renderable in first-person, it must have a ModelRender component");
  // The failed frame leaves the state as it found it.
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  expect_no_gl_error("after the refusal");
}

// The demo level's first room: floor at z = 0, its west wall at x = 1, both textured and (in the lit
// level) lightmapped. Seen from (8, 12, 1.5) looking west, the wall fills the middle of the view
// and meets the floor at row 455; the floor's flagstones are grey, the wall's bricks red.
void expect_floor_and_wall(const fs::path& levelFile) {
  open_window();
  register_render_component_loaders();
  LevelLoadSettings settings;
  settings.rendererFactory = {make_lit_geometry_renderer, make_unlit_geometry_renderer};
  const auto level = load_level(levelFile.string(), settings);
  ASSERT_NE(level->geometry_renderer(), nullptr);

  LevelViewer viewer(level, std::make_shared<StillCamera>(Vector3d(8, 12, 1.5), Vector3d(1, 12, 1.5)));
  viewer.fit(Extents{0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT}, nullptr);
  clear();
  viewer.render();
  expect_no_gl_error("after drawing the level");

  struct Place {
    std::string what;
    int y, halfHeight;
    bool wall;
  };
  // Strips 161 pixels wide and (on the wall) a brick course high, to average over bricks, joints
  // and flagstones.
  const std::vector<Place> places = {{"high on the wall", 100, 26, true},
                                     {"the middle of the wall", 250, 26, true},
                                     {"the foot of the wall", 428, 20, true},
                                     {"the floor by the wall", 480, 15, false},
                                     {"the floor near the eye", 560, 20, false}};
  for (const Place& place : places) {
    const auto c = mean_around(400, place.y, 80, place.halfHeight);
    const std::string text =
        place.what + ": (" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
    EXPECT_GT(c[0], 25) << text << " is lit and drawn";
    const double blueToRed = c[2] / c[0];
    if (place.wall) {
      EXPECT_LT(blueToRed, 0.7) << text << " shows red bricks";
    } else {
      EXPECT_GT(blueToRed, 0.7) << text << " shows grey flagstones";
    }
  }
}

TEST(LevelViewerGLTest, TheDemoLevelShowsItsFloorAndWallsWhereExpected) {
  RUN_BESIDE_RESOURCES(LevelViewerGLTest, TheDemoLevelShowsItsFloorAndWallsWhereExpected)
  EXPECT_EQ(message_of([] { expect_floor_and_wall(determine_levels_directory() / "courtyard/courtyard.bsp"); }),
            "no exception");
}

TEST(LevelViewerGLTest, TheUnlitDemoLevelShowsItsFloorAndWallsWhereExpected) {
  RUN_BESIDE_RESOURCES(LevelViewerGLTest, TheUnlitDemoLevelShowsItsFloorAndWallsWhereExpected)
  EXPECT_EQ(message_of([] { expect_floor_and_wall(test::data_file("game/courtyard-unlit.bsp")); }), "no exception");
}

} // namespace
} // namespace korv
