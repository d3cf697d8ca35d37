/*
 * Tests the nav link classes: a WalkLink crossed at a single edge, step links that carry a point
 * on an entry edge to the same fraction of an exit edge, and the text round trip through
 * make_nav_link_loader_table and load_nav_link. Each link writes itself with output, and the
 * loaders must read that text back to the same line or throw a message naming the refused line.
 */
#include "engine/nav/nav_link.h"
#include "engine/nav/step_link.h"
#include "engine/nav/walk_link.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korv {
namespace {

using test::message_of;

// Compares each component within 1e-12 and prints the whole vector on failure, since positions
// such as edge midpoints are computed in floating point.
void expect_near(const Vector3d& actual, const Vector3d& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-12) << actual;
  EXPECT_NEAR(actual.y, expected.y, 1e-12) << actual;
  EXPECT_NEAR(actual.z, expected.z, 1e-12) << actual;
}

std::string text_of(const NavLink& link) {
  std::ostringstream out;
  link.output(out);
  return out.str();
}

TEST(NavLinkTest, WalkLinkPositionsAndTraversal) {
  // The edge runs from (1,0,0) to (1,2,0); both the source and destination positions are its
  // midpoint (1,1,0), and traversing leaves a point on the edge where it is and takes no time.
  const WalkLink link(3, 4, Vector3d(1, 0, 0), Vector3d(1, 2, 0));
  expect_near(link.source_position(), Vector3d(1, 1, 0));
  expect_near(link.dest_position(), Vector3d(1, 1, 0));
  expect_near(link.traverse(Vector3d(1, 0.5, 0), 0.7), Vector3d(1, 0.5, 0));
  EXPECT_EQ(link.traversal_time(5), 0);
  // A segment crossing the edge gives the crossing point, while one passing beyond the edge's end
  // at y 3 gives nothing.
  const std::optional<Vector3d> crossing = link.intersection(Vector3d(0, 0.5, 0), Vector3d(2, 0.5, 0));
  ASSERT_TRUE(crossing);
  expect_near(*crossing, Vector3d(1, 0.5, 0));
  EXPECT_FALSE(link.intersection(Vector3d(0, 3, 0), Vector3d(2, 3, 0)));
  EXPECT_EQ(text_of(link), "Walk 3 4 [ ( 1 0 0 ) ( 1 2 0 ) ]");
}

TEST(NavLinkTest, StepLinkArrivesAtTheSameFractionOfTheExitEdge) {
  // The entry edge runs y 0 to 1 and the exit edge y 0 to 2, so y 0.5, halfway along the entry,
  // lands halfway along the exit at (2.1, 1, 0.3); the ends map to the ends.
  const StepUpLink link(1, 2, Vector3d(2, 0, 0), Vector3d(2, 1, 0), Vector3d(2.1, 0, 0.3), Vector3d(2.1, 2, 0.3));
  expect_near(link.source_position(), Vector3d(2, 0.5, 0));
  expect_near(link.dest_position(), Vector3d(2.1, 1, 0.3));
  expect_near(link.traverse(Vector3d(2, 0, 0), 0), Vector3d(2.1, 0, 0.3));
  expect_near(link.traverse(Vector3d(2, 1, 0), 0), Vector3d(2.1, 2, 0.3));
  expect_near(link.traverse(Vector3d(2, 0.5, 0), 0), Vector3d(2.1, 1, 0.3));
  EXPECT_EQ(link.link_type(), "StepUp");
  EXPECT_EQ(text_of(link), "StepUp 1 2 [ ( 2 0 0 ) ( 2 1 0 ) ] [ ( 2.1 0 0.3 ) ( 2.1 2 0.3 ) ]");
  // This step down's entry edge has both ends at (2,0,0.3); its start still maps to the first end
  // of the exit edge.
  const StepDownLink down(2, 1, Vector3d(2, 0, 0.3), Vector3d(2, 0, 0.3), Vector3d(3, 0, 0), Vector3d(3, 1, 0));
  EXPECT_EQ(down.link_type(), "StepDown");
  expect_near(down.traverse(Vector3d(2, 0, 0.3), 0), Vector3d(3, 0, 0));
}

