#include "frontends/shared/screen_description.h"

#include <algorithm>

#include "screens/scene_names.h"
#include "engine/button.h"
#include "engine/text.h"

namespace estrellas {

namespace {

// Bold texts set this large (before any scaling) are headings: the screens' titles, a result,
// an announcement.
constexpr float kHeadingSize = 50;
constexpr std::string_view kBoldFont = "DejaVuSans-Bold";

// True when a is drawn after b (over it): later in the tree's order, or inside b.
bool drawnAfter(const Object& a, const Object& b) {
  std::vector<const Object*> pathA, pathB;  // root first
  for (const Object* o = &a; o != nullptr; o = o->parent()) pathA.insert(pathA.begin(), o);
  for (const Object* o = &b; o != nullptr; o = o->parent()) pathB.insert(pathB.begin(), o);
  std::size_t i = 0;
  while (i < pathA.size() && i < pathB.size() && pathA[i] == pathB[i]) ++i;
  if (i == pathB.size()) return true;   // a is b or inside it
  if (i == pathA.size() || i == 0) return false;  // b is inside a, or no common root
  for (const auto& child : pathA[i - 1]->children()) {
    if (child.get() == pathA[i]) return false;
    if (child.get() == pathB[i]) return true;
  }
  return false;
}

// Seen by a player: nothing that catches touches is drawn over its centre (a label on a card
// that takes presses is seen; one under a panel is not).
bool seen(const Engine& engine, const Object& object) {
  if (!object.activeInHierarchy()) return false;
  const Object* hit = engine.hitTest(engine.rectOf(object).centre());
  return hit == nullptr || drawnAfter(object, *hit);
}

bool startsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }
bool endsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A label that says something: not empty, not transparent, not one that repeats another.
bool spoken(const Text* t) { return t != nullptr && t->spoken && !t->text.empty() && t->color.a > 0; }

// Every visible label in the subtree, in tree order (how the builder lays them out).
void labelsIn(const Engine& engine, const Object& object, std::vector<std::string>& out) {
  if (!object.activeSelf()) return;
  if (const Text* t = object.get<Text>(); spoken(t) && seen(engine, object)) out.push_back(t->text);
  for (const auto& child : object.children()) labelsIn(engine, *child, out);
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : separator) + p;
  return s;
}

// One sentence from several labels: a full stop between labels that do not end one already.
std::string sentence(const std::vector<std::string>& parts) {
  std::string s;
  for (const std::string& p : parts) {
    if (!s.empty()) {
      const char last = s.back();
      if (last != '.' && last != '!' && last != '?' && last != ':') s += '.';
      s += ' ';
    }
    s += p;
  }
  return s;
}

// "Pregunta7" and the like: the question number, or 0.
int gridQuestion(const std::string& name) {
  if (!startsWith(name, "Pregunta") || name.size() > 11) return 0;
  const std::string digits = name.substr(8);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  const int n = std::stoi(digits);
  return n >= 1 && n <= 125 ? n : 0;
}

std::string buttonLabel(const Engine& engine, const Button& button) {
  const Object& o = button.object();
  if (const int n = gridQuestion(o.name())) {
    const Object* right = engine.find(palomaCorrectoName(n));
    const Object* wrong = engine.find(palomaIncorrectoName(n));
    const char* state = right != nullptr && right->activeSelf()   ? "correcta"
                        : wrong != nullptr && wrong->activeSelf() ? "incorrecta, bloqueada"
                                                                  : "sin responder";
    return "Pregunta " + std::to_string(n) + ", " + state;
  }
  if (o.name() == kGusano) return "Gusano: tócalo";
  std::vector<std::string> labels;
  labelsIn(engine, o, labels);
  // An answer: its letter, then its text ("A: Madrid").
  if (button.choiceKey > 0 && labels.size() >= 2) {
    const std::string letter = labels.front();
    labels.erase(labels.begin());
    return letter + ": " + joined(labels, ", ");
  }
  return labels.empty() ? o.name() : joined(labels, ", ");
}

std::string starsSummary(const Engine& engine) {
  const Object* wonObject = engine.find("EstrellasGanadasText");
  const Object* lostObject = engine.find("EstrellasPerdidasText");
  if (wonObject == nullptr || lostObject == nullptr || !seen(engine, *wonObject)) return {};
  const Text* won = wonObject->get<Text>();
  const Text* lost = lostObject->get<Text>();
  if (won == nullptr || lost == nullptr) return {};
  const bool oneWon = won->text == "1", oneLost = lost->text == "1";
  return won->text + (oneWon ? " estrella ganada, " : " estrellas ganadas, ") + lost->text +
         (oneLost ? " perdida" : " perdidas");
}

