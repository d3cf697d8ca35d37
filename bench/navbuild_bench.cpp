// navbuild's work as a whole (reading the onion tree file, the meshes, graph and path table, writing
// the nav file) on generated terraces: k×k unit squares whose rows lie in three bands at heights 0,
// 0.3 and 0.6, so that walk links join the squares of a band and step links the first two bands
// (a biped 1 high steps 0.5 at most). Each run is a child process, so that "peak_kb" is the peak
// resident memory of that run alone; "links" is the size of the path table.
#include "engine/bounds/bounds.h"
#include "engine/nav/nav_section.h"
#include "tools/common/portals/tree_files.h"
#include "tools/navbuild/build_nav_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The onion tree file of a k×k terrace: the squares as walkable collision polygons of map 0 and a
// tree of one empty leaf (the navigation data never looks at the tree's shape).
std::string make_terrace_onion_tree_file(int k) {
  std::ostringstream out;
  out << "Polygons\n{\n" << k * k << '\n';
  for (int row = 0; row < k; ++row) {
    const double z = 0.3 * (3 * row / k);
    for (int x = 0; x < k; ++x) {
      out << "4 ( " << x << ' ' << row << ' ' << z << " ) ( " << x + 1 << ' ' << row << ' ' << z << " ) ( " << x + 1
          << ' ' << row + 1 << ' ' << z << " ) ( " << x << ' ' << row + 1 << ' ' << z << " ) [ 0 1 ]\n";
    }
  }
  out << "}\nOnionTree\n{\n1\n1\n0 ( 0 ) -1 0 [ ]\n}\n";
  return out.str();
}

// What navbuild does once its bounds are read.
int build_nav_file_of(const fs::path& input, const fs::path& output) {
  const korv::BoundsManager biped({std::make_shared<korv::AABBBounds>(0.3, 0.3, 0.5)}, {}, {{"biped", 0}}, {true});
  const auto tree = korv::load_polygons_and_tree<korv::CollisionPolygon, korv::OnionTree>(input.string());
  korv::save_nav_file(output.string(), *korv::build_nav_manager(tree.polygons, *tree.tree, biped));
  return 0;
}

void BM_NavbuildTerraces(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  std::string pattern = (fs::temp_directory_path() / "navbuild-bench-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  const fs::path input = dir / "terrace.otr", output = dir / "terrace.nav";
  std::ofstream(input, std::ios::binary) << make_terrace_onion_tree_file(k);

  double seconds = 0;
  long peakKb = 0;
  bool failed = false;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      _exit(build_nav_file_of(input, output));
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakKb = std::max(peakKb, usage.ru_maxrss);
    failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  if (failed) {
    state.SkipWithError("building the nav file failed");
  } else {
    // The path table's size line follows its "PathTable" and "{" lines.
    std::ifstream nav(output, std::ios::binary);
    std::string line;
    while (std::getline(nav, line) && line != "PathTable") {
    }
    std::getline(nav, line);
    std::getline(nav, line);
    state.counters["links"] = std::stod(line);
    state.counters["seconds"] = seconds / static_cast<double>(state.iterations());
    state.counters["peak_kb"] = static_cast<double>(peakKb);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_NavbuildTerraces)->Arg(8)->Arg(12)->Arg(16)->Arg(22)->Arg(32)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
