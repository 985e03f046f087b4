#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/already_shown.h"
#include "engine/button.h"
#include "engine/control_feedback.h"
#include "engine/image.h"
#include "engine/runtime.h"

namespace estrellas {

namespace {
constexpr std::size_t kMaxNotices = 8;
constexpr std::size_t kMaxShownNotices = 64;  // distinct notices remembered for the repeat window
constexpr int kMaxSceneLoadsPerEvent = 8;

std::size_t countSubtree(const Object& o) {
  std::size_t n = 1;
  for (const auto& c : o.children()) n += countSubtree(*c);
  return n;
}
}  // namespace

Micros toMicros(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds > 1e9) seconds = 1e9;
  return static_cast<Micros>(std::llround(seconds * 1e6));
}

Engine::Engine(Runtime& runtime, const SceneRegistry& scenes)
    : runtime_(runtime), scenes_(scenes), root_(std::make_shared<Object>(*this, "", nullptr)) {}

Engine::~Engine() = default;

std::size_t Engine::objectCount() const { return countSubtree(*root_) - 1; }

// --- events and pending changes ---

void Engine::reportError(std::string_view where, const Object* object, std::string_view message, bool notice,
                         const std::exception* error) {
  std::string line(where);
  if (object != nullptr) line += " on '" + object->name() + "'";
  line += " failed: ";
  line += message;
  runtime_.log().error(line);
  ++errors_;
  if (!notice) return;
  addNotice(wording_ ? wording_(error) : line);
}

void Engine::tell(std::string words) {
  runtime_.log().info("told the player: " + words);
  addNotice(std::move(words));
}

void Engine::addNotice(std::string line) {
  const auto expired = std::find_if(shownNotices_.begin(), shownNotices_.end(),
                                    [this](const ShownNotice& n) { return now_ - n.at < kNoticeRepeatWindow; });
  shownNotices_.erase(shownNotices_.begin(), expired);
  for (const ShownNotice& shown : shownNotices_) {
    if (shown.text == line) return;
  }
  if (shownNotices_.size() == kMaxShownNotices) shownNotices_.erase(shownNotices_.begin());
  shownNotices_.push_back({line, now_});

  if (notices_.size() == kMaxNotices) notices_.erase(notices_.begin());
  notices_.push_back(std::move(line));
}

std::vector<std::string> Engine::takeNotices() { return std::exchange(notices_, {}); }

namespace {
template <class Fn>
void guarded(Engine& engine, std::string_view where, const Object* object, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    engine.reportError(where, object, e.what(), dynamic_cast<const AlreadyShownToThePlayer*>(&e) == nullptr, &e);
  } catch (...) {
    engine.reportError(where, object, "unknown error");
  }
}
}  // namespace

void Engine::runBuilder(std::string_view where, const Object* object, const SceneRegistry::Builder& builder, Object& root) {
  guarded(*this, where, object, [&] { builder(root); });
}

void Engine::runEvent(std::string_view where, const Object* object, const std::function<void()>& fn) {
  ++eventDepth_;
  guarded(*this, where, object, fn);
  --eventDepth_;
  if (idle()) applyPending();
}

void Engine::invokeStep(std::string_view where, Component& component, void (Component::*step)()) {
  // Like guarded, with the step's label ("Kind.where") made only for a report: every component
  // runs its creation step, and many a step on every frame.
  const auto label = [&] { return std::string(component.kind()) + "." + std::string(where); };
  try {
    (component.*step)();
  } catch (const std::exception& e) {
    reportError(label(), &component.object(), e.what(), dynamic_cast<const AlreadyShownToThePlayer*>(&e) == nullptr, &e);
  } catch (...) {
    reportError(label(), &component.object(), "unknown error");
  }
}

