// Loading a large generated level headless against reading the same bytes with read(): tens of
// thousands of render and collision polygons, a few thousand empty leaves with their visibility
// table, and a nav dataset of a few thousand links with its path table. Each run reports the
// seconds and minor page faults of the loader and of two plain reads of the file, one into a
// buffer already touched ("warm_read") and one into freshly mapped memory ("fresh_read"), the
// loader's time over each, and the loader's peak heap use beside the file's size.
#include "bench/page_faults.h"
#include "bench/peak_memory.h"

#include "game/level/level_loader.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct LevelShape {
  int emptyLeaves;
  int polygonsPerLeaf;
  int links;
  int objects;
};

// A balanced tree over the empty leaves, split by planes x = c; each empty leaf has a solid leaf
// below the floor (z = 0) beside it. Returns the node index of the subtree's root.
int write_subtree(int& next, int first, int last, int polygonsPerLeaf, bool onion, std::string& lines) {
  if (first == last) {
    const int emptyNode = next++;
    const int solidNode = next++;
    const int branch = next++;
    std::ostringstream leaf;
    leaf << emptyNode << (onion ? " ( 0 ) " : " E ") << branch << ' ' << polygonsPerLeaf << " [ ";
    for (int p = 0; p < polygonsPerLeaf; ++p)
      leaf << first * polygonsPerLeaf + p << ' ';
    leaf << "]\n";
    leaf << solidNode << (onion ? " ( 1 ) " : " S ") << branch << (onion ? " 0 [ ]" : "") << '\n';
    lines += leaf.str();
    lines += std::to_string(branch) + " B " + std::to_string(emptyNode) + ' ' + std::to_string(solidNode) + " @" +
             std::to_string(branch) + "@ ( 0 0 1 0 )\n";
    return branch;
  }
  const int middle = (first + last) / 2;
  const int left = write_subtree(next, middle + 1, last, polygonsPerLeaf, onion, lines);
  const int right = write_subtree(next, first, middle, polygonsPerLeaf, onion, lines);
  const int branch = next++;
  lines += std::to_string(branch) + " B " + std::to_string(left) + ' ' + std::to_string(right) + " @" +
           std::to_string(branch) + "@ ( 1 0 0 " + std::to_string(middle + 1) + " )\n";
  return branch;
}

// The tree's node lines with each node's parent filled in.
std::string tree_lines(int emptyLeaves, int polygonsPerLeaf, bool onion) {
  std::string lines;
  int next = 0;
  write_subtree(next, 0, emptyLeaves - 1, polygonsPerLeaf, onion, lines);
  std::vector<int> parents(static_cast<std::size_t>(next), -1);
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    int index = 0, left = 0, right = 0;
    std::string kind;
    words >> index >> kind;
    if (kind == "B") {
      words >> left >> right;
      parents[static_cast<std::size_t>(left)] = index;
      parents[static_cast<std::size_t>(right)] = index;
    }
  }
  // Leaf lines carry their parent already; branch lines carry a placeholder for it.
  std::string result = std::to_string(next) + "\n";
  std::istringstream again(lines);
  while (std::getline(again, line)) {
    std::istringstream words(line);
    int index = 0;
    words >> index;
    const std::string parent = std::to_string(parents[static_cast<std::size_t>(index)]);
    const std::size_t mark = line.find('@');
    if (mark != std::string::npos) line = line.substr(0, mark) + parent + line.substr(line.find('@', mark + 1) + 1);
    result += line + '\n';
  }
  return result;
}

