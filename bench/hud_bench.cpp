// One draw of the heads-up display on the demo level, as every frame of play draws it: the player's
// ammunition count ("Ammo: 20", a text renderer made for the draw) and the health bar, in the
// tests' 800 x 600 window. "frame_share" is the part of a 16 ms frame that one draw takes.
//
// BM_HUDDraw/finish:1 waits for each draw with glFinish, so the rasterising is counted too;
// BM_HUDDraw/finish:0 only flushes each draw, so it measures what the draw costs the game's thread. The software
// renderer of the test machines has a fixed cost for every finished frame, however little it holds:
// BM_FinishedFrameFloor finishes a frame of one small quad, the floor of the finished draws. BM_TextRendererMade times
// making a text renderer alone.
//
// The level's models make textures and the display draws, so the benchmark opens an OpenGL window:
// run it on a display, for instance with xvfb-run.
#include "bench/gl_window.h"
#include "engine/util/exception.h"
#include "engine/util/properties.h"
#include "engine/util/resource_directories.h"
#include "game/gui/screen.h"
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
    const bool finished = state.range(0) != 0;
    for (auto _ : state) {
      hud.viewer->render();
      if (finished) {
        glFinish();
      } else {
        glFlush();
      }
    }
    glFinish();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["frame_share"] = elapsed.count() / static_cast<double>(state.iterations()) / 0.016;
    if (glGetError() != GL_NO_ERROR) state.SkipWithError("The draw left an OpenGL error");
  } catch (const korv::Exception& e) {
    state.SkipWithError(e.cause().c_str());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_HUDDraw)->ArgName("finish")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A frame holding only the health bar's red quad, finished.
void BM_FinishedFrameFloor(benchmark::State& state) {
  try {
    korv::bench::open_gl_window();
    korv::Screen::set_ortho_viewport(
        korv::Extents{0, 0, korv::test::GL_TEST_WINDOW_WIDTH, korv::test::GL_TEST_WINDOW_HEIGHT},
        korv::Screen::instance());
    for (auto _ : state) {
      glColor3d(1, 0, 0);
      glBegin(GL_QUADS);
      glVertex2d(20, 20);
      glVertex2d(300, 20);
      glVertex2d(300, 42);
      glVertex2d(20, 42);
      glEnd();
      glFinish();
    }
  } catch (const korv::Exception& e) {
    state.SkipWithError(e.cause().c_str());
  }
}
BENCHMARK(BM_FinishedFrameFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
