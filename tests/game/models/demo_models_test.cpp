// The demo game's models beside the built program: what the game's animation choices and items
// need of them (the textured parts are drawn by the GL tests).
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
  const SkeletonPtr blaster = read_skeleton_file(demo_models() / "blaster.skeleton.xml");
  EXPECT_EQ(blaster->bone_hierarchy()->bone_index("root"), 0);
  EXPECT_NO_THROW(blaster->bone_hierarchy()->bone_index("muzzle"));
  // The medkit needs no texture, so it loads whole without OpenGL.
  const ModelPtr medkit = load_model(demo_models(), "medkit");
  EXPECT_EQ(medkit->skeleton()->bone_hierarchy()->bone_index("root"), 0);
  EXPECT_FALSE(medkit->mesh()->submeshes()[0]->material()->uses_texture());
  EXPECT_GT(medkit->mesh()->submeshes()[0]->indices().size(), 0u);
}

} // namespace
} // namespace korv
