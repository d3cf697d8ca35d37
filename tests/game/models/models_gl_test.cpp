// Drawing models and sprites: what reaches the window and the OpenGL state left behind.
#include "game/animation/animation_controller.h"
#include "game/components/cmp_model_render.h"
#include "game/models/model_files.h"
#include "game/models/model_manager.h"
#include "game/models/sprite.h"

#include "tests/game/gl_test_window.h"
#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>

namespace korv {
namespace {

namespace fs = std::filesystem;

using Rgb = std::array<int, 3>;

fs::path demo_models() { return test::bin_dir() / "resources" / "models"; }
fs::path demo_sprites() { return test::bin_dir() / "resources" / "sprites"; }

// Looks at the model's front (−y) from in front, with its top up, 1.2 world units to each edge.
class ModelDrawingTest : public testing::Test {
protected:
  void SetUp() override {
    test::open_gl_test_window();
    glViewport(0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.2, 1.2, -1.2, 1.2, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(-90, 1, 0, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  void TearDown() override { glDisable(GL_CULL_FACE); }

  // The state the drawing must leave as it found it.
  void expect_state_restored() {
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    EXPECT_EQ(modes[1], GL_FILL);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  // The window's pixels, row 0 at the bottom.
  std::vector<Rgb> pixels() {
    std::vector<unsigned char> bytes(3 * test::GL_TEST_WINDOW_WIDTH * test::GL_TEST_WINDOW_HEIGHT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, test::GL_TEST_WINDOW_WIDTH, test::GL_TEST_WINDOW_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<Rgb> out;
    for (std::size_t i = 0; i < bytes.size(); i += 3)
      out.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    return out;
  }

  // The pixel where the world point (x, 0, z) lands.
  Rgb pixel_at(double x, double z) {
    const int px = static_cast<int>((x + 1.2) / 2.4 * test::GL_TEST_WINDOW_WIDTH);
    const int py = static_cast<int>((z + 1.2) / 2.4 * test::GL_TEST_WINDOW_HEIGHT);
    return pixels()[static_cast<std::size_t>(py) * test::GL_TEST_WINDOW_WIDTH + px];
  }

  // Writes the window to a PPM file (for looking at a failing drawing).
  void save(const fs::path& path) {
    const std::vector<Rgb> all = pixels();
    std::string ppm = "P6\n" + std::to_string(test::GL_TEST_WINDOW_WIDTH) + " " +
                      std::to_string(test::GL_TEST_WINDOW_HEIGHT) + "\n255\n";
    for (int row = test::GL_TEST_WINDOW_HEIGHT - 1; row >= 0; --row) {
      for (int x = 0; x < test::GL_TEST_WINDOW_WIDTH; ++x) {
        for (int c : all[static_cast<std::size_t>(row) * test::GL_TEST_WINDOW_WIDTH + x])
          ppm += static_cast<char>(c);
      }
    }
    test::write_file(path, ppm);
  }

  // The world z of the lowest window row that holds the colour (−10 when none does).
  double lowest_z_of(const Rgb& colour) {
    const std::vector<Rgb> all = pixels();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i] == colour) {
        const double row = static_cast<double>(i / test::GL_TEST_WINDOW_WIDTH) + 0.5;
        return row / test::GL_TEST_WINDOW_HEIGHT * 2.4 - 1.2;
      }
    }
    return -10;
  }

  int count(const Rgb& colour) {
    int n = 0;
    for (const Rgb& p : pixels())
      n += p == colour;
    return n;
  }
};

// One big triangle facing the viewer, on a one-bone skeleton.
ModelPtr triangle_model(const MaterialPtr& material) {
  const std::vector<MeshVertex> vertices = {{Vector3d(-1, 0, -1), Vector3d(), {{0, 1.0}}},
                                            {Vector3d(1, 0, -1), Vector3d(), {{0, 1.0}}},
                                            {Vector3d(0, 0, 1), Vector3d(), {{0, 1.0}}}};
  auto submesh = std::make_shared<Submesh>(material, std::vector<unsigned int>{0, 1, 2}, vertices,
                                           std::vector<std::pair<double, double>>{{0, 1}, {1, 1}, {0.5, 0}});
  auto hierarchy = std::make_shared<BoneHierarchy>(
      std::vector<BonePtr>{std::make_shared<Bone>("root", Vector3d(), Vector3d(0, 0, 1), 0)});
  return std::make_shared<Model>(std::make_shared<Mesh>(std::vector<SubmeshPtr>{submesh}),
                                 std::make_shared<Skeleton>(hierarchy, std::map<std::string, AnimationPtr>{}));
}

TEST_F(ModelDrawingTest, ColourMaterialsDrawLinesAndPutTheStateBack) {
  struct Case {
    const char* name;
    MaterialPtr material;
    Rgb colour;
  };
  for (const Case& c : std::vector<Case>{{"default", BasicMaterial::make_default(), {204, 204, 163}},
                                         {"missing", BasicMaterial::make_missing(), {255, 255, 255}}}) {
    SCOPED_TRACE(c.name);
    glClear(GL_COLOR_BUFFER_BIT);
    const ModelPtr model = triangle_model(c.material);
    model->render(model->skeleton()->pose());
    expect_state_restored();
    // Lines only: the edges carry the colour, the inside stays clear.
    EXPECT_GT(count(c.colour), 500);
    EXPECT_EQ(pixel_at(0, -0.3), (Rgb{0, 0, 0}));
  }
}

TEST_F(ModelDrawingTest, DrawingFollowsThePose) {
  const ModelPtr model = triangle_model(BasicMaterial::make_missing());
  // The bone lifted by 0.5: the bottom edge moves from z = −1 to z = −0.5.
  Pose lifted;
  lifted.matrices = {RBTMatrix::from_axis_angle_translation(Vector3d(0, 0, 1), 0, Vector3d(0, 0, 0.5))};
  model->render(
      std::make_shared<const ConfiguredPose>(*model->skeleton()->bone_hierarchy(), lifted, BoneConfigurations()));
  EXPECT_NEAR(lowest_z_of(Rgb{255, 255, 255}), -0.5, 0.01);
}

TEST_F(ModelDrawingTest, DemoModelsLoadAndDraw) {
  ModelManager models(demo_models());
  for (const char* name : {"soldier", "blaster", "medkit", "ammopack"})
    models.register_resource(name);
  load_all_resources(models);

  // The soldier, textured, front faces only: its face shows skin at the head.
  const ModelPtr soldier = models.get("soldier");
  EXPECT_TRUE(soldier->mesh()->submeshes()[0]->material()->uses_texture());
  soldier->render(soldier->skeleton()->pose());
  expect_state_restored();
  EXPECT_EQ(pixel_at(-0.07, 0.64), (Rgb{214, 168, 130}));
  EXPECT_EQ(pixel_at(0.05, 0.3), (Rgb{58, 125, 140}));
  EXPECT_EQ(pixel_at(-1.1, 0.3), (Rgb{0, 0, 0}));

  // Every animation the biped plays can be shown.
  AnimationController controller;
  controller.set_skeleton(soldier->skeleton());
  controller.reset();
  for (const auto& [name, animation] : soldier->skeleton()->animations()) {
    controller.set_animation(name);
    controller.update(50);
    controller.update(600);
    EXPECT_NO_THROW(soldier->render(controller.configured_pose(*soldier->skeleton()))) << name;
  }
  // Lying dead, the soldier's head is down at the floor.
  glClear(GL_COLOR_BUFFER_BIT);
  controller.set_animation("dead");
  controller.update(50);
  soldier->render(controller.configured_pose(*soldier->skeleton()));
  EXPECT_EQ(pixel_at(0, 0.78), (Rgb{0, 0, 0}));

  const ModelPtr blaster = models.get("blaster");
  glClear(GL_COLOR_BUFFER_BIT);
  blaster->render(blaster->skeleton()->pose());
  expect_state_restored();
  // The barrel's top (the blaster's -y side): gunmetal, between its dark bands (60, 66, 74) and its
  // light (90, 100, 110).
  const Rgb barrel = pixel_at(0, 0.05);
  const Rgb dark{60, 66, 74}, light{90, 100, 110};
  for (int c = 0; c < 3; ++c) {
    EXPECT_GE(barrel[c], dark[c]);
    EXPECT_LE(barrel[c], light[c]);
  }

  // The two items are textured and told apart at a glance: a white case with a red cross, and an
  // olive crate with a yellow band and cyan bolt cells.
  const Rgb red{205, 30, 35}, white{240, 240, 232}, olive{92, 104, 52}, cyan{120, 235, 255};
  const ModelPtr medkit = models.get("medkit");
  const ModelPtr ammo = models.get("ammopack");
  EXPECT_TRUE(medkit->mesh()->submeshes()[0]->material()->uses_texture());
  EXPECT_TRUE(ammo->mesh()->submeshes()[0]->material()->uses_texture());
  glClear(GL_COLOR_BUFFER_BIT);
  medkit->render(medkit->skeleton()->pose());
  expect_state_restored();
  EXPECT_EQ(pixel_at(0, 0), red);
  EXPECT_EQ(pixel_at(0.18, 0), white);
  EXPECT_GT(count(red), 200);
  EXPECT_EQ(count(olive), 0);
  EXPECT_EQ(count(cyan), 0);
  glClear(GL_COLOR_BUFFER_BIT);
  ammo->render(ammo->skeleton()->pose());
  expect_state_restored();
  EXPECT_EQ(pixel_at(0, -0.08), olive);
  EXPECT_EQ(pixel_at(0, 0.12), cyan);
  EXPECT_EQ(count(red), 0);
  EXPECT_EQ(count(white), 0);
}

// The held blaster as the game draws it in first person: with the fixed item matrix and without a
// depth test. Its faces are drawn far to near, so that the picture is the one the depth test would
// give, whether back faces are culled or not.
TEST_F(ModelDrawingTest, FirstPersonBlasterShowsNoFaceThroughAnother) {
  ModelManager models(demo_models());
  models.register_resource("blaster");
  load_all_resources(models);
  const ModelPtr blaster = models.get("blaster");
  const SkeletonPtr skeleton = blaster->skeleton();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45, static_cast<double>(test::GL_TEST_WINDOW_WIDTH) / test::GL_TEST_WINDOW_HEIGHT, 0.1, 4096);
  glMatrixMode(GL_MODELVIEW);
  const std::vector<double> rep = first_person_item_matrix().rep();
  glLoadMatrixd(rep.data());
  glDepthFunc(GL_LEQUAL);
  const Rgb black{0, 0, 0};
  for (const bool culled : {true, false}) {
    SCOPED_TRACE(culled ? "back faces culled" : "back faces drawn");
    if (culled) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    blaster->render(skeleton->pose());
    const std::vector<Rgb> inOrder = pixels();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    blaster->render(skeleton->pose());
    glDisable(GL_DEPTH_TEST);
    const std::vector<Rgb> byDepth = pixels();
    int drawn = 0, differing = 0;
    for (std::size_t i = 0; i < inOrder.size(); ++i) {
      drawn += byDepth[i] != black;
      differing += inOrder[i] != byDepth[i];
    }
    EXPECT_GT(drawn, 2000);
    EXPECT_EQ(differing, 0);
    // All of it in the lower right quarter of the view.
    int right = 0;
    for (std::size_t i = 0; i < byDepth.size(); ++i) {
      const bool lowerRight = static_cast<int>(i % test::GL_TEST_WINDOW_WIDTH) > test::GL_TEST_WINDOW_WIDTH / 2 &&
                              static_cast<int>(i / test::GL_TEST_WINDOW_WIDTH) < test::GL_TEST_WINDOW_HEIGHT / 2;
      right += lowerRight && byDepth[i] != black;
    }
    EXPECT_EQ(right, drawn);
  }
  glEnable(GL_CULL_FACE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1.2, 1.2, -1.2, 1.2, -10, 10);
  glMatrixMode(GL_MODELVIEW);
}

TEST_F(ModelDrawingTest, HeldBlasterPointsItsMuzzleForward) {
  ModelManager models(demo_models());
  models.register_resource("soldier");
  models.register_resource("blaster");
  load_all_resources(models);
  const SkeletonPtr soldier = models.get("soldier")->skeleton();
  const SkeletonPtr blaster = models.get("blaster")->skeleton();
  AnimationController holder;
  holder.set_skeleton(soldier);
  holder.reset();
  holder.set_animation("idle_blaster");
  holder.update(50);
  holder.configured_pose(*soldier);
  // The blaster's root follows the soldier's right hand; its muzzle's y axis is the firing line.
  blaster->bone_hierarchy()->attach_root(*soldier->bone_hierarchy(), "hand_right");
  const ConfiguredPose held(*blaster->bone_hierarchy(), *blaster->rest_pose(), BoneConfigurations());
  blaster->bone_hierarchy()->detach_root();
  const RBTMatrix& muzzle = *held.bone(blaster->bone_hierarchy()->bone_index("muzzle"))->absolute();
  EXPECT_NEAR(muzzle.at(0, 1), 0, 1e-5);
  EXPECT_NEAR(muzzle.at(1, 1), -1, 1e-5);
  EXPECT_NEAR(muzzle.at(2, 1), 0, 1e-5);
  // In front of the soldier, at shoulder height.
  EXPECT_LT(muzzle.translation().y, -1.0);
  EXPECT_GT(muzzle.translation().z, 0.3);
}

TEST_F(ModelDrawingTest, SpritesFaceTheViewerAndBlend) {
  SpriteManager sprites(demo_sprites());
  sprites.register_resource("lamp");
  load_all_resources(sprites);
  const SpritePtr lamp = sprites.get("lamp");
  // The viewer looks along +y from in front.
  lamp->render(1.0, 1.0, Vector3d(0, -10, 0), Vector3d(0, 0, 0));
  expect_state_restored();
  const Rgb centre = pixel_at(0, 0);
  EXPECT_EQ(centre[0], 255);
  EXPECT_GT(centre[2], 200);
  // The glow fades out through its alpha towards the corners.
  const Rgb edge = pixel_at(0.45, 0.45);
  EXPECT_LT(edge[0], 60);
  EXPECT_EQ(pixel_at(0.7, 0), (Rgb{0, 0, 0}));
  // Seen edge-on, nothing covers the centre; at the viewer itself nothing is drawn at all.
  glClear(GL_COLOR_BUFFER_BIT);
  lamp->render(1.0, 1.0, Vector3d(0, 0, 0), Vector3d(0, 0, 0));
  lamp->render(1.0, 1.0, Vector3d(10, 0, 0), Vector3d(0, 0, 0));
  expect_state_restored();
  EXPECT_EQ(count(Rgb{0, 0, 0}), test::GL_TEST_WINDOW_WIDTH * test::GL_TEST_WINDOW_HEIGHT);
}

TEST_F(ModelDrawingTest, MaterialScriptsWithTextures) {
  const test::TempDir dir;
  fs::copy_file(demo_models() / "blaster.png", dir / "skin.png");
  test::write_file(dir / "m.material", "material T\n{\ntechnique\n{\npass\n{\ntexture_unit\n{\ntexture other.png\n}\n"
                                       "texture_unit\n{\ntexture skin.png\n}\n}\n}\n}\n");
  // Two texture units: the second one's file is used (the first does not exist).
  const MaterialMap materials = read_material_script(dir / "m.material", dir.path());
  const auto textured = std::dynamic_pointer_cast<TextureMaterial>(materials.at("T"));
  ASSERT_TRUE(textured);
  EXPECT_NE(textured->texture()->name(), 0u);
  EXPECT_FALSE(textured->texture()->clamp());
}

} // namespace
} // namespace korv
