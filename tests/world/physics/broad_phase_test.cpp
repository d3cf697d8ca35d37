#include "world/physics/broad_phase.h"

#include "tests/support/expect_near.h"
#include "tests/support/message_of.h"
#include "tests/world/physics/physics_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::expect_near;
using test::make_body;
using test::make_bounds_manager;
using test::message_of;

std::string text(const std::set<GridCell>& cells) {
  std::ostringstream os;
  for (const GridCell& c : cells)
    os << '(' << c.x << ' ' << c.y << ' ' << c.z << ')';
  return os.str();
}

// The ids of the reported pairs, "first-second" in the reported order.
std::vector<std::string> pair_ids(const BroadPhase& broadPhase) {
  std::vector<std::string> ids;
  for (const auto& [first, second] : broadPhase.pairs()) {
    ids.push_back(std::to_string(first->physics_id()) + "-" + std::to_string(second->physics_id()));
  }
  return ids;
}

// Inserts the bodies with physics ids in their order.
BroadPhase broad_phase_of(const std::vector<std::shared_ptr<NormalPhysicsObject>>& bodies) {
  BroadPhase broadPhase(make_bounds_manager(), 0.1, 51.2);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    bodies[i]->set_physics_id(static_cast<int>(i));
    broadPhase.insert(bodies[i]);
  }
  return broadPhase;
}

std::shared_ptr<NormalPhysicsObject> moving_body(const std::string& group, const Vector3d& from, const Vector3d& to) {
  auto body = make_body(group, to);
  body->set_previous_position(from);
  return body;
}

TEST(BroadPhaseTest, LevelsDoubleFromTheMinimumThenOneForEverythingElse) {
  const BroadPhase broadPhase(make_bounds_manager(), 0.1, 51.2);
  const std::vector<double> sizes = broadPhase.cell_sizes();
  ASSERT_EQ(sizes.size(), 11u);
  for (int i = 0; i < 10; ++i)
    EXPECT_DOUBLE_EQ(sizes[i], 0.1 * (1 << i));
  EXPECT_EQ(sizes[10], std::numeric_limits<double>::max());
}

