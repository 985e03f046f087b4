#include "frontends/shared/text_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace estrellas {
namespace {

// Every character (UTF-8 sequence) is half the size wide; lines are the size high.
class FixedMeasurer final : public TextMeasurer {
 public:
  int width(int size, const std::string& text) override {
    int chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80 ? 1 : 0;
    return chars * size / 2;
  }
  int lineSkip(int size) override { return size; }
  int lineHeight(int size) override { return size; }
};

TEST(TextLayout, WrapsShrinksAndBreaks) {
  struct Case {
    const char* name;
    std::string text;
    int maxW, maxH, size;
    int wantSize;
    std::vector<std::string> wantLines;
  };
  const Case cases[] = {
      {"fits on one line", "hola mundo", 100, 20, 20, 20, {"hola mundo"}},
      {"wraps at spaces", "uno dos tres", 40, 40, 10, 10, {"uno dos", "tres"}},
      {"keeps line breaks", "a\n\nb", 100, 60, 20, 20, {"a", "", "b"}},
      {"shrinks until it fits", "aaaa bbbb", 40, 20, 20, 10, {"aaaa", "bbbb"}},
      {"never below half size", "abcdefgh", 20, 100, 20, 10, {"abcd", "efgh"}},
      {"shrinks a long word", "ñññññ", 10, 100, 8, 4, {"ñññññ"}},
      {"breaks a long word between characters", "ñññññ", 8, 100, 8, 4, {"ññññ", "ñ"}},
      // 10 px a character: greedy filling would leave "ee" alone on the last line.
      {"balances lines instead of a lone last word", "aa bb cc dd ee", 110, 100, 20, 20, {"aa bb cc", "dd ee"}},
      {"keeps a name whole", "en La\u00A0Regenta hoy", 100, 100, 20, 20, {"en", "La\u00A0Regenta", "hoy"}},
      {"breaks a name only when it is wider than a line", "Aaaa\u00A0Bbbb\u00A0Cccc", 100, 100, 20, 20,
       {"Aaaa Bbbb", "Cccc"}},
      {"breaks a path wider than a line after its slashes", "/aaaa/bbbb/cccc", 100, 40, 20, 20, {"/aaaa/", "bbbb/cccc"}},
      {"wraps a long answer rather than shrinking it", "Pluscuamperfecto de indicativo", 170, 40, 20, 20,
       {"Pluscuamperfecto", "de indicativo"}},
  };
  FixedMeasurer m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextLayout layout = layoutText(c.text, c.maxW, c.maxH, c.size, m);
    EXPECT_EQ(layout.pixelSize, c.wantSize);
    EXPECT_EQ(layout.lines, c.wantLines);
  }
}

// Balancing lines and shrinking the size try the same words and lines again and again; each is
// measured once (on the web a measure is a call into the page).
TEST(TextLayout, MeasuresEachStringOncePerSize) {
  class Counting final : public TextMeasurer {
   public:
    int width(int size, const std::string& text) override {
      ++asked[{size, text}];
      return fixed.width(size, text);
    }
    int lineSkip(int size) override { return size; }
    int lineHeight(int size) override { return size; }
    FixedMeasurer fixed;
    std::map<std::pair<int, std::string>, int> asked;
  };
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"balanced", {"aa bb cc dd ee"}},
      {"shrunk and balanced", {"uno dos tres cuatro cinco seis siete ocho nueve diez"}},
  };
  for (const auto& [name, texts] : cases) {
    SCOPED_TRACE(name);
    Counting m;
    const TextLayout layout = layoutText(texts[0], 110, 50, 20, m);
    EXPECT_FALSE(layout.lines.empty());
    EXPECT_GT(m.asked.size(), 3u);
    for (const auto& [key, count] : m.asked) EXPECT_EQ(count, 1) << key.second << " at " << key.first;
  }
}

TEST(TextLayout, ReportsWidthsAndHeight) {
  FixedMeasurer m;
  const TextLayout layout = layoutText("ab cde", 25, 100, 10, m);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.widths, (std::vector<int>{10, 15}));
  EXPECT_EQ(layout.height, 20);
  EXPECT_TRUE(layoutText("", 40, 100, 10, m).lines.empty());
  EXPECT_TRUE(layoutText("x", 0, 100, 10, m).lines.empty());
}

}  // namespace
}  // namespace estrellas
