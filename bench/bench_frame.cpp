// Drawing cost of the desktop backend with SDL's software renderer (the slowest path the
// window can take, and the one the screenshots use):
//   BusyFrame      one frame of a busy screen (a tier grid: 60 rounded rectangles, 25 marks
//                  as triangles, 40 labels) at 540 x 960, as a ratio to the 8.33 ms budget of
//                  a 120 fps frame;
//   ColdStart      making the renderer, loading the fonts and drawing the first frame, as a
//                  ratio to a 100 ms start-up budget;
//   ColdStartWindow the same with a real window, presented (skipped without a display);
//   AnswerMomentFrame the frames of the moment after an answer (the Animators' frame step,
//                  the draw list and its drawing where it changed, as the window draws with
//                  the software renderer): the busiest against 2 ms, the same frames drawn
//                  whole, and without motion;
//   TransitionFrame the fade from the game's tier grid to one of its questions, both on
//                  screen: its busiest frame and the mean of its frames, against a full redraw
//                  of the busy screen above in the same run (the cost of a frame before fades).
// Each also reports the process's peak resident memory so far.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "screens/scene_names.h"
#include "engine/display_settings.h"
#include "engine/image.h"
#include "model/tiers.h"
#include "frontends/app.h"
#include "frontends/sdl/screen_transition.h"
#include "frontends/sdl/sdl_draw_backend.h"
#include "frontends/sdl/sdl_handles.h"

