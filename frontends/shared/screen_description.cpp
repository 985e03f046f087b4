#include "frontends/shared/screen_description.h"

#include <algorithm>
#include <limits>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/text.h"
#include "model/tiers.h"
#include "screens/scene_names.h"
#include "text/catalogue.h"
#include "text/tier_texts.h"

namespace estrellas {

namespace {

// Bold texts set this large (before any scaling) are headings: the screens' titles, a result,
// an announcement.
constexpr float kHeadingSize = 50;
constexpr std::string_view kBoldFont = "DejaVuSans-Bold";
constexpr std::string_view kStarSign = "★";
// A heading set this large is a screen's display title.
constexpr float kDisplayTitleSize = 100;
// A shape at least this opaque hides what it is drawn over.
constexpr float kOpaque = 0.9f;

bool within(const Object& object, const Object& ancestor) {
  for (const Object* o = &object; o != nullptr; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

// True when a is drawn after b (over it): later in the tree's order, or inside b.
bool drawnAfter(const Object& a, const Object& b) {
  std::vector<const Object*> pathA, pathB;  // root first
  for (const Object* o = &a; o != nullptr; o = o->parent()) pathA.insert(pathA.begin(), o);
  for (const Object* o = &b; o != nullptr; o = o->parent()) pathB.insert(pathB.begin(), o);
  std::size_t i = 0;
  while (i < pathA.size() && i < pathB.size() && pathA[i] == pathB[i]) ++i;
  if (i == pathB.size()) return true;             // a is b or inside it
  if (i == pathA.size() || i == 0) return false;  // b is inside a, or no common root
  for (const auto& child : pathA[i - 1]->children()) {
    if (child.get() == pathA[i]) return false;
    if (child.get() == pathB[i]) return true;
  }
  return false;
}

// The topmost object drawn at p that hides what lies under it: one that catches touches and
// can be seen there (a clear catcher over a screen, which leaves what it covers in view, is
// looked through; a dimming shade is not), or an opaque shape (a card).
const Object* coverIn(const Object& o, const Rect& parentArea, bool wide, Vec2 p) {
  if (!o.activeSelf()) return nullptr;
  const Rect rect = o.layoutFor(wide).resolve(parentArea);
  const Rect area = o.childArea(rect, wide);
  const auto& children = o.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (const Object* hit = coverIn(**it, area, wide, p)) return hit;
  const Image* image = o.get<Image>();
  const bool hides = image != nullptr && (image->catchesTouches ? image->color.a > 0 : image->color.a >= kOpaque);
  return hides && rect.contains(p) ? &o : nullptr;
}

// Seen by a player: nothing that covers its centre is drawn over it (a label on a card that
// takes presses is seen; one under a panel, or under the screen opened over its own, is not).
bool seen(const Engine& engine, const Object& object) {
  if (!object.activeInHierarchy()) return false;
  const Vec2 centre = engine.rectOf(object).centre();
  const Object* cover = nullptr;
  const auto& top = engine.root().children();  // placed on the canvas, as the engine places them
  for (auto it = top.rbegin(); it != top.rend() && cover == nullptr; ++it)
    cover = coverIn(**it, engine.canvas().rect(), engine.canvas().wide, centre);
  return cover == nullptr || drawnAfter(object, *cover) || within(*cover, object);
}

bool startsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }
bool endsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "20 ★" read as "20 estrellas": the star sign after a number is the word, in its number.
std::string spokenSigns(std::string text) {
  for (std::size_t at = text.find(kStarSign); at != std::string::npos; at = text.find(kStarSign, at)) {
    std::size_t end = at;
    while (end > 0 && text[end - 1] == ' ') --end;
    std::size_t begin = end;
    while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9') --begin;
    if (begin == end) {
      text.replace(at, kStarSign.size(), say(TextId::SpokenStarCount, {{"n", 2}}).substr(2));
      continue;
    }
    const std::string spoken = say(TextId::SpokenStarCount, {{"n", std::stoll(text.substr(begin, end - begin))}});
    text.replace(begin, at + kStarSign.size() - begin, spoken);
    at = begin + spoken.size();
  }
  // A caption set on two lines reads as one.
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// A label that says something: not empty, not transparent, not one that repeats another.
bool spoken(const Text* t) { return t != nullptr && t->spoken && !t->text.empty() && t->color.a > 0; }

// Every visible label in the subtree, in tree order (how the builder lays them out).
void labelsIn(const Engine& engine, const Object& object, std::vector<std::string>& out) {
  if (!object.activeSelf()) return;
  if (const Text* t = object.get<Text>(); spoken(t) && seen(engine, object)) out.push_back(spokenSigns(t->text));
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

// The number after a prefix ("Pregunta7" -> 7), or 0.
int numberAfter(const std::string& name, std::string_view prefix, int last) {
  if (!startsWith(name, prefix) || name.size() > prefix.size() + 3 || name.size() == prefix.size()) return 0;
  const std::string digits = name.substr(prefix.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  const int n = std::stoi(digits);
  return n >= 1 && n <= last ? n : 0;
}

int gridQuestion(const std::string& name) { return numberAfter(name, "Pregunta", kQuestionCount); }

bool activeObject(const Engine& engine, const std::string& name) {
  const Object* o = engine.find(name);
  return o != nullptr && o->activeSelf();
}

int starsWon(const Engine& engine) {
  const Object* o = engine.find("EstrellasGanadasText");
  const Text* t = o != nullptr ? o->get<Text>() : nullptr;
  if (t == nullptr || t->text.empty() || t->text.size() > 6) return 0;
  for (const char c : t->text)
    if (c < '0' || c > '9') return 0;
  return std::stoi(t->text);
}

// The tier whose selector control this is, or -1.
int tierOfButton(const std::string& name) {
  for (int t = 0; t < kTierCount; ++t)
    if (kTiers[static_cast<std::size_t>(t)].button == name) return t;
  return -1;
}

// An answer row: its letter and its text ("A: Madrid").
std::string answerText(std::vector<std::string> labels) {
  if (labels.size() < 2) return joined(labels, ", ");
  const std::string letter = labels.front();
  labels.erase(labels.begin());
  return say(TextId::SpokenAnswer, {{"letter", letter}, {"text", joined(labels, ", ")}});
}

// On a result, what an answer row shows: the right one, the one chosen.
std::string answerOnResult(const Engine& engine, int n, int k, const std::string& answer) {
  const bool right = activeObject(engine, bloqueadaCorrectoName(n));
  const std::string screen = right ? bloqueadaCorrectoName(n) : bloqueadaIncorrectoName(n);
  if (!activeObject(engine, screen)) return answer;
  const bool isRight = engine.find(resultRightMarkName(screen, k)) != nullptr;
  if (isRight) return say(right ? TextId::SpokenAnswerChosenRight : TextId::SpokenAnswerRight, {{"answer", answer}});
  if (activeObject(engine, chosenOptionName(screen, k))) return say(TextId::SpokenAnswerChosenWrong, {{"answer", answer}});
  return answer;
}

std::string buttonLabel(const Engine& engine, const Button& button) {
  const Object& o = button.object();
  if (const int n = gridQuestion(o.name())) {
    const TextId state = activeObject(engine, palomaCorrectoName(n))     ? TextId::SpokenGridRight
                         : activeObject(engine, palomaIncorrectoName(n)) ? TextId::SpokenGridWrong
                                                                         : TextId::SpokenGridUnanswered;
    return say(TextId::SpokenGridQuestion, {{"n", n}, {"state", say(state)}});
  }
  if (o.name() == kGusano) {
    const Object* counter = engine.find("TextVecesTocado");
    const Text* t = counter != nullptr ? counter->get<Text>() : nullptr;
    const int left = t != nullptr && !t->text.empty() && t->text.size() < 4 ? std::atoi(t->text.c_str()) : 0;
    return say(TextId::SpokenGrub, {{"n", left}});
  }
  if (const int t = tierOfButton(o.name()); t >= 0) {
    const Tier& tier = kTiers[static_cast<std::size_t>(t)];
    if (!tier.lockedBadge.empty() && activeObject(engine, std::string(tier.lockedBadge))) {
      std::vector<std::string> labels;
      labelsIn(engine, o, labels);
      // Its name, its questions and how many are answered, as shown; the badge said in words.
      if (labels.size() >= 4) {
        const int missing = std::max(1, tier.threshold - starsWon(engine));
        return say(TextId::SpokenTierLocked, {{"tier", labels[0]},
                                              {"range", labels[1]},
                                              {"answered", labels[2]},
                                              {"missing", missing}});
      }
    }
  }
  std::vector<std::string> labels;
  labelsIn(engine, o, labels);
  if (button.choiceKey > 0) return answerText(labels);
  return labels.empty() ? o.name() : joined(labels, ", ");
}

std::string starsSummary(const Engine& engine) {
  const Object* wonObject = engine.find("EstrellasGanadasText");
  const Object* lostObject = engine.find("EstrellasPerdidasText");
  if (wonObject == nullptr || lostObject == nullptr || !seen(engine, *wonObject)) return {};
  const Text* won = wonObject->get<Text>();
  const Text* lost = lostObject->get<Text>();
  if (won == nullptr || lost == nullptr || won->text.size() > 6 || lost->text.size() > 6) return {};
  const auto number = [](const std::string& s) -> long long {
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    return std::stoll(s);
  };
  if (number(won->text) < 0 || number(lost->text) < 0) return won->text + ", " + lost->text;
  return say(TextId::SpokenStars, {{"won", number(won->text)}, {"lost", number(lost->text)}});
}

bool announces(const std::string& name) {
  return (startsWith(name, "Pantalla") && name.find("Bloqueada") != std::string::npos) ||
         (startsWith(name, "Pista") && endsWith(name, "Respuesta")) || startsWith(name, "LogroCompletoModo") ||
         startsWith(name, "LogroDesbloqueoDificultad") || (startsWith(name, "Panel") && name != "PanelLogros") ||
         name == kAvisoPartidaGuardada || name == kMiniJuegoCompletado;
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

// Every label in the subtree that is on, controls left out (they are not read out here); the
// announcement itself may be a control (one that a tap anywhere on it puts away).
void announcedLabels(const Object& part, std::vector<std::string>& labels, bool whole = false) {
  if (!part.activeSelf() || (!whole && part.get<Button>() != nullptr)) return;
  if (const Text* t = part.get<Text>(); spoken(t) && t->announced) labels.push_back(spokenSigns(t->text));
  for (const auto& child : part.children()) announcedLabels(*child, labels);
}

// One item of the screen with its place, the Tab group it reads in and, for a heading, its size.
// Made from finished parts (its words are made before it), so that it is never half-built.
struct Placed {
  Placed(ScreenItem::Kind kind, std::string text, int control, const Rect& where, int tabGroup = 0, float heading = 0)
      : item{kind, std::move(text), control}, rect(where), group(tabGroup), headingSize(heading) {}

  ScreenItem item;
  Rect rect;
  int group;
  float headingSize;
};

// Answer k of question n drawn again over itself on a result (every option is, with its marks).
bool chosenShown(const Engine& engine, int n, int k) {
  const auto shownThere = [&](const std::string& name) {
    const Object* row = engine.find(name);
    return row != nullptr && row->activeInHierarchy() && seen(engine, *row);
  };
  for (const std::string& screen : {bloqueadaIncorrectoName(n), bloqueadaCorrectoName(n)})
    if (shownThere(resultOptionName(screen, k))) return true;
  return shownThere(chosenOptionName(bloqueadaIncorrectoName(n), k));
}

// An achievement's slot on the list: its caption and whether it was earned.
bool achievementSlot(const Engine& engine, const Object& o, std::vector<Placed>& out) {
  const int a = numberAfter(o.name(), kHuecoLogro, kAchievementCount);
  if (a == 0 || !seen(engine, o)) return false;
  const Object* badge = const_cast<Object&>(o).find(logroName(a));
  const bool earned = badge != nullptr && badge->activeSelf();
  std::vector<std::string> labels;
  labelsIn(engine, o, labels);
  if (labels.empty()) return true;
  out.emplace_back(ScreenItem::Kind::Text,
                   say(earned ? TextId::SpokenAchievementEarned : TextId::SpokenAchievementPending,
                       {{"title", joined(labels, " ")}}),
                   -1, engine.rectOf(o));
  return true;
}

// The visible labels outside the given controls (whose labels are their names) and outside
// the stars bar (said once, as the summary), with their rectangles. An answer that cannot be
// pressed but is in view (on a result) is one text, with what the result marks on it.
void looseLabels(const Engine& engine, const Object& o, const std::vector<Button*>& controls, const Object* bar,
                 std::vector<Placed>& out) {
  if (!o.activeSelf() || &o == bar) return;
  if (const Button* b = o.get<Button>()) {
    if (std::find(controls.begin(), controls.end(), b) != controls.end()) return;
    const int n = numberAfter(o.name().substr(0, o.name().find("Respuesta")), "Pregunta", kQuestionCount);
    if (b->choiceKey > 0 && n > 0 && (seen(engine, o) || chosenShown(engine, n, b->choiceKey))) {
      std::vector<std::string> labels;
      announcedLabels(o, labels, true);
      if (!labels.empty() && n > 0)
        out.emplace_back(ScreenItem::Kind::Text, answerOnResult(engine, n, b->choiceKey, answerText(labels)), -1,
                         engine.rectOf(o));
      return;
    }
  }
  if (achievementSlot(engine, o, out)) return;
  if (const Text* t = o.get<Text>(); spoken(t) && seen(engine, o)) {
    const bool heading = t->font == kBoldFont && t->fontSize >= kHeadingSize;
    out.emplace_back(heading ? ScreenItem::Kind::Heading : ScreenItem::Kind::Text, spokenSigns(t->text), -1,
                     engine.rectOf(o), 0, heading ? t->fontSize : 0);
  }
  for (const auto& child : o.children()) looseLabels(engine, *child, controls, bar, out);
}

// What a result says beyond its labels: the option chosen, when it was a wrong one (a right
// one is the right answer the result names).
std::string chosenOnResult(const Engine& engine, const Object& screen) {
  const int n = numberAfter(screen.name().substr(0, screen.name().find("Bloqueada")), "Pantalla", kQuestionCount);
  if (n == 0 || screen.name() != bloqueadaIncorrectoName(n)) return {};
  for (int k = 1; k <= 4; ++k) {
    if (!activeObject(engine, chosenOptionName(screen.name(), k))) continue;
    const Object* answer = engine.find(respuestaName(n, k));
    if (answer == nullptr) return {};
    std::vector<std::string> labels;
    announcedLabels(*answer, labels, true);
    return say(TextId::SpokenChosen, {{"answer", answerText(labels)}});
  }
  return {};
}

// The order a sighted reader takes the items in: the screen cut where a gap runs right across it
// (the widest gap first; rows before columns when they are as wide), each part read in turn,
// so that a column beside another is read whole.
void cutOrder(const std::vector<Rect>& rects, std::vector<std::size_t> part, std::vector<std::size_t>& out) {
  if (part.size() <= 1) {
    out.insert(out.end(), part.begin(), part.end());
    return;
  }
  struct Gap {
    float size = 0;
    float at = 0;
  };
  const auto widestGap = [&](bool across) {
    std::vector<std::size_t> byStart = part;
    const auto start = [&](std::size_t i) { return across ? rects[i].y : rects[i].x; };
    const auto end = [&](std::size_t i) { return across ? rects[i].y + rects[i].h : rects[i].x + rects[i].w; };
    std::sort(byStart.begin(), byStart.end(), [&](std::size_t a, std::size_t b) { return start(a) < start(b); });
    Gap best;
    float reach = end(byStart.front());
    for (std::size_t i = 1; i < byStart.size(); ++i) {
      if (start(byStart[i]) - reach > best.size) best = {start(byStart[i]) - reach, start(byStart[i])};
      reach = std::max(reach, end(byStart[i]));
    }
    return best;
  };
  const Gap rows = widestGap(true);
  const Gap columns = widestGap(false);
  if (rows.size < 1 && columns.size < 1) {
    std::vector<Rect> some;
    for (std::size_t i : part) some.push_back(rects[i]);
    for (std::size_t i : readingOrder(some)) out.push_back(part[i]);
    return;
  }
  // A cut across that leaves one part all on one side of a column gap and the other on both
  // sides would read the top of one column before the column beside it (the wide main menu's
  // Jugar and Logros before the title's column): the columns go first then.
  const auto side = [&](std::size_t i) {
    if (rects[i].x + rects[i].w <= columns.at - columns.size) return 1;
    return rects[i].x >= columns.at ? 2 : 3;
  };
  const auto sidesOf = [&](bool above) {
    int sides = 0;
    for (std::size_t i : part)
      if ((rects[i].y < rows.at) == above) sides |= side(i);
    return sides;
  };
  const bool splitsAColumn = columns.size >= 1 && rows.size >= 1 &&
                             ((sidesOf(true) != 3 && sidesOf(false) == 3) || (sidesOf(true) == 3 && sidesOf(false) != 3));
  // Rows unless the columns stand clearly further apart (a grid's gutters are much alike).
  const bool byRows = rows.size >= 1 && 2 * rows.size >= columns.size && !splitsAColumn;
  std::vector<std::size_t> first, second;
  for (std::size_t i : part) ((byRows ? rects[i].y : rects[i].x) < (byRows ? rows.at : columns.at) ? first : second).push_back(i);
  cutOrder(rects, std::move(first), out);
  cutOrder(rects, std::move(second), out);
}

bool inside(const Object& object, const Object* ancestor) {
  for (const Object* o = &object; o != nullptr; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

ScreenDescription describeScreen(Engine& engine) {
  ScreenDescription description;
  // The focus even while its ring is hidden (after a tap): a page whose focus is in the copy
  // follows it to the screen the tap opened.
  const std::vector<Button*> controls = engine.focus().controls();
  const Button* focused = engine.focus().current(controls);
  const Object* bar = engine.find("BarraSuperior");
  std::vector<Placed> placed;
  std::vector<Placed> barControls;
  for (Button* b : controls) {
    const int index = static_cast<int>(description.controls.size());
    description.controls.push_back(b->object().weak_from_this());
    if (b == focused) description.focused = index;
    Placed p(ScreenItem::Kind::Button, buttonLabel(engine, *b), index, engine.rectOf(b->object()), b->focusGroup);
    (inside(b->object(), bar) ? barControls : placed).push_back(std::move(p));
  }
  looseLabels(engine, engine.root(), controls, bar, placed);

  // The stars bar first (its summary, then its controls), then each Tab group in reading order.
  if (const std::string stars = starsSummary(engine); !stars.empty())
    description.items.push_back({ScreenItem::Kind::Text, stars, -1});
  for (Placed& p : barControls) description.items.push_back(std::move(p.item));
  std::vector<int> groups;
  for (const Placed& p : placed)
    if (std::find(groups.begin(), groups.end(), p.group) == groups.end()) groups.push_back(p.group);
  std::sort(groups.begin(), groups.end());
  std::vector<Rect> rects;
  for (const Placed& p : placed) rects.push_back(p.rect);
  for (const int group : groups) {
    std::vector<std::size_t> part, order;
    for (std::size_t i = 0; i < placed.size(); ++i)
      if (placed[i].group == group) part.push_back(i);
    cutOrder(rects, part, order);
    // A display title (the game's name on the main menu) opens its screen, wherever the
    // arrangement puts it.
    const auto title = std::find_if(order.begin(), order.end(),
                                    [&](std::size_t i) { return placed[i].headingSize >= kDisplayTitleSize; });
    if (title != order.end()) std::rotate(order.begin(), title, title + 1);
    for (std::size_t i : order) description.items.push_back(std::move(placed[i].item));
  }
  description.focusShown = engine.focus().ringShown();
  return description;
}

void Announcer::walk(Engine& engine, Object& o, std::vector<std::weak_ptr<Object>>& now, std::vector<std::string>& said) {
  if (!o.activeSelf()) return;
  if (announces(o.name())) {
    const bool before = std::any_of(shown_.begin(), shown_.end(), [&](const auto& w) { return w.lock().get() == &o; });
    // Said once while it is open: covered for a while (by the minigame, say) and in view again,
    // it is not said again.
    if (before) {
      now.push_back(o.weak_from_this());
      return;
    }
    if (!seen(engine, o)) return;
    std::vector<std::string> labels;
    announcedLabels(o, labels, true);
    // Nothing in view yet (an announcement waiting for its turn): it is said when it comes into view.
    if (labels.empty()) return;
    now.push_back(o.weak_from_this());
    if (const std::string chosen = chosenOnResult(engine, o); !chosen.empty())
      labels.insert(labels.begin() + 1, chosen);
    if (o.name() == kMiniJuegoCompletado) labels.push_back(say(TextId::SpokenMinigameDone));
    said.push_back(sentence(labels));
    return;  // what it holds is part of its announcement
  }
  for (const auto& child : o.children()) walk(engine, *child, now, said);
}

void Announcer::countdown(Engine& engine, std::vector<std::string>& said) {
  const Object* counter = engine.find("TextVecesTocado");
  const Text* t = counter != nullptr && counter->activeInHierarchy() ? counter->get<Text>() : nullptr;
  const int left = t != nullptr && !t->text.empty() && t->text.size() < 4 ? std::atoi(t->text.c_str()) : -1;
  if (left != tapsLeft_ && left > 0 && left % 10 == 0 && tapsLeft_ > left)
    said.push_back(say(TextId::SpokenTapsLeft, {{"n", left}}));
  tapsLeft_ = left;
}

std::vector<std::string> Announcer::take(Engine& engine) {
  std::vector<std::string> said;
  if (&engine.root() != root_) {
    // The scene loaded again right after the erase confirmation was in view: the game was erased
    // (its confirmation loads the scene anew; Cancelar only puts the panel away).
    if (root_ != nullptr && confirmingErase_) said.push_back(say(TextId::SpokenErased));
    root_ = &engine.root();
    shown_.clear();
  }
  const Object* confirm = engine.find(kBotonConfirmarBorrado);
  confirmingErase_ = confirm != nullptr && seen(engine, *confirm);
  std::vector<std::weak_ptr<Object>> now;
  walk(engine, engine.root(), now, said);
  countdown(engine, said);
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