void Engine::applyPending() {
  if (applying_) return;
  applying_ = true;
  int sceneLoads = 0;
  for (;;) {
    if (!pendingDestroy_.empty()) {
      auto doomed = std::exchange(pendingDestroy_, {});
      for (auto& weak : doomed)
        if (auto o = weak.lock()) destroyNow(*o);
      continue;
    }
    if (scenePending_) {
      if (++sceneLoads > kMaxSceneLoadsPerEvent) {
        scenePending_ = false;
        reportError("loadScene", nullptr, "scene '" + pendingScene_ + "' keeps reloading itself; stopped");
        continue;
      }
      applySceneLoad();
      continue;
    }
    if (startsDirty_) {
      runStarts();
      continue;
    }
    break;
  }
  applying_ = false;
}

// --- scenes ---

void Engine::loadScene(std::string name) {
  pendingScene_ = std::move(name);
  scenePending_ = true;
  if (idle()) applyPending();
}

void Engine::applySceneLoad() {
  scenePending_ = false;
  const SceneRegistry::Builder* builder = scenes_.find(pendingScene_);
  if (builder == nullptr) {
    reportError("loadScene", nullptr, "unknown scene '" + pendingScene_ + "'");
    return;
  }
  deferred_.clear();
  pendingDestroy_.clear();
  frameComponents_.clear();
  pressed_.reset();
  focus_.reset();
  names_.clear();
  unbuilt_.clear();
  nextLater_ = 0;
  waiting_ = 0;
  keyOf_ = nullptr;
  root_ = std::make_shared<Object>(*this, "", nullptr);
  building_ = true;
  runBuilder("building scene '" + pendingScene_ + "'", nullptr, *builder, *root_);
  building_ = false;
  sceneName_ = pendingScene_;
  ++sceneLoads_;
  createSubtree(*root_);
  startsDirty_ = true;
  ++activationChanges_;
}

void Engine::createSubtree(Object& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.created_) continue;
    c.created_ = true;
    if (c.wantsFrames()) frameComponents_.push_back({object.weak_from_this(), &c});
    invokeStep("create", c, &Component::onCreate);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) createSubtree(*object.children_[i]);
}

void Engine::runStarts() {
  startsDirty_ = false;
  startSubtree(*root_);
}

void Engine::startSubtree(Object& object) {
  if (!object.active_ || object.destroyed_) return;
  // Index loops: a start step may add children or components; they are started in this pass too.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.started_ || !c.created_) continue;
    if (!object.activeInHierarchy() || scenePending_) {
      startsDirty_ = true;  // try again once things settle
      return;
    }
    c.started_ = true;
    invokeStep("start", c, &Component::onStart);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    if (scenePending_) return;
    auto child = object.children_[i];  // keep it alive while its steps run
    startSubtree(*child);
  }
}

void Engine::onComponentAttached(Component& component) {
  if (building_) return;
  Object& object = component.object();
  component.created_ = true;
  if (component.wantsFrames()) frameComponents_.push_back({object.weak_from_this(), &component});
  invokeStep("create", component, &Component::onCreate);
  startsDirty_ = true;
  if (idle()) applyPending();
}

void Engine::onActivationChanged(Object&, bool nowActive) {
  ++activationChanges_;
  if (building_) return;
  if (nowActive) {
    startsDirty_ = true;
    if (idle()) applyPending();
  } else {
    dropDeferredOfInactive();
  }
}

// --- frames and deferred steps ---

void Engine::frameAt(Micros t) {
  now_ = std::max(now_, t);
  ++frames_;
  applyPending();

  const std::uint64_t loadsBefore = sceneLoads_;
  std::erase_if(frameComponents_, [](const Handle& h) { return h.object.expired(); });
  const auto snapshot = frameComponents_;
  ++eventDepth_;
  for (const Handle& h : snapshot) {
    auto object = h.object.lock();
    if (!object || object->destroyed_ || !h.component->started_ || !object->activeInHierarchy()) continue;
    invokeStep("frame", *h.component, &Component::onFrame);
    if (scenePending_) break;
  }
  --eventDepth_;
  applyPending();

  // Deferred steps due by now, in due order; steps added meanwhile wait for the next frame.
  const std::uint64_t limit = sequence_;
  while (sceneLoads_ == loadsBefore) {
    auto next = deferred_.end();
    for (auto it = deferred_.begin(); it != deferred_.end(); ++it) {
      if (it->due > now_ || it->sequence >= limit) continue;
      if (next == deferred_.end() || it->due < next->due || (it->due == next->due && it->sequence < next->sequence))
        next = it;
    }
    if (next == deferred_.end()) break;
    Deferred d = std::move(*next);
    deferred_.erase(next);
    if (d.component != nullptr) {
      auto owner = d.owner.lock();
      if (!owner || owner->destroyed_) continue;
      runEvent(std::string(d.component->kind()) + ".deferred", owner.get(), d.step);
    } else {
      runEvent("destroy", nullptr, d.step);
    }
  }
}