namespace {

using namespace estrellas;
using Clock = std::chrono::steady_clock;

constexpr double kFrameBudget = 1.0 / 120.0;
constexpr double kStartBudget = 0.100;

DrawCommand shape(DrawCommand::Kind kind, Rect r, unsigned hex, float radius = 0) {
  DrawCommand c;
  c.kind = kind;
  c.rect = r;
  c.color = Color::rgb(hex);
  c.radius = radius;
  return c;
}

DrawCommand label(std::string text, Rect r, float size, const char* font = "DejaVuSans") {
  DrawCommand c = shape(DrawCommand::Kind::Text, r, 0xFFFFFF);
  c.text = std::move(text);
  c.fontSize = size;
  c.font = font;
  return c;
}

// A tier grid as the game draws it: header, star labels, 25 question buttons with a number and
// a tick or cross each, and the controls around them.
DrawList busyFrame() {
  DrawList list;
  list.commands.push_back(shape(DrawCommand::Kind::Rect, {0, 0, 1080, 220}, 0x1D2B4F));
  list.commands.push_back(label("Principiante", {40, 30, 1000, 90}, 64, "DejaVuSans-Bold"));
  list.commands.push_back(label("Estrellas ganadas", {40, 130, 420, 60}, 36));
  list.commands.push_back(label("Estrellas perdidas", {620, 130, 420, 60}, 36));
  for (int i = 0; i < 25; ++i) {
    const Rect cell{60.0f + static_cast<float>(i % 5) * 196, 300.0f + static_cast<float>(i / 5) * 196, 176, 176};
    list.commands.push_back(shape(DrawCommand::Kind::RoundedRect, cell, 0x2F5BB7, 28));
    list.commands.push_back(shape(DrawCommand::Kind::RoundedRect, {cell.x + 8, cell.y + 8, 160, 160}, 0x3A6FD8, 22));
    list.commands.push_back(label(std::to_string(i + 1), {cell.x, cell.y + 10, cell.w, 90}, 64, "DejaVuSans-Bold"));
    appendShape(list, i % 3 == 0 ? Shape::Cross : Shape::Tick, {cell.x + 58, cell.y + 100, 60, 60},
                Color::rgb(i % 3 == 0 ? 0xE5484D : 0x46C46E), 0);
  }
  for (int i = 0; i < 10; ++i) {
    const Rect control{60.0f + static_cast<float>(i % 2) * 500, 1320.0f + static_cast<float>(i / 2) * 110, 460, 96};
    list.commands.push_back(shape(DrawCommand::Kind::RoundedRect, control, 0x44546A, 40));
    list.commands.push_back(label("Control número " + std::to_string(i + 1), control, 40));
  }
  list.commands.push_back(label("0", {60, 1870, 100, 40}, 36));
  return list;
}

long peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Offscreen {
  explicit Offscreen(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
        renderer(SDL_CreateSoftwareRenderer(surface.get())),
        backend(renderer.get()) {}
  SurfacePtr surface;
  RendererPtr renderer;
  SdlDrawBackend backend;
};

void reportRatio(benchmark::State& state, double seconds, double budget, const char* name) {
  const double perIteration = seconds / static_cast<double>(state.iterations());
  state.counters[name] = perIteration / budget;
  state.counters["peak_rss_MB"] = static_cast<double>(peakResidentKilobytes()) / 1024.0;
}

void BusyFrame(benchmark::State& state) {
  const DrawList list = busyFrame();
  Offscreen screen(540, 960);
  if (const Result<void> fonts = screen.backend.fonts(); !fonts.ok()) {
    state.SkipWithError(fonts.problem().message.c_str());
    return;
  }
  screen.backend.draw(list);  // fills the caches, as the first frame of a screen does
  SDL_RenderFlush(screen.renderer.get());
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    screen.backend.draw(list);
    SDL_RenderFlush(screen.renderer.get());
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  reportRatio(state, seconds, kFrameBudget, "ratio_to_8.33ms");
}
BENCHMARK(BusyFrame)->Unit(benchmark::kMillisecond);

void ColdStart(benchmark::State& state) {
  const DrawList list = busyFrame();
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      Offscreen screen(540, 960);
      screen.backend.draw(list);
      SDL_RenderFlush(screen.renderer.get());
    }
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  reportRatio(state, seconds, kStartBudget, "ratio_to_100ms");
}
BENCHMARK(ColdStart)->Unit(benchmark::kMillisecond);

void ColdStartWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    state.SkipWithError("no display (run under xvfb-run to measure)");
    return;
  }
  const DrawList list = busyFrame();
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    {
      WindowPtr window(SDL_CreateWindow("bench", 0, 0, 540, 960, 0));
      RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
      SdlDrawBackend backend(renderer.get());
      backend.draw(list);
      SDL_RenderPresent(renderer.get());
    }
    SDL_Quit();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  reportRatio(state, seconds, kStartBudget, "ratio_to_100ms");
}
BENCHMARK(ColdStartWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// The game started on a data directory of its own (removed afterwards) and opened on the first
// tier's grid; `play` goes on from there with the app and a tap on an object by name, each
// followed by 10 ms of the game's time. False when there is no such directory.
using Tap = std::function<void(const std::string&)>;

bool onTierGrid(bool still, const std::function<void(App&, const Tap&)>& play) {
  char folder[] = "/tmp/estrellas-bench.XXXXXX";
  if (mkdtemp(folder) == nullptr) return false;
  {
    StderrLog log(true);
    RecordingWebAddressOpener web(log);
    SilentAudio audio;
    AppOptions options;
    options.dataDirectory = folder;
    App app(options, log, web, audio);
    app.start();
    app.runtime().state<DisplaySettings>().reducedMotion = still;
    Engine& engine = app.engine();
    engine.advance(0.01);
    const Tap tap = [&](const std::string& name) {
      if (Object* o = engine.find(name)) engine.tap(engine.rectOf(*o).centre());
      engine.advance(0.01);
    };
    tap(std::string(kBotonJugar));
    tap("BotonPrincipiante");
    play(app, tap);
  }
  std::string command = std::string("rm -rf ") + folder;
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", folder);
  return true;
}

// The game's own frames: its tier grid with a few answers, and a question opened from it.
struct GameFrames {
  DrawList grid;
  DrawList question;
};

GameFrames gameFrames() {
  GameFrames frames;
  onTierGrid(false, [&](App& app, const Tap& tap) {
    for (const char* answer : {"Pregunta1", "Pregunta1Respuesta4", "BotonVolverPregunta1Detallada", "Pregunta2",
                               "Pregunta2Respuesta2", "BotonVolverPregunta2Detallada"})
      tap(answer);
    frames.grid = app.engine().draw();
    tap("Pregunta3");
    frames.question = app.engine().draw();
  });
  return frames;
}

double secondsOf(const std::function<void()>& fn, int times) {
  const auto t0 = Clock::now();
  for (int i = 0; i < times; ++i) fn();
  return std::chrono::duration<double>(Clock::now() - t0).count() / times;
}

// A whole fade from the tier grid to a question, frame by frame: the busiest of its frames and
// their mean, against a full redraw of the busy screen in the same run.
void TransitionFrame(benchmark::State& state) {
  const GameFrames frames = gameFrames();
  const DrawList busy = busyFrame();
  Offscreen screen(540, 960);
  if (!screen.backend.fonts().ok() || frames.question.commands.empty()) {
    state.SkipWithError("no fonts or no game frames");
    return;
  }
  SDL_Renderer* r = screen.renderer.get();
  ScreenTransition fade(r, screen.backend);
  // Caches filled, as on screen.
  screen.backend.draw(frames.grid);
  screen.backend.draw(frames.question);
  screen.backend.draw(busy);
  const double fullRedraw = secondsOf([&] { screen.backend.draw(busy); SDL_RenderFlush(r); }, 50);
  // One fade first: it makes the textures, as the first fade of a window does.
  fade.start(frames.grid);
  for (std::int64_t t = 0; fade.running(t); t += 1'000'000 / 120) fade.draw(frames.question, t);
  double worst = 0;
  double total = 0;
  std::int64_t count = 0;
  for (auto _ : state) {
    fade.start(frames.grid);
    for (std::int64_t t = 0; fade.running(t); t += 1'000'000 / 120) {
      const auto t0 = Clock::now();
      fade.draw(frames.question, t);
      SDL_RenderFlush(r);
      const double s = std::chrono::duration<double>(Clock::now() - t0).count();
      worst = std::max(worst, s);
      total += s;
      ++count;
    }
  }
  state.counters["worst_frame_ms"] = worst * 1e3;
  state.counters["mean_frame_ms"] = total / static_cast<double>(count) * 1e3;
  state.counters["full_redraw_ms"] = fullRedraw * 1e3;
  state.counters["worst_to_full_redraw"] = worst / fullRedraw;
}
BENCHMARK(TransitionFrame)->Unit(benchmark::kMillisecond);

// The moment after an answer, frame by frame as the window runs it: the engine's frame step
// (the Animators), the draw list and its drawing at 540 x 960, for 0.7 s, each frame drawn over
// the one before where it differs (inParts, as the window draws with the software renderer) or
// whole. The first frame after
// the answer draws the result's texts for the first time, with or without motion; it is
// reported apart (first_frame_ms), and the busiest of the others against 2 ms. The same with
// reduced motion (still_*) is what the frames cost without the animation. Each frame of the
// moment is timed in every round, in the CPU time of the thread that runs and draws it (what
// other processes of a busy machine take meanwhile is not the frame's), and its median taken;
// the busiest frame is the one with the largest median.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct MomentFrames {
  double first = 0, worst = 0, mean = 0;
};

