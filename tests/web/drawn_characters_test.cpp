// The web fonts keep only the characters drawn_characters.py lists from the game's sources: every
// label of the scene, in both arrangements, must be made of them, or the browser would draw it
// in another font.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "engine/canvas_shape.h"
#include "engine/text.h"
#include "persistence/utf8.h"
#include "screens/game_scene.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

// The code points of a UTF-8 text.
std::set<char32_t> codePoints(const std::string& text) {
  std::set<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out.insert(code);
    i += length;
  }
  return out;
}

std::string utf8Of(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

TEST(DrawnCharacters, EveryLabelOfTheSceneIsMadeOfTheCharactersTheWebFontsKeep) {
  std::ifstream file(ESTRELLAS_DRAWN_CHARACTERS);
  ASSERT_TRUE(file) << "cannot read " << ESTRELLAS_DRAWN_CHARACTERS;
  std::stringstream text;
  text << file.rdbuf();
  ASSERT_TRUE(isValidUtf8(text.str()));
  std::set<char32_t> kept = codePoints(text.str());
  kept.erase(U'\n');
  EXPECT_GT(kept.size(), 80U);

  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
    TestWorld world;
    world.posix.createDirectories(world.dataDirectory);
    registerGameScenes(world.scenes);
    world.engine->loadScene(std::string(kGameSceneName));
    world.engine->buildAllLater();  // the question views too
    world.engine->setCanvas(CanvasShape::forOutput(width, height));
    int labels = 0;
    std::set<std::string> problems;
    std::function<void(Object&)> walk = [&](Object& o) {
      if (const Text* t = o.get<Text>(); t != nullptr) {
        ++labels;
        for (const char32_t c : codePoints(t->text)) {
          if (c >= 0x20 && kept.count(c) == 0) problems.insert("'" + utf8Of(c) + "' in " + o.name());
        }
      }
      for (const auto& child : o.children()) walk(*child);
    };
    walk(world.engine->root());
    EXPECT_GT(labels, 1000);
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << width << "x" << height << ": characters the web fonts do not keep:" << all;
  }
}

}  // namespace
}  // namespace estrellas::testing
