#include "frontends/headless/session.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>
#include <utility>

#include "screens/scene_names.h"
#include "model/progress_record.h"
#include "persistence/record_json.h"
#include "frontends/headless/commands.h"
#include "frontends/notices.h"
#include "frontends/headless/scene_probe.h"
#include "frontends/headless/shown_text.h"
#include "frontends/shared/canvas_mapping.h"
#include "frontends/sdl/screenshot.h"
#include "engine/directory_lock.h"
#include "persistence/traspaso_de_partida.h"
#include "engine/file_system.h"
#include "engine/runtime.h"
#include "engine/text.h"

namespace estrellas::headless {

namespace {

constexpr int kMaxRouteSteps = 24;

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : separator) + p;
  return s;
}

// A whole number from text, or nothing.
std::optional<long long> wholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  if (end == nullptr || *end != '\0') return std::nullopt;
  return n;
}

}  // namespace

Session::Session(const AppOptions& options) : app_(std::make_unique<App>(options, log_, web_, audio_)) {
  app_->setExchange(&exchange_);
  app_->start();
  if (!options.importFile.empty()) offerSaveFile(engine(), options.importFile);
  start();
}

// The scene is loaded (by App::start or App::restart); the clock of the new process begins.
void Session::start() {
  frame_ = 0;
  applyWindow();
  frame();
}

// The canvas takes the shape of the window the session stands for.
void Session::applyWindow() { engine().setCanvas(CanvasShape::forOutput(windowWidth_, windowHeight_)); }

void Session::frame() {
  ++frame_;
  engine().frameAt(frame_ * 1000000 / kFramesPerSecond);
}

void Session::frames(std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) frame();
}

Object& Session::object(const std::string& name) {
  if (name.empty()) throw CommandFailed("needs the name of an object");
  Object* o = engine().find(name);
  if (o == nullptr) throw CommandFailed("there is no object named '" + name + "'");
  return *o;
}

void Session::tapAt(Vec2 p) {
  engine().tap(p);
  frame();
}

void Session::tapControl(const Button& button, std::vector<std::string>& route) {
  route.push_back(button.object().name());
  tapAt(centreOf(engine(), button.object()));
}

// The engine's notices go where the window shows them, for screenshots.
void Session::collectNotices() {
  for (std::string& notice : engine().takeNotices())
    if (!standingStripShows(notice)) toasts_.show(std::move(notice), engine().now());
}

std::vector<std::string> Session::takeEvents() {
  std::vector<std::string> events;
  for (; logShown_ < log_.lines.size(); ++logShown_) {
    const MemoryLog::Line& line = log_.lines[logShown_];
    if (line.level == LogLevel::Error) {
      events.push_back("error: " + line.text);
      errors_.push_back(line.text);
    }
    if (line.level == LogLevel::Warning) events.push_back("warning: " + line.text);
  }
  collectNotices();  // printed from the log already
  if (!audio_.played.empty()) events.push_back("sounds: " + joined(audio_.played, ", "));
  lastSounds_ = std::move(audio_.played);
  audio_.played.clear();
  for (; openedShown_ < web_.opened.size(); ++openedShown_) events.push_back("opened: " + web_.opened[openedShown_]);
  return events;
}

namespace {
// "WIDTHxHEIGHT" as two numbers from 100 to 4000, or nothing when the text is not one.
std::optional<std::pair<int, int>> windowSize(const std::string& text) {
  int w = 0, h = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2) return std::nullopt;
  if (w < 100 || h < 100 || w > 4000 || h > 4000) throw CommandFailed("a window size must be from 100x100 to 4000x4000");
  return std::pair{w, h};
}
}  // namespace