std::string make_level(const LevelShape& shape) {
  const int polygons = shape.emptyLeaves * shape.polygonsPerLeaf;
  std::string text = "KBSPU\nPolygons\n{\n" + std::to_string(polygons) + "\n";
  for (int p = 0; p < polygons; ++p) {
    const std::string x = std::to_string(p / shape.polygonsPerLeaf), x1 = std::to_string(p / shape.polygonsPerLeaf + 1);
    text += "4 ( " + x + " 0 0 0 0 ) ( " + x1 + " 0 0 1 0 ) ( " + x1 + " 1 0 1 1 ) ( " + x + " 1 0 0 1 ) floor\n";
  }
  text += "}\nBSPTree\n{\n" + tree_lines(shape.emptyLeaves, shape.polygonsPerLeaf, false) + "}\n";
  text += "Portals\n{\n0\n}\nVisTable\n{\n" + std::to_string(shape.emptyLeaves) + "\n";
  const std::string row(static_cast<std::size_t>(shape.emptyLeaves), '1');
  for (int i = 0; i < shape.emptyLeaves; ++i)
    text += row + "\n";
  text += "}\nOnionPolygons\n{\n" + std::to_string(polygons) + "\n";
  for (int p = 0; p < polygons; ++p) {
    const std::string x = std::to_string(p / shape.polygonsPerLeaf), x1 = std::to_string(p / shape.polygonsPerLeaf + 1);
    text += "4 ( " + x + " 0 0 ) ( " + x1 + " 0 0 ) ( " + x1 + " 1 0 ) ( " + x + " 1 0 ) [ 0 1 ]\n";
  }
  text += "}\nOnionTree\n{\n1\n" + tree_lines(shape.emptyLeaves, shape.polygonsPerLeaf, true) + "}\n";
  text += "OnionPortals\n{\n0\n}\nNav\n{\nDataset 0\n{\nMesh\n{\nLinks\n{\n";
  // A chain of walk links through links + 1 nav polygons.
  for (int k = 0; k < shape.links; ++k) {
    const std::string x = std::to_string(k + 1);
    text += "Walk " + std::to_string(k) + ' ' + std::to_string(k + 1) + " [ ( " + x + " 0 0 ) ( " + x + " 1 0 ) ]\n";
  }
  text += "}\nPolygons\n{\n";
  for (int p = 0; p <= shape.links; ++p) {
    text += std::to_string(p) + ' ' + std::to_string(p % polygons) + " [ ";
    if (p > 0) text += std::to_string(p - 1) + ' ';
    text += "] [ ";
    if (p < shape.links) text += std::to_string(p) + ' ';
    text += "]\n";
  }
  text += "}\n}\nAdjacencyList\n{\n" + std::to_string(shape.links) + "\n";
  for (int k = 0; k < shape.links; ++k)
    text += std::to_string(k) + (k + 1 < shape.links ? " ( " + std::to_string(k + 1) + " 1 )" : "") + "\n";
  text += "}\nPathTable\n{\n" + std::to_string(shape.links) + "\n";
  const std::uint32_t noPath = std::bit_cast<std::uint32_t>(2147483648.0f);
  std::string record(8, '\0');
  for (int k = 0; k < 4; ++k) {
    record[static_cast<std::size_t>(k)] = '\xff';
    record[static_cast<std::size_t>(4 + k)] = static_cast<char>((noPath >> (8 * k)) & 0xFF);
  }
  text.reserve(text.size() + static_cast<std::size_t>(shape.links) * shape.links * 8 + 4096);
  for (long long r = 0; r < static_cast<long long>(shape.links) * shape.links; ++r)
    text += record;
  text += "\n}\n}\n}\nDefinitionsSpecifier\n{\nlevel-def.xml\n}\nModelNames\n{\n}\nSpriteNames\n{\n}\nObjects\n{\n";
  text += "Count = " + std::to_string(shape.objects) + "\n";
  for (int i = 0; i < shape.objects; ++i)
    text += "Object\n{\nPosition\n{\nPosition = ( " + std::to_string(i % 100) + " 0.5 0.3 )\n}\n}\n";
  text += "}\n";
  return text;
}

// One collision map's bounds and the Position component of the level's objects.
const char* const DEFINITIONS = R"(<definitions>
  <objects>
    <bounds>
      <bound name="Box" type="aabb" sx="0.3" sy="0.3" sz="0.3" nav="true"/>
    </bounds>
    <components>
      <component name="Position">
        <property name="Position" type="Vector3d"/>
      </component>
    </components>
    <archetypes>
    </archetypes>
  </objects>