void Engine::addDeferred(Component& owner, double seconds, std::function<void()> step) {
  Object& object = owner.object();
  if (!object.activeInHierarchy()) {
    runtime_.log().warning(std::string(owner.kind()) + " on '" + object.name() +
                           "' asked for a deferred step while inactive; it will not run");
    return;
  }
  deferred_.push_back({now_ + toMicros(seconds), sequence_++, object.weak_from_this(), &owner, std::move(step)});
}

void Engine::stopDeferred(const Component& owner) {
  std::erase_if(deferred_, [&](const Deferred& d) { return d.component == &owner; });
}

void Engine::dropDeferredOfInactive() {
  std::erase_if(deferred_, [](const Deferred& d) {
    if (d.component == nullptr) return false;
    auto owner = d.owner.lock();
    return !owner || !owner->activeInHierarchy();
  });
}

// --- messages ---

void Engine::send(Object& target, std::string_view name, const Argument& argument) {
  std::vector<Component*> components;
  for (const auto& c : target.components_) components.push_back(c.get());
  // Part of an event even when called outside one: a destroy or scene load an operation asks
  // for waits until the last component has been reached.
  asPartOfAnEvent([&] {
    for (Component* c : components)
      if (const auto* run = c->operations().find(name)) (*run)(*c, argument);
  });
}

void Engine::asPartOfAnEvent(const std::function<void()>& fn) {
  ++eventDepth_;
  try {
    fn();
  } catch (...) {
    --eventDepth_;  // what was asked for is applied after the event that reports the error
    throw;
  }
  --eventDepth_;
  if (idle()) applyPending();
}

void Engine::call(Object& target, std::string_view name, const Argument& argument) {
  bool found = false;
  for (const auto& c : target.components_) found = found || c->operations().find(name) != nullptr;
  if (!found) throw MissingReference("no component on '" + target.name() + "' has the operation '" + std::string(name) + "'");
  send(target, name, argument);
}

// --- objects by name ---

void Engine::onChildAdded(Object& child) {
  // Only objects in the scene: one added under a destroyed object, or under the tree of an earlier
  // scene, is not found.
  const Object* top = &child;
  for (; top->parent_ != nullptr; top = top->parent_)
    if (top->destroyed_) return;
  if (top == root_.get()) names_.emplace(child.name_, &child);
}

void Engine::indexSubtree(Object& object) {
  names_.emplace(object.name_, &object);
  for (const auto& c : object.children_) indexSubtree(*c);
}

void Engine::unindexSubtree(Object& object) {
  auto [first, last] = names_.equal_range(object.name_);
  for (auto it = first; it != last; ++it) {
    if (it->second == &object) {
      names_.erase(it);
      break;
    }
  }
  for (const auto& c : object.children_) unindexSubtree(*c);
}

namespace {

// Whether a comes before b in tree order (depth first, a parent before its children).
bool beforeInTree(const Object* a, const Object* b) {
  std::vector<const Object*> pathA;
  std::vector<const Object*> pathB;
  for (const Object* o = a; o != nullptr; o = o->parent()) pathA.push_back(o);
  for (const Object* o = b; o != nullptr; o = o->parent()) pathB.push_back(o);
  // From the root down to where the two paths part.
  auto ia = pathA.rbegin();
  auto ib = pathB.rbegin();
  while (ia != pathA.rend() && ib != pathB.rend() && *ia == *ib) {
    ++ia;
    ++ib;
  }
  if (ia == pathA.rend()) return true;   // a is an ancestor of b
  if (ib == pathB.rend()) return false;  // b is an ancestor of a
  for (const auto& child : (*std::prev(ia))->children()) {
    if (child.get() == *ia) return true;
    if (child.get() == *ib) return false;
  }
  return false;
}

}  // namespace

