#pragma once
// The scene engine, the lowest layer of the game. From the bottom up:
//   engine/       objects, components, operations by name, lifecycle, deferred steps, spawn and
//                 destroy, input, the draw list, files, logging, services (this header is its core)
//   model/        the progress record and the table of tiers and achievements: plain data
//   persistence/  CargarYGuardar and the save file's reader and writer
//   core/         GameManager, the quiz core
//   achievements/, minigame/, sound/, hint/, results/, progress/, ui/   the other components
//   content/      the questions
//   screens/      the scene "JuegoQuiz" that puts them together
//   frontends/    the platforms: desktop window, headless driver, browser
// Each layer includes only the ones below it.
//
// The error rule, for the engine and the game code on it:
// - Content errors (a scene element or component the content lacks: MissingReference),
//   programming errors (std::logic_error and its kin) and failures that must stop the game
//   operation under way (a save that could not be written: FileError; a save file that could not
//   be loaded: SaveFileUnreadable) are thrown. The engine catches every exception at the end of
//   the event step that raised it, logs it and reports it as a notice the frontend shows; the
//   game never stops for one and the next event runs normally.
// - An expected failure that the code which asked handles on the spot (decoding bytes, parsing
//   text or options, reading or writing a setting, rendering a picture) returns Result<T>
//   (engine/result.h): the value, or the Problem that stopped it. Such a step does not throw,
//   and there are no success flags with message out-parameters.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/canvas_shape.h"
#include "engine/draw_list.h"
#include "engine/focus.h"
#include "engine/object.h"

