#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"

namespace estrellas {

class Engine;
class Button;
class Object;

// What a keyboard (or a frontend's own keys) asks of the focused screen.
enum class Key { Next, Previous, Up, Down, Left, Right, Press, Back, Choice1, Choice2, Choice3, Choice4 };

// The order a reader takes rectangles in: rows top to bottom (a rectangle whose centre lies
// within half the height of the row's first one joins that row), each row left to right.
// Returns indices into rects.
std::vector<std::size_t> readingOrder(const std::vector<Rect>& rects);

// Key names as scripts and tests write them ("TAB", "SHIFT+TAB", "ENTER", "2", "B", ...); false
// for a name that is none of them.
bool keyFromName(std::string_view name, Key& key);

// Keyboard focus over the controls a player can reach: interactable buttons active in the
// hierarchy whose own centre a press would reach (so never one under an overlay that catches
// touches), in reading order (rows top to bottom, each row left to right).
//
// Focus follows the screen lazily, whenever it is asked for (and before a pointer press or Back
// acts): a focused control that can no longer be reached is remembered as the opener of what
// covers it, and focus goes to the first control that was not reachable before (other than a
// back control, when there is one); when an opener can be reached again, focus returns to it,
// or to the control that shows the screen the focus has just left (back from a question reached
// by Siguiente, the grid's focus is on that question). A control that stays in reach while the
// screen changes around it (the stars bar's) gives the focus up to the new screen. The focus ring is drawn only while
// the keyboard is in use: a pointer press hides it until the next key.
class Focus {
 public:
  explicit Focus(Engine& engine) : engine_(engine) {}

  // The reachable controls, in reading order.
  std::vector<Button*> controls() const;
  // The focused control, brought up to date with the screen; null when nothing is reachable.
  Button* current();
  // The same, given the reachable controls just found (controls()), so as not to look twice.
  Button* current(const std::vector<Button*>& reachable);
  // Handles a key; false when it did nothing (no control to move to or press).
  bool key(Key key);
  // Puts the focus on that control (a button); false when it is none.
  bool focusOn(Object& control);
  // A pointer press: hides the ring (the focus first takes in the screen the press is made on).
  void pointerUsed();
  // Shows the ring where the focus is, without moving it (the page's first Tab, which lands on
  // the game from outside it).
  void showRing() { ringShown_ = true; }
  bool ringShown() const { return ringShown_; }
  // Appends the ring around the focused control while it is shown.
  void appendRing(DrawList& list);
  // A new scene: nothing is focused or remembered.
  void reset();

  static constexpr std::size_t kMaxOpeners = 32;

 private:
  void collect(Object& object, std::vector<Button*>& found, std::vector<Rect>& rects) const;
  void refresh(const std::vector<Button*>& now);
  bool move(const std::vector<Button*>& now, Key key);
  bool pressFocused();
  void focus(Button& button);

  Engine& engine_;
  std::weak_ptr<Object> focused_;
  std::vector<std::weak_ptr<Object>> openers_;  // controls that lost focus, oldest first
  std::vector<std::weak_ptr<Object>> known_;    // the controls reachable at the last refresh
  bool ringShown_ = false;
};

}  // namespace estrellas
