// Movement of a biped through a generated level: a hall with a grid of pillars and a low dais,
// compiled into a one-map onion tree with its nav mesh. Three runs: straight single moves over
// open ground, moves that slide along a wall, and moves that walk across the nav mesh's walk and
// step links. Each iteration is one 16 ms move; "moves" is the rate, "allocs_per_move" the heap
// allocations a move makes, and the link run counts the nav polygons it changed.
#include "engine/bounds/bounds.h"
#include "engine/bounds/bounds_manager.h"
#include "engine/nav/nav_manager.h"
#include "engine/trees/bsp_tree.h"
#include "engine/trees/onion_tree.h"
#include "tools/bspbuild/bsp_compiler.h"
#include "tools/common/brushes/walkable.h"
#include "tools/common/geometry/tool_polygons.h"
#include "tools/navbuild/build_nav_manager.h"
#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_spec.h"

#include "tests/tools/support/box_faces.h"
#include "tests/world/support/biped_body.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long> g_allocations{0};

} // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  return p;
}

// The replacement new above allocates with malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
#pragma GCC diagnostic pop

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace korv {
namespace {

using Polygons = std::vector<std::shared_ptr<CollisionPolygon>>;

// The hall's side, its pillars' spacing and the dais's corners and height.
constexpr double kSpacing = 10;
constexpr int kPillarsPerRow = 4;
constexpr double kSize = kSpacing * (kPillarsPerRow + 1);
const Vector3d kDaisLow(23, 2, 0);
const Vector3d kDaisHigh(27, 8, 0.3);

void add_face(Polygons& polygons, const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3d& d) {
  auto polygon = std::make_shared<CollisionPolygon>(std::vector<Vector3d>{a, b, c, d}, ColPolyAuxData(0, false));
  polygon->auxiliary_data().walkable = is_walkable_normal(polygon->normal());
  polygons.push_back(polygon);
}

// The faces of a box: facing inwards with floor and ceiling (the hall), or outwards with its top
// and without its bottom (pillars and the dais, which stand on the floor).
void add_box(Polygons& polygons, const Vector3d& lo, const Vector3d& hi, bool inwards) {
  test::for_each_box_face(
      lo, hi, inwards,
      [&](const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3d& d) {
        add_face(polygons, a, b, c, d);
      },
      true);
}

// The hall as the map of the biped's bounds: the centre of a standing biped moves on the floor.
Polygons make_hall() {
  Polygons polygons;
  add_box(polygons, Vector3d(0, 0, 0), Vector3d(kSize, kSize, 8), true);
  for (int i = 1; i <= kPillarsPerRow; ++i) {
    for (int j = 1; j <= kPillarsPerRow; ++j) {
      const Vector3d centre(kSpacing * i, kSpacing * j, 0);
      add_box(polygons, centre + Vector3d(-1, -1, 0), centre + Vector3d(1, 1, 8), false);
    }
  }
  add_box(polygons, kDaisLow, kDaisHigh, false);
  return polygons;
}

// The compiled tree as an onion tree of one map, solid where the BSP tree is.
std::shared_ptr<OnionTree> to_onion_tree(const BSPTree& tree) {
  std::vector<std::shared_ptr<OnionNode>> nodes(tree.nodes().size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const BSPNode& node = *tree.nodes()[i];
    const int index = static_cast<int>(i);
    if (const BSPLeaf* leaf = node.as_leaf()) {
      nodes[i] = std::make_shared<OnionLeaf>(index, boost::dynamic_bitset<>(1, leaf->is_solid() ? 1 : 0),
                                             leaf->polygon_indices());
    } else {
      const BSPBranch& branch = *node.as_branch();
      nodes[i] = std::make_shared<OnionBranch>(index, nodes[branch.left()->node_index()],
                                               nodes[branch.right()->node_index()], branch.splitter());
    }
  }
  return std::make_shared<OnionTree>(std::move(nodes), 1);
}

// The level, built once: polygons, tree, nav data and the biped's bounds.
struct Level {
  OnionPolygons polygons;
  std::shared_ptr<OnionTree> tree;
  std::shared_ptr<NavManager> nav;
  std::shared_ptr<BoundsManager> bounds;
};

const Level& level() {
  static const Level instance = [] {
    Level built;
    BSPCompiler<CollisionPolygon> compiler(make_hall(), {}, 4.0);
    compiler.build_tree();
    built.polygons = compiler.polygons();
    built.tree = to_onion_tree(*compiler.tree());
    built.bounds = std::make_shared<BoundsManager>(
        std::vector<std::shared_ptr<Bounds>>{std::make_shared<AABBBounds>(0.3, 0.3, 0.9)},
        BoundsManager::BoundsGroups{{"biped", {{"stand", "standing"}}}}, std::map<std::string, int>{{"standing", 0}},
        std::vector<bool>{true});
    built.nav = build_nav_manager(built.polygons, *built.tree, *built.bounds);
    return built;
  }();
  return instance;
}

// One biped of the level with a body and a movement component.
struct Biped {
  std::unique_ptr<ObjectManager> manager;
  std::shared_ptr<ICmpSimulation> body;
  std::shared_ptr<ICmpMovement> movement;
};

Biped make_biped(const Vector3d& start) {
  Biped biped;
  biped.manager = std::make_unique<ObjectManager>(nullptr, Archetypes(), level().bounds, ComponentPropertyTypes(),
                                                  nullptr, nullptr);
  const ObjectID id = biped.manager->create_object(test::walker_at(start));
  biped.body = biped.manager->get_component<ICmpSimulation>(id);
  biped.movement = biped.manager->get_component<ICmpMovement>(id);
  return biped;
}

// Turns the biped round near the hall's ends, keeping the rest of the direction.
void turn_at_ends(const ICmpSimulation& body, Vector3d& direction) {
  const double x = body.position().x;
  if ((x > kSize - 2 && direction.x > 0) || (x < 2 && direction.x < 0)) direction.x = -direction.x;
}

void report(benchmark::State& state, long allocations) {
  const double moves = static_cast<double>(state.iterations());
  state.counters["moves"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
  state.counters["allocs_per_move"] = static_cast<double>(allocations) / moves;
}

// Straight single moves along the floor between two rows of pillars.
void BM_SingleMoveOpenGround(benchmark::State& state) {
  Biped biped = make_biped(Vector3d(2, 15, 0));
  Vector3d direction(1, 0, 0);
  const long before = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(biped.movement->single_move(direction, 10, 16, level().tree));
    turn_at_ends(*biped.body, direction);
  }
  report(state, g_allocations.load() - before);
}
BENCHMARK(BM_SingleMoveOpenGround);

// Moves slanting into the wall at y = 0, which the biped meets in its first move and then slides
// along.
void BM_MoveSlidingAlongWall(benchmark::State& state) {
  const Level& l = level();
  Biped biped = make_biped(Vector3d(2, 0.05, 0));
  Vector3d direction(std::cos(0.5), -std::sin(0.5), 0);
  const long before = g_allocations.load();
  for (auto _ : state) {
    biped.movement->move(direction, 10, 16, l.polygons, l.tree, l.nav);
    turn_at_ends(*biped.body, direction);
  }
  report(state, g_allocations.load() - before);
  // On the wall within the tolerance of the plane and polygon tests.
  if (std::fabs(biped.body->position().y) > PLANE_EPSILON)
    state.SkipWithError(("the biped left the wall: y = " + std::to_string(biped.body->position().y)).c_str());
}
BENCHMARK(BM_MoveSlidingAlongWall);

// Moves along the nav mesh over the floor's pieces and up and down the dais, starting just before
// the dais.
void BM_MoveAcrossNavLinks(benchmark::State& state) {
  const Level& l = level();
  Biped biped = make_biped(Vector3d(20, 5, 0));
  Vector3d direction(1, 0, 0);
  long polygonChanges = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    const int previous = biped.movement->cur_nav_poly_index();
    biped.movement->move(direction, 10, 16, l.polygons, l.tree, l.nav);
    polygonChanges += biped.movement->cur_nav_poly_index() != previous;
    turn_at_ends(*biped.body, direction);
  }
  report(state, g_allocations.load() - before);
  state.counters["polygon_changes_per_move"] = static_cast<double>(polygonChanges) / state.iterations();
  state.counters["nav_polygons"] = static_cast<double>(l.nav->dataset(0)->nav_mesh()->polygons().size());
}
BENCHMARK(BM_MoveAcrossNavLinks);

} // namespace
} // namespace korv

BENCHMARK_MAIN();