TEST(NavLinkTest, LinkLinesReadBack) {
  const auto loaders = make_nav_link_loader_table();
  for (const std::string line :
       {"Walk 3 4 [ ( 1 0 0 ) ( 1 2 0 ) ]", "StepUp 1 2 [ ( 2 0 0 ) ( 2 1 0 ) ] [ ( 2.1 0 0.3 ) ( 2.1 2 0.3 ) ]",
        "StepDown 0 7 [ ( 2 0 0 ) ( 2 1 0 ) ] [ ( 2.1 0 -0.3 ) ( 2.1 2 -0.3 ) ]"}) {
    EXPECT_EQ(text_of(*load_nav_link(loaders, line)), line);
  }
  // The bracket words are not compared, and blanks may be doubled.
  const std::shared_ptr<NavLink> link = load_nav_link(loaders, "Walk  5 6 x y 1 2 3 z w 4 5 6 v u");
  // Output writes canonical brackets and single blanks, so this loose line does not come back as
  // written.
  EXPECT_EQ(text_of(*link), "Walk 5 6 [ ( 1 2 3 ) ( 4 5 6 ) ]");
  EXPECT_EQ(link->source(), 5);
  EXPECT_EQ(link->destination(), 6);
  // The loader picked by type name builds the matching subclass, checked here by dynamic_cast.
  EXPECT_NE(dynamic_cast<StepDownLink*>(load_nav_link(loaders, "StepDown 0 7 [ ( 2 0 0 ) ( 2 1 0 ) ] [ ( 2.1 0 "
                                                               "-0.3 ) ( 2.1 2 -0.3 ) ]")
                                            .get()),
            nullptr);
}

TEST(NavLinkTest, LinkLineRefusals) {
  const auto loaders = make_nav_link_loader_table();
  // Type names match exactly and case-sensitively, the name being the text before the first blank,
  // so a leading blank gives an empty name; missing fields, unreadable numbers, an index too large
  // for an int and a step link lacking its second edge each refuse the whole line.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Walk", "Bad nav link: Walk"},
      {"", "Bad nav link: "},
      {"Run 0 1 [ ( 1 0 0 ) ( 1 2 0 ) ]", "Unknown nav link type: Run"},
      {"walk 0 1 [ ( 1 0 0 ) ( 1 2 0 ) ]", "Unknown nav link type: walk"},
      {" Walk 0 1 [ ( 1 0 0 ) ( 1 2 0 ) ]", "Unknown nav link type: "},
      // Values that do not read would give a link at the origin.
      {"Walk ", "Bad nav link: Walk "},
      {"Walk x 1 [ ( 1 0 0 ) ( 1 2 0 ) ]", "Bad nav link: Walk x 1 [ ( 1 0 0 ) ( 1 2 0 ) ]"},
      {"Walk 0 1 [ ( 1 0 y ) ( 1 2 0 ) ]", "Bad nav link: Walk 0 1 [ ( 1 0 y ) ( 1 2 0 ) ]"},
      {"Walk 0 1 [ ( 1 0 0 ) ( 1 2 0 )", "Bad nav link: Walk 0 1 [ ( 1 0 0 ) ( 1 2 0 )"},
      {"StepUp 1 2 [ ( 2 0 0 ) ( 2 1 0 ) ]", "Bad nav link: StepUp 1 2 [ ( 2 0 0 ) ( 2 1 0 ) ]"},
      {"Walk 99999999999 1 [ ( 1 0 0 ) ( 1 2 0 ) ]", "Bad nav link: Walk 99999999999 1 [ ( 1 0 0 ) ( 1 2 0 ) ]"},
  };
  for (const auto& [line, message] : cases)
    EXPECT_EQ(message_of([&] { load_nav_link(loaders, line); }), message);
}

} // namespace
} // namespace korv
