#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace estrellas {

// What the current screen says, in words, for a screen reader: the stars bar, the headings and
// texts a player can see, and the controls a player can reach (the keyboard's controls, in
// reading order), each with the label it shows ("A: Madrid", "Pregunta 7, correcta").
struct ScreenItem {
  enum class Kind { Heading, Text, Button };
  Kind kind = Kind::Text;
  std::string text;
  int control = -1;  // Button: index into ScreenDescription::controls

  bool operator==(const ScreenItem&) const = default;
};

struct ScreenDescription {
  std::vector<ScreenItem> items;
  std::vector<std::weak_ptr<Object>> controls;  // the buttons' objects, by index
  int focused = -1;                             // the control the keyboard focus is on (ring shown or not), or -1
  bool focusShown = false;                      // the focus ring is shown (keys are in use)

  // The same words and controls (focus aside): nothing to rebuild.
  bool sameScreen(const ScreenDescription& other) const { return items == other.items; }
};

ScreenDescription describeScreen(Engine& engine);

// Announcements for a live region: when a result, a revealed hint, an achievement, a message
// panel, the save's confirmation or the minigame's end comes into view, the texts it shows, as
// one sentence (each once while it stays open, even if covered for a while); and the minigame's
// presses left every ten; and that the game was erased.
class Announcer {
 public:
  std::vector<std::string> take(Engine& engine);

 private:
  void walk(Engine& engine, Object& o, std::vector<std::weak_ptr<Object>>& now, std::vector<std::string>& said);
  // The minigame's presses left, said every ten.
  void countdown(Engine& engine, std::vector<std::string>& said);

  std::vector<std::weak_ptr<Object>> shown_;
  int tapsLeft_ = -1;
  bool confirmingErase_ = false;
  const Object* root_ = nullptr;
};

// The description as JSON for the page: {"items":[{"kind":"heading"|"text"|"button","text":...,
// "control":N}],"focused":N,"focusShown":true|false}.
std::string screenJson(const ScreenDescription& description);

}  // namespace estrellas
