/*
 * Tests skinning, submesh checks and the colour materials. Mesh::skin moves each vertex by a blend
 * of the skeleton's current bone matrices, weighted by that vertex's bone weights. Submesh refuses
 * a bad index, a missing material, or a textured material with the wrong number of coordinate
 * pairs. A Rig supplies a two-bone skeleton and one configured pose. The skinning tests set that
 * pose on the skeleton before calling skin, and they read the flat positions afterwards.
 */
#include "game/models/mesh.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

const double PI = 3.141592653589793;
const Vector3d Z_AXIS(0, 0, 1);

// Two root bones at (1, 0, 0) and (0, 1, 0), and a pose that turns bone 0 a quarter about z and
// moves bone 1 by (0, 0, 2).
struct Rig {
  SkeletonPtr skeleton;
  ConfiguredPosePtr pose;

  Rig() {
    auto hierarchy = std::make_shared<BoneHierarchy>(
        std::vector<BonePtr>{std::make_shared<Bone>("a", Vector3d(1, 0, 0), Z_AXIS, 0),
                             std::make_shared<Bone>("b", Vector3d(0, 1, 0), Z_AXIS, 0)});
    skeleton = std::make_shared<Skeleton>(hierarchy, std::map<std::string, AnimationPtr>{});
    Pose key;
    key.matrices = {RBTMatrix::from_axis_angle_translation(Z_AXIS, PI / 2, Vector3d()),
                    RBTMatrix::from_axis_angle_translation(Z_AXIS, 0, Vector3d(0, 0, 2))};
    // The pose is built from the key matrices with no bone configurations, so bones move only as
    // the key says.
    pose = std::make_shared<const ConfiguredPose>(*hierarchy, key, BoneConfigurations());
  }
};

TEST(SkinningTest, WeightedAverageOfTheBonesMoves) {
  struct Case {
    const char* name;
    std::vector<BoneWeight> weights;
    Vector3d expected;
  };
  // The rest vertex (2, 0, 0): bone a turns it about (1, 0, 0) to (1, 1, 0); bone b lifts it to
  // (2, 0, 2).
  const std::vector<Case> cases = {
      {"no weights", {}, {2, 0, 0}},
      {"one full weight", {{0, 1.0}}, {1, 1, 0}},
      {"one half weight", {{0, 0.5}}, {1, 1, 0}},
      {"two weights", {{0, 0.25}, {1, 0.75}}, {1.75, 0.25, 1.5}},
      {"weights summing to 2", {{0, 1.0}, {1, 1.0}}, {1.5, 0.5, 1}},
      {"weights summing to 0", {{0, 0.5}, {1, -0.5}}, {2, 0, 0}},
      {"zero weight", {{1, 0.0}}, {2, 0, 0}},
  };
  // The weights are divided by their sum. A half weight alone gives the same as a full weight. The
  // pair 0.25 and 0.75 gives 0.25·(1, 1, 0) + 0.75·(2, 0, 2) = (1.75, 0.25, 1.5). Two full weights
  // average to (1.5, 0.5, 1). No weights, or a sum of zero, leave the rest position.
  const Rig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshVertex vertex{Vector3d(2, 0, 0), Vector3d(0, 0, 1), c.weights};
    // Three indices that all name vertex 0 form one face over the single vertex, which is enough
    // for a Submesh to accept it.
    Mesh mesh({std::make_shared<Submesh>(BasicMaterial::make_default(), std::vector<unsigned int>{0, 0, 0},
                                         std::vector<MeshVertex>{vertex}, std::vector<std::pair<double, double>>{})});
    rig.skeleton->set_pose(rig.pose);
    mesh.skin(*rig.skeleton);
    // Positions are flat, three doubles (x, y, z) per vertex, so one vertex gives exactly three.
    const std::vector<double>& p = mesh.submeshes()[0]->positions();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0], c.expected.x, 1e-12);
    EXPECT_NEAR(p[1], c.expected.y, 1e-12);
    EXPECT_NEAR(p[2], c.expected.z, 1e-12);
  }
}

