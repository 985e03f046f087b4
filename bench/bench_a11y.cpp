// What the keyboard and the screen reader cost on the full scene, on a tier grid (25 controls):
//   FocusControls     the reachable controls in reading order (every key and every frame the
//                     focus ring is shown);
//   TabKey            one Tab, with the ring drawn in the frame's draw list after it;
//   DescribeScreen    the screen in words, as the web page's accessible copy looks at it (a few
//                     times a second), with its announcements.
#include <benchmark/benchmark.h>

#include "screens/game_scene.h"
#include "screens/scene_names.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/web_address.h"
#include "frontends/shared/screen_description.h"

namespace {

using namespace estrellas;

// The game scene on a tier grid, on a data directory that does not exist (nothing is saved).
struct Grid {
  Grid() {
    registerGameScenes(scenes);
    engine.loadScene(std::string(kGameSceneName));
    engine.frameAt(10'000);
    for (const char* name : {"BotonJugar", "BotonPrincipiante"}) {
      engine.tap(engine.rectOf(*engine.find(name)).centre());
      engine.frameAt(engine.now() + 10'000);
    }
  }
  MemoryLog log;
  PosixFileSystem files;
  RecordingAudio audio;
  RecordingWebAddressOpener web{log};
  Runtime runtime{Services::of(files, log, web, audio, "/nonexistent/estrellas-bench")};
  SceneRegistry scenes;
  Engine engine{runtime, scenes};
};

void FocusControls(benchmark::State& state) {
  Grid grid;
  for (auto _ : state) benchmark::DoNotOptimize(grid.engine.focus().controls());
  state.counters["controls"] = static_cast<double>(grid.engine.focus().controls().size());
}
BENCHMARK(FocusControls)->Unit(benchmark::kMicrosecond);

void TabKey(benchmark::State& state) {
  Grid grid;
  for (auto _ : state) {
    grid.engine.key(Key::Next);
    benchmark::DoNotOptimize(grid.engine.draw());
  }
}
BENCHMARK(TabKey)->Unit(benchmark::kMicrosecond);

void DescribeScreen(benchmark::State& state) {
  Grid grid;
  Announcer announcer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(screenJson(describeScreen(grid.engine)));
    benchmark::DoNotOptimize(announcer.take(grid.engine));
  }
}
BENCHMARK(DescribeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