Object* Engine::find(std::string_view name) const {
  if (Object* found = findBuilt(name)) return found;
  // Content still to be built that the name belongs to is built now (a lookup changes nothing the
  // player sees: what it builds is inactive).
  const int key = waiting_ > 0 && keyOf_ != nullptr ? keyOf_(name) : 0;
  if (key == 0) return nullptr;
  auto& self = const_cast<Engine&>(*this);
  for (std::size_t i = 0; i < self.unbuilt_.size(); ++i)
    if (self.unbuilt_[i].key == key) self.buildEntry(self.unbuilt_[i]);
  return findBuilt(name);
}

Object* Engine::findBuilt(std::string_view name) const {
  if (root_->name_ == name) return root_.get();
  auto [first, last] = names_.equal_range(name);
  Object* found = nullptr;
  for (auto it = first; it != last; ++it) {
    if (found == nullptr || beforeInTree(it->second, found)) found = it->second;
  }
  return found;
}

// --- content built when first needed ---

void Engine::buildLater(Object& holder, int key, Fill fill) {
  holder.unbuilt_ = true;
  unbuilt_.push_back({holder.weak_from_this(), key, std::move(fill)});
  ++waiting_;
}

void Engine::buildContentOf(Object& holder) {
  for (std::size_t i = 0; i < unbuilt_.size(); ++i) {
    if (unbuilt_[i].holder.lock().get() == &holder) {
      buildEntry(unbuilt_[i]);
      return;
    }
  }
  holder.unbuilt_ = false;
}

bool Engine::buildEntry(Unbuilt& entry) {
  if (!entry.fill) return false;  // built already
  // Marked built before it runs: whatever its fill asks for, it is built once. The fill is taken
  // out of the entry, which the list may move if the fill asks for more content to be built later.
  Fill fill = std::move(entry.fill);
  entry.fill = nullptr;
  auto holder = entry.holder.lock();
  entry.holder.reset();
  --waiting_;
  if (!holder || holder->destroyed_) return false;
  holder->unbuilt_ = false;
  const bool outer = building_;  // inside the scene's own build, its creation steps follow
  building_ = true;
  runBuilder("building", holder.get(), fill, *holder);
  building_ = outer;
  if (outer) return true;
  startsDirty_ = true;
  ++eventDepth_;  // its creation steps report their own errors
  createSubtree(*holder);
  --eventDepth_;
  if (idle()) applyPending();
  return true;
}

bool Engine::buildNextLater() {
  while (nextLater_ < unbuilt_.size())
    if (buildEntry(unbuilt_[nextLater_++])) return true;
  return false;
}

void Engine::buildAllLater() {
  while (buildNextLater()) {
  }
}

// --- spawn and destroy ---

std::shared_ptr<Object> Engine::cloneSubtree(const Object& original, Object* parent, SpawnRemap& remap) {
  auto copy = std::make_shared<Object>(*this, original.name_, parent);
  copy->layout = original.layout;
  copy->wideLayout = original.wideLayout;
  copy->frame = original.frame;
  copy->scale = original.scale;
  copy->offset = original.offset;
  copy->opacity = original.opacity;
  copy->active_ = original.active_;
  remap.add(original, copy);
  for (const auto& c : original.children_) copy->children_.push_back(cloneSubtree(*c, copy.get(), remap));
  return copy;
}

void Engine::cloneComponents(const Object& original, Object& copy, const SpawnRemap& remap) {
  for (const auto& c : original.components()) {
    auto cloned = c->clone();
    cloned->remapReferences(remap);
    copy.components_.push_back(std::move(cloned));
  }
  for (std::size_t i = 0; i < original.children().size(); ++i)
    cloneComponents(*original.children()[i], *copy.children()[i], remap);
}

