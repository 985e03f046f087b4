// What the game scene's build costs before the first frame: "JuegoQuiz" loaded with its question
// views built later (what the first frame waits for), against the same load with every view built
// as well (what it waited for when the views were built with the scene). The two are timed in
// turns in one run, so the machine's load weighs on both; ratio_of_the_whole is the first over the
// second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "screens/game_scene.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/web_address.h"

namespace {

using namespace estrellas;
using Clock = std::chrono::steady_clock;

void SceneBeforeTheFirstFrame(benchmark::State& state) {
  MemoryLog log;
  PosixFileSystem files;
  RecordingAudio audio;
  RecordingWebAddressOpener web{log};
  SceneRegistry scenes;
  registerGameScenes(scenes);
  double first = 0;
  double whole = 0;
  for (auto _ : state) {
    for (const bool everyView : {false, true}) {
      // A data directory that does not exist: nothing is read or saved.
      Runtime runtime{Services::of(files, log, web, audio, "/nonexistent/estrellas-bench")};
      Engine engine{runtime, scenes};
      const auto t0 = Clock::now();
      engine.loadScene(std::string(kGameSceneName));
      if (everyView) engine.buildAllLater();
      (everyView ? whole : first) += std::chrono::duration<double>(Clock::now() - t0).count();
    }
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["first_frame_ms"] = first / n * 1000;
  state.counters["every_view_ms"] = whole / n * 1000;
  state.counters["ratio_of_the_whole"] = first / whole;
}
BENCHMARK(SceneBeforeTheFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
