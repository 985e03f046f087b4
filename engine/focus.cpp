#include "engine/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/button.h"
#include "engine/engine.h"

namespace estrellas {

namespace {

bool sameObject(const std::weak_ptr<Object>& weak, const Object& object) {
  const auto locked = weak.lock();
  return locked.get() == &object;
}

bool among(const std::vector<Button*>& controls, const Object& object) {
  return std::any_of(controls.begin(), controls.end(), [&](const Button* b) { return &b->object() == &object; });
}

// Whether a press on b shows object (a grid's question shows its view).
bool shows(const Button& b, const Object& object) {
  return std::any_of(b.bindings.begin(), b.bindings.end(), [&](const Binding& binding) {
    return binding.kind == Binding::Kind::SetActive && binding.active && binding.target.object() == &object;
  });
}

// The ring: a light band with a dark edge on each side, so that it shows on gold and on navy.
void appendFrame(DrawList& list, const Rect& r, float width, Color color) {
  const Rect sides[] = {{r.x, r.y, r.w, width},
                        {r.x, r.y + r.h - width, r.w, width},
                        {r.x, r.y + width, width, r.h - 2 * width},
                        {r.x + r.w - width, r.y + width, width, r.h - 2 * width}};
  for (const Rect& side : sides) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Rect;
    cmd.rect = side;
    cmd.color = color;
    list.commands.push_back(std::move(cmd));
  }
}

Rect inflated(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

}  // namespace

bool keyFromName(std::string_view name, Key& key) {
  static const struct {
    std::string_view name;
    Key key;
  } kNames[] = {{"TAB", Key::Next},       {"SHIFT+TAB", Key::Previous}, {"UP", Key::Up},        {"DOWN", Key::Down},
                {"LEFT", Key::Left},      {"RIGHT", Key::Right},        {"ENTER", Key::Press},  {"SPACE", Key::Press},
                {"ESC", Key::Back},       {"BACKSPACE", Key::Back},     {"1", Key::Choice1},    {"2", Key::Choice2},
                {"3", Key::Choice3},      {"4", Key::Choice4},          {"A", Key::Choice1},    {"B", Key::Choice2},
                {"C", Key::Choice3},      {"D", Key::Choice4}};
  for (const auto& entry : kNames) {
    if (entry.name == name) {
      key = entry.key;
      return true;
    }
  }
  return false;
}

namespace {

// Sorts order[begin, end) by the rectangles' centre height (byX false) or left edge (byX true),
// ties kept in tree order. Insertion sort: a screen has a few dozen items, and it keeps the
// web build small.
void sortRange(std::vector<std::size_t>& order, std::size_t begin, std::size_t end, const std::vector<Rect>& rects,
               bool byX) {
  const auto key = [&](std::size_t i) { return byX ? rects[i].x : rects[i].centre().y; };
  for (std::size_t i = begin + 1; i < end; ++i)
    for (std::size_t j = i; j > begin && key(order[j]) < key(order[j - 1]); --j) std::swap(order[j], order[j - 1]);
}

}  // namespace

std::vector<std::size_t> readingOrder(const std::vector<Rect>& rects) {
  std::vector<std::size_t> order(rects.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  sortRange(order, 0, order.size(), rects, false);
  for (std::size_t start = 0; start < order.size();) {
    const float rowY = rects[order[start]].centre().y;
    const float reach = rects[order[start]].h / 2;
    std::size_t end = start + 1;
    while (end < order.size() && rects[order[end]].centre().y - rowY < reach) ++end;
    sortRange(order, start, end, rects, true);
    start = end;
  }
  return order;
}

void Focus::collect(Object& object, std::vector<Button*>& found, std::vector<Rect>& rects) const {
  if (!object.activeSelf()) return;
  if (Button* b = object.get<Button>(); b != nullptr && b->interactable && b->focusable) {
    const Rect r = engine_.rectOf(object);
    if (engine_.buttonAt(r.centre()) == b) {
      found.push_back(b);
      rects.push_back(r);
    }
  }
  for (const auto& child : object.children()) collect(*child, found, rects);
}

std::vector<Button*> Focus::controls() const {
  std::vector<Button*> found;
  std::vector<Rect> rects;
  collect(engine_.root(), found, rects);
  std::vector<Button*> ordered;
  ordered.reserve(found.size());
  for (std::size_t i : readingOrder(rects)) ordered.push_back(found[i]);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Button* a, const Button* b) { return a->focusGroup < b->focusGroup; });
  return ordered;
}

