// Cost of a physics step as the number of bodies doubles at constant density, and of the broad
// phase alone against testing every pair of swept boxes on the same scenes. After the runs it
// prints the growth of the step per doubling (N log N growth gives a little over 2) and how many
// times faster the broad phase is than all pairs.

#include "engine/trees/onion_tree.h"
#include "world/physics/broad_phase.h"
#include "world/physics/physics_system.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace korv {
namespace {

// One body per 8 cubic units: spheres of radius 0.5, boxes of half size 0.4 and points.
constexpr double kVolumePerBody = 8;
const std::vector<std::string> kGroups = {"ball", "box", "dot"};

std::shared_ptr<BoundsManager> make_bounds_manager() {
  const std::vector<std::shared_ptr<Bounds>> bounds = {std::make_shared<SphereBounds>(0.5),
                                                       std::make_shared<AABBBounds>(0.4, 0.4, 0.4),
                                                       std::make_shared<PointBounds>()};
  const BoundsManager::BoundsGroups groups = {
      {"ball", {{"default", "ball"}}}, {"box", {{"default", "box"}}}, {"dot", {{"default", "dot"}}}};
  const std::map<std::string, int> indices = {{"ball", 0}, {"box", 1}, {"dot", 2}};
  return std::make_shared<BoundsManager>(bounds, groups, indices, std::vector<bool>(3, false));
}

// A floor at z = 0, solid below in every map; the bodies live above it.
std::shared_ptr<OnionTree> make_floor() {
  std::istringstream in("OnionTree\n{\n3\n3\n0 ( 000 ) 2 0 [ ]\n1 ( 111 ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 )\n}\n");
  return load_onion_tree_section(in);
}

double side_for(int n) { return std::cbrt(n * kVolumePerBody); }

// n bodies spread evenly over a cube of the given side above the floor, moving at up to 3 units per
// second on each axis.
std::vector<std::shared_ptr<NormalPhysicsObject>> make_bodies(int n, unsigned seed) {
  std::mt19937 random(seed);
  const double side = side_for(n);
  std::uniform_real_distribution<double> coordinate(0, side);
  std::uniform_real_distribution<double> speed(-3, 3);
  std::vector<std::shared_ptr<NormalPhysicsObject>> bodies;
  for (int i = 0; i < n; ++i) {
    const Vector3d position(coordinate(random), coordinate(random), 1 + coordinate(random));
    const Vector3d velocity(speed(random), speed(random), speed(random));
    bodies.push_back(std::make_shared<NormalPhysicsObject>(1, PM_CHARACTER, ObjectID(i), position, velocity,
                                                           kGroups[i % 3], "default", 1.0));
  }
  return bodies;
}

// Keeps the density constant: a body leaving the cube turns back.
void keep_inside(NormalPhysicsObject& body, double side) {
  Vector3d v = body.velocity();
  const Vector3d& p = body.position();
  if ((p.x < 0 && v.x < 0) || (p.x > side && v.x > 0)) v.x = -v.x;
  if ((p.y < 0 && v.y < 0) || (p.y > side && v.y > 0)) v.y = -v.y;
  if ((p.z < 1 && v.z < 0) || (p.z > 1 + side && v.z > 0)) v.z = -v.z;
  body.set_velocity(v);
}

void BM_PhysicsUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto manager = make_bounds_manager();
  const auto floor = make_floor();
  PhysicsSystem system;
  const auto bodies = make_bodies(n, 11);
  std::vector<std::shared_ptr<int>> handles;
  for (const auto& body : bodies) {
    handles.push_back(system.register_object(body));
    system.force_generators()[*handles.back()]["Weight"] = std::make_shared<WeightForceGenerator>(0.0);
  }
  const double side = side_for(n);
  for (auto _ : state) {
    system.update(manager, floor, 16);
    for (const auto& body : bodies)
      keep_inside(*body, side);
  }
  state.counters["bodies"] = n;
}
BENCHMARK(BM_PhysicsUpdate)->RangeMultiplier(2)->Range(64, 4096)->Unit(benchmark::kMicrosecond);

