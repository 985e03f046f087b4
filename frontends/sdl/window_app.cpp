#include "frontends/sdl/window_app.h"
#include "frontends/sdl/key_map.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/display_settings.h"
#include "engine/speech_settings.h"
#include "ui/pantalla.h"
#include "sound/sound_settings.h"
#include "text/catalogue.h"
#include "frontends/notices.h"
#include "frontends/sdl/desktop_audio.h"
#include "frontends/sdl/desktop_voice.h"
#include "frontends/sdl/desktop_save_exchange.h"
#include "persistence/traspaso_de_partida.h"
#include "frontends/sdl/frame_change.h"
#include "frontends/sdl/frame_timer.h"
#include "frontends/sdl/gamepad.h"
#include "frontends/shared/settings.h"
#include "frontends/shared/settings_sync.h"
#include "frontends/sdl/sdl_draw_backend.h"
#include "frontends/sdl/screen_transition.h"
#include "frontends/sdl/sdl_handles.h"
#include "frontends/sdl/toast_overlay.h"
#include "frontends/sdl/window_identity.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: SDL's connection to the session bus keeps a buffer of libdbus until the
// process ends, which the leak checker would report at every exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace estrellas {

namespace {

constexpr int kHiddenFrameRate = 10;
// One line on standard error; the reason is what SDL said, when it said anything.
void reportNoDisplay(const std::string& reason) {
  const std::string detail = reason.empty() ? "" : " (" + reason + ")";
  std::fprintf(stderr,
               "estrellas: no display found%s; to play without a window: ./play --headless --script FILE "
               "(see README)\n",
               detail.c_str());
}

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

bool showsWindows(const char* videoDriver) {
  const std::string d = videoDriver != nullptr ? videoDriver : "";
  return !d.empty() && d != "offscreen" && d != "dummy" && d != "evdev";
}

// SDL_Quit when the window frontend returns, by whatever path.
struct SdlSession {
  ~SdlSession() { SDL_Quit(); }
};

// An accelerated renderer where there is one, else the software renderer drawing straight
// into the window's surface (without SDL's GL-backed framebuffer, which costs several times
// the memory and start-up time for nothing). SDL_RENDER_DRIVER=software forces the latter.
RendererPtr makeRenderer(SDL_Window* window, Log& log) {
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  const bool softwareAsked = driver != nullptr && std::string(driver) == "software";
  if (!softwareAsked) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) return RendererPtr(r);
    log.info(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return RendererPtr(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
}

// Everything the running window needs, with the event handling and the frame loop.
class WindowLoop {
 public:
  WindowLoop(App& app, SDL_Window* window, SDL_Renderer* renderer, SdlDrawBackend& backend, DesktopAudio& audio,
             Settings& settings, SettingsSync& sync, Log& log, const WindowHooks& hooks)
      : app_(app), window_(window), renderer_(renderer), backend_(backend), audio_(audio), settings_(settings),
        sync_(sync), log_(log), hooks_(hooks) {
    // When SDL turns touches into mouse events (its default) those are the one pointer and
    // the finger events are ignored; otherwise the finger events are.
    touchThroughMouse_ = SDL_GetHintBoolean(SDL_HINT_TOUCH_MOUSE_EVENTS, SDL_TRUE) == SDL_TRUE;
    // The software renderer draws into the window's surface, which keeps its pixels from one
    // frame to the next: a frame is drawn only where it differs from the one before. What an
    // accelerated renderer presented is gone, so it draws every frame whole.
    SDL_RendererInfo info{};
    keepsFrame_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    gamepads_.openPresent();
    // Where the phone would vibrate (a wrong answer, with the sound on), a controller rumbles.
    audio_.onPlay = [this](std::string_view soundId) { rumbleFor(gamepads_, soundId); };
  }
  ~WindowLoop() { audio_.onPlay = nullptr; }
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  void run() {
    const auto start = FrameTimer::Clock::now();
    FrameTimer timer;
    while (running_) {
      fitCanvasToWindow();
      SDL_Event e;
      while (SDL_PollEvent(&e)) handle(e);
      if (hooks_.eachFrame && !hooks_.eachFrame(app_)) running_ = false;
      if (!running_) break;

      const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(FrameTimer::Clock::now() - start);
      Engine& engine = app_.engine();
      const Micros now = std::max<Micros>(elapsed.count(), engine.now());
      engine.frameAt(now);
      syncSettings();
      followSpeech();
      if (voice_ != nullptr) screenVoice_.update(engine, *voice_);
      for (std::string& notice : engine.takeNotices())
        if (!standingStripShows(notice)) toasts_.show(std::move(notice), now);

      const FramePacing pacing = app_.runtime().services().pacing;
      const Uint32 flags = SDL_GetWindowFlags(window_);
      const bool hidden = (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
      applyVSync(pacing.vSyncCount > 0);
      bool presented = false;
      if (!hidden) {
        DrawList list = engine.draw();
        toasts_.appendTo(list, now);
        noticeScreenChange(engine);
        // A fade draws its own frames; an unchanged frame is not drawn again, so a still menu
        // costs next to nothing.
        const bool fading = transition_.running(now);
        if (fading && transition_.draw(list, now)) {
          SDL_RenderPresent(renderer_);
          presented = true;
        } else if (!transition_.running(now) &&
                   (fading_ || redraw_ || !sameFrame(list, shown_))) {
          transition_.stop();
          if (keepsFrame_ && !fading_ && !redraw_ && !shown_.commands.empty()) backend_.drawChanges(list, shown_);
          else backend_.draw(list);
          shown_ = std::move(list);
          SDL_RenderPresent(renderer_);
          redraw_ = false;
          presented = true;
        }
        fading_ = fading;
      }
      // What the first frame did not need (the question views) is built a little on each frame after
      // it, but not while a change of screen fades: its frames are kept light.
      if (engine.frameCount() > 1 && engine.waitingToBeBuilt() > 0 && !transition_.running(now))
        for (int k = 0; k < Engine::kBuiltLaterPerFrame && engine.buildNextLater(); ++k) {
        }
      // With vertical sync on, presenting a frame already waited for the display.
      if (!presented || !vsync_) timer.waitForNextFrame(hidden ? kHiddenFrameRate : frameRate(pacing));
    }
  }

 private:
  // A change of screen starts a short fade from the frame on screen, unless the player asked for
  // reduced motion. Which screens are shown is looked at only when something was shown or hidden.
  void noticeScreenChange(const Engine& engine) {
    if (!screens_.changed(engine)) return;
    if (shown_.commands.empty() || app_.runtime().state<DisplaySettings>().reducedMotion) return;
    transition_.start(shown_);
  }

  static int frameRate(const FramePacing& pacing) {
    return pacing.targetFrameRate > 0 ? pacing.targetFrameRate : 60;
  }

  void applyVSync(bool on) {
    if (on == vsyncAsked_) return;
    vsyncAsked_ = on;
    // Frames wait for the display only when the renderer took the request; otherwise the
    // frame timer keeps pacing them.
    vsync_ = SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0 && on;
  }

  // The canvas takes the window's shape (and the wide arrangement in a wide window).
  void fitCanvasToWindow() {
    int outputW = 1, outputH = 1;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    app_.engine().setCanvas(CanvasShape::forOutput(outputW, outputH));
  }

  // A position in window coordinates (points) on the reference canvas.
  Vec2 toCanvas(float x, float y) const {
    int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    const float sx = static_cast<float>(outputW) / static_cast<float>(std::max(windowW, 1));
    const float sy = static_cast<float>(outputH) / static_cast<float>(std::max(windowH, 1));
    return CanvasMapping::fit(outputW, outputH, app_.engine().canvas().size).toCanvas({x * sx, y * sy});
  }

  Vec2 fingerToCanvas(const SDL_TouchFingerEvent& f) const {
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    return toCanvas(f.x * static_cast<float>(windowW), f.y * static_cast<float>(windowH));
  }

  void handle(const SDL_Event& e) {
    Engine& engine = app_.engine();
    switch (e.type) {
      case SDL_QUIT:
        running_ = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          engine.pointerDown(toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          engine.pointerUp(toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          if (e.button.which == SDL_TOUCH_MOUSEID) engine.pointerLeave();  // a lifted finger hovers nothing
        }
        break;
      case SDL_MOUSEMOTION:
        // A real mouse hovers; a finger only moves the press point.
        engine.pointerMove(toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        if (e.motion.which == SDL_TOUCH_MOUSEID) engine.pointerLeave();
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
        handleFinger(e.tfinger, e.type == SDL_FINGERDOWN);
        break;
      case SDL_KEYDOWN:
        if (voice_ != nullptr && e.key.repeat == 0) screenVoice_.interrupt(*voice_);
        handleKey(e.key);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (voice_ != nullptr) screenVoice_.interrupt(*voice_);
        runGamepadAction(engine, gamepads_.handle(e));
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERAXISMOTION:
        runGamepadAction(engine, gamepads_.handle(e));
        break;
      case SDL_DROPFILE:
        // A file dropped on the window is offered for import, as --import offers one.
        if (e.drop.file != nullptr) {
          offerSaveFile(engine, e.drop.file);
          SDL_free(e.drop.file);
        }
        redraw_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) engine.pointerLeave();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          engine.pointerCancel();
          finger_ = false;  // its release may never come; the next touch starts afresh
        }
        // Anything that may have spoilt or resized what is on screen asks for a full redraw.
        redraw_ = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        backend_.dropTextures();
        redraw_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
        redraw_ = true;
        break;
      default:
        break;
    }
  }

  void handleFinger(const SDL_TouchFingerEvent& f, bool down) {
    // Touches SDL made from the mouse, or touches SDL already sent as mouse events: the mouse
    // path handles them, so one tap is one press.
    if (touchThroughMouse_ || f.touchId == SDL_MOUSE_TOUCHID) return;
    if (down) {
      if (finger_) return;  // one pointer: later fingers are ignored while one is down
      finger_ = true;
      fingerId_ = f.fingerId;
      app_.engine().pointerDown(fingerToCanvas(f));
    } else if (finger_ && f.fingerId == fingerId_) {
      finger_ = false;
      app_.engine().pointerUp(fingerToCanvas(f));
    }
  }

  void handleKey(const SDL_KeyboardEvent& k) {
    // Moving the focus repeats while a key is held; pressing never does.
    if (const auto move = focusMove(k.keysym)) {
      app_.engine().key(*move);
      return;
    }
    if (k.repeat != 0) return;
    if (const auto press = focusPress(k.keysym.sym)) {
      app_.engine().key(*press);
      return;
    }
    switch (k.keysym.sym) {
      case SDLK_F11: {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
      }
      case SDLK_m:
        toggleMute();
        break;
      case SDLK_q:
        if ((k.keysym.mod & KMOD_CTRL) != 0) running_ = false;
        break;
      default:
        break;
    }
  }

  // The game's settings live in the Runtime (the menu's controls flip them); the settings file
  // remembers them across runs. A change of the sound setting is applied to the audio output.
  void syncSettings() {
    if (sync_.follow(app_.runtime(), log_)) audio_.setMuted(settings_.muted());
  }

  // Lector de voz: the voice connects to the speech server when it is turned on (and then reads
  // the screen it finds, as a new screen) and lets go of it when it is turned off.
  void followSpeech() {
    const bool wanted = app_.runtime().state<SpeechSettings>().on;
    if (wanted && voice_ == nullptr) {
      voice_ = std::make_unique<SpeechDispatcherVoice>(log_);
      screenVoice_ = ScreenVoice();
    } else if (!wanted && voice_ != nullptr) {
      voice_->stop();
      voice_.reset();
    }
  }

  void toggleMute() {
    syncSettings();
    bool& muted = app_.runtime().state<SoundSettings>().muted;
    muted = !muted;
    syncSettings();
    toasts_.show(say(muted ? TextId::SoundMuted : TextId::SoundUnmuted), app_.engine().now());
  }

  App& app_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SdlDrawBackend& backend_;
  DesktopAudio& audio_;
  Settings& settings_;
  SettingsSync& sync_;
  Log& log_;
  const WindowHooks& hooks_;
  ToastOverlay toasts_;
  Gamepads gamepads_;
  std::unique_ptr<SpeechDispatcherVoice> voice_;  // null: no voice
  ScreenVoice screenVoice_;
  DrawList shown_;  // the frame on screen, or the old screen's frame while a fade runs
  ScreenTransition transition_{renderer_, backend_};
  bool fading_ = false;
  ScreenChangeWatch screens_;
  bool redraw_ = true;
  bool keepsFrame_ = false;  // what was presented stays on the window's surface
  bool running_ = true;
  bool vsyncAsked_ = false;  // what the game asked for last
  bool vsync_ = false;       // whether presenting waits for the display
  bool touchThroughMouse_ = true;
  bool finger_ = false;
  SDL_FingerID fingerId_ = 0;
};

// The window with what draws in it; no backend when it could not be opened (said on stderr).
struct OpenWindow {
  WindowPtr window;
  RendererPtr renderer;
  std::unique_ptr<SdlDrawBackend> backend;
};

OpenWindow openWindow(const AppOptions& options, Log& log) {
  OpenWindow w;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w.window.reset(SDL_CreateWindow("Estrellas", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags));
  if (!w.window) {
    std::fprintf(stderr, "estrellas: cannot open a window: %s\n", SDL_GetError());
    return w;
  }
  SDL_SetWindowMinimumSize(w.window.get(), 180, 320);
  setWindowIcon(w.window.get(), log);
  w.renderer = makeRenderer(w.window.get(), log);
  if (!w.renderer) {
    std::fprintf(stderr, "estrellas: cannot draw in the window: %s\n", SDL_GetError());
    return w;
  }
  auto backend = std::make_unique<SdlDrawBackend>(w.renderer.get());
  if (const Result<void> fonts = backend->fonts(); !fonts.ok()) {
    std::fprintf(stderr, "estrellas: %s\n", fonts.problem().message.c_str());
    return w;
  }
  w.backend = std::move(backend);
  return w;
}

// A copy that cannot take its data directory (another copy runs on it, say) has no game to
// show: its window shows the catalogue's sentence in the notice strip until it is closed (Esc,
// Enter or Ctrl+Q close it too), and the technical line goes to the log. Exit status 3.
int showNoLock(const NoDataDirectoryLock& error, const AppOptions& options, Log& log) {
  log.error(std::string(error.what()) + (error.busy() ? "; the game is already running, close the other copy first"
                                                       : "; the game does not run without the lock on its data "
                                                         "directory (choose another one with --data-dir)"));
  const std::string notice = noticeForNoLock(error);
  log.info("told the player: " + notice);
  OpenWindow opened = openWindow(options, log);
  if (!opened.backend) return 3;
  ToastOverlay strip;
  strip.show(notice, 0);
  for (bool open = true; open;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) open = false;
      if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_ESCAPE || k == SDLK_RETURN || (k == SDLK_q && (e.key.keysym.mod & KMOD_CTRL) != 0)) open = false;
      }
    }
    DrawList list;
    strip.appendTo(list, 0);  // a strip that stays while the window does
    opened.backend->draw(list);
    SDL_RenderPresent(opened.renderer.get());
    SDL_Delay(50);
  }
  return 3;
}

}  // namespace