</definitions>
)";

// What one timed step took: wall-clock seconds and the minor page faults it caused.
struct StepCost {
  double seconds = 0;
  double faults = 0;

  StepCost& operator+=(const StepCost& other) {
    seconds += other.seconds;
    faults += other.faults;
    return *this;
  }
};

template <typename Step> StepCost cost_of(Step&& step) {
  const long faultsBefore = korv::bench::minor_page_faults();
  const auto start = std::chrono::steady_clock::now();
  step();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return StepCost{seconds, static_cast<double>(korv::bench::minor_page_faults() - faultsBefore)};
}

// Reads the whole file with read() into the buffer of its size.
void read_file_into(const fs::path& path, char* buffer, std::size_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) throw std::runtime_error("Could not open " + path.string());
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, buffer + done, size - done);
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (done != size) throw std::runtime_error("Could not read " + path.string());
}

// Each iteration loads the level (and lets it go), then reads the same bytes twice: into a buffer
// that is already mapped and touched (the floor of getting the bytes at all), and into fresh
// anonymous memory that is unmapped again (which also pays for first touching as many pages as the
// file holds, as anything that keeps the file's content in memory must).
void BM_LoadLevel(benchmark::State& state) {
  const LevelShape shape{static_cast<int>(state.range(0)), 10, static_cast<int>(state.range(1)), 200};
  const fs::path dir = fs::temp_directory_path() / ("korv_level_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path path = dir / "large.bsp";
  std::ofstream(path, std::ios::binary) << make_level(shape);
  std::ofstream(dir / "level-def.xml") << DEFINITIONS;
  korv::LevelLoadSettings settings;
  settings.settingsDirectory = dir;
  const std::size_t fileBytes = static_cast<std::size_t>(fs::file_size(path));

  std::vector<char> warmBuffer(fileBytes);
  read_file_into(path, warmBuffer.data(), fileBytes);

  StepCost loader, warmRead, freshRead;
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t baseline = korv::bench::reset_peak_memory();
    loader += cost_of([&] {
      const std::shared_ptr<korv::Level> level = korv::load_level(path.string(), settings);
      benchmark::DoNotOptimize(level.get());
    });
    peak = std::max(peak, korv::bench::peak_memory_since(baseline));

    warmRead += cost_of([&] {
      read_file_into(path, warmBuffer.data(), fileBytes);
      benchmark::DoNotOptimize(warmBuffer.data());
    });

    freshRead += cost_of([&] {
      void* fresh = ::mmap(nullptr, fileBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (fresh == MAP_FAILED) throw std::runtime_error("Could not map a buffer");
      read_file_into(path, static_cast<char*>(fresh), fileBytes);
      benchmark::DoNotOptimize(fresh);
      ::munmap(fresh, fileBytes);
    });
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["loader_seconds"] = loader.seconds / runs;
  state.counters["loader_faults"] = loader.faults / runs;
  state.counters["warm_read_seconds"] = warmRead.seconds / runs;
  state.counters["warm_read_faults"] = warmRead.faults / runs;
  state.counters["fresh_read_seconds"] = freshRead.seconds / runs;
  state.counters["fresh_read_faults"] = freshRead.faults / runs;
  state.counters["loader_over_warm_read"] = loader.seconds / warmRead.seconds;
  state.counters["loader_over_fresh_read"] = loader.seconds / freshRead.seconds;
  state.counters["peak_megabytes"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  state.counters["file_megabytes"] = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
  state.counters["peak_over_file"] = static_cast<double>(peak) / static_cast<double>(fileBytes);
  fs::remove_all(dir);
}

// Empty leaves (10 render and 10 collision polygons each) and nav links.
BENCHMARK(BM_LoadLevel)->Args({3000, 2000})->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