bool announces(const std::string& name) {
  return (startsWith(name, "Pantalla") && name.find("Bloqueada") != std::string::npos) ||
         (startsWith(name, "Pista") && endsWith(name, "Respuesta")) || startsWith(name, "LogroCompletoModo") ||
         startsWith(name, "LogroDesbloqueoDificultad") || (startsWith(name, "Panel") && name != "PanelLogros");
}

void appendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (const char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += ' ';
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// The visible labels outside the given controls (whose labels are their names) and outside
// the stars bar (said once, as the summary), with their rectangles.
void looseLabels(const Engine& engine, const Object& o, const std::vector<Button*>& controls, const Object* bar,
                 std::vector<ScreenItem>& items, std::vector<Rect>& rects) {
  if (!o.activeSelf() || &o == bar) return;
  if (const Button* b = o.get<Button>(); b != nullptr && std::find(controls.begin(), controls.end(), b) != controls.end())
    return;
  if (const Text* t = o.get<Text>(); spoken(t) && seen(engine, o)) {
    const bool heading = t->font == kBoldFont && t->fontSize >= kHeadingSize;
    items.push_back({heading ? ScreenItem::Kind::Heading : ScreenItem::Kind::Text, t->text, -1});
    rects.push_back(engine.rectOf(o));
  }
  for (const auto& child : o.children()) looseLabels(engine, *child, controls, bar, items, rects);
}

// Every label in the subtree that is on, controls left out (they are not read out here); the
// announcement itself may be a control (one that a tap anywhere on it puts away).
void announcedLabels(const Object& part, std::vector<std::string>& labels, bool whole = false) {
  if (!part.activeSelf() || (!whole && part.get<Button>() != nullptr)) return;
  if (const Text* t = part.get<Text>(); spoken(t)) labels.push_back(t->text);
  for (const auto& child : part.children()) announcedLabels(*child, labels);
}

}  // namespace

ScreenDescription describeScreen(Engine& engine) {
  ScreenDescription description;
  const Button* focused = engine.focus().ringShown() ? engine.focus().current() : nullptr;
  const std::vector<Button*> controls = engine.focus().controls();
  std::vector<ScreenItem> items;
  std::vector<Rect> rects;
  for (Button* b : controls) {
    const int index = static_cast<int>(description.controls.size());
    description.controls.push_back(b->object().weak_from_this());
    if (b == focused) description.focused = index;
    items.push_back({ScreenItem::Kind::Button, buttonLabel(engine, *b), index});
    rects.push_back(engine.rectOf(b->object()));
  }
  looseLabels(engine, engine.root(), controls, engine.find("BarraSuperior"), items, rects);

  if (const std::string stars = starsSummary(engine); !stars.empty())
    description.items.push_back({ScreenItem::Kind::Text, stars, -1});
  for (std::size_t i : readingOrder(rects)) description.items.push_back(std::move(items[i]));
  description.focusShown = engine.focus().ringShown();
  return description;
}

void Announcer::walk(Engine& engine, Object& o, std::vector<std::weak_ptr<Object>>& now, std::vector<std::string>& said) {
  if (!o.activeSelf()) return;
  if (announces(o.name()) && seen(engine, o)) {
    now.push_back(o.weak_from_this());
    const bool before = std::any_of(shown_.begin(), shown_.end(), [&](const auto& w) { return w.lock().get() == &o; });
    if (!before) {
      std::vector<std::string> labels;
      announcedLabels(o, labels, true);
      if (!labels.empty()) said.push_back(sentence(labels));
    }
    return;  // what it holds is part of its announcement
  }
  for (const auto& child : o.children()) walk(engine, *child, now, said);
}

std::vector<std::string> Announcer::take(Engine& engine) {
  if (&engine.root() != root_) {
    root_ = &engine.root();
    shown_.clear();
  }
  std::vector<std::weak_ptr<Object>> now;
  std::vector<std::string> said;
  walk(engine, engine.root(), now, said);
  shown_ = std::move(now);
  return said;
}

std::string screenJson(const ScreenDescription& description) {
  std::string out = "{\"items\":[";
  for (std::size_t i = 0; i < description.items.size(); ++i) {
    const ScreenItem& item = description.items[i];
    if (i > 0) out += ',';
    out += "{\"kind\":\"";
    out += item.kind == ScreenItem::Kind::Heading ? "heading" : item.kind == ScreenItem::Kind::Text ? "text" : "button";
    out += "\",\"text\":";
    appendJsonString(out, item.text);
    if (item.kind == ScreenItem::Kind::Button) out += ",\"control\":" + std::to_string(item.control);
    out += '}';
  }
  out += "],\"focused\":" + std::to_string(description.focused);
  out += ",\"focusShown\":";
  out += description.focusShown ? "true" : "false";
  out += '}';
  return out;
}

}  // namespace estrellas