// Bodies after one step: previous positions one frame back along their velocities.
std::vector<std::shared_ptr<NormalPhysicsObject>> make_moved_bodies(int n) {
  auto bodies = make_bodies(n, 23);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    bodies[i]->set_physics_id(static_cast<int>(i));
    bodies[i]->update(16);
  }
  return bodies;
}

void BM_BroadPhase(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto manager = make_bounds_manager();
  const auto bodies = make_moved_bodies(n);
  std::size_t pairs = 0;
  for (auto _ : state) {
    BroadPhase broadPhase(manager, PhysicsSystem::MIN_CELL_SIZE, PhysicsSystem::MAX_CELL_SIZE);
    for (const auto& body : bodies)
      broadPhase.insert(body);
    pairs = broadPhase.pairs().size();
    benchmark::DoNotOptimize(pairs);
  }
  state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_BroadPhase)->RangeMultiplier(2)->Range(64, 4096)->Unit(benchmark::kMicrosecond);

// The same question answered by testing the swept boxes of every pair.
void BM_AllPairs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto manager = make_bounds_manager();
  const auto bodies = make_moved_bodies(n);
  std::size_t pairs = 0;
  for (auto _ : state) {
    std::vector<std::pair<Vector3d, Vector3d>> boxes;
    boxes.reserve(bodies.size());
    for (const auto& body : bodies) {
      const Vector3d e = body->bounds(*manager)->half_extents();
      const Vector3d a = *body->previous_position();
      const Vector3d& b = body->position();
      boxes.emplace_back(Vector3d(std::min(a.x, b.x) - e.x, std::min(a.y, b.y) - e.y, std::min(a.z, b.z) - e.z),
                         Vector3d(std::max(a.x, b.x) + e.x, std::max(a.y, b.y) + e.y, std::max(a.z, b.z) + e.z));
    }
    std::vector<std::pair<int, int>> found;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const auto& [minI, maxI] = boxes[i];
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const auto& [minJ, maxJ] = boxes[j];
        if (maxI.x < minJ.x || maxJ.x < minI.x || maxI.y < minJ.y || maxJ.y < minI.y || maxI.z < minJ.z ||
            maxJ.z < minI.z) {
          continue;
        }
        found.emplace_back(static_cast<int>(i), static_cast<int>(j));
      }
    }
    pairs = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_AllPairs)->RangeMultiplier(2)->Range(64, 4096)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps the time per iteration of every run for the summary.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const std::string name = run.benchmark_name();
      const auto slash = name.find('/');
      if (slash == std::string::npos) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      m_seconds[name.substr(0, slash)][std::stoi(name.substr(slash + 1))] = seconds;
    }
  }

  void print_summary() const {
    const auto update = m_seconds.find("BM_PhysicsUpdate");
    if (update != m_seconds.end()) {
      std::printf("\nPhysicsSystem::update, growth per doubling (N log N gives 2 (log 2N / log N)):\n");
      for (auto it = update->second.begin(); std::next(it) != update->second.end(); ++it) {
        const auto next = std::next(it);
        const double nlogn = 2 * std::log(static_cast<double>(next->first)) / std::log(static_cast<double>(it->first));
        std::printf("  %5d -> %5d: x%.2f (N log N: x%.2f)\n", it->first, next->first, next->second / it->second, nlogn);
      }
    }
    const auto broad = m_seconds.find("BM_BroadPhase");
    const auto all = m_seconds.find("BM_AllPairs");
    if (broad != m_seconds.end() && all != m_seconds.end()) {
      std::printf("\nBroad phase against all pairs (times faster):\n");
      for (const auto& [n, seconds] : broad->second) {
        const auto other = all->second.find(n);
        if (other != all->second.end()) std::printf("  N = %5d: x%.1f\n", n, other->second / seconds);
      }
    }
  }

private:
  std::map<std::string, std::map<int, double>> m_seconds;
};

} // namespace
} // namespace korv

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  korv::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_summary();
  benchmark::Shutdown();
  return 0;
}