std::string Session::run(const ScriptLine& line) {
  const std::string& verb = line.verb;
  const std::string& rest = line.rest;
  if (findCommand(verb) == nullptr) {
    std::string names;
    for (const Command& c : kCommands) names += (names.empty() ? "" : ", ") + std::string(c.name);
    throw CommandFailed("unknown command '" + verb + "' (commands: " + names + ")");
  }
  if (verb == "help") return helpText();
  if (verb == "tap") return tap(rest);
  if (verb == "window") return window(rest);
  if (verb == "press") return press(rest);
  if (verb == "back") return back();
  if (verb == "key") return key(rest);
  if (verb == "focused") {
    const Button* b = engine().focus().current();
    return b == nullptr ? "nothing" : b->object().name();
  }
  if (verb == "expect-focused") {
    if (rest.empty()) throw CommandFailed("needs the name of an object");
    const Button* b = engine().focus().current();
    const std::string is = b == nullptr ? "nothing" : "'" + b->object().name() + "'";
    if (b == nullptr || b->object().name() != rest) throw CommandFailed("the focus is on " + is + ", not '" + rest + "'");
    return "ok: " + line.text;
  }
  if (verb == "answer") return answer(rest);
  if (verb == "wait") {
    char* end = nullptr;
    const double seconds = std::strtod(rest.c_str(), &end);
    if (rest.empty() || end == nullptr || *end != '\0' || !(seconds >= 0) || seconds > 86400)
      throw CommandFailed("wait needs a number of seconds from 0 to 86400");
    frames(std::llround(seconds * kFramesPerSecond));
    return "ok: " + line.text;
  }
  if (verb == "frames") {
    const auto n = wholeNumber(rest);
    if (!n || *n < 0 || *n > 86400 * kFramesPerSecond)
      throw CommandFailed("frames needs a whole number of frames from 0 to " + std::to_string(86400 * kFramesPerSecond));
    frames(*n);
    return "ok: " + line.text;
  }
  if (verb == "expect-active" || verb == "expect-inactive" || verb == "expect-visible") {
    Object& o = object(rest);
    const bool want = verb != "expect-inactive";
    const bool is = verb == "expect-visible" ? o.activeInHierarchy() : o.activeSelf();
    if (is != want) {
      if (verb == "expect-visible") {
        const Object* hidden = &o;
        while (hidden != nullptr && hidden->activeSelf()) hidden = hidden->parent();
        throw CommandFailed("'" + rest + "' is not visible: '" + (hidden != nullptr ? hidden->name() : rest) +
                            "' is inactive");
      }
      throw CommandFailed("'" + rest + "' is " + (is ? "active" : "inactive"));
    }
    return "ok: " + line.text;
  }
  if (verb == "expect-text") return expectText(rest);
  if (verb == "expect-shown") {
    if (rest.empty()) throw CommandFailed("expect-shown needs the text a label should show");
    if (!isShown(engine().draw(), rest)) throw CommandFailed("no visible label shows \"" + rest + "\"");
    return "ok: " + line.text;
  }
  if (verb == "hold") return hold(rest);
  if (verb == "release") {
    if (!holding_) throw CommandFailed("release needs a control held with 'hold NAME'");
    holding_ = false;
    engine().pointerUp(held_);
    frame();
    return "ok: release";
  }
  if (verb == "dump") return recordJson(engine().runtime().state<ProgressRecord>());
  if (verb == "expect-progress") return expectProgress(rest);
  if (verb == "expect-absent") {
    if (rest.empty()) throw CommandFailed("needs the name of an object");
    if (engine().find(rest) != nullptr) throw CommandFailed("there is an object named '" + rest + "'");
    return "ok: " + line.text;
  }
  if (verb == "expect-sounds") {
    const std::string played = joined(lastSounds_, ", ");
    const std::string wanted = rest == "\"\"" ? std::string() : rest;
    if (played != wanted)
      throw CommandFailed("the command before played " + (played.empty() ? std::string("nothing") : played));
    return "ok: " + line.text;
  }
  if (verb == "expect-opened") {
    if (web_.opened.empty()) throw CommandFailed("no web address has been opened");
    if (web_.opened.back() != rest) throw CommandFailed("the last address opened is " + web_.opened.back());
    return "ok: " + line.text;
  }
  if (verb == "screenshot") return screenshot(rest);
  if (verb == "rect") return rect(rest);
  if (verb == "import") {
    if (rest.empty()) throw CommandFailed("import needs the path of a save file");
    offerSaveFile(engine(), rest);  // as a file dropped on the window
    frame();
    return "ok: " + line.text;
  }
  if (verb == "restart") {
    app_->restart();
    holding_ = false;
    toasts_ = ToastOverlay();  // a new process shows none of the old one's notices
    start();
    return "ok: restart";
  }
  if (verb == "quit") {
    quit_ = true;
    return "ok: quit";
  }
  // A command of the table the session does not run (expect-error is the driver's own: it looks
  // at what the command before reported).
  throw CommandFailed("'" + verb + "' is not run here");
}

