// Text sizes on every golden screen and the other panels, measured from the draw list with the window's own text
// layout (which lowers a text's size until it fits its box): at 540 x 960 nothing is set below
// 16 pixels, and with large text on every text is at least 1.3 times its usual size and still
// fits its box at 540 x 960 and on a 320 x 568 phone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/session.h"
#include "frontends/sdl/installed_data.h"
#include "frontends/sdl/sdl_handles.h"
#include "frontends/sdl/text_renderer.h"
#include "frontends/shared/canvas_mapping.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

constexpr int kSmallestPixels = 16;

struct Output {
  int width;
  int height;
};
constexpr Output kWindow{540, 960};
constexpr Output kPhone{320, 568};

struct Placed {
  std::string text;
  int pixelSize = 0;  // what it is set at
  bool fits = false;  // every line inside its box
  std::string box;
};

// Screens without a golden image, reached by these steps; the others by their golden script.
struct Steps {
  const char* name;
  const char* script;
};
const Steps kMoreScreens[] = {
    {"selector", "tap BotonJugar"},
    {"locked_tier", "tap BotonJugar\ntap BotonNormal"},
    {"hint", "tap BotonJugar\ntap BotonPrincipiante\ntap Pregunta3\ntap Pregunta3BotonPista"},
    {"hint_revealed", "tap BotonJugar\ntap BotonPrincipiante\ntap Pregunta3\ntap Pregunta3BotonPista\n"
                      "press MuestraAnuncio\nwait 1.2"},
    {"confirm_reset", "tap BotonBorrarPartida"},
    {"nothing_to_recover", "tap BotonMinijuego"},
    {"achievement", "answer 1 co\nanswer 2 co\nanswer 3 co\nanswer 4 co\nanswer 5 co\nanswer 6 co\nanswer 7 co\n"
                    "answer 8 co\nanswer 9 co\nanswer 10 co\nanswer 11 co\nanswer 12 co\nanswer 13 co\n"
                    "answer 14 co\nanswer 15 co\nanswer 16 co\nanswer 17 co\nanswer 18 co\nanswer 19 co\n"
                    "answer 20 co\nwait 0.5"},
};

std::vector<std::string> scriptLines(const std::string& name) {
  std::vector<std::string> lines;
  for (const Steps& steps : kMoreScreens) {
    if (name != steps.name) continue;
    std::istringstream in(steps.script);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::ifstream in(std::string(ESTRELLAS_GOLDEN_DIR) + "/" + name + ".script");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Measurer {
 public:
  Measurer() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGB888));
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    text_ = std::make_unique<TextRenderer>(renderer_.get(), fontDirectory());
  }
  bool ready() const { return text_->fonts().ok(); }

  std::vector<Placed> measure(const DrawList& list, Output output) {
    const CanvasMapping mapping = CanvasMapping::fit(output.width, output.height, list.canvas);
    std::vector<Placed> placed;
    for (const DrawCommand& cmd : list.commands) {
      if (cmd.kind != DrawCommand::Kind::Text || cmd.text.empty() || cmd.color.a <= 0) continue;
      const PixelRect box = mapping.toPixels(cmd.rect);
      const int size = static_cast<int>(std::lround(cmd.fontSize * mapping.scale));
      const TextLayout* layout = text_->layout(cmd, box, size);
      if (layout == nullptr) continue;
      const int widest = layout->widths.empty() ? 0 : *std::max_element(layout->widths.begin(), layout->widths.end());
      placed.push_back({cmd.text, layout->pixelSize, layout->height <= box.h && widest <= box.w,
                        std::to_string(box.w) + "x" + std::to_string(box.h)});
    }
    return placed;
  }

 private:
  SurfacePtr surface_;
  RendererPtr renderer_;
  std::unique_ptr<TextRenderer> text_;
};

// What a screen draws, reached by its golden script, with large text on or off.
DrawList screen(const std::string& name, bool largeText) {
  TempDir temp;
  AppOptions options;
  options.headless = true;
  options.dataDirectory = temp.path() + "/data";
  headless::Session session(options);
  int number = 0;
  const auto run = [&](const std::string& command) {
    if (auto line = headless::parseScriptLine(command, ++number)) session.run(*line);
  };
  if (largeText) run("tap BotonTextoGrande");
  for (const std::string& line : scriptLines(name)) run(line);
  return session.engine().draw();
}

class TextSizes : public ::testing::TestWithParam<const char*> {};

TEST_P(TextSizes, ReadableAndLargerWithLargeText) {
  Measurer measurer;
  ASSERT_TRUE(measurer.ready());
  const std::string name = GetParam();
  const DrawList normal = screen(name, false);
  const DrawList large = screen(name, true);

  const std::vector<Placed> usual = measurer.measure(normal, kWindow);
  ASSERT_FALSE(usual.empty());
  for (const Placed& p : usual)
    EXPECT_GE(p.pixelSize, kSmallestPixels) << name << ": \"" << p.text << "\" is set at " << p.pixelSize << " px";

  for (const Output output : {kWindow, kPhone}) {
    const std::vector<Placed> before = measurer.measure(normal, output);
    const std::vector<Placed> after = measurer.measure(large, output);
    const std::string where = name + " at " + std::to_string(output.width) + "x" + std::to_string(output.height);
    for (const Placed& p : after)
      EXPECT_TRUE(p.fits) << where << ", large text: \"" << p.text << "\" does not fit its " << p.box << " box";
    // The same texts in the same order, except the large-text control's own caption.
    ASSERT_EQ(before.size(), after.size()) << where;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (before[i].text != after[i].text) continue;
      EXPECT_GE(after[i].pixelSize + 1, std::lround(before[i].pixelSize * 1.3))
          << where << ": \"" << before[i].text << "\" grows from " << before[i].pixelSize << " to only "
          << after[i].pixelSize << " px with large text";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TextSizes,
                         ::testing::Values("main_menu", "tier_grid", "question", "question_locked", "minigame",
                                           "achievements", "selector", "locked_tier", "hint", "hint_revealed",
                                           "confirm_reset", "nothing_to_recover", "achievement"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
}  // namespace estrellas::testing
