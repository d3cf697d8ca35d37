/*
 * Drives Animation, interpolate_poses and AnimationController with a one-bone skeleton whose poses
 * differ only by an x translation, so each pose reads back as one number through x_of.
 * controller() sets the skeleton and then resets. playing() also starts an animation and spends 50
 * ms so its opening blend is done. The tests cover which lengths are accepted, keyframe choice per
 * millisecond with wrapping, and blends that advance with elapsed time. They also cover changes of
 * animation during a blend, per-bone configurations, and the errors for a missing skeleton or
 * pose.
 */
#include "game/animation/animation_controller.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korv {
namespace {

const Vector3d Z_AXIS(0, 0, 1);

// A one-bone pose moved by (x, 0, 0): keyframes and blends are told apart by their translation.
PosePtr moved(double x) {
  auto pose = std::make_shared<Pose>();
  pose->matrices.push_back(RBTMatrix::from_axis_angle_translation(Z_AXIS, 0, Vector3d(x, 0, 0)));
  return pose;
}

// Element 3 of the first bone's matrix holds the x translation that moved() sets.
double x_of(const PosePtr& pose) { return (*pose->matrices[0])[3]; }

// Keyframe k of "walk" is moved by 10 + k; "wave" has one keyframe moved by 100; "blink" is
// shorter than a millisecond, "still" lasts 0 seconds and "back" a negative time.
SkeletonPtr skeleton() {
  auto hierarchy =
      std::make_shared<BoneHierarchy>(std::vector<BonePtr>{std::make_shared<Bone>("root", Vector3d(), Z_AXIS, 0)});
  std::vector<PosePtr> walk;
  for (int k = 0; k < 5; ++k)
    walk.push_back(moved(10 + k));
  return std::make_shared<Skeleton>(
      hierarchy, std::map<std::string, AnimationPtr>{
                     {"walk", std::make_shared<Animation>(1.0, walk)},
                     {"wave", std::make_shared<Animation>(2.0, std::vector<PosePtr>{moved(100)})},
                     {"blink", std::make_shared<Animation>(0.0005, std::vector<PosePtr>{moved(20), moved(21)})},
                     {"still", std::make_shared<Animation>(0.0, std::vector<PosePtr>{moved(20), moved(21)})},
                     {"back", std::make_shared<Animation>(-3.0, std::vector<PosePtr>{moved(20), moved(21)})}});
}

AnimationController controller() {
  AnimationController c;
  c.set_skeleton(skeleton());
  // reset gives the controller its pose; configured_pose throws "reset it first" without it. After
  // reset the controller rests, showing x = 0.
  c.reset();
  return c;
}

// Plays the animation after completing its blend.
AnimationController playing(const std::string& name) {
  AnimationController c = controller();
  c.set_animation(name);
  // Blends advance 0.02 per millisecond (16 ms gives 0.32 below), so 50 ms brings the fraction
  // past 1 and the blend ends.
  c.update(50);
  EXPECT_EQ(c.state(), AnimationController::STATE_PLAYING);
  return c;
}

TEST(AnimationTest, RefusedAnimations) {
  const std::vector<PosePtr> one{moved(0)};
  struct Case {
    double length;
    std::vector<PosePtr> keyframes;
    std::string message;
  };
  const std::string lengthRule = ": it must be finite and its milliseconds must fit an int";
  // The bounds sit at the int range in milliseconds. 2147483.647 s is 2147483647 ms and is
  // accepted; 2147483.648 s is one more and refused. On the negative side the bound falls between
  // -2147483.6485 and -2147483.649. The length is printed with six significant digits.
  const std::vector<Case> cases = {
      {1.0, {}, "An animation must have at least one keyframe"},
      {0.0, {}, "An animation must have at least one keyframe"},
      {std::numeric_limits<double>::infinity(), one, "Invalid animation length inf" + lengthRule},
      {-std::numeric_limits<double>::infinity(), one, "Invalid animation length -inf" + lengthRule},
      {std::nan(""), one, "Invalid animation length nan" + lengthRule},
      {2147483.648, one, "Invalid animation length 2.14748e+06" + lengthRule},
      {-2147483.649, one, "Invalid animation length -2.14748e+06" + lengthRule},
      {1e300, one, "Invalid animation length 1e+300" + lengthRule},
      {2147483.647, one, "no exception"},
      {-2147483.6485, one, "no exception"},
      {0.0001, one, "no exception"},
      // Lengths of 0 or less hold keyframe 0.
      {0.0, one, "no exception"},
      {-2.0, one, "no exception"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(test::message_of([&] { Animation(c.length, c.keyframes); }), c.message) << c.length;
  }
}

TEST(AnimationTest, KeyframeIndices) {
  // Keyframe 1 is null, and asking for it gives the same "Invalid keyframe" error as an
  // out-of-range index.
  const Animation animation(1.0, {moved(0), nullptr});
  EXPECT_EQ(x_of(animation.keyframe(0)), 0);
  for (const auto& [index, message] : std::vector<std::pair<int, std::string>>{
           {-1, "Invalid keyframe -1"}, {2, "Invalid keyframe 2"}, {1, "Invalid keyframe 1"}}) {
    EXPECT_EQ(test::message_of([&] { animation.keyframe(index); }), message);
  }
}

TEST(AnimationTest, InterpolatePosesGoesFromTheFirstToTheSecond) {
  auto from = std::make_shared<Pose>(Pose{{RBTMatrix::identity()}});
  auto to = std::make_shared<Pose>(
      Pose{{RBTMatrix::from_axis_angle_translation(Z_AXIS, 3.141592653589793 / 2, Vector3d(8, 0, 0))}});
  // The translation moves linearly: at 0.25 the way from 0 to 8 it is 2. The rotation angle is
  // interpolated too, which element 4 shows.
  const PosePtr start = interpolate_poses(*from, *to, 0);
  const PosePtr quarter = interpolate_poses(*from, *to, 0.25);
  const PosePtr end = interpolate_poses(*from, *to, 1);
  EXPECT_NEAR(x_of(start), 0, 1e-12);
  EXPECT_NEAR(x_of(quarter), 2, 1e-12);
  EXPECT_NEAR(x_of(end), 8, 1e-12);
  // A quarter of the way round a quarter turn: the rotation's sine is sin(π/8).
  EXPECT_NEAR((*quarter->matrices[0])[4], std::sin(3.141592653589793 / 8), 1e-12);
  EXPECT_NEAR((*end->matrices[0])[4], 1, 1e-12);
  // The poses must have equal bone counts; an empty pose against a one-bone pose is refused.
  EXPECT_EQ(test::message_of([&] { interpolate_poses(*to, Pose{}, 0.5); }), "Cannot blend poses of different sizes");
}

TEST(AnimationControllerTest, KeyframeChoicePerMillisecond) {
  // One second, five keyframes: 0 only at time 0, then a quarter second each, wrapping at 1000.
  AnimationController c = playing("walk");
  // An update of 0 ms straight after the blend keeps the time at 0, which shows keyframe 0.
  c.update(0);
  EXPECT_EQ(x_of(c.pose()), 10);
  for (int time = 1; time <= 2000; ++time) {
    c.update(1);
    const int wrapped = time % 1000;
    // For example, time 250 gives (249) / 250 + 1 = 1, and time 251 gives 2. Time 1000 wraps to 0
    // and shows keyframe 0 again.
    const int expected = wrapped == 0 ? 0 : (wrapped - 1) / 250 + 1;
    ASSERT_EQ(c.time(), wrapped);
    ASSERT_EQ(x_of(c.pose()), 10 + expected) << "time " << time;
  }
  // After the loop the time is 0 (2000 wraps). 2750 ms more gives 750, which is keyframe (749) /
  // 250 + 1 = 3, so x = 13.
  c.update(2750);
  EXPECT_EQ(c.time(), 750);
  EXPECT_EQ(x_of(c.pose()), 13);
}

TEST(AnimationControllerTest, ShortAndSingleKeyframeAnimations) {
  // Under a millisecond, 0 or negative: the time stays 0 and keyframe 0 is shown.
  for (const std::string name : {"blink", "still", "back"}) {
    SCOPED_TRACE(name);
    AnimationController held = playing(name);
    for (int ms : {1, 7, 1000, 5000}) {
      held.update(ms);
      EXPECT_EQ(held.time(), 0);
      EXPECT_EQ(x_of(held.pose()), 20);
    }
  }
  // With a single keyframe, every time shows that one keyframe.
  AnimationController wave = playing("wave");
  for (int ms : {0, 1, 999, 1500}) {
    wave.update(ms);
    EXPECT_EQ(x_of(wave.pose()), 100);
  }
}

TEST(AnimationControllerTest, BlendFractionsOfSixteenMillisecondSteps) {
  struct Case {
    std::string target;
    double targetX;
    int endState;
  };
  for (const Case& c : std::vector<Case>{{"walk", 10, AnimationController::STATE_PLAYING},
                                         {"<rest>", 0, AnimationController::STATE_REST}}) {
    SCOPED_TRACE(c.target);
    // Start from walk's keyframe 4 (x = 14), shown at 900 ms.
    AnimationController a = playing(c.target == "walk" ? "wave" : "walk");
    a.update(900);
    // The start is read from the pose, so the expected values hold whichever animation played
    // first. Wave shows 100; walk at 900 ms is keyframe (899) / 250 + 1 = 4, so x = 14.
    const double startX = x_of(a.pose());
    a.set_animation(c.target);
    EXPECT_EQ(a.state(), AnimationController::STATE_BLENDING);
    for (double fraction : {0.32, 0.64, 0.96}) {
      // 16, 32 and 48 ms give fractions 0.32, 0.64 and 0.96. The fourth step, at 64 ms, would
      // reach 1.28 and ends the blend.
      a.update(16);
      EXPECT_NEAR(x_of(a.pose()), startX + fraction * (c.targetX - startX), 1e-9);
      EXPECT_EQ(a.state(), AnimationController::STATE_BLENDING);
    }
    a.update(16);
    // Exact equality: once the blend ends, the target pose itself is shown. For walk that is
    // keyframe 0 at time 0 (x 10); for "<rest>" it is x 0.
    EXPECT_EQ(x_of(a.pose()), c.targetX);
    EXPECT_EQ(a.state(), c.endState);
    // The milliseconds of the completing update are dropped.
    EXPECT_EQ(a.time(), 0);
    EXPECT_FALSE(a.blend_start());
  }
}

TEST(AnimationControllerTest, ChangesOfAnimation) {
  AnimationController c = controller();
  EXPECT_EQ(c.animation_name(), "<rest>");
  EXPECT_EQ(c.state(), AnimationController::STATE_REST);
  c.update(100);
  // Before any animation is chosen, updates show the rest pose at x = 0.
  EXPECT_EQ(x_of(c.pose()), 0);
  // Asking for a missing animation while at rest changes nothing.
  c.set_animation("fly");
  EXPECT_EQ(c.state(), AnimationController::STATE_REST);

  // The whole controller is replaced by a fresh one playing walk.
  c = playing("walk");
  c.update(300);
  // Asking again for the playing animation does not restart it.
  c.set_animation("walk");
  EXPECT_EQ(c.state(), AnimationController::STATE_PLAYING);
  EXPECT_EQ(c.time(), 300);
  // A missing name blends to the rest pose.
  c.set_animation("fly");
  EXPECT_EQ(c.animation_name(), "<rest>");
  EXPECT_EQ(c.state(), AnimationController::STATE_BLENDING);
  // The blend starts from the pose shown when the change was asked for. Walk at 300 ms is keyframe
  // (299) / 250 + 1 = 2, so x = 12.
  EXPECT_EQ(x_of(c.blend_start()), 12);
}

TEST(AnimationControllerTest, ChangeDuringABlendRestartsFromTheSameStart) {
  AnimationController c = playing("walk");
  c.update(250); // keyframe 1, x = 11
  c.set_animation("wave");
  // 25 ms at 0.02 per millisecond is halfway, so the pose is 11 + 0.5 × 89 = 55.5.
  c.update(25);
  EXPECT_NEAR(x_of(c.pose()), 11 + 0.5 * (100 - 11), 1e-9);
  c.set_animation("<rest>");
  // A new target restarts the blend time, but blend_start stays at the original 11, not the 55.5
  // on screen.
  EXPECT_EQ(c.time(), 0);
  EXPECT_EQ(x_of(c.blend_start()), 11);
  c.update(10);
  // 10 ms is a fraction of 0.2 toward the rest pose's 0, so the pose is 11 × 0.8 = 8.8.
  EXPECT_NEAR(x_of(c.pose()), 11 * 0.8, 1e-9);
}

TEST(AnimationControllerTest, ResetKeepsBoneConfigurationsAndConfiguredPoseUsesThem) {
  AnimationController c = playing("walk");
  c.set_bone_configuration("root", {Z_AXIS, 3.141592653589793});
  // A second configuration for the same bone replaces the first. Only the quarter turn applies,
  // and element 4 reads sin(π/2) = 1.
  c.set_bone_configuration("root", {Z_AXIS, 3.141592653589793 / 2});
  // reset returns to rest and clears the blend, but keeps the bone configurations.
  c.reset();
  EXPECT_EQ(c.state(), AnimationController::STATE_REST);
  EXPECT_FALSE(c.blend_start());
  const ConfiguredPosePtr turned = c.configured_pose(*c.skeleton());
  EXPECT_NEAR((*turned->bone(0)->absolute())[4], 1, 1e-12);
  c.clear_bone_configurations();
  // With no configurations left, the bone has no turn and element 4 is 0.
  EXPECT_NEAR((*c.configured_pose(*c.skeleton())->bone(0)->absolute())[4], 0, 1e-12);
}

TEST(AnimationControllerTest, NeedsASkeletonAndAPose) {
  AnimationController c;
  // Without set_skeleton, update fails. configured_pose also needs the pose that reset creates.
  EXPECT_EQ(test::message_of([&] { c.update(16); }), "The animation controller has no skeleton");
  EXPECT_EQ(test::message_of([&] { c.configured_pose(*skeleton()); }),
            "The animation controller has no pose: reset it first");
}

} // namespace
} // namespace korv
