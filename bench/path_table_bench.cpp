// The all-pairs path table against the Boost Graph Library's Floyd–Warshall on the same sparse
// graphs of the shape nav meshes give (a few edges per link, lengths of a few units). Each run
// times both and reports the Boost time over ours as "boost_over_ours", with the minor page faults
// of each beside its time: at small sizes first touching the output's pages is much of the cost.

// The Boost Graph Library's edge iterator holds an optional that GCC cannot prove set once inlined.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "bench/page_faults.h"
#include "tools/navbuild/adjacency_table.h"
#include "tools/navbuild/build_path_table.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/floyd_warshall_shortest.hpp>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct GraphEdge {
  int from;
  int to;
  float length;
};

// Links scattered over a square of side sqrt(n), each continuing into about three links nearby.
std::vector<GraphEdge> make_nav_like_graph(int n, unsigned seed) {
  std::mt19937 random(seed);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  std::uniform_int_distribution<int> offset(-2, 2);
  std::uniform_int_distribution<int> degree(2, 4);
  std::vector<GraphEdge> edges;
  for (int from = 0; from < n; ++from) {
    const int x = from % side, y = from / side;
    for (int e = degree(random); e > 0; --e) {
      const int tx = x + offset(random), ty = y + offset(random);
      const int to = ty * side + tx;
      if (tx < 0 || ty < 0 || tx >= side || to >= n || to == from) {
        continue;
      }
      edges.push_back({from, to, static_cast<float>(std::hypot(tx - x, ty - y))});
    }
  }
  return edges;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PathTableAgainstBoost(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<GraphEdge> edges = make_nav_like_graph(n, 7);
  const std::size_t size = static_cast<std::size_t>(n);

  using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                      boost::property<boost::edge_weight_t, float>>;
  Graph graph(size);
  for (const GraphEdge& edge : edges) {
    boost::add_edge(edge.from, edge.to, edge.length, graph);
  }

  korv::AdjacencyList list(n);
  for (const GraphEdge& edge : edges) {
    list.add_edge(edge.from, {edge.to, edge.length});
  }
  const korv::AdjacencyTable table(list);

  double ours = 0, boost = 0;
  long oursFaults = 0, boostFaults = 0;
  for (auto _ : state) {
    long faults = korv::bench::minor_page_faults();
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(korv::build_path_table(table));
    ours += seconds_since(start);
    oursFaults += korv::bench::minor_page_faults() - faults;

    faults = korv::bench::minor_page_faults();
    start = std::chrono::steady_clock::now();
    std::vector<std::vector<float>> distances(size, std::vector<float>(size));
    boost::floyd_warshall_all_pairs_shortest_paths(graph, distances);
    benchmark::DoNotOptimize(distances.data());
    boost += seconds_since(start);
    boostFaults += korv::bench::minor_page_faults() - faults;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["ours_s"] = ours / runs;
  state.counters["ours_faults"] = static_cast<double>(oursFaults) / runs;
  state.counters["boost_s"] = boost / runs;
  state.counters["boost_faults"] = static_cast<double>(boostFaults) / runs;
  state.counters["boost_over_ours"] = boost / ours;
}
BENCHMARK(BM_PathTableAgainstBoost)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
