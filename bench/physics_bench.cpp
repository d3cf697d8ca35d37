// Cost of a physics step as the number of bodies doubles at constant density, and of the broad
// phase alone against two peers on the same moving scenes: testing every pair of swept boxes, and
// Bullet's incremental tree (btDbvtBroadphase). Each row reports its minor page faults per
// iteration beside its time. After the runs it prints the growth of the step per doubling (N log N
// growth gives a little over 2) and how many times faster the broad phase is than each peer.

#include "bench/page_faults.h"
#include "engine/trees/onion_tree.h"
#include "world/physics/broad_phase.h"
#include "world/physics/physics_system.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdint>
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
  const long faults = bench::minor_page_faults();
  for (auto _ : state) {
    system.update(manager, floor, 16);
    for (const auto& body : bodies)
      keep_inside(*body, side);
  }
  bench::report_page_faults(state, faults);
  state.counters["bodies"] = n;
}
BENCHMARK(BM_PhysicsUpdate)->RangeMultiplier(2)->Range(64, 4096)->Unit(benchmark::kMicrosecond);

// Frames of a moving scene for the broad phases: the swept box of every body in each of kFrames
// steps. The timed loops run the frames forward and back, so that every step moves every body a
// little, as in a game; an incremental structure gains from that, one rebuilt per step does not.
constexpr int kFrames = 32;

struct MovingScene {
  std::vector<std::shared_ptr<NormalPhysicsObject>> bodies;
  std::vector<std::vector<SweptBox>> frames;

  const std::vector<SweptBox>& frame(std::int64_t iteration) const {
    const std::int64_t period = 2 * kFrames - 2;
    const std::int64_t at = iteration % period;
    return frames[static_cast<std::size_t>(at < kFrames ? at : period - at)];
  }
};

MovingScene make_moving_scene(int n) {
  const auto manager = make_bounds_manager();
  MovingScene scene;
  scene.bodies = make_bodies(n, 23);
  std::vector<Vector3d> halfExtents;
  for (std::size_t i = 0; i < scene.bodies.size(); ++i) {
    scene.bodies[i]->set_physics_id(static_cast<int>(i));
    halfExtents.push_back(scene.bodies[i]->bounds(*manager)->half_extents());
  }
  const double side = side_for(n);
  for (int f = 0; f < kFrames; ++f) {
    std::vector<SweptBox> boxes;
    for (std::size_t i = 0; i < scene.bodies.size(); ++i) {
      NormalPhysicsObject& body = *scene.bodies[i];
      body.update(16);
      keep_inside(body, side);
      boxes.push_back(swept_box(body, halfExtents[i]));
    }
    scene.frames.push_back(std::move(boxes));
  }
  return scene;
}

// The broad phase as the physics system uses it: kept from step to step, cleared and filled with
// the swept boxes of the step.
void BM_BroadPhase(benchmark::State& state) {
  const MovingScene scene = make_moving_scene(static_cast<int>(state.range(0)));
  BroadPhase broadPhase(nullptr, PhysicsSystem::MIN_CELL_SIZE, PhysicsSystem::MAX_CELL_SIZE);
  std::int64_t iteration = 0;
  double pairs = 0;
  const long faults = bench::minor_page_faults();
  for (auto _ : state) {
    const std::vector<SweptBox>& boxes = scene.frame(iteration++);
    broadPhase.clear();
    for (std::size_t i = 0; i < boxes.size(); ++i)
      broadPhase.insert(scene.bodies[i], boxes[i]);
    pairs += static_cast<double>(broadPhase.index_pairs().size());
  }
  bench::report_page_faults(state, faults);
  state.counters["pairs"] = benchmark::Counter(pairs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BroadPhase)->RangeMultiplier(2)->Range(64, 4096)->Unit(benchmark::kMicrosecond);

// The same question answered by testing the swept boxes of every pair: the pairs it finds are
// exactly those whose boxes overlap.
void BM_AllPairs(benchmark::State& state) {
  const MovingScene scene = make_moving_scene(static_cast<int>(state.range(0)));
  std::vector<std::pair<int, int>> found;
  std::int64_t iteration = 0;
  double pairs = 0;
  const long faults = bench::minor_page_faults();
  for (auto _ : state) {
    const std::vector<SweptBox>& boxes = scene.frame(iteration++);
    found.clear();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const SweptBox& a = boxes[i];
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        if (boxes_overlap(a, boxes[j])) found.emplace_back(static_cast<int>(i), static_cast<int>(j));
      }
    }
    pairs += static_cast<double>(found.size());
    benchmark::DoNotOptimize(found.data());
  }
  bench::report_page_faults(state, faults);
  state.counters["pairs"] = benchmark::Counter(pairs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AllPairs)->RangeMultiplier(2)->Range(64, 4096)->Unit(benchmark::kMicrosecond);

// Bullet's incremental dynamic tree with its default settings, on the same boxes: the proxies stay
// from step to step and each step moves them and brings the pair cache up to date. Its pairs are
// those whose boxes, widened by its margin, overlap.
void BM_BulletDbvt(benchmark::State& state) {
  const MovingScene scene = make_moving_scene(static_cast<int>(state.range(0)));
  const auto vector = [](const Vector3d& v) { return btVector3(v.x, v.y, v.z); };
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadPhase;
  std::vector<btBroadphaseProxy*> proxies;
  for (const SweptBox& box : scene.frame(0)) {
    proxies.push_back(broadPhase.createProxy(vector(box.minimum), vector(box.maximum), BOX_SHAPE_PROXYTYPE, nullptr,
                                             btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                             &dispatcher));
  }
  broadPhase.calculateOverlappingPairs(&dispatcher);
  std::int64_t iteration = 1;
  double pairs = 0;
  const long faults = bench::minor_page_faults();
  for (auto _ : state) {
    const std::vector<SweptBox>& boxes = scene.frame(iteration++);
    for (std::size_t i = 0; i < boxes.size(); ++i)
      broadPhase.setAabb(proxies[i], vector(boxes[i].minimum), vector(boxes[i].maximum), &dispatcher);
    broadPhase.calculateOverlappingPairs(&dispatcher);
    pairs += static_cast<double>(broadPhase.getOverlappingPairCache()->getNumOverlappingPairs());
  }
  bench::report_page_faults(state, faults);
  state.counters["pairs"] = benchmark::Counter(pairs, benchmark::Counter::kAvgIterations);
  for (btBroadphaseProxy* proxy : proxies)
    broadPhase.destroyProxy(proxy, &dispatcher);
}
BENCHMARK(BM_BulletDbvt)->RangeMultiplier(2)->Range(64, 4096)->Unit(benchmark::kMicrosecond);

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
    if (broad == m_seconds.end()) return;
    std::printf("\nBroad phase against its peers (their time over the broad phase's):\n");
    std::printf("  %5s %10s %10s\n", "N", "all pairs", "Bullet");
    for (const auto& [n, seconds] : broad->second) {
      std::printf("  %5d", n);
      for (const char* peer : {"BM_AllPairs", "BM_BulletDbvt"}) {
        const auto runs = m_seconds.find(peer);
        const bool measured = runs != m_seconds.end() && runs->second.count(n) != 0;
        if (measured) {
          std::printf(" %9.1fx", runs->second.at(n) / seconds);
        } else {
          std::printf(" %10s", "-");
        }
      }
      std::printf("\n");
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