bool speechAtStart(const AppOptions& options, const Settings& settings) {
  switch (options.speech) {
    case AppOptions::Speech::On:
      return true;
    case AppOptions::Speech::Off:
      return false;
    case AppOptions::Speech::Auto:
      break;
  }
  if (const std::optional<bool> chosen = settings.speech()) return *chosen;
  return screenReaderRunning();
}

int runWindow(const AppOptions& options, const WindowHooks& hooks) {
  // Without a display server SDL would fail anyway (or pick a driver with no visible window).
  if (!envSet("SDL_VIDEODRIVER") && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
    reportNoDisplay("");
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  nameWindowClass();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    reportNoDisplay(SDL_GetError());
    return 1;
  }
  SdlSession session;
  // Game controllers are welcome, not needed: without them the game plays as before.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "estrellas: no game controller support (%s)\n", SDL_GetError());
  // When the display named in DISPLAY cannot be reached SDL falls back to a driver that shows
  // nothing; a window nobody can see would run forever.
  if (!envSet("SDL_VIDEODRIVER") && !showsWindows(SDL_GetCurrentVideoDriver())) {
    const char* driver = SDL_GetCurrentVideoDriver();
    reportNoDisplay(std::string("only the video driver '") + (driver != nullptr ? driver : "") + "' is available");
    return 1;
  }

  StderrLog log;
  XdgWebAddressOpener web(log);
  DesktopAudio audio(log);
  std::unique_ptr<App> made;
  try {
    made = std::make_unique<App>(options, log, web, audio);
  } catch (const NoDataDirectoryLock& e) {
    return showNoLock(e, options, log);
  }
  App& app = *made;
  Settings settings(app.files(), app.dataDirectory());
  const Result<void> loaded = settings.load();
  if (!loaded.ok()) log.warning("cannot read the settings: " + loaded.problem().message);
  audio.setMuted(settings.muted());

  OpenWindow opened = openWindow(options, log);
  if (!opened.backend) return 1;
  SDL_Window* window = opened.window.get();
  SDL_Renderer* renderer = opened.renderer.get();
  SdlDrawBackend& backend = *opened.backend;

  PosixFileSystem exportFiles;  // the download folder, outside the data directory
  DesktopSaveExchange exchange(exportFiles);
  app.setExchange(&exchange);
  SettingsSync sync(settings);
  sync.startSpeech(speechAtStart(options, settings));
  sync.follow(app.runtime(), log);  // the first scene starts with them
  app.start();
  if (!options.importFile.empty()) offerSaveFile(app.engine(), options.importFile);
  WindowLoop(app, window, renderer, backend, audio, settings, sync, log, hooks).run();
  return 0;
}

}  // namespace estrellas