std::string Session::tap(const std::string& name) {
  Object& o = object(name);
  if (!o.activeInHierarchy()) throw CommandFailed("'" + name + "' is not on the screen (it or a parent is inactive)");
  const Vec2 p = centreOf(engine(), o);
  Button* b = buttonAt(engine(), p);
  if (b == nullptr) throw CommandFailed("nothing to press at the centre of '" + name + "' (" + whatIsAt(engine(), p) + " is there)");
  if (!isSelfOrAncestor(b->object(), o))
    throw CommandFailed("'" + name + "' cannot be reached: a press at its centre goes to '" + b->object().name() + "'");
  tapAt(p);
  return "ok: tap " + name;
}

std::string Session::hold(const std::string& name) {
  Object& o = object(name);
  if (!o.activeInHierarchy()) throw CommandFailed("'" + name + "' is not on the screen (it or a parent is inactive)");
  const Vec2 p = centreOf(engine(), o);
  Button* b = buttonAt(engine(), p);
  if (b == nullptr || !isSelfOrAncestor(b->object(), o))
    throw CommandFailed("'" + name + "' cannot be held: a press at its centre reaches " + whatIsAt(engine(), p));
  engine().pointerDown(p);
  held_ = p;
  holding_ = true;
  frame();
  return "ok: hold " + name;
}

std::string Session::press(std::string rest) {
  const std::string operation = takeWord(rest);
  if (operation.empty()) throw CommandFailed("press needs an operation name");
  const std::optional<std::string> text = rest.empty() ? std::nullopt : std::optional<std::string>(rest);
  const std::string what = operation + (text ? " " + *text : "");
  const std::vector<Button*> bound = controlsBoundTo(engine(), operation, text);
  for (auto it = bound.rbegin(); it != bound.rend(); ++it) {
    if (!reachable(engine(), **it)) continue;
    const std::string name = (*it)->object().name();
    tapAt(centreOf(engine(), (*it)->object()));
    return "ok: press " + what + " (" + name + ")";
  }
  if (bound.empty()) throw CommandFailed("no control on the screen is bound to " + what);
  const Object& first = bound.front()->object();
  throw CommandFailed("no control bound to " + what + " can be reached; '" + first.name() + "' is covered by " +
                      whatIsAt(engine(), centreOf(engine(), first)));
}

std::string Session::key(const std::string& name) {
  Key k{};
  if (!keyFromName(name, k))
    throw CommandFailed("key needs one of TAB, SHIFT+TAB, UP, DOWN, LEFT, RIGHT, ENTER, SPACE, ESC, BACKSPACE, 1-4, A-D");
  const bool did = engine().key(k);
  frame();
  if (!did) throw CommandFailed("key " + name + " did nothing on this screen");
  return "ok: key " + name;
}

std::string Session::back() {
  if (!engine().back()) throw CommandFailed("there is no back control on this screen");
  frame();
  return "ok: back";
}

