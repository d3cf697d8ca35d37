// Cost of portal generation on the BSP trees of the pillar hall and the prism room: every unique
// splitting plane's square is pushed through the whole tree. Reports the time of one generation
// and the peak heap use during it.
#include "bench/peak_memory.h"
#include "bench/tool_inputs.h"
#include "tools/bspbuild/bsp_compiler.h"
#include "tools/common/portals/portal_generators.h"

#include <benchmark/benchmark.h>

namespace {

void generate(benchmark::State& state, const korv::bench::Polygons& polygons) {
  korv::BSPCompiler<korv::TexturedPolygon> compiler(polygons, {}, 4.0);
  compiler.build_tree();
  const auto tree = compiler.tree();
  std::size_t peak = 0;
  std::size_t portals = 0;
  for (auto _ : state) {
    const std::size_t baseline = korv::bench::reset_peak_memory();
    korv::PortalGenerator generator;
    portals = generator.generate_portals(*tree)->size();
    peak = std::max(peak, korv::bench::peak_memory_since(baseline));
  }
  state.counters["tree_nodes"] = static_cast<double>(tree->nodes().size());
  state.counters["portals"] = static_cast<double>(portals);
  state.counters["peak_bytes"] = static_cast<double>(peak);
}

void BM_PillarHallPortals(benchmark::State& state) {
  generate(state, korv::bench::pillar_hall(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PillarHallPortals)->Arg(2)->Arg(4)->Arg(8)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_PrismRoomPortals(benchmark::State& state) {
  generate(state, korv::bench::prism_room(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PrismRoomPortals)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