void Focus::reset() {
  focused_.reset();
  openers_.clear();
  known_.clear();
}

void Focus::focus(Button& button) { focused_ = button.object().weak_from_this(); }

bool Focus::focusOn(Object& control) {
  Button* b = control.get<Button>();
  if (b == nullptr) return false;
  focus(*b);
  return true;
}

void Focus::refresh(const std::vector<Button*>& now) {
  const auto wasKnown = [&](const Object& o) {
    return std::any_of(known_.begin(), known_.end(), [&](const auto& k) { return sameObject(k, o); });
  };
  // An opener that can be reached again takes focus back (what covered it has closed); what
  // was opened after it is forgotten.
  const auto returnToOpener = [&](bool onlyUncovered) {
    for (std::size_t i = openers_.size(); i-- > 0;) {
      const auto opener = openers_[i].lock();
      if (!opener || !among(now, *opener) || (onlyUncovered && wasKnown(*opener))) continue;
      focused_ = opener;
      openers_.resize(i);
      return true;
    }
    return false;
  };
  const auto isNew = [&](const Button* b) { return !wasKnown(b->object()); };
  // The way back to a screen that has closed: the control come into reach that shows the screen
  // (or a screen holding it) the focus was on, a back control aside. Going back from a question
  // reached by Siguiente lands on that question in the grid, not on the one first opened there.
  const auto wayBackFrom = [&](const Object& left) -> Button* {
    for (const Object* screen = &left; screen != nullptr; screen = screen->parent())
      for (Button* b : now)
        if (isNew(b) && !b->backControl && shows(*b, *screen)) return b;
    return nullptr;
  };
  // The screen changed around the focused control: some controls went out of reach and others
  // came into it (a tap opened a question while the keyboard was on the stars bar).
  const auto screenChanged = [&] {
    const bool gone = std::any_of(known_.begin(), known_.end(), [&](const auto& k) {
      const auto object = k.lock();
      return !object || !among(now, *object);
    });
    return gone && std::any_of(now.begin(), now.end(), isNew);
  };
  auto focused = focused_.lock();
  // A control that takes the focus when it comes into reach: what had the focus is remembered as
  // its opener, as when it is covered.
  if (!known_.empty()) {
    const auto taker = std::find_if(now.begin(), now.end(), [&](const Button* b) { return b->takesFocus && isNew(b); });
    if (taker != now.end() && (!focused || &(*taker)->object() != focused.get())) {
      if (focused && among(now, *focused)) {
        if (openers_.size() == kMaxOpeners) openers_.erase(openers_.begin());
        openers_.push_back(focused);
      }
      focus(**taker);
      focused = focused_.lock();
    }
  }
  bool lost = !focused || !among(now, *focused);
  if (lost && focused) {
    if (openers_.size() == kMaxOpeners) openers_.erase(openers_.begin());
    openers_.push_back(focused);
  } else if (!lost && wasKnown(*focused) && screenChanged()) {
    // It stays in reach, but the player is on another screen now: the focus goes on to it, as
    // when its control is covered (and nothing is to come back to it).
    lost = true;
  }
  Button* wayBack = lost && focused ? wayBackFrom(*focused) : nullptr;
  if (wayBack != nullptr) {
    // Back on the screen of an opener: it and what was opened after it are done with.
    for (std::size_t i = openers_.size(); i-- > 0;) {
      const auto opener = openers_[i].lock();
      if (opener && among(now, *opener)) {
        openers_.resize(i);
        break;
      }
    }
    focus(*wayBack);
  } else if (!returnToOpener(true) && lost) {
    focused_.reset();
    if (!returnToOpener(false) && !now.empty()) {
      const auto pick = [&](auto wanted) -> Button* {
        for (Button* b : now)
          if (wanted(b)) return b;
        return nullptr;
      };
      Button* first = pick([&](const Button* b) { return isNew(b) && b->focusOnOpen && !b->backControl; });
      if (first == nullptr) first = pick([&](const Button* b) { return isNew(b) && b->focusOnOpen; });
      if (first == nullptr) first = pick([](const Button* b) { return b->backControl; });
      if (first == nullptr) first = pick([](const Button* b) { return b->focusOnOpen; });
      if (first == nullptr) first = now.front();
      focus(*first);
    }
  }
  known_.clear();
  for (Button* b : now) known_.push_back(b->object().weak_from_this());
}

