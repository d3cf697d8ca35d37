#include "engine/nav/step_link.h"
#include "engine/nav/walk_link.h"
#include "tests/support/message_of.h"
#include "tools/navbuild/nav_mesh_generator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korv {
namespace {

using test::message_of;

// A walkable polygon through the given corners (counter-clockwise seen from above).
std::shared_ptr<CollisionPolygon> polygon(const std::vector<Vector3d>& corners, int map = 0, bool walkable = true) {
  return std::make_shared<CollisionPolygon>(corners, ColPolyAuxData(map, walkable));
}

// The flat square [x0, x1] × [y0, y1] at height z.
std::shared_ptr<CollisionPolygon> square(double x0, double y0, double x1, double y1, double z, int map = 0,
                                         bool walkable = true) {
  return polygon({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, map, walkable);
}

// A link's kind word and its source and destination, as in a link line.
std::string describe(const NavLink& link) {
  std::string kind = "Walk";
  if (const auto* step = dynamic_cast<const StepLink*>(&link)) kind = step->link_type();
  return kind + " " + std::to_string(link.source()) + " " + std::to_string(link.destination());
}

std::vector<std::string> describe_links(const NavMesh& mesh) {
  std::vector<std::string> result;
  for (const auto& link : mesh.links())
    result.push_back(describe(*link));
  return result;
}

void expect_point(const Vector3d& actual, const Vector3d& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

TEST(IntervalTest, EmptinessEndsAndIntersection) {
  EXPECT_TRUE(Interval(1, 1.000999).empty());
  EXPECT_FALSE(Interval(1, 1.002).empty());
  EXPECT_TRUE(Interval(2, 1).empty());
  const Interval empty = Interval::empty_interval();
  EXPECT_EQ(message_of([&] { return empty.low(); }), "The interval is empty and thus has no low end");
  EXPECT_EQ(message_of([&] { return empty.high(); }), "The interval is empty and thus has no high end");

  const Interval both = Interval(0, 2).intersect(Interval(1, 3));
  EXPECT_EQ(both.low(), 1);
  EXPECT_EQ(both.high(), 2);
  EXPECT_TRUE(Interval(0, 1).intersect(Interval(1.0005, 3)).empty());
  EXPECT_TRUE(Interval(0, 1).intersect(Interval(0.9995, 3)).empty());
  EXPECT_TRUE(Interval(0, 5).intersect(Interval(3, 3)).empty());
}

TEST(NavMeshGeneratorTest, LinksBetweenTwoSquares) {
  // Square A is [0, 1]² at height hA, square B beside it is [1, 2] × [0, 1] at height 0; the
  // maximum step is 0.5.
  struct Case {
    double heightA;
    std::vector<std::string> links;
  };
  const std::vector<Case> cases = {
      {0, {"Walk 0 1", "Walk 1 0"}},         {1e-11, {"Walk 0 1", "Walk 1 0"}},
      {0.3, {"StepDown 0 1", "StepUp 1 0"}}, {-0.3, {"StepUp 0 1", "StepDown 1 0"}},
      {0.5, {"StepDown 0 1", "StepUp 1 0"}}, {0.6, {}},
  };
  for (const Case& c : cases) {
    NavMeshGenerator generator({square(0, 0, 1, 1, c.heightA), square(1, 0, 2, 1, 0)}, 0.5);
    const auto mesh = generator.generate_mesh();
    EXPECT_EQ(describe_links(*mesh), c.links) << c.heightA;
    if (c.links.empty()) continue;

    // The pair runs along the whole shared edge, entry edge on the source's side.
    const auto* first = dynamic_cast<const StepLink*>(mesh->links()[0].get());
    if (first) {
      const auto& back = dynamic_cast<const StepLink&>(*mesh->links()[1]);
      EXPECT_NEAR(first->p1().z, c.heightA, 1e-9);
      EXPECT_NEAR(first->p3().z, 0, 1e-9);
      expect_point(back.p1(), first->p3());
      expect_point(back.p2(), first->p4());
      expect_point(back.p3(), first->p1());
      expect_point(back.p4(), first->p2());
      EXPECT_NEAR(std::min(first->p1().y, first->p2().y), 0, 1e-9);
      EXPECT_NEAR(std::max(first->p1().y, first->p2().y), 1, 1e-9);
    } else {
      const auto& there = dynamic_cast<const WalkLink&>(*mesh->links()[0]);
      const auto& back = dynamic_cast<const WalkLink&>(*mesh->links()[1]);
      expect_point(there.p1(), back.p1());
      expect_point(there.p2(), back.p2());
      EXPECT_NEAR(there.p1().x, 1, 1e-9);
      EXPECT_NEAR(std::fabs(there.p1().y - there.p2().y), 1, 1e-9);
    }
  }
}

TEST(NavMeshGeneratorTest, InAndOutLinksAndCollisionPolygons) {
  // A wall polygon (not walkable) first, then three squares in a row.
  NavMeshGenerator generator(
      {square(0, 0, 1, 1, 5, 0, false), square(0, 0, 1, 1, 0), square(1, 0, 2, 1, 0), square(2, 0, 3, 1, 0)}, 0.5);
  const auto mesh = generator.generate_mesh();
  EXPECT_EQ(generator.generate_mesh(), mesh);
  ASSERT_EQ(mesh->polygons().size(), 3u);
  ASSERT_EQ(mesh->links().size(), 4u);
  for (std::size_t k = 0; k < 3; ++k) {
    const NavPolygon& p = *mesh->polygons()[k];
    EXPECT_EQ(p.collision_polygon(), static_cast<int>(k) + 1);
    for (const int link : p.out_links())
      EXPECT_EQ(mesh->links()[link]->source(), static_cast<int>(k));
    for (const int link : p.in_links())
      EXPECT_EQ(mesh->links()[link]->destination(), static_cast<int>(k));
  }
  EXPECT_EQ(mesh->polygons()[0]->out_links().size(), 1u);
  EXPECT_EQ(mesh->polygons()[1]->out_links().size(), 2u);
  EXPECT_EQ(mesh->polygons()[1]->in_links().size(), 2u);
}

TEST(NavMeshGeneratorTest, PolygonsThatAreNeverLinked) {
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<CollisionPolygon>> polygons;
  };
  const std::vector<Case> cases = {
      {"touching over less than 0.001", {square(0, 0, 1, 1, 0), square(1, 0.9995, 2, 2, 0)}},
      {"different maps", {square(0, 0, 1, 1, 0, 0), square(1, 0, 2, 1, 0, 1)}},
      {"one not walkable", {square(0, 0, 1, 1, 0), square(1, 0, 2, 1, 0, 0, false)}},
      {"apart", {square(0, 0, 1, 1, 0), square(1.01, 0, 2, 1, 0)}},
  };
  for (const Case& c : cases) {
    NavMeshGenerator generator(c.polygons, 0.5);
    EXPECT_TRUE(generator.generate_mesh()->links().empty()) << c.what;
  }
}

TEST(NavMeshGeneratorTest, CrossingSlopesGiveADownPairAndAnUpPair) {
  // Along the wall x = 1, A's edge rises as z = y and B's falls as z = 1 - y: they cross at y = 0.5.
  // With steps of at most 0.5, B is lower than A for y in [0.5, 0.75] and higher for [0.25, 0.5].
  NavMeshGenerator generator(
      {polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}), polygon({{1, 0, 1}, {2, 0, 1}, {2, 1, 0}, {1, 1, 0}})},
      0.5);
  const auto mesh = generator.generate_mesh();
  ASSERT_EQ(describe_links(*mesh),
            (std::vector<std::string>{"StepDown 0 1", "StepUp 1 0", "StepUp 0 1", "StepDown 1 0"}));

