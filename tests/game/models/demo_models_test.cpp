// The demo game's models beside the built program: what the game's animation choices and items
// need of their skeletons (the models are drawn by the GL tests).
#include "game/components/cmp_model_render.h"
#include "game/models/model_files.h"

#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <set>

namespace korv {
namespace {

std::filesystem::path demo_models() { return test::bin_dir() / "resources" / "models"; }

TEST(DemoModelsTest, TheSoldierHasEveryAnimationABipedChooses) {
  const SkeletonPtr soldier = read_skeleton_file(demo_models() / "soldier.skeleton.xml");
  std::set<std::string> expected = {"dead"};
  for (const std::string base : {"idle", "walk", "run", "air", "die", "dieair"}) {
    for (const std::string crouch : {"", "crouch"}) {
      for (const std::string extension : {"", "_blaster"})
        expected.insert(base + crouch + extension);
    }
  }
  std::set<std::string> names;
  for (const auto& [name, animation] : soldier->animations()) {
    names.insert(name);
    EXPECT_GT(animation->length(), 0.1) << name;
  }
  EXPECT_EQ(names, expected);
  // The bones the character renderer bends and the hand that holds an item.
  for (const char* bone : {"root", "spine", "head", "hand_right"}) {
    EXPECT_NO_THROW(soldier->bone_hierarchy()->bone_index(bone)) << bone;
  }
}

TEST(DemoModelsTest, ItemsCanBeHeldAndTheBlasterHasItsHotspot) {
  for (const char* item : {"blaster", "medkit", "ammopack"}) {
    const SkeletonPtr skeleton = read_skeleton_file(demo_models() / (std::string(item) + ".skeleton.xml"));
    EXPECT_EQ(skeleton->bone_hierarchy()->bone_index("root"), 0) << item;
  }
  const SkeletonPtr blaster = read_skeleton_file(demo_models() / "blaster.skeleton.xml");
  EXPECT_NO_THROW(blaster->bone_hierarchy()->bone_index("muzzle"));
}

// The game draws a held item in first person with a fixed matrix; there the blaster's muzzle fires
// straight into the view (its y axis along the eye's -z), from ahead of the grip.
TEST(DemoModelsTest, TheBlasterInHandPointsIntoTheView) {
  const SkeletonPtr blaster = read_skeleton_file(demo_models() / "blaster.skeleton.xml");
  const int muzzleIndex = blaster->bone_hierarchy()->bone_index("muzzle");
  const RBTMatrix muzzle = first_person_item_matrix() * *blaster->pose()->bone(muzzleIndex)->absolute();
  EXPECT_NEAR(muzzle.at(0, 1), 0, 1e-5);
  EXPECT_NEAR(muzzle.at(1, 1), 0, 1e-5);
  EXPECT_NEAR(muzzle.at(2, 1), -1, 1e-5);
  // The grip sits 3 units ahead of the eye, 1 right and 1 down; the muzzle is further ahead.
  EXPECT_LT(muzzle.translation().z, -3.5);
  EXPECT_NEAR(muzzle.translation().x, 1, 1e-5);
}

} // namespace
} // namespace korv
