// Cost of the geometric primitives that the trees and physics call in their inner loops.
#include "engine/math/geom_tests.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ClassifySegment(benchmark::State& state) {
  const korv::Plane plane(korv::Vector3d(0.3, 0.4, 0.5), 1.0);
  korv::Vector3d p(0, 0, 0), q(3, 2, 1);
  for (auto _ : state) {
    korv::PlaneClassification cp, cq;
    benchmark::DoNotOptimize(korv::classify_linesegment_against_plane(p, q, plane, cp, cq));
    p.x += 1e-9;
  }
}
BENCHMARK(BM_ClassifySegment);

void BM_RotateAboutAxis(benchmark::State& state) {
  korv::Vector3d v(1, 0, 0);
  const korv::Vector3d axis(0, 0, 1);
  for (auto _ : state) {
    v = korv::rotate_about_axis(v, axis, 1.0);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_RotateAboutAxis);

} // namespace

BENCHMARK_MAIN();
