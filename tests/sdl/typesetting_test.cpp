// Every label of the game's scene set as the window sets it, with the real font, upright at
// 540 x 960 and in the wide arrangement at 844 x 390 and 960 x 540: nothing drawn smaller than
// its size to fit, and no paragraph ending in a lone word.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "screens/game_scene.h"
#include "engine/canvas_shape.h"
#include "engine/text.h"
#include "frontends/sdl/installed_data.h"
#include "frontends/shared/canvas_mapping.h"
#include "frontends/shared/text_layout.h"
#include "model/tiers.h"
#include "text/catalogue.h"
#include "text/tier_texts.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

// One open font per size: changing a font's size empties its glyph cache, and the labels' sizes
// alternate, so each glyph was read from the file and measured again and again.
class TtfMeasurer final : public TextMeasurer {
 public:
  explicit TtfMeasurer(std::string file) : file_(std::move(file)) {}
  ~TtfMeasurer() override {
    for (const auto& [size, font] : fonts_) TTF_CloseFont(font);
  }
  TtfMeasurer(const TtfMeasurer&) = delete;
  TtfMeasurer& operator=(const TtfMeasurer&) = delete;
  bool ok() { return at(32) != nullptr; }

  int width(int size, const std::string& text) override {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(at(size), text.c_str(), &w, &h) != 0) return 0;
    return w;
  }
  int lineSkip(int size) override { return TTF_FontLineSkip(at(size)); }
  int lineHeight(int size) override { return TTF_FontHeight(at(size)); }

 private:
  TTF_Font* at(int size) {
    const auto found = fonts_.find(size);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(file_.c_str(), size);
    if (font != nullptr) fonts_.emplace(size, font);
    return font;
  }
  std::string file_;
  std::map<int, TTF_Font*> fonts_;
};

struct Fonts {
  Fonts() {
    started = TTF_Init() == 0;
    regular = std::make_unique<TtfMeasurer>(fontDirectory() + "/DejaVuSans.ttf");
    bold = std::make_unique<TtfMeasurer>(fontDirectory() + "/DejaVuSans-Bold.ttf");
  }
  ~Fonts() {
    regular.reset();
    bold.reset();
    if (started) TTF_Quit();
  }
  bool started = false;
  std::unique_ptr<TtfMeasurer> regular, bold;
};

struct Window {
  int width, height;
};
void PrintTo(const Window& w, std::ostream* out) { *out << w.width << "x" << w.height; }


// A catalogue pattern as a regular expression that matches every text it makes: a tier's slot
// any tier's title, any other slot any text, each choice of forms either form.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}
std::regex patternExpression(std::string_view pattern) {
  // A tier's slot holds one of the table's titles; any other slot any text.
  std::string titles;
  for (std::size_t t = 0; t < kTiers.size(); ++t) titles += (titles.empty() ? "" : "|") + escaped(tierTitle(t));
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') {
      out += escaped(pattern.substr(i, 1));
      continue;
    }
    const std::size_t close = pattern.find('}', i);
    const std::string_view slot = pattern.substr(i + 1, close - i - 1);
    const std::size_t bar = slot.find('|');
    if (bar == std::string_view::npos) {
      out += slot == "tier" ? "(?:" + titles + ")" : "[\\s\\S]*?";
    } else {
      const std::size_t second = slot.find('|', bar + 1);
      out += "(?:" + escaped(slot.substr(bar + 1, second - bar - 1)) + "|" + escaped(slot.substr(second + 1)) + ")";
    }
    i = close;
  }
  return std::regex(out);
}

// The pattern's literal pieces, between its slots. Every text the pattern makes holds each of them,
// so a text missing one need not go through the regular expression (most of this test's time).
std::vector<std::string> literalPieces(std::string_view pattern) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') {
      pieces.back() += pattern[i];
      continue;
    }
    i = pattern.find('}', i);
    pieces.emplace_back();
  }
  return pieces;
}
bool holdsEvery(const std::string& text, const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces)
    if (text.find(piece) == std::string::npos) return false;
  return true;
}

