// One frame of level play without drawing: the level state's update on the demo level with 1, 16
// and 64 scripted guards walking their route (the level's own guard and copies of it standing on a
// grid in the lower room). Each iteration is one 16 ms frame: yokes and their commands, gravity and
// movement, physics, animation, activation, the object queues and the time message.
// "frame_share" is the part of a 16 ms frame that the update takes. A second run times whole frames,
// drawn as the game draws them.
//
// Loading the level's models makes their textures, so the benchmark opens a small OpenGL window:
// run it on a display, for instance with xvfb-run.
#include "bench/gl_window.h"
#include "engine/util/exception.h"
#include "engine/util/number_conversion.h"
#include "engine/util/properties.h"
#include "engine/util/resource_directories.h"
#include "game/gui/screen.h"
#include "game/states/game_state_level.h"
#include "world/input/input_state.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The demo level file with guards more copies of its guard, written beside the benchmark.
fs::path demo_level_with_guards(int guards) {
  const fs::path source = korv::determine_levels_directory() / "courtyard" / "courtyard.bsp";
  std::ifstream in(source, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) throw korv::Exception("Could not read " + source.string());

  const std::size_t script = text.rfind("Script = \"patrol\"");
  const std::size_t begin = text.rfind("Object\n{\n", script);
  const std::size_t end = text.find("}\n}\n", script) + 4;
  const std::string guard = text.substr(begin, end - begin);
  const std::string place = "Position = ( 10 3 0.9 )";
  if (script == std::string::npos || guard.find(place) == std::string::npos)
    throw korv::Exception("The demo level's guard is not where the benchmark expects it");

  // Copies stand one unit apart on a grid of the lower room, clear of its column.
  std::string copies;
  for (int i = 1; i < guards; ++i) {
    std::string copy = guard;
    std::ostringstream at;
    at << "Position = ( " << 2 + i % 11 << " " << 8.5 + i / 11 << " 0.9 )";
    copy.replace(copy.find(place), place.size(), at.str());
    copies += copy;
  }
  text.insert(end, copies);

  const std::string countLine = "Count = ";
  const std::size_t countAt = text.find(countLine, text.rfind("Objects\n{\n"));
  const std::size_t countEnd = text.find('\n', countAt);
  const int count =
      korv::parse_whole_number<int>(text.substr(countAt + countLine.size(), countEnd - countAt - countLine.size()))
          .value();
  text.replace(countAt, countEnd - countAt, countLine + std::to_string(count + guards - 1));

  const fs::path path = fs::temp_directory_path() / ("level_update_bench_" + std::to_string(::getpid()) + ".bsp");
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The demo level with its guards, loaded through a window for the models' textures.
std::unique_ptr<korv::GameState_Level> load_demo_level_with_guards(int guards) {
  korv::bench::open_gl_window();
  korv::configuration_options().set<std::string>("profile", "default");
  const fs::path level = demo_level_with_guards(guards);
  auto play = std::make_unique<korv::GameState_Level>(level.string());
  fs::remove(level);
  return play;
}

void BM_LevelUpdate(benchmark::State& state) {
  try {
    const auto play = load_demo_level_with_guards(static_cast<int>(state.range(0)));
    korv::InputState input;
    // The first frame builds the scripts and the player's bindings.
    play->update(16, input);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
      play->update(16, input);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["frame_share"] = elapsed.count() / static_cast<double>(state.iterations()) / 0.016;
  } catch (const korv::Exception& e) {
    state.SkipWithError(e.cause().c_str());
    return;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
}
BENCHMARK(BM_LevelUpdate)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// Whole frames as the game runs them in an 800 x 600 window: the display drawn (title, 3D view and
// heads-up display, buffers swapped), then the update. "fps" is the frames drawn per second.
void BM_LevelFrameDrawn(benchmark::State& state) {
  try {
    const auto play = load_demo_level_with_guards(static_cast<int>(state.range(0)));
    play->enter();
    korv::InputState input;
    play->update(16, input);
    for (auto _ : state) {
      korv::Screen::instance().render();
      play->update(16, input);
    }
    play->leave();
  } catch (const korv::Exception& e) {
    state.SkipWithError(e.cause().c_str());
    return;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LevelFrameDrawn)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