Object& Engine::spawn(const Object& original) {
  // A copy is of the whole template: content of it still to be built is built first.
  for (std::size_t i = 0; i < unbuilt_.size(); ++i) {
    const Object* o = unbuilt_[i].holder.lock().get();
    while (o != nullptr && o != &original) o = o->parent_;
    if (o != nullptr) buildEntry(unbuilt_[i]);
  }
  SpawnRemap remap;
  auto copy = cloneSubtree(original, root_.get(), remap);
  cloneComponents(original, *copy, remap);
  root_->children_.push_back(copy);
  indexSubtree(*copy);
  // Fix owners after the copy: the copied components still point at the original's objects.
  std::function<void(Object&)> own = [&](Object& o) {
    for (auto& c : o.components_) {
      c->owner_ = &o;
      c->created_ = false;
      c->started_ = false;
    }
    for (auto& child : o.children_) own(*child);
  };
  own(*copy);
  if (!building_) {
    startsDirty_ = true;  // started with whatever else the creation steps asked for
    asPartOfAnEvent([&] { createSubtree(*copy); });
  }
  return *copy;
}

void Engine::destroy(Object& object, double delaySeconds) {
  if (&object == root_.get()) return;
  if (delaySeconds <= 0) {
    pendingDestroy_.push_back(object.weak_from_this());
    if (idle()) applyPending();
    return;
  }
  std::weak_ptr<Object> weak = object.weak_from_this();
  deferred_.push_back({now_ + toMicros(delaySeconds), sequence_++, {}, nullptr, [this, weak] {
                         if (auto o = weak.lock()) pendingDestroy_.push_back(o);
                       }});
}

void Engine::destroyNow(Object& object) {
  if (object.destroyed_ || object.parent_ == nullptr) return;
  std::function<void(Object&)> mark = [&](Object& o) {
    o.destroyed_ = true;
    for (auto& c : o.children_) mark(*c);
  };
  unindexSubtree(object);
  mark(object);
  auto& siblings = object.parent_->children_;
  auto keep = object.shared_from_this();
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &object; }),
                 siblings.end());
  keep.reset();
  std::erase_if(deferred_, [](const Deferred& d) { return d.component != nullptr && d.owner.expired(); });
}

// --- input ---

Rect Engine::rectOf(const Object& object) const {
  std::vector<const Object*> chain;
  for (const Object* o = &object; o != nullptr && o != root_.get(); o = o->parent_) chain.push_back(o);
  const bool wide = canvas_.wide;
  Rect area = canvas_.rect();
  Rect rect = area;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    rect = (*it)->layoutFor(wide).resolve(area);
    area = (*it)->childArea(rect, wide);
  }
  return rect;
}

namespace {
const Object* hitSubtree(const Object& o, const Rect& parentArea, bool wide, Vec2 p) {
  if (!o.activeSelf()) return nullptr;
  const Rect rect = o.layoutFor(wide).resolve(parentArea);
  const Rect area = o.childArea(rect, wide);
  const auto& children = o.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (const Object* hit = hitSubtree(**it, area, wide, p)) return hit;
  const Image* image = o.get<Image>();
  if (image != nullptr && image->catchesTouches && rect.contains(p)) return &o;
  return nullptr;
}
}  // namespace

Object* Engine::hitTest(Vec2 p) const {
  for (auto it = root_->children_.rbegin(); it != root_->children_.rend(); ++it)
    if (const Object* hit = hitSubtree(**it, canvas_.rect(), canvas_.wide, p)) return const_cast<Object*>(hit);
  return nullptr;
}

Button* Engine::buttonAt(Vec2 p) const {
  for (Object* o = hitTest(p); o != nullptr; o = o->parent_)
    if (Button* b = o->get<Button>(); b != nullptr && b->interactable) return b;
  return nullptr;
}

void Engine::pointerDown(Vec2 p) {
  pointer_ = p;
  focus_.pointerUsed();
  Button* b = buttonAt(p);
  pressed_ = b != nullptr ? b->object().weak_from_this() : std::weak_ptr<Object>{};
}

