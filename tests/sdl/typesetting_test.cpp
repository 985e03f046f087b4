// Every label of the game's scene set as the window sets it, with the real font, upright at
// 540 x 960 and in the wide arrangement at 844 x 390 and 960 x 540: nothing drawn smaller than
// its size to fit, and no paragraph ending in a lone word.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "screens/game_scene.h"
#include "engine/canvas_shape.h"
#include "engine/text.h"
#include "frontends/sdl/installed_data.h"
#include "frontends/shared/canvas_mapping.h"
#include "frontends/shared/text_layout.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

class TtfMeasurer final : public TextMeasurer {
 public:
  explicit TtfMeasurer(const std::string& file) : font_(TTF_OpenFont(file.c_str(), 32)) {}
  ~TtfMeasurer() override {
    if (font_ != nullptr) TTF_CloseFont(font_);
  }
  TtfMeasurer(const TtfMeasurer&) = delete;
  TtfMeasurer& operator=(const TtfMeasurer&) = delete;
  bool ok() const { return font_ != nullptr; }

  int width(int size, const std::string& text) override {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(at(size), text.c_str(), &w, &h) != 0) return 0;
    return w;
  }
  int lineSkip(int size) override { return TTF_FontLineSkip(at(size)); }
  int lineHeight(int size) override { return TTF_FontHeight(at(size)); }

 private:
  TTF_Font* at(int size) {
    if (size != size_ && TTF_SetFontSize(font_, size) == 0) size_ = size;
    return font_;
  }
  TTF_Font* font_;
  int size_ = 0;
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

class Typesetting : public ::testing::TestWithParam<Window> {};

TEST_P(Typesetting, EveryLabelOfTheSceneFitsAtItsSizeWithoutALoneLastWord) {
  Fonts fonts;
  ASSERT_TRUE(fonts.started && fonts.regular->ok() && fonts.bold->ok()) << "the DejaVu fonts are needed";
  TestWorld world;
  world.posix.createDirectories(world.dataDirectory);
  registerGameScenes(world.scenes);
  world.engine->loadScene(std::string(kGameSceneName));
  const Window window = GetParam();
  world.engine->setCanvas(CanvasShape::forOutput(window.width, window.height));

  const CanvasMapping mapping = CanvasMapping::fit(window.width, window.height, world.engine->canvas().size);
  int labels = 0;
  std::vector<std::string> problems;
  std::function<void(Object&)> walk = [&](Object& o) {
    if (const Text* t = o.get<Text>(); t != nullptr && !t->text.empty()) {
      ++labels;
      const PixelRect box = mapping.toPixels(world.engine->rectOf(o));
      const int size = static_cast<int>(std::lround(t->fontSize * mapping.scale));
      TtfMeasurer& face = t->font == "DejaVuSans-Bold" ? *fonts.bold : *fonts.regular;
      const TextLayout layout = layoutText(t->text, box.w, box.h, size, face);
      if (layout.pixelSize < size)
        problems.push_back(o.name() + " is drawn at " + std::to_string(layout.pixelSize) + " px instead of " +
                           std::to_string(size) + ": \"" + t->text + "\"");
      // A last line of one word under a line of several (one word a line is a list, not a lone
      // word); a name kept whole counts as its words.
      const auto& lines = layout.lines;
      const auto words = [](const std::string& line) {
        return line.find(' ') != std::string::npos || line.find("\xC2\xA0") != std::string::npos ? 2 : 1;
      };
      if (lines.size() > 1 && words(lines.back()) == 1 && words(lines[lines.size() - 2]) > 1 &&
          t->text.find('\n') == std::string::npos)
        problems.push_back(o.name() + " leaves \"" + layout.lines.back() + "\" alone on its last line");
    }
    for (const auto& c : o.children()) walk(*c);
  };
  walk(world.engine->root());
  EXPECT_GT(labels, 1000);
  std::string all;
  for (const std::string& p : problems) all += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << problems.size() << " labels are badly set:" << all;
}

INSTANTIATE_TEST_SUITE_P(Windows, Typesetting, ::testing::Values(Window{540, 960}, Window{844, 390}, Window{960, 540}),
                         [](const auto& window) {
                           return std::to_string(window.param.width) + "x" + std::to_string(window.param.height);
                         });

}  // namespace
}  // namespace estrellas::testing