std::string Session::answer(std::string rest) {
  const auto number = wholeNumber(takeWord(rest));
  const std::string outcome = rest;
  if (!number || *number < 1 || *number > kQuestionCount || (outcome != "co" && outcome != "in"))
    throw CommandFailed("answer needs a question number from 1 to " + std::to_string(kQuestionCount) +
                        " and co or in, as in 'answer 37 co'");
  const int n = static_cast<int>(*number);
  const std::string token = std::to_string(n) + outcome;
  const Tier& tier = kTiers[static_cast<std::size_t>(tierOfQuestion(n))];
  const ProgressRecord& record = engine().runtime().state<ProgressRecord>();

  std::vector<std::string> route;
  const auto visible = [&](std::string_view name) {
    const Object* o = engine().find(name);
    return o != nullptr && o->activeInHierarchy();
  };
  const auto reachableNamed = [&](std::string_view name) -> Button* {
    Object* o = engine().find(name);
    Button* b = o != nullptr ? o->get<Button>() : nullptr;
    return b != nullptr && reachable(engine(), *b) ? b : nullptr;
  };
  // Something covers the way on: go back, as a player would close what is in front.
  const auto goBack = [&](const std::string& stuck) {
    if (!engine().back()) throw CommandFailed(stuck + ", and there is no back control on this screen");
    frame();
    route.push_back("back");
  };

  for (int step = 0; step < kMaxRouteSteps; ++step) {
    for (Button* b : controlsBoundTo(engine(), "Respuesta", token)) {
      if (!reachable(engine(), *b)) continue;
      tapControl(*b, route);
      return "ok: answer " + std::to_string(n) + " " + outcome + " (" + joined(route, " > ") + ")";
    }
    if (visible(detalladaName(n))) {
      for (const std::string& locked : {bloqueadaCorrectoName(n), bloqueadaIncorrectoName(n)}) {
        if (visible(locked)) {
          const QuestionState& state = record.state(n);
          throw CommandFailed("question " + std::to_string(n) + " is locked: '" + locked +
                              "' covers its answers (state " + (state ? "\"" + *state + "\"" : "without value") + ")");
        }
      }
      goBack("the answers of question " + std::to_string(n) + " are covered by " +
             whatIsAt(engine(), centreOf(engine(), object(respuestaName(n, 1)))));
      continue;
    }
    if (Button* cell = reachableNamed(preguntaName(n))) {
      tapControl(*cell, route);
      continue;
    }
    if (visible(tier.panel)) {
      goBack("'" + preguntaName(n) + "' is covered");
      continue;
    }
    if (Button* gate = reachableNamed(tier.button)) {
      tapControl(*gate, route);
      if (visible(tier.panel)) continue;
      if (visible("PanelFaltanEstrellas"))
        throw CommandFailed(std::string(tier.name) + " is locked: " + std::to_string(record.EstrellasGanadas) +
                            " stars won, " + std::to_string(tier.threshold) + " needed (PanelFaltanEstrellas is shown)");
      throw CommandFailed("'" + std::string(tier.button) + "' did not open '" + std::string(tier.panel) + "'");
    }
    if (visible(kSelector)) {
      goBack("'" + std::string(tier.button) + "' is covered");
      continue;
    }
    if (Button* play = reachableNamed(kBotonJugar)) {
      tapControl(*play, route);
      continue;
    }
    goBack("cannot find the way to question " + std::to_string(n) + " from this screen");
  }
  throw CommandFailed("gave up finding the way to question " + std::to_string(n) + " (" + joined(route, " > ") + ")");
}

std::string Session::expectText(std::string rest) {
  const std::string name = takeWord(rest);
  Object& o = object(name);
  if (rest.empty()) throw CommandFailed("expect-text needs the text to compare (\"\" for an empty label)");
  if (rest == "\"\"") rest.clear();
  const Text* text = o.get<Text>();
  if (text == nullptr) throw CommandFailed("'" + name + "' has no text label");
  if (text->text != rest) throw CommandFailed("'" + name + "' reads \"" + text->text + "\", not \"" + rest + "\"");
  return "ok: expect-text " + name + " " + rest;
}