TEST(SkinningTest, BindPoseKeepsRestPositionsAndEachSkinSeesItsPose) {
  const Rig rig;
  std::vector<MeshVertex> vertices = {{Vector3d(2, 0, 0), Vector3d(), {{0, 1.0}}},
                                      {Vector3d(0, 3, 0), Vector3d(), {{1, 1.0}}}};
  const auto submesh = std::make_shared<Submesh>(BasicMaterial::make_default(), std::vector<unsigned int>{0, 1, 1},
                                                 vertices, std::vector<std::pair<double, double>>{});
  Model model(std::make_shared<Mesh>(std::vector<SubmeshPtr>{submesh}), rig.skeleton);
  // The skeleton starts in its bind pose, which leaves every vertex where it is.
  model.mesh()->skin(*rig.skeleton);
  EXPECT_EQ(submesh->positions(), (std::vector<double>{2, 0, 0, 0, 3, 0}));
  rig.skeleton->set_pose(rig.pose);
  model.mesh()->skin(*rig.skeleton);
  // Index 5 is the z of the second vertex. Bone b lifts that vertex by 2 once the rig's pose is
  // set, and the skin call made earlier in the bind pose does not hold it back.
  EXPECT_NEAR(submesh->positions()[5], 2, 1e-12);
}

// message_of yields "no exception" when the constructor throws nothing. "face 1" is the second
// index triple (1, 0, 2), whose index 2 is past the two vertices.
TEST(SubmeshTest, RefusedSubmeshes) {
  const std::vector<MeshVertex> two(2);
  const std::vector<std::pair<double, double>> none;
  struct Case {
    const char* name;
    MaterialPtr material;
    std::vector<unsigned int> indices;
    std::vector<std::pair<double, double>> coordinates;
    std::string message;
  };
  const MaterialPtr textured = std::make_shared<TextureMaterial>(nullptr);
  const std::vector<Case> cases = {
      {"fine", BasicMaterial::make_default(), {0, 1, 1, 1, 0, 0}, none, "no exception"},
      {"index past the vertices",
       BasicMaterial::make_default(),
       {0, 1, 1, 1, 0, 2},
       none,
       "Invalid vertex index in face 1"},
      {"no material", nullptr, {0, 1, 1}, none, "A submesh needs a material"},
      {"textured without coordinates",
       textured,
       {0, 1, 1},
       none,
       "A textured submesh needs one pair of texture coordinates per vertex"},
      {"textured with too few",
       textured,
       {0, 1, 1},
       {{0, 0}},
       "A textured submesh needs one pair of texture coordinates per vertex"},
      {"textured", textured, {0, 1, 1}, {{0, 0.5}, {1, 0.25}}, "no exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test::message_of([&] { Submesh(c.material, c.indices, two, c.coordinates); }), c.message);
  }
  // Texture coordinates are flattened as u, v per vertex for a textured material, and they are
  // dropped for a colour material even when they are given.
  EXPECT_EQ(Submesh(textured, {}, two, {{0, 0.5}, {1, 0.25}}).texture_coordinates(),
            (std::vector<double>{0, 0.5, 1, 0.25}));
  EXPECT_TRUE(Submesh(BasicMaterial::make_default(), {}, two, {{0, 0.5}, {1, 0.25}}).texture_coordinates().empty());
}

TEST(MaterialTest, TheTwoColourMaterials) {
  const auto standard = BasicMaterial::make_default();
  // The default colour material's values, also used by kinds() in the file tests, which take
  // diffuse blue 0.64 to mark a default material.
  EXPECT_EQ(standard->ambient().g, 0.5);
  EXPECT_EQ(standard->diffuse().b, 0.64);
  EXPECT_EQ(standard->emissive().r, 0);
  EXPECT_EQ(standard->specular().b, 0.5);
  EXPECT_EQ(standard->shininess(), 12.5);
  EXPECT_TRUE(standard->wireframe());
  EXPECT_FALSE(standard->uses_texture());
  const auto missing = BasicMaterial::make_missing();
  EXPECT_EQ(missing->emissive().g, 1);
  EXPECT_EQ(missing->shininess(), 1.0);
  EXPECT_TRUE(TextureMaterial(nullptr).uses_texture());
}

} // namespace
} // namespace korv
