#include "frontends/web/draw_encoding.h"

#include <gtest/gtest.h>

namespace estrellas::testing {
namespace {

// Every byte is half the pixel size wide; lines are as tall as the pixel size.
class FixedWidthFace final : public TextMeasurer {
 public:
  int width(int pixelSize, const std::string& text) override { return static_cast<int>(text.size()) * pixelSize / 2; }
  int lineSkip(int pixelSize) override { return pixelSize; }
  int lineHeight(int pixelSize) override { return pixelSize; }
};

class FixedFonts final : public FontMetrics {
 public:
  TextMeasurer& face(int) override { return face_; }

 private:
  FixedWidthFace face_;
};

DrawCommand command(DrawCommand::Kind kind, Rect rect, Color color = Color::rgb(0xFF8000)) {
  DrawCommand c;
  c.kind = kind;
  c.rect = rect;
  c.color = color;
  return c;
}

DrawCommand label(std::string text, Rect rect, float size, HAlign h, VAlign v) {
  DrawCommand c = command(DrawCommand::Kind::Text, rect, Color::rgb(0xFFFFFF));
  c.text = std::move(text);
  c.fontSize = size;
  c.hAlign = h;
  c.vAlign = v;
  return c;
}

// The numbers of command i (after the background), as the page reads them.
std::vector<float> commandAt(const EncodedDrawList& e, int i) {
  static const std::size_t kSizes[] = {9, 10, 9, 0, 14};
  std::size_t at = 3;
  for (int k = 0;; ++k) {
    const auto kind = static_cast<std::size_t>(e.numbers.at(at));
    const std::size_t size = kind == 3 ? 6 + 2 * static_cast<std::size_t>(e.numbers.at(at + 5)) : kSizes[kind];
    if (k == i) return {e.numbers.begin() + static_cast<long>(at), e.numbers.begin() + static_cast<long>(at + size)};
    at += size;
  }
}

std::string textAt(const EncodedDrawList& e, int i) {
  return std::string(e.texts.c_str() + static_cast<std::size_t>(commandAt(e, i)[13]));
}

struct Encoded {
  FixedFonts fonts;
  DrawEncoder encoder{fonts};
  EncodedDrawList out;
  // On a 540 x 960 canvas: half the reference size.
  const EncodedDrawList& of(const DrawList& list) {
    encoder.encode(list, 540, 960, out);
    return out;
  }
};

TEST(DrawEncoding, ShapesLandOnWholePixelsAndInvisibleOnesAreLeftOut) {
  DrawList list;
  list.commands.push_back(command(DrawCommand::Kind::Rect, {101, 51, 200, 99}));
  list.commands.push_back(command(DrawCommand::Kind::Rect, {0, 0, 50, 50}, Color::rgb(0xFFFFFF, 0)));
  DrawCommand round = command(DrawCommand::Kind::RoundedRect, {0, 0, 100, 40});
  round.radius = 500;  // no more than half the shorter side
  list.commands.push_back(round);
  DrawCommand square = command(DrawCommand::Kind::RoundedRect, {0, 0, 100, 40});
  square.radius = 0.4f;  // under a pixel: a plain rectangle
  list.commands.push_back(square);

  Encoded e;
  const EncodedDrawList& out = e.of(list);
  ASSERT_EQ(out.commands, 3);
  EXPECT_EQ(commandAt(out, 0), (std::vector<float>{0, 255, 128, 0, 1, 51, 26, 100, 49}));
  EXPECT_EQ(commandAt(out, 1), (std::vector<float>{1, 255, 128, 0, 1, 0, 0, 50, 20, 10}));
  EXPECT_EQ(commandAt(out, 2)[0], 0);
}

struct TextCase {
  const char* name;
  HAlign h;
  VAlign v;
  // first line: pen x and baseline y; second line's pen x
  float x0, baseline0, x1;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class DrawEncodingText : public ::testing::TestWithParam<TextCase> {};

// "aaaa bb" at 20 px in a 60 x 100 box at (10, 10) on the canvas: two lines, "aaaa" (40 px wide)
// and "bb" (20 px), each 20 px tall, ascent 19 px.
TEST_P(DrawEncodingText, WrapsAndAlignsLinesInTheBox) {
  const TextCase& c = GetParam();
  DrawList list;
  list.commands.push_back(label("aaaa bb", {20, 20, 120, 200}, 40, c.h, c.v));
  Encoded e;
  const EncodedDrawList& out = e.of(list);
  ASSERT_EQ(out.commands, 2);
  EXPECT_EQ(textAt(out, 0), "aaaa");
  EXPECT_EQ(textAt(out, 1), "bb");
  const std::vector<float> first = commandAt(out, 0);
  EXPECT_EQ(std::vector<float>(first.begin() + 5, first.begin() + 9), (std::vector<float>{10, 10, 60, 100}));
  EXPECT_EQ(first[9], c.x0);
  EXPECT_EQ(first[10], c.baseline0);
  EXPECT_EQ(first[12], 20);
  EXPECT_EQ(commandAt(out, 1)[9], c.x1);
  EXPECT_EQ(commandAt(out, 1)[10], c.baseline0 + 20);
}

INSTANTIATE_TEST_SUITE_P(Alignments, DrawEncodingText,
                         ::testing::Values(TextCase{"left_top", HAlign::Left, VAlign::Top, 10, 29, 10},
                                           TextCase{"centre_middle", HAlign::Centre, VAlign::Middle, 20, 59, 30},
                                           TextCase{"right_bottom", HAlign::Right, VAlign::Bottom, 30, 89, 50}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(DrawEncoding, TextTooTallShrinksButNeverBelowHalfAndIsClippedToItsBox) {
  DrawList list;
  // 40 px asked in a 40 x 40 pixel box: no size from 20 to 40 px fits "aa aa aa aa".
  list.commands.push_back(label("aa aa aa aa", {0, 0, 80, 80}, 80, HAlign::Left, VAlign::Top));
  Encoded e;
  const EncodedDrawList& out = e.of(list);
  // At 20 px, the smallest allowed, the four lines "aa" still overflow the 40 px box: the two
  // wholly below it are left out, the others clipped to it.
  ASSERT_EQ(out.commands, 2);
  EXPECT_EQ(commandAt(out, 0)[12], 20);
  for (int i = 0; i < out.commands; ++i) {
    const std::vector<float> line = commandAt(out, i);
    EXPECT_EQ(std::vector<float>(line.begin() + 5, line.begin() + 9), (std::vector<float>{0, 0, 40, 40}));
  }
}

TEST(DrawEncoding, ZeroBytesInsideATextAreDropped) {
  DrawList list;
  list.commands.push_back(label(std::string("a\0b", 3), {0, 0, 400, 100}, 40, HAlign::Left, VAlign::Top));
  Encoded e;
  const EncodedDrawList& out = e.of(list);
  ASSERT_EQ(out.commands, 1);
  EXPECT_EQ(textAt(out, 0), "ab");
}

// Read from a list with every kind of command: the smallest line as drawn, after shrinking.
TEST(DrawEncoding, SmallestTextSizeIsTheSmallestLineDrawn) {
  DrawList list;
  list.commands.push_back(label("big", {0, 0, 800, 200}, 96, HAlign::Left, VAlign::Top));
  list.commands.push_back(command(DrawCommand::Kind::RoundedRect, {0, 0, 100, 40}));
  DrawCommand triangles = command(DrawCommand::Kind::Triangles, {});
  triangles.points = {{0, 0}, {100, 0}, {0, 100}};
  list.commands.push_back(triangles);
  list.commands.push_back(command(DrawCommand::Kind::Circle, {0, 0, 100, 100}));
  list.commands.push_back(label("aa aa aa aa", {0, 0, 80, 80}, 80, HAlign::Left, VAlign::Top));  // shrunk to 20 px
  list.commands.push_back(label("small", {0, 300, 800, 200}, 44, HAlign::Left, VAlign::Top));
  Encoded e;
  EXPECT_EQ(smallestTextSize(e.of(list)), 20);
  EXPECT_EQ(smallestTextSize(e.of(DrawList{})), 0);
}

}  // namespace
}  // namespace estrellas::testing