// The game's scene loaded on a canvas of the window's shape, with the real fonts. The build's
// web addresses are both given, so that every control the scene can have is there (the privacy
// statement's link among them).
class Typesetting : public ::testing::TestWithParam<Window> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fonts.started && fonts.regular->ok() && fonts.bold->ok()) << "the DejaVu fonts are needed";
    world.posix.createDirectories(world.dataDirectory);
    registerGameScenes(world.scenes, {"https://estrellas.example/privacidad", "https://estrellas.example/valorar"});
    world.engine->loadScene(std::string(kGameSceneName));
    world.engine->buildAllLater();  // the question views too
    const Window window = GetParam();
    world.engine->setCanvas(CanvasShape::forOutput(window.width, window.height));
    mapping = CanvasMapping::fit(window.width, window.height, world.engine->canvas().size);
  }

  // Sets text in the box of label o as the window does and records what is wrong: drawn smaller
  // than its size to fit, or a paragraph ending in a lone word.
  void checkSetting(Object& o, const std::string& text, std::vector<std::string>& problems) {
    const Text& t = o.require<Text>();
    const PixelRect box = mapping.toPixels(world.engine->rectOf(o));
    const int size = static_cast<int>(std::lround(t.fontSize * mapping.scale));
    TtfMeasurer& face = t.font == "DejaVuSans-Bold" ? *fonts.bold : *fonts.regular;
    const TextLayout layout = layoutText(text, box.w, box.h, size, face);
    if (layout.pixelSize < size)
      problems.push_back(o.name() + " is drawn at " + std::to_string(layout.pixelSize) + " px instead of " +
                         std::to_string(size) + ": \"" + text + "\"");
    // A last line of one word under a line of several (one word a line is a list, not a lone
    // word); a name kept whole counts as its words.
    const auto& lines = layout.lines;
    const auto words = [](const std::string& line) {
      return line.find(' ') != std::string::npos || line.find("\xC2\xA0") != std::string::npos ? 2 : 1;
    };
    if (lines.size() > 1 && words(lines.back()) == 1 && words(lines[lines.size() - 2]) > 1 &&
        text.find('\n') == std::string::npos)
      problems.push_back(o.name() + " leaves \"" + layout.lines.back() + "\" alone on its last line");
  }

  Fonts fonts;
  TestWorld world;
  CanvasMapping mapping;
};

TEST_P(Typesetting, EveryLabelOfTheSceneFitsAtItsSizeWithoutALoneLastWord) {
  int labels = 0;
  std::vector<std::string> problems;
  std::function<void(Object&)> walk = [&](Object& o) {
    if (const Text* t = o.get<Text>(); t != nullptr && !t->text.empty()) {
      ++labels;
      checkSetting(o, t->text, problems);
    }
    for (const auto& c : o.children()) walk(*c);
  };
  walk(world.engine->root());
  EXPECT_GT(labels, 1000);
  std::string all;
  for (const std::string& p : problems) all += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << problems.size() << " labels are badly set:" << all;
}

// Catalogue texts the scene does not show when it loads. Each is either set while the game runs
// into a label (checked there, its slots filled with sample values) named here by the text it
// shows at load or by its own name, or not laid out in a box of the scene at all.
const std::map<std::string_view, std::string_view> kSetInTheLabelOf = {
    {"SoundOff", "SoundOn"},
    {"LargeTextOn", "LargeTextOff"},
    {"MotionOff", "MotionOn"},
    {"SpeechOn", "SpeechOff"},
    {"NextTier", "Next"},
    {"BackToTier", "Next"},
    {"TierRightAndWrong", "TierRight"},
    {"SavingWaitsForTheFile", "SavingWaitsForTheDirectory"},
    {"StarsMissing", "PanelFaltanEstrellasTexto"},
    {"MinigameInstructions", "InstruccionesTexto"},
    {"MinigameDone", "TextoMiniJuegoCompletadoTexto"},
    {"TierDoneNextOpen", "Pantalla25BloqueadaCorrectoPie"},
    {"TierDoneNextLocked", "Pantalla25BloqueadaCorrectoPie"},
    // The progress that travels: the confirmation of an import and the notice after either.
    {"ImportConfirm", "TextoConfirmarImportacion"},
    {"ImportTolerated", "TextoAdvertenciaImportacion"},
    {"ImportDone", "TextoAvisoPartida"},
    {"ImportUndone", "TextoAvisoPartida"},
    {"ImportNotASave", "TextoAvisoPartida"},
    {"ImportFileUnreadable", "TextoAvisoPartida"},
    {"ImportSaveUnreadable", "TextoAvisoPartida"},
    {"ImportSaveFailed", "TextoAvisoPartida"},
    {"ImportUndoFailed", "TextoAvisoPartida"},
    {"ExportDone", "TextoAvisoPartida"},
    {"ExportFailed", "TextoAvisoPartida"},
    {"ImportHowOnDesktop", "TextoAvisoPartida"},
    {"TransferUnavailable", "TextoAvisoPartida"},
};
// By the start of their names: the screen reader's words, the web page's own strings and its
// storage notices, the window's and the page's notice strip, and the sound key's notice.
const std::string_view kNotInASceneBox[] = {"Spoken", "Page", "Storage", "Notice", "SoundMuted", "SoundUnmuted"};