TEST(BroadPhaseTest, CellsOverlappingBoxes) {
  struct Case {
    double size;
    Vector3d maximum, minimum;
    std::string cells;
  };
  const std::vector<Case> cases = {
      {1, {0.5, 0.5, 0.5}, {0.25, 0.25, 0.25}, "(0 0 0)"},
      {1, {1.5, 0.5, -0.5}, {0.5, 0.25, -0.75}, "(0 0 -1)(1 0 -1)"},
      // A maximum on a cell boundary reaches into the next cell.
      {2, {2, 1, 1}, {-1, 0, 0}, "(-1 0 0)(0 0 0)(1 0 0)"},
      // Far from the origin the indices outgrow 32 bits.
      {0.5, {2e12, 1, 1}, {2e12, 1, 1}, "(4000000000000 2 2)"},
      {0.5, {-2e12, 1, 1}, {-2e12, 1, 1}, "(-4000000000000 2 2)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(cells_overlapping_box(c.size, c.maximum, c.minimum)), c.cells) << c.cells;
  }
}

TEST(BroadPhaseTest, CoarseningHalvesDownward) {
  const std::set<GridCell> cells = {{0, 1, -1}, {1, 0, -2}, {-3, 5, 4000000000001}};
  EXPECT_EQ(text(coarsen_cells(cells)), "(-2 2 2000000000000)(0 0 -1)");
}

TEST(BroadPhaseTest, SweptBoxesAndTheirOverlap) {
  auto body = moving_body("cube", {2, -1, 0}, {0, 1, 0.25});
  const SweptBox box = swept_box(*body, Vector3d(0.5, 0.5, 0.5));
  expect_near(box.minimum, Vector3d(-0.5, -1.5, -0.5), "minimum");
  expect_near(box.maximum, Vector3d(2.5, 1.5, 0.75), "maximum");
  // Never integrated: the position is both ends.
  const SweptBox still = swept_box(*make_body("cube", {1, 1, 1}), Vector3d(0.5, 0.25, 0));
  expect_near(still.minimum, Vector3d(0.5, 0.75, 1), "still minimum");
  expect_near(still.maximum, Vector3d(1.5, 1.25, 1), "still maximum");

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const SweptBox unit{{0, 0, 0}, {1, 1, 1}};
  struct Case {
    std::string name;
    SweptBox other;
    bool overlap;
  };
  const std::vector<Case> cases = {
      {"inside", {{0.2, 0.2, 0.2}, {0.5, 0.5, 0.5}}, true},   {"touching a face", {{1, 0, 0}, {2, 1, 1}}, true},
      {"touching a corner", {{-1, -1, -1}, {0, 0, 0}}, true}, {"apart on x", {{1.001, 0, 0}, {2, 1, 1}}, false},
      {"apart on y", {{0, -2, 0}, {1, -0.001, 1}}, false},    {"apart on z", {{0, 0, 1.5}, {1, 1, 2}}, false},
      {"not a number", {{nan, 0, 0}, {nan, 1, 1}}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boxes_overlap(unit, c.other), c.overlap) << c.name;
    EXPECT_EQ(boxes_overlap(c.other, unit), c.overlap) << c.name;
  }
}

TEST(BroadPhaseTest, Pairs) {
  struct Case {
    std::string name;
    std::vector<std::shared_ptr<NormalPhysicsObject>> bodies;
    std::vector<std::string> pairs;
  };
  const std::vector<Case> cases = {
      // Unit spheres at rest 0.5 apart have extent 2, so home level 3.2: they pair only when they
      // share a cell there, though they do not touch.
      {"sharing a cell", {make_body("unit", {0.5, 0, 0}), make_body("unit", {3, 0, 0})}, {"0-1"}},
      {"neighbouring cells", {make_body("unit", {2, 0, 0}), make_body("unit", {4.5, 0, 0})}, {}},
      // Points are filed at level 0.1 and meet nothing in the next cell.
      {"points in one cell", {make_body("dot", {0.12, 0, 0}), make_body("dot", {0.18, 0, 0})}, {"0-1"}},
      {"points in two cells", {make_body("dot", {0.18, 0, 0}), make_body("dot", {0.22, 0, 0})}, {}},
      // A body never integrated uses its position for both ends; a moving one its whole path.
      {"swept",
       {moving_body("cube", {-10, 0, 0}, {10, 0, 0}), make_body("dot", {0, 0, 0}), make_body("cube", {0, 30, 0})},
       {"0-1"}},
      // A small body meets a large one in the large one's cells, in whichever order they come.
      {"small then large", {make_body("dot", {5, 0, 0}), moving_body("unit", {0, 0, 0}, {6, 0, 0})}, {"0-1"}},
      {"large then small", {moving_body("unit", {0, 0, 0}, {6, 0, 0}), make_body("dot", {5, 0, 0})}, {"0-1"}},
      // Straddling boxes share several cells; the pair is reported once, lower id first, in order.
      {"three straddling",
       {make_body("cube", {0, 0, 0}), make_body("cube", {0.3, 0.2, 0}), make_body("cube", {-0.3, 0, 0.1})},
       {"0-1", "0-2", "1-2"}},
      // Far out, 32-bit cell indices would overflow and put distant bodies into one cell.
      {"far apart far out", {make_body("dot", {3e8, 0, 0}), make_body("dot", {3e8 + 1000, 0, 0})}, {}},
      {"together far out", {make_body("dot", {3e8, 0, 0}), make_body("dot", {3e8, 0, 0})}, {"0-1"}},
      // A body too large for every level but the last meets every other body, wherever it is.
      {"huge far out",
       {make_body("slab", {1e6, 0, 0}), make_body("dot", {-1e6, 0, 0}), make_body("slab", {0, 5e5, 0})},
       {"0-1", "0-2", "1-2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pair_ids(broad_phase_of(c.bodies)), c.pairs) << c.name;
  }
}

// The first object of a pair is the one inserted earlier; pairs are ordered by the physics ids.
TEST(BroadPhaseTest, PairsOfBodiesInsertedOutOfIdOrder) {
  BroadPhase broadPhase(make_bounds_manager(), 0.1, 51.2);
  for (const int id : {2, 0, 1}) {
    auto body = make_body("cube", {0.1 * id, 0, 0});
    body->set_physics_id(id);
    broadPhase.insert(body);
  }
  EXPECT_EQ(pair_ids(broadPhase), (std::vector<std::string>{"0-1", "2-0", "2-1"}));
  // Reading does not end the filling.
  auto late = make_body("cube", {5, 5, 5});
  late->set_physics_id(3);
  broadPhase.insert(late);
  auto near = make_body("cube", {5, 5, 5.5});
  near->set_physics_id(4);
  broadPhase.insert(near);
  EXPECT_EQ(pair_ids(broadPhase), (std::vector<std::string>{"0-1", "2-0", "2-1", "3-4"}));
}

// Every pair whose swept boxes overlap is reported, on random scenes of mixed shapes and paths.
TEST(BroadPhaseTest, FindsEveryPairOfOverlappingSweptBoxes) {
  const auto manager = make_bounds_manager();
  const std::vector<std::string> groups = {"unit", "cube", "dot", "slab"};
  std::mt19937 random(17);
  int overlapping = 0;
  for (int scene = 0; scene < 40; ++scene) {
    const double spread = scene % 2 == 0 ? 8 : 60;
    const double offset = scene % 4 == 3 ? 1e9 : 0;
    std::uniform_real_distribution<double> coordinate(offset - spread, offset + spread);
    std::uniform_real_distribution<double> step(-3, 3);
    std::vector<std::shared_ptr<NormalPhysicsObject>> bodies;
    for (int i = 0; i < 60; ++i) {
      const std::string& group = groups[random() % (i % 10 == 0 ? 4 : 3)];
      const Vector3d to(coordinate(random), coordinate(random), coordinate(random));
      bodies.push_back(random() % 3 == 0
                           ? make_body(group, to)
                           : moving_body(group, to - Vector3d(step(random), step(random), step(random)), to));
    }
    const BroadPhase broadPhase = broad_phase_of(bodies);
    std::set<std::pair<int, int>> reported;
    for (const auto& [first, second] : broadPhase.pairs())
      reported.emplace(first->physics_id(), second->physics_id());

    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const SweptBox a = swept_box(*bodies[i], bodies[i]->bounds(*manager)->half_extents());
      for (std::size_t j = i + 1; j < bodies.size(); ++j) {
        if (!boxes_overlap(a, swept_box(*bodies[j], bodies[j]->bounds(*manager)->half_extents()))) continue;
        ++overlapping;
        EXPECT_TRUE(reported.count({static_cast<int>(i), static_cast<int>(j)}))
            << "scene " << scene << " pair " << i << "-" << j;
      }
    }
    // The grid leaves most far pairs out.
    EXPECT_LT(reported.size(), bodies.size() * (bodies.size() - 1) / 4) << scene;
  }
  // The scenes are crowded enough to test something.
  EXPECT_GT(overlapping, 500);
}

// The grid as plainly written: a map of cells per level, each holding its entries with their home
// flag, filled body by body (the last level one cell, as in the broad phase).
std::set<std::pair<int, int>> plain_grid_pairs(const BoundsManager& manager,
                                               const std::vector<std::shared_ptr<NormalPhysicsObject>>& bodies) {
  std::vector<double> sizes;
  for (double s = 0.1; 102.4 > s; s *= 2)
    sizes.push_back(s);
  sizes.push_back(std::numeric_limits<double>::max());
  std::vector<std::map<GridCell, std::vector<std::pair<int, bool>>>> grids(sizes.size());
  std::set<std::pair<int, int>> pairs;
  for (const auto& body : bodies) {
    const SweptBox box = swept_box(*body, body->bounds(manager)->half_extents());
    const Vector3d& low = box.minimum;
    const Vector3d& high = box.maximum;
    const double m = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    std::size_t home = 0;
    while (home + 1 < sizes.size() && !(sizes[home] >= m))
      ++home;
    std::set<GridCell> cells = cells_overlapping_box(sizes[home], high, low);
    for (std::size_t level = home; level < sizes.size(); ++level) {
      if (level > home) cells = coarsen_cells(cells);
      if (level + 1 == sizes.size()) cells = {GridCell{}};
      for (const GridCell& cell : cells) {
        auto& entries = grids[level][cell];
        for (const auto& [other, otherHome] : entries) {
          if (level == home || otherHome) pairs.emplace(other, body->physics_id());
        }
        entries.emplace_back(body->physics_id(), level == home);
      }
    }
  }
  return pairs;
}

// The same pairs as the plain grid on crowded random scenes of every size of body, from a fresh
// broad phase and from one kept across the scenes and cleared before each, as the physics system
// keeps it: scenes of many and of few bodies take turns, so its tables grow during a filling and
// are given back between fillings.
TEST(BroadPhaseTest, SamePairsAsThePlainGrid) {
  const auto manager = make_bounds_manager();
  const std::vector<std::string> groups = {"unit", "cube", "dot", "slab"};
  std::mt19937 random(5);
  BroadPhase kept(nullptr, 0.1, 51.2);
  for (int scene = 0; scene < 30; ++scene) {
    std::uniform_real_distribution<double> coordinate(-20, 20);
    std::exponential_distribution<double> stepLength(scene % 3 == 0 ? 0.1 : 1.5);
    std::vector<std::shared_ptr<NormalPhysicsObject>> bodies;
    const int count = scene % 4 == 1 ? 6 : 150;
    for (int i = 0; i < count; ++i) {
      const Vector3d to(coordinate(random), coordinate(random), coordinate(random));
      const double l = stepLength(random);
      bodies.push_back(moving_body(groups[random() % (i % 25 == 0 ? 4 : 3)], to - Vector3d(l, -l / 2, l / 3), to));
    }
    const BroadPhase broadPhase = broad_phase_of(bodies);
    std::set<std::pair<int, int>> reported;
    for (const auto& [first, second] : broadPhase.pairs()) {
      reported.emplace(first->physics_id(), second->physics_id());
    }
    EXPECT_EQ(reported, plain_grid_pairs(*manager, bodies)) << scene;

    kept.clear();
    EXPECT_TRUE(kept.pairs().empty()) << scene;
    for (const auto& body : bodies)
      kept.insert(body, swept_box(*body, body->bounds(*manager)->half_extents()));
    EXPECT_EQ(pair_ids(kept), pair_ids(broadPhase)) << scene;
    std::vector<std::pair<int, int>> byIndex;
    for (const auto& [first, second] : broadPhase.pairs())
      byIndex.emplace_back(first->physics_id(), second->physics_id());
    EXPECT_EQ(kept.index_pairs(), byIndex) << scene;
  }
}

TEST(BroadPhaseTest, UnknownBoundsEndTheInsertion) {
  BroadPhase broadPhase(make_bounds_manager(), 0.1, 51.2);
  EXPECT_EQ(message_of([&] { broadPhase.insert(make_body("robot", {0, 0, 0})); }), "No such bounds group: robot");
}

} // namespace
} // namespace korv