std::string Session::expectProgress(std::string rest) {
  const std::string member = takeWord(rest);
  const nlohmann::json record = nlohmann::json::parse(recordJson(engine().runtime().state<ProgressRecord>()));
  const auto it = record.find(member);
  if (it == record.end()) throw CommandFailed("the progress record has no member '" + member + "'");
  const nlohmann::json expected = nlohmann::json::parse(rest, nullptr, false);
  // Every member is a number, a boolean, a text or null; anything else is refused before it is
  // compared or printed (a deeply nested array would take the stack with it).
  if (expected.is_discarded() || expected.is_structured())
    throw CommandFailed("expect-progress wants a JSON value (20, true, \"co\", \"\", null), not '" + rest + "'");
  if (*it != expected) throw CommandFailed(member + " is " + it->dump() + ", not " + expected.dump());
  return "ok: expect-progress " + member + " " + expected.dump();
}

std::string Session::screenshot(std::string path) {
  // An optional last word WIDTHxHEIGHT gives another window size for this picture.
  int width = windowWidth_;
  int height = windowHeight_;
  if (const auto space = path.find_last_of(' '); space != std::string::npos) {
    if (const auto size = windowSize(path.substr(space + 1))) {
      std::tie(width, height) = *size;
      path.erase(space);
      while (!path.empty() && path.back() == ' ') path.pop_back();
    }
  }
  if (path.empty()) throw CommandFailed("screenshot needs a file name");
  const std::string folder = parentDirectory(path);
  try {
    if (!PosixFileSystem().exists(folder))
      throw CommandFailed("cannot save the screenshot: the folder " + folder + " does not exist");
  } catch (const FileError& e) {
    throw CommandFailed(std::string("cannot save the screenshot: ") + e.what());
  }
  // Never into the data directory or below it: the picture would replace the save or the
  // game's own files.
  const std::string dataDirectory = app_->dataDirectory();
  char* realFolder = ::realpath(folder.c_str(), nullptr);
  char* realData = ::realpath(dataDirectory.c_str(), nullptr);
  const std::string inFolder = realFolder != nullptr ? realFolder : "", inData = realData != nullptr ? realData : "";
  std::free(realFolder);
  std::free(realData);
  if (!inFolder.empty() && !inData.empty() && inFolder.compare(0, inData.size(), inData) == 0 &&
      (inFolder.size() == inData.size() || inFolder[inData.size()] == '/' || inData == "/"))
    throw CommandFailed("cannot save the screenshot: " + path + " is inside the data directory " + dataDirectory);
  // Nor into the data directory of another running copy, or below it: the folder and its
  // parents are held shared until the picture is written, so no copy can start on one meanwhile.
  const auto hold = SharedDirectoryHold::take(inFolder.empty() ? folder : inFolder);
  if (!hold.ok())
    throw CommandFailed("cannot save the screenshot: " + path + " is inside the data directory of another running copy: " +
                        hold.problem().message);
  // The picture replaces a regular file only: never a device, a pipe, a folder or a link.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw CommandFailed("cannot save the screenshot: " + path + " exists and is not a regular file");
  engine().setCanvas(CanvasShape::forOutput(width, height));
  collectNotices();
  DrawList shown = engine().draw();
  toasts_.appendTo(shown, engine().now());
  applyWindow();
  if (const Result<void> saved = saveScreenshot(shown, path, width, height); !saved.ok())
    throw CommandFailed("cannot save the screenshot: " + saved.problem().message);
  return "ok: screenshot " + path;
}

std::string Session::rect(const std::string& name) {
  const Vec2 c = centreOf(engine(), object(name));
  const Vec2 p = CanvasMapping::fit(windowWidth_, windowHeight_, engine().canvas().size).toPixels(c);
  return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y));
}

std::string Session::window(const std::string& size) {
  const auto wanted = windowSize(size);
  if (!wanted) throw CommandFailed("window needs a size WIDTHxHEIGHT, such as 844x390");
  std::tie(windowWidth_, windowHeight_) = *wanted;
  applyWindow();
  frame();
  return "ok: window " + size;
}

}  // namespace estrellas::headless
