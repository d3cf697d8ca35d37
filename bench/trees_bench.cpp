// Cost of the two tree queries that run every frame for every moving body: point location and the
// first transition along a movement segment, on a synthetic onion tree of 2^15 leaves over 4 maps.
#include "engine/trees/find_leaf_index.h"
#include "engine/trees/transition.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using korv::OnionBranch;
using korv::OnionLeaf;
using korv::OnionNode;
using korv::OnionTree;
using korv::Plane;
using korv::Vector3d;

constexpr int kMapCount = 4;
constexpr int kDepth = 15;
constexpr double kWorldSize = 1000;
constexpr std::size_t kQueryCount = 1 << 20;

// Splits the box [lo, hi] along its longest axis at a random place, with the splitter slightly
// tilted, down to kDepth levels; about a third of the leaves are solid in each map.
std::shared_ptr<OnionNode> build(std::vector<std::shared_ptr<OnionNode>>& nodes, std::mt19937& random, int depth,
                                 Vector3d lo, Vector3d hi) {
  std::uniform_real_distribution<double> unit(0, 1);
  if (depth == 0) {
    boost::dynamic_bitset<> solidity(kMapCount);
    for (int m = 0; m < kMapCount; ++m)
      solidity[m] = unit(random) < 0.33;
    auto leaf = std::make_shared<OnionLeaf>(static_cast<int>(nodes.size()), solidity, std::vector<int>{1, 2, 3});
    nodes.push_back(leaf);
    return leaf;
  }
  const Vector3d size = hi - lo;
  const int axis = (size.x >= size.y && size.x >= size.z) ? 0 : (size.y >= size.z ? 1 : 2);
  double* const loAxis[3] = {&lo.x, &lo.y, &lo.z};
  double* const hiAxis[3] = {&hi.x, &hi.y, &hi.z};
  const double cut = *loAxis[axis] + (*hiAxis[axis] - *loAxis[axis]) * (0.3 + 0.4 * unit(random));
  Vector3d normal(0.05 * (unit(random) - 0.5), 0.05 * (unit(random) - 0.5), 0.05 * (unit(random) - 0.5));
  double* const normalAxis[3] = {&normal.x, &normal.y, &normal.z};
  *normalAxis[axis] = 1;
  Vector3d centre = (lo + hi) * 0.5;
  double* const centreAxis[3] = {&centre.x, &centre.y, &centre.z};
  *centreAxis[axis] = cut;
  auto splitter = std::make_shared<Plane>(normal, centre);

  Vector3d frontLo = lo, backHi = hi;
  double* const frontLoAxis[3] = {&frontLo.x, &frontLo.y, &frontLo.z};
  double* const backHiAxis[3] = {&backHi.x, &backHi.y, &backHi.z};
  *frontLoAxis[axis] = cut;
  *backHiAxis[axis] = cut;
  auto left = build(nodes, random, depth - 1, frontLo, hi);
  auto right = build(nodes, random, depth - 1, lo, backHi);
  auto branch = std::make_shared<OnionBranch>(static_cast<int>(nodes.size()), left, right, splitter);
  nodes.push_back(branch);
  return branch;
}

const std::shared_ptr<OnionTree>& tree() {
  static const std::shared_ptr<OnionTree> instance = [] {
    std::mt19937 random(8);
    std::vector<std::shared_ptr<OnionNode>> nodes;
    build(nodes, random, kDepth, Vector3d(0, 0, 0), Vector3d(kWorldSize, kWorldSize, kWorldSize));
    return std::make_shared<OnionTree>(std::move(nodes), kMapCount);
  }();
  return instance;
}

std::vector<Vector3d> random_points(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coordinate(0, kWorldSize);
  std::vector<Vector3d> points(kQueryCount);
  for (Vector3d& p : points)
    p = Vector3d(coordinate(random), coordinate(random), coordinate(random));
  return points;
}

void BM_FindLeafIndex(benchmark::State& state) {
  const std::shared_ptr<OnionTree>& onion = tree();
  const std::vector<Vector3d> points = random_points(1);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(korv::find_leaf_index(points[i], onion));
    i = (i + 1) & (kQueryCount - 1);
  }
  state.counters["leaves"] = onion->leaf_count();
}
BENCHMARK(BM_FindLeafIndex);

// Segments of the given length from random points in random directions: a movement step of a
// body is short (state.range(0) = 1), a line-of-sight test long (100).
void BM_FindFirstTransition(benchmark::State& state) {
  const std::shared_ptr<OnionTree>& onion = tree();
  const std::vector<Vector3d> starts = random_points(2);
  std::vector<Vector3d> ends = random_points(3);
  const double length = static_cast<double>(state.range(0));
  for (std::size_t k = 0; k < kQueryCount; ++k) {
    Vector3d direction = ends[k] - starts[k];
    ends[k] = starts[k] + direction.normalize() * length;
  }
  std::size_t i = 0;
  int map = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(korv::find_first_transition(map, starts[i], ends[i], onion));
    i = (i + 1) & (kQueryCount - 1);
    map = (map + 1) % kMapCount;
  }
}
BENCHMARK(BM_FindFirstTransition)->Arg(1)->Arg(100);

} // namespace

BENCHMARK_MAIN();