namespace estrellas {

class Runtime;
class Button;

// Scene builders by name: loadScene(name) runs the builder on an empty root.
class SceneRegistry {
 public:
  using Builder = std::function<void(Object& root)>;
  void add(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
  const Builder* find(std::string_view name) const {
    auto it = builders_.find(std::string(name));
    return it == builders_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Builder> builders_;
};

// Engine time in microseconds; frames are stamped with it and deferred steps are due at it.
using Micros = std::int64_t;
Micros toMicros(double seconds);

// The retained scene engine: owns the current scene, its clock, deferred steps and input.
// Everything runs on one thread. Changes that would disturb iteration (destroying objects,
// loading a scene, running the start steps of newly active components) are applied at the end
// of each event: after a press or release, a deferred step, a frame's per-frame steps.
class Engine {
 public:
  Engine(Runtime& runtime, const SceneRegistry& scenes);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Runtime& runtime() const { return runtime_; }

  // --- scenes ---
  // Asks for the scene to replace the current one at the end of the current event; outside any
  // event it is applied at once. An unknown name is reported and changes nothing.
  void loadScene(std::string name);
  const std::string& sceneName() const { return sceneName_; }
  std::uint64_t sceneLoads() const { return sceneLoads_; }
  Object& root() const { return *root_; }
  // First object of that name in tree order, or null. Found through an index of the scene's
  // objects by name, not by walking the tree.
  // A name that no built object has but that content still to be built claims (see buildLater)
  // builds that content first: a lookup finds what an eager build would have made.
  Object* find(std::string_view name) const;
  std::size_t objectCount() const;

  // --- content built when first needed ---
  // The content of holder (its children and components below it) is made by fill when it is first
  // needed instead of with its scene: when holder is first set active, when find is asked for a
  // name of that content (by its key: see setLaterKeys) that no built object has, when
  // buildNextLater reaches it, or by buildAllLater. Until then holder has none of it. fill runs
  // once, as the scene's builder does: creation steps after it, start steps once it is active.
  using Fill = SceneRegistry::Builder;
  void buildLater(Object& holder, int key, Fill fill);
  // The key of the content a name belongs to (0: none), for the scene being built. A name fill
  // gives must have its key and be given to no other object, so that a lookup finds the same
  // object as after an eager build.
  void setLaterKeys(int (*keyOf)(std::string_view name)) { keyOf_ = keyOf; }
  // Builds the next content still waiting; false when none waits. The window and the page build
  // this many on each frame after the first.
  bool buildNextLater();
  static constexpr int kBuiltLaterPerFrame = 3;
  void buildAllLater();
  std::size_t waitingToBeBuilt() const { return waiting_; }

  // --- time and frames ---
  Micros now() const { return now_; }
  double nowSeconds() const { return static_cast<double>(now_) / 1e6; }
  // Runs one frame stamped at time t (never earlier than now): pending start steps, the
  // per-frame steps of active components, then every deferred step due by t, in due order.
  void frameAt(Micros t);
  void advance(double seconds) { frameAt(now_ + toMicros(seconds)); }
  std::uint64_t frameCount() const { return frames_; }

  // --- messages ---
  // Runs operation name on every component of target that has it, at once; nothing when none
  // has it. An error inside an operation propagates to the caller.
  void send(Object& target, std::string_view name, const Argument& argument = std::nullopt);
  // Like send, but an object with no component having the operation is a content error.
  void call(Object& target, std::string_view name, const Argument& argument = std::nullopt);

  // --- spawn and destroy ---
  // Copies a template subtree (components included) with the template's own active flag, places
  // the copy as the last child of the scene root and runs its creation steps; its start steps
  // follow at the end of the current event. Keeping templates under an inactive holder means they
  // never start themselves while their copies do.
  Object& spawn(const Object& original);
  // Removes the object and its subtree at the end of the current event, or after delay seconds.
  void destroy(Object& object, double delaySeconds = 0);

  // --- input: one pointer for mouse and touch, positions on the reference canvas ---
  // The object that catches a press at p: the topmost active object whose Image catches touches.
  Object* hitTest(Vec2 p) const;
  void pointerDown(Vec2 p);
  void pointerUp(Vec2 p);
  void pointerCancel() { pressed_.reset(); }
  // The pointer moved without a press change (a mouse over the window): it hovers what is there.
  void pointerMove(Vec2 p);
  // The pointer left (a finger lifted, the mouse left the window): nothing is hovered.
  void pointerLeave() { hovering_ = false; }
  // The control held down with the pointer still on it, or null; the control under a hovering
  // pointer, or null. Both are drawn so (see control_feedback.h).
  const Object* pressedControl() const;
  const Object* hoveredControl() const;
  // A full press and release at p. Returns true when it reached a button.
  bool tap(Vec2 p);
  // The back control of the current screen: the topmost reachable button marked as a back
  // control. Returns false when there is none.
  bool back();
  // Rect of an object on the reference canvas.
  Rect rectOf(const Object& object) const;
  // The canvas's size and arrangement; frontends set it from their output's shape
  // (CanvasShape::forOutput) before input and drawing. It starts upright at 1080 x 1920.
  const CanvasShape& canvas() const { return canvas_; }
  void setCanvas(const CanvasShape& shape) { canvas_ = shape; }
  // Keyboard focus over the reachable controls (the ring is part of draw()).
  Focus& focus() const { return focus_; }
  // A key also ends any mouse hover: the player is on the keyboard now.
  bool key(Key k) {
    hovering_ = false;
    return focus_.key(k);
  }

  // --- drawing ---
  DrawList draw() const;
  // Changes of what is active in the hierarchy so far: unchanged, the same objects are shown.
  std::uint64_t activationChanges() const { return activationChanges_; }
  // Errors reported so far (for controls that confirm only what went well).
  std::uint64_t errorCount() const { return errors_; }

  // --- errors ---
  // Reports an error raised inside an operation (log line and on-screen notice) and goes on.
  // Every report is logged, but a notice equal to one shown in the last kNoticeRepeatWindow of
  // engine time is not shown again: a failure that repeats (a save failing on every frame, two
  // answers in a row) tells the player once. A failure the player already sees on a standing
  // notice (an exception that is also an AlreadyShownToThePlayer) is logged and counted only.
  // error is the exception that raised it, when there is one: the notice wording picks from it
  // what the player is told (the log always gets the technical line).
  void reportError(std::string_view where, const Object* object, std::string_view message, bool notice = true,
                   const std::exception* error = nullptr);
  // What the player is told about an error, from the exception that raised it (null for an error
  // without one): a sentence of the game's own, with no path or identifier in it. The app sets it
  // from the text catalogue; without one the notice is the technical line (the engine's tests).
  using NoticeWording = std::function<std::string(const std::exception* error)>;
  void setNoticeWording(NoticeWording wording) { wording_ = std::move(wording); }
  // Tells the player something that is not an error (a save file loaded with parts left out),
  // as a notice: shown like one, never counted by errorCount().
  void tell(std::string words);
  // Errors reported since the last call, for frontends that show them.
  std::vector<std::string> takeNotices();
  static constexpr Micros kNoticeRepeatWindow = 10'000'000;

  // Runs fn as an event: errors are reported under the given name, then pending changes applied.
  void runEvent(std::string_view where, const Object* object, const std::function<void()>& fn);

  // Used by Component and Object.
  void addDeferred(Component& owner, double seconds, std::function<void()> step);
  void stopDeferred(const Component& owner);
  void onActivationChanged(Object& object, bool nowActive);
  void onComponentAttached(Component& component);
  void onChildAdded(Object& child);
  void buildContentOf(Object& holder);

 private:
  friend class Focus;
  struct Deferred {
    Micros due;
    std::uint64_t sequence;
    std::weak_ptr<Object> owner;  // null for destroy timers
    const Component* component;   // owner of the step, null for destroy timers
    std::function<void()> step;
  };
  struct Handle {
    std::weak_ptr<Object> object;
    Component* component;
  };

  bool idle() const { return eventDepth_ == 0 && !applying_ && !building_; }
  void applyPending();
  // Runs fn with destroys and scene loads held back until it returns, then applies them unless
  // an outer event is running; after an error they wait for the next event or frame.
  void asPartOfAnEvent(const std::function<void()>& fn);
  void applySceneLoad();
  void runBuilder(std::string_view where, const Object* object, const SceneRegistry::Builder& builder, Object& root);
  void runStarts();
  void startSubtree(Object& object);
  void createSubtree(Object& object);
  void destroyNow(Object& object);
  void dropDeferredOfInactive();
  void invokeStep(std::string_view where, Component& component, void (Component::*step)());
  Button* buttonAt(Vec2 p) const;
  void drawSubtree(const Object& object, const Rect& parentRect, float opacity, bool moving, DrawList& list) const;
  static void cloneComponents(const Object& original, Object& copy, const SpawnRemap& remap);
  std::shared_ptr<Object> cloneSubtree(const Object& original, Object* parent, SpawnRemap& remap);

  Runtime& runtime_;
  const SceneRegistry& scenes_;
  std::shared_ptr<Object> root_;
  // The objects of the scene under root_, by name (an object's name never changes); kept by
  // addChild, spawn, destroy and scene loads.
  std::unordered_multimap<std::string_view, Object*> names_;
  void indexSubtree(Object& object);
  void unindexSubtree(Object& object);
  struct Unbuilt {
    std::weak_ptr<Object> holder;  // reset, and fill emptied, once built
    int key;
    Fill fill;
  };
  std::vector<Unbuilt> unbuilt_;  // in the order buildLater was asked
  std::size_t nextLater_ = 0;     // where buildNextLater goes on from
  std::size_t waiting_ = 0;
  int (*keyOf_)(std::string_view) = nullptr;
  bool buildEntry(Unbuilt& entry);  // false when it was built already or its holder is gone
  Object* findBuilt(std::string_view name) const;
  std::string sceneName_;
  std::string pendingScene_;
  bool scenePending_ = false;
  std::uint64_t sceneLoads_ = 0;
  int eventDepth_ = 0;
  bool applying_ = false;
  bool building_ = false;
  bool startsDirty_ = false;
  std::vector<std::weak_ptr<Object>> pendingDestroy_;
  std::vector<Deferred> deferred_;
  std::uint64_t sequence_ = 0;
  std::vector<Handle> frameComponents_;
  Micros now_ = 0;
  std::uint64_t frames_ = 0;
  std::weak_ptr<Object> pressed_;
  Vec2 pointer_{};
  bool hovering_ = false;
  CanvasShape canvas_;
  mutable const Object* pressedNow_ = nullptr;  // looked up once per drawing, not per object
  mutable const Object* hoveredNow_ = nullptr;
  std::uint64_t errors_ = 0;
  std::uint64_t activationChanges_ = 0;
  mutable Focus focus_{*this};  // drawing brings it up to date
  void addNotice(std::string words);
  std::vector<std::string> notices_;
  NoticeWording wording_;
  struct ShownNotice {
    std::string text;
    Micros at;
  };
  std::vector<ShownNotice> shownNotices_;  // notices shown within the repeat window, oldest first
};

}  // namespace estrellas