Button* Focus::current() { return current(controls()); }

Button* Focus::current(const std::vector<Button*>& reachable) {
  refresh(reachable);
  const auto focused = focused_.lock();
  return focused ? focused->get<Button>() : nullptr;
}

bool Focus::move(const std::vector<Button*>& now, Key key) {
  const auto focused = focused_.lock();
  if (now.empty() || !focused) return false;
  const auto at = std::find_if(now.begin(), now.end(), [&](const Button* b) { return &b->object() == focused.get(); });
  const std::size_t index = at == now.end() ? 0 : static_cast<std::size_t>(at - now.begin());
  const std::size_t count = now.size();
  const auto step = [&](bool forward) {
    focus(*now[forward ? (index + 1) % count : (index + count - 1) % count]);
    return true;
  };
  if (key == Key::Next) return step(true);
  if (key == Key::Previous) return step(false);

  // Arrows: the nearest control in that direction, counting sideways distance double; with
  // none there, the next or previous control in reading order.
  const Vec2 from = engine_.rectOf(*focused).centre();
  const float dx = key == Key::Left ? -1.0f : key == Key::Right ? 1.0f : 0.0f;
  const float dy = key == Key::Up ? -1.0f : key == Key::Down ? 1.0f : 0.0f;
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : now) {
    if (&b->object() == focused.get()) continue;
    const Vec2 to = engine_.rectOf(b->object()).centre();
    const float along = (to.x - from.x) * dx + (to.y - from.y) * dy;
    const float across = std::fabs((to.x - from.x) * dy) + std::fabs((to.y - from.y) * dx);
    if (along < 1.0f) continue;
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best == nullptr) return step(key == Key::Down || key == Key::Right);
  focus(*best);
  return true;
}

bool Focus::pressFocused() {
  const auto focused = focused_.lock();
  if (!focused) return false;
  // The same press a tap at the control's centre would make; the mouse, where there is one,
  // has not moved, so what it hovers stays as it was.
  const Vec2 pointer = engine_.pointer_;
  const bool reached = engine_.tap(engine_.rectOf(*focused).centre());
  engine_.pointer_ = pointer;
  ringShown_ = true;
  return reached;
}

void Focus::pointerUsed() {
  refresh(controls());
  ringShown_ = false;
}

bool Focus::key(Key key) {
  // Back is no focus key: it leaves the ring as it was (shown after keys, hidden after a tap).
  if (key == Key::Back) {
    refresh(controls());
    return engine_.back();
  }
  ringShown_ = true;
  const std::vector<Button*> now = controls();
  refresh(now);
  switch (key) {
    case Key::Press:
      return pressFocused();
    case Key::Choice1:
    case Key::Choice2:
    case Key::Choice3:
    case Key::Choice4: {
      const int choice = 1 + static_cast<int>(key) - static_cast<int>(Key::Choice1);
      for (Button* b : now) {
        if (b->choiceKey != choice) continue;
        focus(*b);
        return pressFocused();
      }
      return false;
    }
    default:
      return move(now, key);
  }
}

void Focus::appendRing(DrawList& list) {
  if (!ringShown_) return;
  Button* b = current();
  if (b == nullptr) return;
  const Rect r = engine_.rectOf(b->object());
  appendFrame(list, inflated(r, 16), 6, Color::rgb(0x050A18));
  appendFrame(list, inflated(r, 10), 8, Color::rgb(0xFFFFFF));
  appendFrame(list, inflated(r, 2), 4, Color::rgb(0x050A18));
}

}  // namespace estrellas