void Engine::pointerUp(Vec2 p) {
  pointer_ = p;
  auto pressed = pressed_.lock();
  pressed_.reset();
  Button* b = buttonAt(p);
  if (!pressed || b == nullptr || &b->object() != pressed.get()) return;
  runEvent("press", pressed.get(), [b] { b->click(); });
}

void Engine::pointerMove(Vec2 p) {
  pointer_ = p;
  hovering_ = true;
}

const Object* Engine::pressedControl() const {
  auto pressed = pressed_.lock();
  if (!pressed) return nullptr;
  Button* b = buttonAt(pointer_);
  return b != nullptr && &b->object() == pressed.get() && b->showsPress ? pressed.get() : nullptr;
}

const Object* Engine::hoveredControl() const {
  if (!hovering_ || !pressed_.expired()) return nullptr;
  Button* b = buttonAt(pointer_);
  return b != nullptr && b->showsPress ? &b->object() : nullptr;
}

bool Engine::tap(Vec2 p) {
  Button* b = buttonAt(p);
  pointerDown(p);
  pointerUp(p);
  return b != nullptr;
}

bool Engine::back() {
  std::vector<Button*> candidates;
  std::function<void(Object&)> collect = [&](Object& o) {
    if (!o.activeSelf()) return;
    if (Button* b = o.get<Button>(); b != nullptr && b->backControl && b->interactable) candidates.push_back(b);
    for (auto& c : o.children_) collect(*c);
  };
  collect(*root_);
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    const Vec2 centre = rectOf((*it)->object()).centre();
    if (buttonAt(centre) == *it) {
      Button* b = *it;
      runEvent("back", &b->object(), [b] { b->click(); });
      return true;
    }
  }
  return false;
}

// --- drawing ---

void Engine::drawSubtree(const Object& object, const Rect& parentRect, float opacity, bool moving,
                         DrawList& list) const {
  if (!object.active_) return;
  Rect rect = object.layoutFor(canvas_.wide).resolve(parentRect);
  rect.x += object.offset.x;
  rect.y += object.offset.y;
  moving = moving || object.offset != Vec2{0, 0} || object.scale != Vec2{1, 1};
  if (object.scale.x != 1 || object.scale.y != 1) {
    const Vec2 c = rect.centre();
    rect = {c.x - rect.w * object.scale.x / 2, c.y - rect.h * object.scale.y / 2, rect.w * object.scale.x,
            rect.h * object.scale.y};
  }
  opacity *= object.opacity;
  if (opacity <= 0) return;
  const ControlFeedback feedback = &object == pressedNow_   ? ControlFeedback::Pressed
                                   : &object == hoveredNow_ ? ControlFeedback::Hovered
                                                            : ControlFeedback::None;
  if (feedback == ControlFeedback::Pressed) rect = pressedRect(rect);
  DrawContext ctx{list, rect, opacity, moving};
  for (const auto& c : object.components_) c->draw(ctx);
  appendControlFeedback(list, object, rect, opacity, feedback);
  const Rect area = object.childArea(rect, canvas_.wide);
  for (const auto& child : object.children_) drawSubtree(*child, area, opacity, moving, list);
}

DrawList Engine::draw() const {
  DrawList list;
  list.commands.reserve(512);
  pressedNow_ = pressedControl();
  hoveredNow_ = pressedNow_ != nullptr ? nullptr : hoveredControl();
  list.canvas = canvas_.size;
  for (const auto& child : root_->children_) drawSubtree(*child, canvas_.rect(), 1, false, list);
  // The scene's bottom layer, when it is an opaque rectangle over the whole canvas, is the
  // frame's background (what a frontend shows around the canvas).
  if (!list.commands.empty()) {
    const DrawCommand& first = list.commands.front();
    if (first.kind == DrawCommand::Kind::Rect && first.color.a >= 1 && first.rect.x <= 0 && first.rect.y <= 0 &&
        first.rect.w >= canvas_.size.x && first.rect.h >= canvas_.size.y)
      list.background = first.color;
  }
  pressedNow_ = nullptr;
  hoveredNow_ = nullptr;
  focus_.appendRing(list);
  return list;
}

}  // namespace estrellas
