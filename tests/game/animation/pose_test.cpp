#include "game/animation/pose.h"
#include "game/animation/skeleton.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace korv {
namespace {

const double PI = 3.141592653589793;
const Vector3d Z_AXIS(0, 0, 1);

void expect_point_near(const Vector3d& actual, const Vector3d& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

BonePtr bone(const std::string& name, const Vector3d& position, double angleAboutZ = 0) {
  return std::make_shared<Bone>(name, position, Z_AXIS, angleAboutZ);
}

PosePtr pose_of(std::vector<RBTMatrixPtr> matrices) {
  auto pose = std::make_shared<Pose>();
  pose->matrices = std::move(matrices);
  return pose;
}

PosePtr identity_pose(int bones) { return pose_of(std::vector<RBTMatrixPtr>(bones, RBTMatrix::identity())); }

// An arm: "root" at (1, 0, 0), "upper" one unit along its parent's x, "hand" one further. The
// hand is listed before its parent, so its parent is computed on demand.
struct Arm {
  BonePtr root = bone("root", Vector3d(1, 0, 0));
  BonePtr hand = bone("hand", Vector3d(1, 0, 0));
  BonePtr upper = bone("upper", Vector3d(1, 0, 0));
  BoneHierarchyPtr hierarchy;

  Arm() {
    hierarchy = std::make_shared<BoneHierarchy>(std::vector<BonePtr>{root, hand, upper});
    upper->set_parent(root);
    hand->set_parent(upper);
  }
};

Vector3d origin_of(const ConfiguredPose& pose, int bone) { return pose.bone(bone)->absolute()->translation(); }

TEST(BoneHierarchyTest, LookupsByNameAndIndex) {
  const Arm arm;
  EXPECT_EQ(arm.hierarchy->bone_index("hand"), 1);
  EXPECT_EQ(arm.hierarchy->bone("upper"), arm.upper);
  EXPECT_EQ(arm.hierarchy->bone(2), arm.upper);
  EXPECT_EQ(test::message_of([&] { arm.hierarchy->bone("tail"); }), "Bone tail does not exist");
  EXPECT_EQ(test::message_of([&] { arm.hierarchy->bone(3); }), "Bone index out of range");
  // The first bone of a name keeps it.
  const BoneHierarchy twins({bone("a", Vector3d()), bone("a", Vector3d(1, 0, 0))});
  EXPECT_EQ(twins.bone_index("a"), 0);
}

TEST(ConfiguredPoseTest, BindPoseFollowsTheHierarchy) {
  const Arm arm;
  const ConfiguredPose pose(*arm.hierarchy, *identity_pose(3), {});
  expect_point_near(origin_of(pose, 0), Vector3d(1, 0, 0));
  expect_point_near(origin_of(pose, 2), Vector3d(2, 0, 0));
  expect_point_near(origin_of(pose, 1), Vector3d(3, 0, 0));
  EXPECT_EQ(test::message_of([&] { pose.bone(-1); }), "Bone index out of range");
  EXPECT_EQ(test::message_of([&] { pose.bone(3); }), "Bone index out of range");
}

TEST(ConfiguredPoseTest, KeyTranslationIsAddedUnrotatedAfterTheRestRotation) {
  // A root turned a quarter about z at rest; its key turns a further quarter and moves (0, 1, 0).
  const BonePtr root = bone("root", Vector3d(5, 0, 0), PI / 2);
  const BonePtr tip = bone("tip", Vector3d(1, 0, 0));
  tip->set_parent(root);
  const BoneHierarchy hierarchy({root, tip});
  const PosePtr key =
      pose_of({RBTMatrix::from_axis_angle_translation(Z_AXIS, PI / 2, Vector3d(0, 1, 0)), RBTMatrix::identity()});
  const ConfiguredPose pose(hierarchy, *key, {});
  // The translation is the rest position plus the key's, not rotated.
  expect_point_near(origin_of(pose, 0), Vector3d(5, 1, 0));
  // Half a turn in all: the tip's (1, 0, 0) points along −x.
  expect_point_near(origin_of(pose, 1), Vector3d(4, 1, 0));
}

TEST(ConfiguredPoseTest, BoneConfigurations) {
  struct Case {
    const char* name;
    BoneConfigurations configurations;
    Vector3d upper, hand;
  };
  // A quarter turn about model z turns the bone about its own origin; bones below follow.
  const std::vector<Case> cases = {
      {"none", {}, {2, 0, 0}, {3, 0, 0}},
      {"upper", {{"upper", {Z_AXIS, PI / 2}}}, {2, 0, 0}, {2, 1, 0}},
      {"root", {{"root", {Z_AXIS, PI / 2}}}, {1, 1, 0}, {1, 2, 0}},
      {"root and upper", {{"root", {Z_AXIS, PI / 2}}, {"upper", {Z_AXIS, PI / 2}}}, {1, 1, 0}, {0, 1, 0}},
      {"unknown bone", {{"tail", {Z_AXIS, PI / 2}}}, {2, 0, 0}, {3, 0, 0}},
      // About model −y, x turns into z.
      {"axis in model space", {{"upper", {Vector3d(0, -1, 0), PI / 2}}}, {2, 0, 0}, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Arm arm;
    const ConfiguredPose pose(*arm.hierarchy, *identity_pose(3), c.configurations);
    expect_point_near(origin_of(pose, 2), c.upper);
    expect_point_near(origin_of(pose, 1), c.hand);
  }
  const Arm arm;
  EXPECT_EQ(test::message_of([&] {
              ConfiguredPose(*arm.hierarchy, *identity_pose(3), {{"hand", {Vector3d(0, 0, 0), 1}}});
            }),
            "RBTMatrix::from_axis_angle_translation: Can't rotate about a zero-length axis");
}

TEST(ConfiguredPoseTest, ConfigurationBelowATurnedParentUsesModelAxes) {
  // With the root turned a quarter about z at rest, "upper" lies along model y; a quarter turn of
  // "upper" about model x then lifts the hand to model z.
  const BonePtr root = bone("root", Vector3d(0, 0, 0), PI / 2);
  const BonePtr upper = bone("upper", Vector3d(1, 0, 0));
  const BonePtr hand = bone("hand", Vector3d(1, 0, 0));
  upper->set_parent(root);
  hand->set_parent(upper);
  const BoneHierarchy hierarchy({root, upper, hand});
  const ConfiguredPose pose(hierarchy, *identity_pose(3), {{"upper", {Vector3d(1, 0, 0), PI / 2}}});
  expect_point_near(origin_of(pose, 1), Vector3d(0, 1, 0));
  expect_point_near(origin_of(pose, 2), Vector3d(0, 1, 1));
}

TEST(ConfiguredPoseTest, RefusedHierarchiesAndPoses) {
  struct Case {
    const char* name;
    std::function<void(Arm&)> damage;
    int poseMatrices;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"short pose", [](Arm&) {}, 2, "The pose has 2 matrices for 3 bones"},
      {"empty pose", [](Arm&) {}, 0, "The pose has 0 matrices for 3 bones"},
      {"own parent", [](Arm& a) { a.hand->set_parent(a.hand); }, 3, "Bone hand is its own ancestor"},
      {"loop of three", [](Arm& a) { a.root->set_parent(a.hand); }, 3, "Bone root is its own ancestor"},
      // An item's hierarchy attached to a bone of its own.
      {"attached inside itself", [](Arm& a) { a.hierarchy->attach_root(*a.hierarchy, "hand"); }, 3,
       "Bone root is its own ancestor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arm arm;
    c.damage(arm);
    EXPECT_EQ(test::message_of([&] { ConfiguredPose(*arm.hierarchy, *identity_pose(c.poseMatrices), {}); }), c.message);
  }
}

TEST(ConfiguredPoseTest, AttachedRootFollowsTheOtherModelsBone) {
  const Arm owner;
  const ConfiguredPose ownerPose(*owner.hierarchy, *identity_pose(3), {{"root", {Z_AXIS, PI / 2}}});
  // The item: its root's own rest transform is ignored while attached.
  const BonePtr root = bone("root", Vector3d(50, 0, 0), 1.0);
  const BonePtr tip = bone("tip", Vector3d(1, 0, 0));
  tip->set_parent(root);
  BoneHierarchy item({root, tip});
  item.attach_root(*owner.hierarchy, "hand");
  const ConfiguredPose attached(item, *identity_pose(2), {});
  item.detach_root();
  expect_point_near(origin_of(attached, 0), Vector3d(1, 2, 0));
  expect_point_near(origin_of(attached, 1), Vector3d(1, 3, 0));
  EXPECT_FALSE(root->parent());
  // Detached, "root" is an ordinary root again.
  const ConfiguredPose alone(item, *identity_pose(2), {});
  expect_point_near(origin_of(alone, 0), Vector3d(50, 0, 0));
  EXPECT_EQ(test::message_of([&] { item.attach_root(*owner.hierarchy, "tail"); }), "Bone tail does not exist");
  // An owner whose pose was never computed has nothing to follow.
  const Arm unposed;
  item.attach_root(*unposed.hierarchy, "hand");
  EXPECT_EQ(test::message_of([&] { ConfiguredPose(item, *identity_pose(2), {}); }),
            "Bone root is attached to bone hand, which has no transform");
  item.detach_root();
  const BoneHierarchy rootless({bone("base", Vector3d())});
  EXPECT_EQ(test::message_of([&] { BoneHierarchy(rootless).attach_root(*owner.hierarchy, "hand"); }),
            "Bone root does not exist");
}

TEST(ConfiguredPoseTest, PoseStaysValidAfterTheNextComputation) {
  const Arm arm;
  const ConfiguredPose first(*arm.hierarchy, *identity_pose(3), {});
  const ConfiguredPose second(*arm.hierarchy, *identity_pose(3), {{"root", {Z_AXIS, PI}}});
  expect_point_near(origin_of(first, 1), Vector3d(3, 0, 0));
  expect_point_near(origin_of(second, 1), Vector3d(-1, 0, 0));
}

TEST(SkeletonTest, BindPoseAndInverseBindMatrices) {
  const Arm arm;
  const auto animation = std::make_shared<Animation>(1.0, std::vector<PosePtr>{identity_pose(3)});
  const Skeleton skeleton(arm.hierarchy, {{"wave", animation}});
  // The root at (1, 0, 0) with no rotation: its inverse bind matrix translates by (−1, 0, 0).
  expect_point_near(skeleton.inverse_bind_matrix(0)->translation(), Vector3d(-1, 0, 0));
  expect_point_near(skeleton.inverse_bind_matrix(1)->transform_point(Vector3d(3, 0, 0)), Vector3d(0, 0, 0));
  expect_point_near(origin_of(*skeleton.pose(), 1), Vector3d(3, 0, 0));
  const PosePtr rest = skeleton.rest_pose();
  ASSERT_EQ(rest->matrices.size(), 3u);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ((*rest->matrices[2])[i], RBTMatrix::identity_value()[i]);
  EXPECT_EQ(skeleton.animation("wave"), animation);
  EXPECT_EQ(test::message_of([&] { skeleton.animation("jump"); }), "There is no animation named jump");
}

TEST(SkeletonTest, ConfiguredBoneNeedsAMatrix) {
  EXPECT_EQ(test::message_of([] { ConfiguredBone(nullptr); }),
            "The absolute matrix of a configured bone must be non-null");
}

} // namespace
} // namespace korv
