// Cost of the BSP compiler on level-like inputs of growing size: a hall with k x k pillars, a
// prism room of n walls and a random triangle soup. Reports the time of one compilation and the
// peak heap use during it.
#include "bench/peak_memory.h"
#include "bench/tool_inputs.h"
#include "tools/bspbuild/bsp_compiler.h"

#include <benchmark/benchmark.h>

namespace {

using korv::bench::Polygons;

void compile(benchmark::State& state, const Polygons& polygons) {
  std::size_t peak = 0;
  std::size_t outputPolygons = 0;
  for (auto _ : state) {
    const std::size_t baseline = korv::bench::reset_peak_memory();
    korv::BSPCompiler<korv::TexturedPolygon> compiler(polygons, {}, 4.0);
    compiler.build_tree();
    outputPolygons = compiler.polygons().size();
    benchmark::DoNotOptimize(compiler.tree());
    peak = std::max(peak, korv::bench::peak_memory_since(baseline));
  }
  state.counters["input_polygons"] = static_cast<double>(polygons.size());
  state.counters["output_polygons"] = static_cast<double>(outputPolygons);
  state.counters["peak_bytes"] = static_cast<double>(peak);
}

void BM_PillarHall(benchmark::State& state) {
  compile(state, korv::bench::pillar_hall(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PillarHall)->Arg(2)->Arg(4)->Arg(8)->Arg(12)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_PrismRoom(benchmark::State& state) {
  compile(state, korv::bench::prism_room(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PrismRoom)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_TriangleSoup(benchmark::State& state) {
  compile(state, korv::bench::triangle_soup(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TriangleSoup)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