// A pattern with every slot filled with a sample value: the longest tier title for a tier, a
// path in a download folder for where an export went, 25 (a plural form) for anything else.
std::string sampleOf(std::string_view pattern) {
  std::string longestTitle;
  for (std::size_t t = 0; t < kTiers.size(); ++t)
    if (tierTitle(t).size() > longestTitle.size()) longestTitle = tierTitle(t);
  const std::vector<std::string> names = slotsOf(pattern);
  std::vector<Slot> filled;
  for (const std::string& name : names) {
    if (name == "tier" || name == "title") filled.emplace_back(std::string_view(name), longestTitle);
    else if (name == "place") filled.emplace_back(std::string_view(name), "/home/jugadora/Descargas/estrellas-2026-12-25-2.dat");
    else filled.emplace_back(std::string_view(name), 25);
  }
  for (const CatalogueEntry& entry : catalogue())
    if (entry.pattern == pattern) return say(entry.id, filled);
  return std::string(pattern);
}

TEST_P(Typesetting, EveryCatalogueTextIsSetInTheBoxesThatShowIt) {
  std::vector<Object*> labels;
  std::map<std::string, std::vector<Object*>> byText;  // each text once: the regular expressions are slow
  std::function<void(Object&)> gather = [&](Object& o) {
    if (const Text* t = o.get<Text>(); t != nullptr) {
      labels.push_back(&o);
      byText[t->text].push_back(&o);
    }
    for (const auto& c : o.children()) gather(*c);
  };
  gather(world.engine->root());
  // The labels that show an entry's text when the scene loads: as their whole text, or else
  // within it when `within` (an item of a list the label shows).
  const auto showing = [&](std::string_view name, bool within) {
    std::vector<Object*> found;
    for (const CatalogueEntry& entry : catalogue()) {
      if (entry.name != name) continue;
      const std::regex expression = patternExpression(entry.pattern);
      const std::vector<std::string> pieces = literalPieces(entry.pattern);
      for (const auto& [text, objects] : byText)
        if (holdsEvery(text, pieces) && std::regex_match(text, expression))
          found.insert(found.end(), objects.begin(), objects.end());
      if (found.empty() && within)
        for (const auto& [text, objects] : byText)
          if (holdsEvery(text, pieces) && std::regex_search(text, expression))
            found.insert(found.end(), objects.begin(), objects.end());
    }
    return found;
  };
  // The labels a text is set in while the game runs: those showing that entry, or that label.
  const auto boxesFor = [&](std::string_view where) {
    std::vector<Object*> found = showing(where, false);
    for (Object* o : labels)
      if (o->name() == where) found.push_back(o);
    return found;
  };

  std::vector<std::string> problems;
  for (const CatalogueEntry& entry : catalogue()) {
    const std::vector<Object*> shown = showing(entry.name, true);
    for (Object* o : shown) checkSetting(*o, o->require<Text>().text, problems);
    if (!shown.empty()) continue;
    if (const auto twin = kSetInTheLabelOf.find(entry.name); twin != kSetInTheLabelOf.end()) {
      const std::vector<Object*> boxes = boxesFor(twin->second);
      if (boxes.empty()) problems.push_back(std::string(entry.name) + ": no label shows " + std::string(twin->second));
      for (Object* o : boxes) checkSetting(*o, sampleOf(entry.pattern), problems);
      continue;
    }
    bool elsewhere = false;
    for (std::string_view prefix : kNotInASceneBox) elsewhere = elsewhere || entry.name.substr(0, prefix.size()) == prefix;
    if (!elsewhere)
      problems.push_back(std::string(entry.name) +
                         ": no label of the scene shows it; show it, or say where it is set (kSetInTheLabelOf)");
  }
  std::string all;
  for (const std::string& p : problems) all += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << problems.size() << " catalogue texts are badly set or unaccounted for:" << all;
}

INSTANTIATE_TEST_SUITE_P(Windows, Typesetting, ::testing::Values(Window{540, 960}, Window{844, 390}, Window{960, 540}),
                         [](const auto& window) {
                           return std::to_string(window.param.width) + "x" + std::to_string(window.param.height);
                         });

}  // namespace
}  // namespace estrellas::testing