MomentFrames momentFrames(int rounds, bool still, bool inParts) {
  MomentFrames result;
  Offscreen screen(540, 960);
  if (!screen.backend.fonts().ok()) return result;
  SDL_Renderer* r = screen.renderer.get();
  constexpr int kFrames = 84;  // 0.7 s at 120 frames per second
  std::vector<std::vector<double>> times(kFrames);
  const bool played = onTierGrid(still, [&](App& app, const Tap& tap) {
    Engine& engine = app.engine();
    // Each round answers the next question with its fourth option: right on some, wrong on the others.
    for (int question = 1; question <= std::min(rounds, kQuestionsPerTier); ++question) {
      const std::string n = std::to_string(question);
      tap("Pregunta" + n);
      DrawList shown = engine.draw();
      screen.backend.draw(shown);  // the question screen's caches, as on screen
      Object* answer = engine.find("Pregunta" + n + "Respuesta4");
      if (answer == nullptr) break;
      engine.tap(engine.rectOf(*answer).centre());
      for (int frame = 0; frame < kFrames; ++frame) {
        const double t0 = threadSeconds();
        engine.advance(1.0 / 120);
        DrawList list = engine.draw();
        if (inParts) screen.backend.drawChanges(list, shown);
        else screen.backend.draw(list);
        SDL_RenderFlush(r);
        times[static_cast<std::size_t>(frame)].push_back(threadSeconds() - t0);
        shown = std::move(list);
      }
      tap("BotonVolverPregunta" + n + "Detallada");
    }
  });
  if (!played) return result;
  const auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  result.first = median(times[0]);
  double total = 0;
  for (int frame = 1; frame < kFrames; ++frame) {
    const double m = median(times[static_cast<std::size_t>(frame)]);
    result.worst = std::max(result.worst, m);
    total += m;
  }
  result.mean = total / (kFrames - 1);
  return result;
}

void AnswerMomentFrame(benchmark::State& state) {
  MomentFrames moving, whole, still;
  for (auto _ : state) {
    moving = momentFrames(20, false, true);
    whole = momentFrames(20, false, false);
    still = momentFrames(20, true, true);
  }
  if (moving.worst == 0) {
    state.SkipWithError("no fonts or no game");
    return;
  }
  state.counters["worst_frame_ms"] = moving.worst * 1e3;
  state.counters["mean_frame_ms"] = moving.mean * 1e3;
  state.counters["first_frame_ms"] = moving.first * 1e3;
  state.counters["worst_to_2ms"] = moving.worst / 0.002;
  state.counters["whole_worst_frame_ms"] = whole.worst * 1e3;
  state.counters["whole_mean_frame_ms"] = whole.mean * 1e3;
  state.counters["still_worst_frame_ms"] = still.worst * 1e3;
  state.counters["still_mean_frame_ms"] = still.mean * 1e3;
}
BENCHMARK(AnswerMomentFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
