#include "engine/trees/transition.h"

#include "tests/engine/trees/tree_sections.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korv {
namespace {

using test::message_of;

using test::kTwoWalls;
using test::read_onion_tree;

TEST(FindFirstTransitionTest, Segments) {
  const std::shared_ptr<OnionTree> tree = read_onion_tree(kTwoWalls);
  const std::shared_ptr<Plane> wallAt0 = tree->nodes()[3]->as_branch()->splitter();
  const std::shared_ptr<Plane> wallAt2 = tree->nodes()[4]->as_branch()->splitter();
  struct Case {
    int map;
    Vector3d from, to;
    int kind;
    double x;
    std::shared_ptr<Plane> plane;
  };
  const std::vector<Case> cases = {
      {0, {0.5, 0, 0}, {1.5, 1, 1}, RESULT_EMPTY, 0, nullptr},
      {0, {-3, 0, 0}, {-1, 0, 0}, RESULT_SOLID, 0, nullptr},
      {0, {3, 0, 0}, {5, 0, 0}, RESULT_SOLID, 0, nullptr},
      {1, {-3, 0, 0}, {5, 0, 0}, RESULT_EMPTY, 0, nullptr},
      {0, {1, 0, 0}, {-1, 0, 0}, TRANSITION_EMPTY_TO_SOLID, 0, wallAt0},
      {0, {-1, 0, 0}, {1, 0, 0}, TRANSITION_SOLID_TO_EMPTY, 0, wallAt0},
      {0, {1, 0, 0}, {3, 0, 0}, TRANSITION_EMPTY_TO_SOLID, 2, wallAt2},
      {0, {3, 0, 0}, {1, 0, 0}, TRANSITION_SOLID_TO_EMPTY, 2, wallAt2},
      // Through both walls: the crossing nearer to the source.
      {0, {-1, 0, 0}, {3, 0, 0}, TRANSITION_SOLID_TO_EMPTY, 0, wallAt0},
      {0, {3, 0, 0}, {-1, 0, 0}, TRANSITION_SOLID_TO_EMPTY, 2, wallAt2},
      // Ending on a wall (within 0.001) keeps the segment on the side it comes from; starting on it
      // puts the start on the wall's front side.
      {0, {1, 0, 0}, {1.9995, 0, 0}, RESULT_EMPTY, 0, nullptr},
      {0, {1.9995, 0, 0}, {3, 0, 0}, RESULT_SOLID, 0, nullptr},
      {0, {1.9995, 0, 0}, {1, 0, 0}, RESULT_EMPTY, 0, nullptr},
  };
  for (const Case& c : cases) {
    const Transition t = find_first_transition(c.map, c.from, c.to, tree);
    EXPECT_EQ(t.kind, c.kind) << c.from << c.to;
    EXPECT_EQ(t.plane, c.plane) << c.from << c.to;
    if (c.plane) {
      ASSERT_TRUE(t.location) << c.from << c.to;
      EXPECT_NEAR(t.location->x, c.x, 1e-12);
    } else {
      EXPECT_FALSE(t.location);
    }
  }
}

TEST(FindFirstTransitionTest, MapOutsideTheTree) {
  const std::shared_ptr<OnionTree> tree = read_onion_tree(kTwoWalls);
  for (const int map : {-1, 2}) {
    EXPECT_EQ(message_of([&] { find_first_transition(map, Vector3d(), Vector3d(1, 0, 0), tree); }),
              "The onion tree does not contain a map with index " + std::to_string(map));
  }
}

// A segment in the plane z = 0 is tested on both sides of it: in front the wall stands at x =
// leftWall, behind at x = rightWall, each solid or empty beyond it as the descriptors say.
TEST(FindFirstTransitionTest, CoplanarSegments) {
  struct Case {
    double leftWall;
    std::string leftBeyond, leftBefore;
    double rightWall;
    std::string rightBeyond, rightBefore;
    int kind;
    double x;
    bool fromRight;
  };
  const std::vector<Case> cases = {
      // Same kind of transition on both sides: the nearer wins, a tie goes to the right.
      {1, "1", "0", 2, "1", "0", TRANSITION_EMPTY_TO_SOLID, 1, false},
      {2, "1", "0", 1, "1", "0", TRANSITION_EMPTY_TO_SOLID, 1, true},
      {1, "1", "0", 1, "1", "0", TRANSITION_EMPTY_TO_SOLID, 1, true},
      {1, "0", "1", 2, "0", "1", TRANSITION_SOLID_TO_EMPTY, 1, false},
      // Different kinds: a transition beats a whole result, left first.
      {1, "1", "0", 1, "0", "0", TRANSITION_EMPTY_TO_SOLID, 1, false},
      {1, "0", "0", 2, "0", "1", TRANSITION_SOLID_TO_EMPTY, 2, true},
      {1, "1", "0", 2, "0", "1", TRANSITION_EMPTY_TO_SOLID, 1, false},
      // Whole results: empty and solid give empty, equal kinds give that kind.
      {1, "0", "0", 1, "1", "1", RESULT_EMPTY, 0, false},
      {1, "1", "1", 1, "0", "0", RESULT_EMPTY, 0, false},
      {1, "1", "1", 1, "1", "1", RESULT_SOLID, 0, false},
  };
  for (const Case& c : cases) {
    std::ostringstream body;
    body << "1\n7\n"
         << "0 ( " << c.leftBeyond << " ) 2 0 [ ]\n"
         << "1 ( " << c.leftBefore << " ) 2 0 [ ]\n"
         << "2 B 0 1 6 ( 1 0 0 " << c.leftWall << " )\n"
         << "3 ( " << c.rightBeyond << " ) 5 0 [ ]\n"
         << "4 ( " << c.rightBefore << " ) 5 0 [ ]\n"
         << "5 B 3 4 6 ( 1 0 0 " << c.rightWall << " )\n"
         << "6 B 2 5 -1 ( 0 0 1 0 )\n";
    const std::shared_ptr<OnionTree> tree = read_onion_tree(body.str());
    const Transition t = find_first_transition(0, Vector3d(0, 0, 0.0005), Vector3d(3, 0, -0.0005), tree);
    EXPECT_EQ(t.kind, c.kind) << body.str();
    if (c.kind >= TRANSITION_EMPTY_TO_SOLID) {
      ASSERT_TRUE(t.location);
      EXPECT_NEAR(t.location->x, c.x, 1e-12);
      EXPECT_EQ(t.plane, tree->nodes()[c.fromRight ? 5 : 2]->as_branch()->splitter()) << body.str();
    } else {
      EXPECT_FALSE(t.location);
      EXPECT_FALSE(t.plane);
    }
  }
}

} // namespace
} // namespace korv