  struct Expected {
    double yLow, yHigh;
  };
  const std::vector<Expected> expected = {{0.5, 0.75}, {0.5, 0.75}, {0.25, 0.5}, {0.25, 0.5}};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& link = dynamic_cast<const StepLink&>(*mesh->links()[i]);
    const bool fromA = link.source() == 0;
    // Entry on the source's edge and exit on the destination's, over the same stretch of wall.
    for (const auto& [entry, exit] : {std::pair{link.p1(), link.p3()}, std::pair{link.p2(), link.p4()}}) {
      EXPECT_NEAR(entry.y, exit.y, 1e-9);
      EXPECT_NEAR(entry.x, 1, 1e-9);
      EXPECT_NEAR(entry.z, fromA ? entry.y : 1 - entry.y, 1e-9);
      EXPECT_NEAR(exit.z, fromA ? 1 - exit.y : exit.y, 1e-9);
    }
    EXPECT_NEAR(std::min(link.p1().y, link.p2().y), expected[i].yLow, 1e-9) << i;
    EXPECT_NEAR(std::max(link.p1().y, link.p2().y), expected[i].yHigh, 1e-9) << i;
  }
}

TEST(NavMeshGeneratorTest, LinkSegmentsRunFromLowToHighS) {
  // Parallel edges over s in [0, 2], edge 2 higher by 0.2: step-up parts on edge 1 and edge 2.
  const LinkSegments up =
      NavMeshGenerator::calculate_link_segments({{2, 1}, {0, 1}}, {{0, 1.2}, {2, 1.2}}, Interval(0, 2), 0.5);
  ASSERT_TRUE(up.stepUp1 && up.stepDown2);
  EXPECT_FALSE(up.stepDown1 || up.stepUp2 || up.walk);
  EXPECT_EQ(up.stepUp1->e1.x, 0);
  EXPECT_EQ(up.stepUp1->e2.x, 2);
  EXPECT_NEAR(up.stepUp1->e1.y, 1, 1e-12);
  EXPECT_NEAR(up.stepDown2->e2.y, 1.2, 1e-12);
}

TEST(NavMeshGeneratorTest, EdgePlaneFrame) {
  const EdgePlaneFrame frame = NavMeshGenerator::make_edge_plane_frame(Plane(1, 0, 0, 3));
  expect_point(frame.origin, {3, 0, 0});
  expect_point(frame.v, {0, 0, 1});
  EXPECT_NEAR(frame.u * frame.normal, 0, 1e-12);
  EXPECT_NEAR(frame.u.length(), 1, 1e-12);
  const Vector2d p = frame.to_2d({3, 2, 5});
  EXPECT_NEAR(p.y, 5, 1e-12);
  expect_point(frame.to_3d(p), {3, 2, 5});
}

TEST(NavMeshGeneratorTest, VerticalEdgeInAWalkablePolygon) {
  const std::string message = "Bad input to the navigation mesh generator: one of the polygons was vertical";
  NavMeshGenerator walkable({polygon({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}})}, 0.5);
  EXPECT_EQ(message_of([&] { walkable.generate_mesh(); }), message);
  // Polygons that are not walkable are never looked at.
  NavMeshGenerator wall({polygon({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, 0, false)}, 0.5);
  EXPECT_TRUE(wall.generate_mesh()->polygons().empty());
}

} // namespace
} // namespace korv
