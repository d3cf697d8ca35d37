// One draw of the heads-up display on the demo level, as every frame of play draws it: the player's
// ammunition count ("Ammo: 20", a text renderer made for the draw) and the health bar, in the
// tests' 800 x 600 window, finished with glFinish so that the drawing itself is counted.
// "frame_share" is the part of a 16 ms frame that one draw takes. A second run times making a text
// renderer alone.
//
// The level's models make textures and the display draws, so the benchmark opens an OpenGL window:
// run it on a display, for instance with xvfb-run.
#include "bench/gl_window.h"
#include "engine/util/exception.h"
#include "engine/util/properties.h"
#include "engine/util/resource_directories.h"
#include "game/hud/hud_viewer.h"
#include "game/hud/text_renderer.h"
#include "game/level/level.h"
#include "game/states/game_state_level.h"
#include "tests/game/gl_test_window.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// The demo level's heads-up display over the whole window.
struct DemoHUD {
  DemoHUD() {
    korv::bench::open_gl_window();
    korv::configuration_options().set<std::string>("profile", "default");
    play = std::make_unique<korv::GameState_Level>(
        (korv::determine_levels_directory() / "courtyard" / "courtyard.bsp").string());
    viewer = std::make_unique<korv::HUDViewer>(play->level());
    viewer->fit(korv::Extents{0, 0, korv::test::GL_TEST_WINDOW_WIDTH, korv::test::GL_TEST_WINDOW_HEIGHT}, nullptr);
    if (korv::ammo_text(*play->level()->object_manager()) != "Ammo: 20")
      throw korv::Exception("The demo level's player does not show its ammunition");
  }

  std::unique_ptr<korv::GameState_Level> play;
  std::unique_ptr<korv::HUDViewer> viewer;
};

void BM_HUDDraw(benchmark::State& state) {
  try {
    const DemoHUD hud;
    // The game has drawn frames before this one.
    hud.viewer->render();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      hud.viewer->render();
      glFinish();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["frame_share"] = elapsed.count() / static_cast<double>(state.iterations()) / 0.016;
    if (glGetError() != GL_NO_ERROR) state.SkipWithError("The draw left an OpenGL error");
  } catch (const korv::Exception& e) {
    state.SkipWithError(e.cause().c_str());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_HUDDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Making the heads-up display's text renderer and letting it go, without drawing.
void BM_TextRendererMade(benchmark::State& state) {
  try {
    korv::bench::open_gl_window();
    { const korv::TextRenderer first("Impact"); }
    for (auto _ : state) {
      const korv::TextRenderer renderer("Impact");
      benchmark::DoNotOptimize(renderer.list_base());
    }
    glFinish();
  } catch (const korv::Exception& e) {
    state.SkipWithError(e.cause().c_str());
  }
}
BENCHMARK(BM_TextRendererMade)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
